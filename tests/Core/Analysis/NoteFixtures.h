#pragma once

#include "Core/Analysis/Notes/UsedNote.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::test
{
/** A sounding note for the analysis tests; channel 0 and no velocity unless given. */
inline UsedNote usedNote (std::int64_t time, std::int32_t key, std::int64_t duration,
                          std::optional<std::int32_t> channel = 0,
                          std::optional<std::string> velocity = std::nullopt)
{
    UsedNote n;
    n.time = time;
    n.key = key;
    n.duration = duration;
    n.channel = channel;
    n.vel = std::move (velocity);
    return n;
}

/** The pitches one after another, each `length` ticks long, on channel 0. */
inline std::vector<UsedNote> melodyOf (const std::vector<std::int32_t>& pitches, std::int64_t length,
                                       std::optional<std::string> velocity = std::nullopt)
{
    std::vector<UsedNote> notes;
    std::int64_t t = 0;
    for (auto p : pitches)
    {
        notes.push_back (usedNote (t, p, length, 0, velocity));
        t += length;
    }
    return notes;
}
} // namespace tonvik::test
