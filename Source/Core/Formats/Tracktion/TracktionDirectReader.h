#pragma once

#include "Core/Formats/Tracktion/TracktionEdit.h"
#include "Core/Data/XmlNode.h"
#include "Core/Bytes/NumberText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

namespace tonvik
{
/** The notes of the "MIDISEQUENCE" and "SEQUENCE" elements of a tree: every such element and its
    list, in document order. */
struct TracktionSequenceNotes
{
    std::vector<const XmlNode*> elements;
    std::vector<std::vector<TracktionNote>> lists;
    /** Where the next search starts. */
    std::size_t next = 0;

    /** The list of `sequence`, for the caller to take; null for an element that is none of
        these. Elements asked for in document order are found by a walk that never goes back,
        where a map cost more than reading the clips did. */
    std::vector<TracktionNote>* find (const XmlNode& sequence)
    {
        for (auto i = next; i < elements.size(); ++i)
            if (elements[i] == &sequence)
            {
                next = i + 1;
                return &lists[i];
            }
        return nullptr;
    }

    void clear()
    {
        elements.clear();
        lists.clear();
        next = 0;
    }
};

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

/** Moves `inOrder` (a list for each sequence element of `root`, in document order) into `notes`
    with its elements. */
void placeTracktionSequenceNotes (const XmlNode& root, std::vector<std::vector<TracktionNote>>& inOrder, TracktionSequenceNotes& notes);

/** The note properties that are read, by their one-letter names "pbtlvm"; the last, muted,
    is no number. */
enum class TracktionNoteField : std::size_t
{
    pitch,
    beat,
    time,
    length,
    velocity,
    muted,
    none
};

/** The number each field before muted is read into, in the fields' order. */
inline constexpr double TracktionNote::*tracktionNoteNumbers[static_cast<std::size_t> (TracktionNoteField::muted)] {
    &TracktionNote::pitch, &TracktionNote::beat, &TracktionNote::time, &TracktionNote::length, &TracktionNote::velocity
};

constexpr TracktionNoteField tracktionNoteLetterField (char letter)
{
    switch (letter)
    {
        case 'p': return TracktionNoteField::pitch;
        case 'b': return TracktionNoteField::beat;
        case 't': return TracktionNoteField::time;
        case 'l': return TracktionNoteField::length;
        case 'v': return TracktionNoteField::velocity;
        case 'm': return TracktionNoteField::muted;
        default: return TracktionNoteField::none;
    }
}

/** The field of a one-letter name by table: it is looked up for every property of every note. */
inline TracktionNoteField tracktionNoteField (unsigned char letter)
{
    static constexpr auto fields = []
    {
        std::array<TracktionNoteField, 256> table {};
        for (int c = 0; c < 256; ++c)
            table[static_cast<std::size_t> (c)] = tracktionNoteLetterField (static_cast<char> (c));
        return table;
    }();
    return fields[letter];
}

inline TracktionNoteField tracktionNoteField (std::string_view name)
{
    return name.size() == 1 ? tracktionNoteField (static_cast<unsigned char> (name[0])) : TracktionNoteField::none;
}

/** Sets a property other than muted to the number its attribute text reads as (NaN for
    none); `given` says whether that text is not empty. */
inline void setTracktionNoteNumber (TracktionNote& note, TracktionNoteField field, double number, bool given)
{
    switch (field)
    {
        case TracktionNoteField::pitch: note.pitch = number; break;
        case TracktionNoteField::beat:
            note.beat = number;
            note.beatGiven = given;
            break;
        case TracktionNoteField::time:
            note.time = number;
            note.timeGiven = given;
            break;
        case TracktionNoteField::length: note.length = number; break;
        case TracktionNoteField::velocity: note.velocity = number; break;
        default: break;
    }
}

/** Sets a property from its attribute text. */
inline void setTracktionNoteField (TracktionNote& note, TracktionNoteField field, std::string_view text)
{
    if (field == TracktionNoteField::muted)
        note.muted = text == "1";
    else
        setTracktionNoteNumber (note, field, readFiniteDouble (text).value_or (tracktionUnread), ! text.empty());
}

/** Fills a new note from a "NOTE" element's attributes; where a name repeats, the first counts. */
template <typename Attributes>
void readTracktionNote (const Attributes& attributes, TracktionNote& note)
{
    bool seen[static_cast<std::size_t> (TracktionNoteField::none)] {};
    for (const auto& [name, value] : attributes)
    {
        const auto field = tracktionNoteField (name);
        if (field != TracktionNoteField::none && ! std::exchange (seen[static_cast<std::size_t> (field)], true))
            setTracktionNoteField (note, field, value);
    }
}
} // namespace tonvik
