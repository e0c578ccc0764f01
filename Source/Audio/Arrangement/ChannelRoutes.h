#pragma once

#include "Audio/Arrangement/ChannelPlan.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tonvikAudio
{
/** A channel plan's assignments looked up by (track, source channel), so that sending one
    event costs its own assignments rather than a walk over the whole plan. Built on the
    message thread; read-only afterwards, also on the audio thread. */
class ChannelRoutes
{
public:
    /** Indexes the plan's assignments for `tracks` tracks; assignments naming another track
        or a source channel outside 0 to 15 are left out. */
    void build (const ChannelPlan& plan, std::size_t tracks);

    /** Indexes into the plan's assignments of one track's source channel, in plan order. */
    std::span<const std::uint32_t> of (std::int32_t track, std::int32_t sourceChannel) const noexcept;

    /** Indexes of all assignments of one track, by source channel, then plan order. */
    std::span<const std::uint32_t> ofTrack (std::int32_t track) const noexcept;

private:
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint32_t> order;
};
} // namespace tonvikAudio
