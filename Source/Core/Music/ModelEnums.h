#pragma once

#include <cstdint>

namespace tonvik
{
/** Where a value came from. Stored as its number; the names are the stored texts. */
enum class Origin : std::int32_t
{
    file = 0,
    computed = 1,
    filename = 2,
    filesystem = 3
};

/** Where a clip lies: on a track's timeline, in a scene's slot, or inside another clip. */
enum class Placement : std::int32_t
{
    arrangement = 0,
    scene = 1,
    inner = 2
};

/** What one content of a clip holds. */
enum class ContentKind : std::int32_t
{
    notes = 0,
    audio = 1
};

/** "file", "computed", "filename" or "filesystem"; "unknown" for any other number. */
const char* originName (Origin origin) noexcept;

/** "arrangement", "scene" or "inner"; "unknown" for any other number. */
const char* placementName (Placement placement) noexcept;

/** "notes" or "audio"; "unknown" for any other number. */
const char* contentKindName (ContentKind kind) noexcept;
} // namespace tonvik
