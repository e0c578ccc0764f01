#pragma once

#include <cstdint>

namespace tonvik
{
/** The most bytes one extracted zip entry, or the joined output of one gzip file, may hold.
    Exactly this many are allowed. A project file is never this large; anything above it is
    damaged or hostile, and refusing it keeps one file from taking the machine's memory. */
inline constexpr std::uint64_t unpackLimitBytes = 268435456; // 256 MiB

/** The most bytes all entries one reader extracts from one zip archive may hold together.
    Exactly this many are allowed. Without it a small archive of many entries just under
    unpackLimitBytes each would take gigabytes and tens of seconds before it is refused. */
inline constexpr std::uint64_t archiveUnpackLimitBytes = 536870912; // 512 MiB
} // namespace tonvik
