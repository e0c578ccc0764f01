#pragma once

#include "Core/Data/XmlNode.h"
#include "Core/Formats/Mpc/MpcSequence.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tonvik::mpc
{
/** A sequence file with the "Notes" element of each of its tracks. */
struct SequenceWithNotes
{
    /** Its tracks hold no notes: they are in `notes` alone. */
    Sequence sequence;

    /** One per track: its "Notes" element, an empty node for an audio track. */
    std::vector<XmlNode> notes;
};

/** The sequence readSequence makes of what readSxq reads, with its tracks' notes as notesNode
    makes them, in one pass over the bytes; nothing when readSxq refuses the file. Pure; reads
    only inside the buffer. */
std::optional<SequenceWithNotes> readSequenceWithNotes (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik::mpc
