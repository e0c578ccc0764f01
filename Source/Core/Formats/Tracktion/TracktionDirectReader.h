#pragma once

#include "Core/Formats/Tracktion/TracktionEdit.h"
#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tonvik
{
/** The notes of the "MIDISEQUENCE" and "SEQUENCE" elements of a tree, by element. */
using TracktionSequenceNotes = std::unordered_map<const XmlNode*, std::vector<TracktionNote>>;

/** Reads the plain form nearly every XML edit takes (an optional byte-order mark and XML
    declaration, then elements with attributes and blanks between them; no text, references,
    comments, CDATA or other markup) straight into `root`, with the "NOTE" children of every
    sequence element taken out as notes into `notes` rather than kept as elements.

    Gives false for any other text, and for every text readTracktionTree refuses; the caller then
    reads it through readTracktionTree. Where it gives true, `root` with the notes put back is
    the tree readTracktionTree gives. `data` may be null only when `length` is 0. Pure. */
bool readTracktionDirectly (const std::uint8_t* data, std::size_t length, XmlNode& root, TracktionSequenceNotes& notes);

/** Whether an element of this name is a clip's sequence of notes. */
inline bool isTracktionSequence (std::string_view name)
{
    return name == "MIDISEQUENCE" || name == "SEQUENCE";
}

/** Moves each list of `inOrder` (one per sequence element of `root`, in document order) into
    `notes` under its element; empty lists are left out. */
void placeTracktionSequenceNotes (const XmlNode& root, std::vector<std::vector<TracktionNote>>& inOrder, TracktionSequenceNotes& notes);

/** Fills a new note from a "NOTE" element's attributes; where a name repeats, the first counts. */
template <typename Attributes>
void readTracktionNote (const Attributes& attributes, TracktionNote& note)
{
    bool seen[7] {};
    const auto take = [&seen] (int which, std::string& to, const auto& value)
    {
        if (! seen[which])
            to = value;
        seen[which] = true;
    };
    for (const auto& [name, value] : attributes)
    {
        if (name.size() != 1)
            continue;
        switch (name[0])
        {
            case 'p': take (0, note.pitch, value); break;
            case 'b': take (1, note.beat, value); break;
            case 't': take (2, note.time, value); break;
            case 'l': take (3, note.length, value); break;
            case 'v': take (4, note.velocity, value); break;
            case 'c': take (5, note.colour, value); break;
            case 'm':
                if (! seen[6])
                    note.muted = value == "1";
                seen[6] = true;
                break;
            default: break;
        }
    }
}
} // namespace tonvik
