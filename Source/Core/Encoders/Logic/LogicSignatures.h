#pragma once

#include "Core/Formats/Logic/LogicBlockFile.h"
#include "Core/Music/TempoChange.h"

#include <cstdint>
#include <vector>

/*  The time signature sequence is the first "qSvE" block of group 1, index 0 with at least 96
    payload bytes: 80 bytes of the base signature (of which bytes 11, log2 of the denominator,
    12, the numerator, and 15, 0x80 when no change follows, are ours), the change events, the end
    record.

    Change event, 48 bytes, the k-th in time order: 0 = 0x30; 4 u32 stored position (ticks +
    38400); 11 log2 of the denominator; 12 numerator; 15 = 0x80 on the last change; 16 = 0x30;
    23 = 0x88; 24 u32 2k + 1; 28 u32 the stored position again; 39 = 0x88. */
namespace tonvik
{
/** Writes the base signature and the signature changes; the last change at beat 0 is written as
    the base signature, not as a change event. `written` counts the change events,
    `refused` the signature changes left out (time unreadable, negative or unstorable, numerator
    outside 1 to 255, denominator not a power of two from 1 to 2^30). False, with the file
    unchanged, when the base signature cannot be written or the sequence is missing. The changes
    left out are added to `refusedChanges` when given. */
bool setLogicSignatures (LogicFile& file, std::int32_t numerator, std::int32_t denominator, const std::vector<TempoChange>& changes,
                         int& written, int& refused, std::vector<TempoChange>* refusedChanges = nullptr);
} // namespace tonvik
