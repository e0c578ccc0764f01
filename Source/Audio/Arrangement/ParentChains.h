#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tonvikAudio
{
/** The enclosing group tracks of every track, resolved once from the parent indexes so that
    mute and solo can be followed without walking parents every audio block. A chain holds
    each enclosing track once; it ends at an index outside the tracks, and at a track already
    in it (a broken parent list with a cycle). */
class ParentChains
{
public:
    /** Resolves the chains of parents.size() tracks. */
    void build (const std::vector<std::int32_t>& parents);

    /** The enclosing tracks of `track`, nearest first; empty for an unknown track. */
    std::span<const std::int32_t> of (std::size_t track) const noexcept
    {
        if (track + 1 >= offsets.size())
            return {};
        return { ancestors.data() + offsets[track], offsets[track + 1] - offsets[track] };
    }

    std::size_t tracks() const noexcept { return offsets.empty() ? 0 : offsets.size() - 1; }

private:
    std::vector<std::uint32_t> offsets;
    std::vector<std::int32_t> ancestors;
    std::vector<std::uint32_t> seen;
};
} // namespace tonvikAudio
