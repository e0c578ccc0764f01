#pragma once

#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <map>
#include <optional>

/** How many library projects there are of each source format, for the counters of the
    add-projects dialog and the scan status. */
namespace LibraryDawCounts
{
/** Source format text to its number of projects, leaving out projects the user removed;
    formats without projects have no entry, so an empty library gives an empty map. No map
    when the query fails, which is logged ("Import | DAW counts not readable | ..."). Runs
    on the thread that owns the connection. */
std::optional<std::map<juce::String, std::int32_t>> read (TonvikDatabase& database);
} // namespace LibraryDawCounts
