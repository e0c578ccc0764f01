#pragma once

#include <cstdint>

/** What the Filter studio lists. Stored as its number in "filter_studio_filters". */
enum class StudioMode : std::int32_t
{
    midiClips = 0,
    audioFiles = 1,
    both = 2
};
