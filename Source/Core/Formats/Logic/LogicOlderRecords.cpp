#include "Core/Formats/Logic/LogicOlderRecords.h"

#include "Core/Bytes/LittleEndian.h"

namespace tonvik::logic
{
namespace
{
constexpr std::size_t settingsSize = 3716;
constexpr std::uint16_t shortestSequence = 814;
constexpr std::uint16_t longSizeMark = 0xED99;
constexpr std::size_t sequenceMarkAt = 698;
constexpr std::size_t eventUnit = 16;

// GarageBand ends some sequences with 00 in place of the end record's F1.
bool isEndRecord (const std::uint8_t* unit)
{
    return (unit[0] == 0xF1 || unit[0] == 0) && unit[4] == 0xFF && unit[5] == 0xFF && unit[6] == 0xFF && unit[7] == 0x3F;
}

/** The size of the record at `at`; none when it does not fit. */
std::optional<std::size_t> sizeAt (const std::uint8_t* bytes, std::size_t size, std::size_t at)
{
    if (at > size || size - at < 4)
        return std::nullopt;
    std::size_t recordSize = readLe16 (bytes + at);
    if (recordSize == longSizeMark)
        recordSize = size - at >= 8 ? readLe32 (bytes + at + 4) : 0;
    if (recordSize < 4 || recordSize > size - at)
        return std::nullopt;
    return recordSize;
}

/** The record at `at` with its events; none when it does not fit. */
std::optional<OlderRecord> recordAt (const std::uint8_t* bytes, std::size_t size, std::size_t at)
{
    const auto recordSize = sizeAt (bytes, size, at);
    if (! recordSize)
        return std::nullopt;
    OlderRecord record;
    record.at = at;
    record.size = *recordSize;
    // GarageBand writes 00 in place of 06 on some sequences, the arrangement among them.
    const auto markFirst = bytes[at + sequenceMarkAt];
    const bool sequence = record.size >= shortestSequence && (markFirst == 0x06 || markFirst == 0x00) && bytes[at + sequenceMarkAt + 1] == 0x8A;
    if (! sequence)
        return record;
    record.eventsAt = at + record.size;
    for (auto unit = record.eventsAt; size - unit >= eventUnit; unit += eventUnit)
        if (isEndRecord (bytes + unit))
        {
            record.eventsEnd = unit + eventUnit;
            return record;
        }
    return std::nullopt;
}

std::size_t recordEnd (const OlderRecord& record)
{
    return record.isSequence() ? record.eventsEnd : record.at + record.size;
}

/** The first record after the table: the first place in its steps where a sequence with its
    events is followed by the size of another record. Only the first few places that begin like one are
    tried, so that damaged bytes cannot make the search quadratic. */
std::optional<std::size_t> firstRecord (const std::uint8_t* bytes, std::size_t size)
{
    int candidates = 4;
    for (std::size_t at = settingsSize; size - at >= 4 && candidates > 0; at += 4)
    {
        if (readLe16 (bytes + at) != shortestSequence)
            continue;
        --candidates;
        if (const auto first = recordAt (bytes, size, at); first && first->isSequence())
            if (sizeAt (bytes, size, recordEnd (*first)))
                return at;
    }
    return std::nullopt;
}
} // namespace

std::vector<OlderRecord> olderRecords (const std::uint8_t* bytes, std::size_t size)
{
    std::vector<OlderRecord> records;
    if (bytes == nullptr || size < settingsSize + 4)
        return records;
    const auto start = firstRecord (bytes, size);
    if (! start)
        return records;
    for (auto record = recordAt (bytes, size, *start); record; record = recordAt (bytes, size, recordEnd (*record)))
        records.push_back (*record);
    return records;
}
} // namespace tonvik::logic
