#pragma once

#include "Core/Formats/Logic/LogicBlockFile.h"

#include <cstdint>
#include <vector>

/*  The main sequence (the first "qeSM" block with object number 0x40000 whose name leaves room
    for it and whose track list height is not zero) holds the project end, a length in ticks, 60
    bytes behind its name. The song block repeats it as a stored position (end + 38400) at
    payload 384 and 1084. */
namespace tonvik
{
struct LogicMeter
{
    /** Ticks from the project start. */
    std::uint32_t position = 0;
    std::int32_t numerator = 4;
    std::int32_t denominator = 4;

    bool operator== (const LogicMeter&) const = default;
};

/** The project end of the main sequence, or 0 when there is none. */
std::uint32_t logicProjectEnd (const LogicFile& file);

/** Moves the project end behind `end` with at least one bar to spare, never shortening it. False,
    with the file unchanged, when the main sequence or the song block is missing, `end` is above
    0xF0000000, or the song's copies do not match the end. */
bool extendLogicProjectEnd (LogicFile& file, std::uint32_t end, const std::vector<LogicMeter>& meters);
} // namespace tonvik
