#pragma once

#include "Core/Data/NoteRecords.h"
#include "Core/Data/XmlNode.h"
#include "Core/Formats/Mpc/MpcSequence.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tonvik::mpc
{
/** Builds the "Notes" element of one track note by note, so that a sequence file's notes go
    straight from its events into the records the converter hands on. */
class NotesElementWriter
{
public:
    /** `division`: pulses per quarter note, above 0. */
    explicit NotesElementWriter (std::int32_t division);

    void reserve (std::size_t notes) { records->notes.reserve (notes); }

    void add (std::uint32_t tick, std::int32_t length, std::int32_t key, std::int32_t velocity);

    /** The element of the notes added since the writer began or last started again; it then
        starts again. */
    XmlNode take();

    /** Forgets the notes added, as a track that keeps none of them needs. */
    void startAgain();

private:
    StoredNoteText velocityText (std::int32_t velocity)
    {
        const auto index = velocity >= 0 && velocity <= 127 ? static_cast<std::size_t> (velocity) : 128u;
        if (! velocities[index]) [[unlikely]]
            velocities[index] = storeVelocity (index);
        return *velocities[index];
    }

    [[gnu::noinline]] StoredNoteText storeVelocity (std::size_t index);

    std::int32_t division;
    std::shared_ptr<NoteRecords> records;

    // A velocity has at most 128 texts, so each is stored once and shared by its notes.
    std::array<std::optional<StoredNoteText>, 129> velocities;
};

/** The "Notes" element of a track's notes. */
XmlNode notesNode (const std::vector<Note>& notes, std::int32_t division);
} // namespace tonvik::mpc
