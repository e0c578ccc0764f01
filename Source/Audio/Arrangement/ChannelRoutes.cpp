/*
 * Groups a plan's assignment indexes by bucket, track * 16 + source channel, with a counting sort.
 * One array holds the indexes, the other where each bucket starts, so a lookup is two reads and no
 * allocation. The returned spans point into these arrays and end with the next build.
 */
#include "Audio/Arrangement/ChannelRoutes.h"

namespace tonvikAudio
{
void ChannelRoutes::build (const ChannelPlan& plan, std::size_t tracks)
{
    const auto buckets = tracks * 16;
    offsets.assign (buckets + 1, 0);
    order.clear();

    auto bucketOf = [tracks] (const TrackChannel& a) -> std::int64_t {
        if (a.track < 0 || static_cast<std::size_t> (a.track) >= tracks || a.sourceChannel < 0 || a.sourceChannel > 15)
            return -1;
        return static_cast<std::int64_t> (a.track) * 16 + a.sourceChannel;
    };

    // Counts go one place up so that the running sum turns them into starts: bucket sizes 2, 0, 1
    // give offsets 0, 2, 2, 3.
    for (const auto& a : plan.assignments)
        if (const auto b = bucketOf (a); b >= 0)
            ++offsets[static_cast<std::size_t> (b) + 1];
    for (std::size_t b = 0; b < buckets; ++b)
        offsets[b + 1] += offsets[b];

    order.resize (offsets.back());
    // The copy serves as write cursors, leaving the starts intact; walking the plan forwards keeps
    // plan order within a bucket.
    auto next = offsets;
    for (std::size_t i = 0; i < plan.assignments.size(); ++i)
        if (const auto b = bucketOf (plan.assignments[i]); b >= 0)
            order[next[static_cast<std::size_t> (b)]++] = static_cast<std::uint32_t> (i);
}

std::span<const std::uint32_t> ChannelRoutes::of (std::int32_t track, std::int32_t sourceChannel) const noexcept
{
    if (track < 0 || sourceChannel < 0 || sourceChannel > 15)
        return {};
    const auto b = static_cast<std::size_t> (track) * 16 + static_cast<std::size_t> (sourceChannel);
    if (b + 1 >= offsets.size())
        return {};
    return { order.data() + offsets[b], offsets[b + 1] - offsets[b] };
}

std::span<const std::uint32_t> ChannelRoutes::ofTrack (std::int32_t track) const noexcept
{
    if (track < 0)
        return {};
    const auto first = static_cast<std::size_t> (track) * 16;
    // The 16 buckets of a track lie side by side, so one span covers them. Before the first build
    // offsets is empty and this returns nothing.
    if (first + 16 >= offsets.size())
        return {};
    return { order.data() + offsets[first], offsets[first + 16] - offsets[first] };
}
} // namespace tonvikAudio
