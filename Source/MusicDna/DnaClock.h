#pragma once

#include <cstdint>
#include <optional>

/** The clock and the calendar that Music DNA dates songs by: years and months are those of
    the machine's local time zone. */
namespace dnaclock
{
/** Milliseconds since 1970-01-01 UTC: the system clock, or the time set for a test. */
std::int64_t nowMs();

/** Makes nowMs() answer `ms` on every thread; none goes back to the system clock. */
void setNowForTest (std::optional<std::int64_t> ms);

/** The local calendar year of a time in milliseconds since 1970-01-01 UTC (negative times
    included); 0 when the machine's calendar cannot express the time. */
std::int32_t localYear (std::int64_t ms);

/** The local calendar month of the time, 0 for January to 11 for December; -1 when the
    machine's calendar cannot express the time. */
std::int32_t localMonth (std::int64_t ms);

/** The local calendar year of a time in seconds since 1970-01-01 UTC; 0 as for localYear. */
std::int32_t localYearOfSeconds (std::int64_t seconds);
} // namespace dnaclock
