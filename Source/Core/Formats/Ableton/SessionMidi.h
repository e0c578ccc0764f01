#pragma once

#include "Core/Formats/Ableton/LiveClipFrame.h"

#include <string>
#include <vector>

namespace tonvik
{
/** Writes one "ClipSlot" per MIDI track and scene into the "Lanes" of the project's scenes,
    each holding the slot's MIDI clip when it has one. Returns an error text when the scene
    list, the project's scenes and a track's slots disagree or a slot is malformed; empty on
    success, when the pass's findings are appended. Refused clips are only counted. */
std::string addAbletonSessionMidi (const XmlNode& root, XmlNode& project, std::vector<ImportFinding>& findings);

/** The only child of `parent` named `name`; null with `error` = label + ": N name nodes" when
    there is not exactly one. */
const XmlNode* exactChild (const XmlNode* parent, std::string_view name, const std::string& label, std::string& error);

/** The findings of the session pass. */
void addSessionFindings (const ClipCounts& counts, std::vector<ImportFinding>& findings);
} // namespace tonvik
