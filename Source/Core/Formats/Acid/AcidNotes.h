#pragma once

#include "Core/Formats/Acid/AcidDocument.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tonvik::acid
{
/** What one MIDI source gave a clip. Counts are only meaningful when `ok`. */
struct NoteResult
{
    std::vector<XmlNode> notes;
    std::int64_t notesUnreadable = 0;
    std::int64_t eventsNotRead = 0;
    bool ok = false;
};

/** The name a MIDI source block gives itself; nothing when it has none that decodes. */
std::optional<std::string> midiSourceName (const AcidDocument& document, std::size_t block);

/** The note-ons of the first of the source's three event groups as "Note" elements, after
    checking the source's layout. The name check against the clip's path is the caller's. */
NoteResult readNotes (const AcidDocument& document, std::size_t block);
} // namespace tonvik::acid
