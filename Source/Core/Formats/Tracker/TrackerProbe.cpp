/*
 * Sorts candidate files cheaply, by extension or by leading bytes, without loading a module. The
 * two byte-level functions callers use only forward to the inner namespace, which asks libopenmpt.
 * A caller reads as many leading bytes as trackerHeadBytes gives, then passes them on with the
 * whole file's size.
 */
#include "Core/Formats/Tracker/TrackerProbe.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace tonvik
{
bool isTrackerExtension (const std::string& extension)
{
    static constexpr std::array<std::string_view, 14> extensions { "mod", "stk", "nst", "m15", "s3m", "xm", "it",
                                                                   "mtm", "med", "mmd0", "mmd1", "mmd2", "mmd3", "mt2" };
    return std::find (extensions.begin(), extensions.end(), extension) != extensions.end();
}

std::size_t trackerHeadBytes() { return tracker::probeBytes(); }

bool mayBeTrackerSong (const unsigned char* head, std::size_t count, std::uint64_t fileSize)
{
    return tracker::probeHead (head, count, fileSize);
}

namespace tracker
{
std::size_t probeBytes() { return openmpt_probe_file_header_get_recommended_size(); }

bool probeHead (const unsigned char* head, std::size_t count, std::uint64_t fileSize)
{
    // Silent: a probe that fails is an answer, and the library would otherwise write to stderr.
    const auto answer = openmpt_probe_file_header (OPENMPT_PROBE_FILE_HEADER_FLAGS_DEFAULT, head, count, fileSize,
                                                   openmpt_log_func_silent, nullptr, openmpt_error_func_ignore, nullptr,
                                                   nullptr, nullptr);
    // Only a definite failure is a no. Success, a request for more data and an error inside the
    // probe all give true, so a doubtful file is left for the real load to decide.
    return answer != OPENMPT_PROBE_FILE_HEADER_RESULT_FAILURE;
}
} // namespace tracker
} // namespace tonvik
