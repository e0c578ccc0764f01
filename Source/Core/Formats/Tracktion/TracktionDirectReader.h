#pragma once

#include "Core/Formats/Tracktion/TracktionEdit.h"
#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <string>
#include <unordered_map>
#include <utility>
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

/** A note's properties by their one-letter names "pbtlvcm", in that order; the last, muted, is
    no text. */
enum class TracktionNoteField : std::size_t
{
    pitch,
    beat,
    time,
    length,
    velocity,
    colour,
    muted,
    none
};

inline TracktionNoteField tracktionNoteField (std::string_view name)
{
    if (name.size() != 1)
        return TracktionNoteField::none;
    switch (name[0])
    {
        case 'p': return TracktionNoteField::pitch;
        case 'b': return TracktionNoteField::beat;
        case 't': return TracktionNoteField::time;
        case 'l': return TracktionNoteField::length;
        case 'v': return TracktionNoteField::velocity;
        case 'c': return TracktionNoteField::colour;
        case 'm': return TracktionNoteField::muted;
        default: return TracktionNoteField::none;
    }
}

/** The text a property other than muted is kept in. */
inline std::string& tracktionNoteText (TracktionNote& note, TracktionNoteField field)
{
    switch (field)
    {
        case TracktionNoteField::pitch: return note.pitch;
        case TracktionNoteField::beat: return note.beat;
        case TracktionNoteField::time: return note.time;
        case TracktionNoteField::length: return note.length;
        case TracktionNoteField::velocity: return note.velocity;
        default: return note.colour;
    }
}

/** Fills a new note from a "NOTE" element's attributes; where a name repeats, the first counts. */
template <typename Attributes>
void readTracktionNote (const Attributes& attributes, TracktionNote& note)
{
    bool seen[static_cast<std::size_t> (TracktionNoteField::none)] {};
    for (const auto& [name, value] : attributes)
    {
        const auto field = tracktionNoteField (name);
        if (field == TracktionNoteField::none || std::exchange (seen[static_cast<std::size_t> (field)], true))
            continue;
        if (field == TracktionNoteField::muted)
            note.muted = value == "1";
        else
            tracktionNoteText (note, field) = value;
    }
}
} // namespace tonvik
