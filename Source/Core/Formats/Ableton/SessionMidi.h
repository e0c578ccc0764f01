#pragma once

#include "Core/Formats/Ableton/LiveClipFrame.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tonvik
{
/** Writes one "ClipSlot" per MIDI track and scene into the "Lanes" of the project's scenes,
    each holding the slot's MIDI clip when it has one. Returns an error text when the scene
    list, the project's scenes and a track's slots disagree or a slot is malformed; empty on
    success, when the pass's findings are appended. Refused clips are only counted. */
std::string addAbletonSessionMidi (const XmlNode& root, XmlNode& project, std::vector<ImportFinding>& findings);

/** Names one session slot in error texts, "Session <pass> track N slot M"; a set has thousands
    of slots and nearly never an error, so the text is made only for one. */
struct SlotLabel
{
    std::string_view pass;
    std::size_t track = 0;
    std::size_t slot = 0;

    std::string text() const;
};

/** The only child of `parent` named `name`; null with `error` = label + ": N name nodes" when
    there is not exactly one. */
const XmlNode* exactChild (const XmlNode* parent, std::string_view name, const SlotLabel& label, std::string& error);

/** The first child of `parent` named `name` and how many there are. */
std::pair<const XmlNode*, std::size_t> childrenNamed (const XmlNode* parent, std::string_view name) noexcept;

/** The findings of the session pass. */
void addSessionFindings (const ClipCounts& counts, std::vector<ImportFinding>& findings);
} // namespace tonvik
