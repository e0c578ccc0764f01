#pragma once

#include "Core/Data/NoteRecords.h"
#include "Core/Music/NoteValue.h"

#include <array>
#include <cstdint>
#include <optional>

namespace tonvik
{
/** A record's field as the model holds it, its number kept as a number; absent where the
    record's field is. */
std::optional<NoteValue> noteValueOf (const NoteRecords& list, const NoteRecord& note, NoteField field);

/** noteValueOf over the records of one list, taking a kept text from the storage only once
    for a run of notes that share it (converters store a text once for many notes). */
class NoteValueReader
{
public:
    explicit NoteValueReader (const NoteRecords& records) : list (records) {}

    std::optional<NoteValue> operator() (const NoteRecord& note, NoteField field);

private:
    const NoteRecords& list;
    std::array<std::uint64_t, noteFieldCount> lastText {};
    std::array<std::optional<NoteValue>, noteFieldCount> lastValue {};
};
} // namespace tonvik
