#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tonvik
{
/** True exactly for the tracker module extensions the program reads, given in lower case
    without the dot: "mod", "stk", "nst", "m15", "s3m", "xm", "it", "mtm", "med", "mmd0" to
    "mmd3" and "mt2". */
bool isTrackerExtension (const std::string& extension);

/** How many leading bytes of a file mayBeTrackerSong wants to see. */
std::size_t trackerHeadBytes();

/** False only when the module library is sure the bytes start no module it can open, alone or
    inside one of its containers; too few bytes to tell count as a yes. `fileSize` is the
    whole file's size, of which `head` holds the first `count` bytes. */
bool mayBeTrackerSong (const unsigned char* head, std::size_t count, std::uint64_t fileSize);

namespace tracker
{
std::size_t probeBytes();
bool probeHead (const unsigned char* head, std::size_t count, std::uint64_t fileSize);
} // namespace tracker
} // namespace tonvik
