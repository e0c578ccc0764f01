#pragma once

#include "Usage/UsageReport.h"

class TonvikDatabase;

/** The project counts of the usage report. */
namespace UsageLibraryStats
{
/** Available, not removed projects per source format; nothing (and a log line) when the
    query cannot run to its end. */
std::optional<UsageReport::ProjectCounts> read (TonvikDatabase& database);
} // namespace UsageLibraryStats
