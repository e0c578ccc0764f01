#pragma once

#include "Core/Formats/Tracker/TrackerSong.h"
#include "Core/Formats/Tracker/TrackerTicks.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::tracker
{
/** A pattern command that may steer where the song goes or how long a row lasts. */
struct SteeringCommand
{
    std::uint32_t row = 0;
    std::uint8_t effect = 0;
    std::uint8_t parameter = 0;
};

/** Per pattern slot, its steering commands in row order. */
using Steering = std::vector<std::vector<SteeringCommand>>;

/** Whether a cell's effect is one the course walk must see. */
bool steers (std::uint8_t effect, std::uint8_t parameter);

/** What the walk needs of the module besides its patterns. */
struct CourseStart
{
    /** The library's short format name. */
    std::string type;

    /** Pattern numbers in play order, with the library's markers for skip and end. */
    std::vector<std::int32_t> orders;

    std::int32_t speed = 0;
    std::int32_t tempo = 0;
};

/** Walks the song's rows from the pattern data alone, following jumps, breaks, pattern delays
    and speed and tempo changes as the module's player does, and gives every tick as stepping
    the player would; a pattern's last row goes on past orders that hold nothing to play (skip
    markers, patterns the module lacks or that have no rows). Absent for what the walk does
    not follow (pattern loops, tempo slides, fine delays, jumps and breaks into such orders,
    other formats, rows near the limits): the player decides those. */
std::optional<Ticks> walkCourse (const CourseStart& start, const std::vector<TrackerPattern>& patterns,
                                 const Steering& steering);
} // namespace tonvik::tracker
