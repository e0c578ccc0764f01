/*
 * Gives the current time, which a test can replace, and turns times into local years and months
 * through one calendar helper.
 */
#include "MusicDna/DnaClock.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <ctime>
#include <limits>

namespace dnaclock
{
namespace
{
    std::atomic<bool> testClockSet { false };
    std::atomic<std::int64_t> testNow { 0 };

    std::int64_t floorDiv (std::int64_t value, std::int64_t divisor)
    {
        // Division truncates toward zero, which would put -1 ms into second 0; the correction
        // gives -1, the second it lies in.
        const auto quotient = value / divisor;
        return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
    }

    std::optional<std::tm> localCalendar (std::int64_t seconds)
    {
        const auto time = (std::time_t) seconds;
        // Catches a time_t too narrow for the value, which would otherwise become a different
        // date.
        if ((std::int64_t) time != seconds)
            return std::nullopt;
        std::tm calendar {};
        // Fills the caller's own struct, so threads share no buffer.
        if (localtime_r (&time, &calendar) == nullptr)
            return std::nullopt;
        return calendar;
    }
} // namespace

std::int64_t nowMs()
{
    if (testClockSet.load())
        return testNow.load();
    return juce::Time::currentTimeMillis();
}

void setNowForTest (std::optional<std::int64_t> ms)
{
    // Stored before the flag, so that a thread that sees the flag newly set also sees this time.
    testNow.store (ms.value_or (0));
    testClockSet.store (ms.has_value());
}

std::int32_t localYearOfSeconds (std::int64_t seconds)
{
    const auto calendar = localCalendar (seconds);
    if (! calendar)
        return 0;
    const auto year = (std::int64_t) calendar->tm_year + 1900;
    return year <= std::numeric_limits<std::int32_t>::max() ? (std::int32_t) year : 0;
}

std::int32_t localYear (std::int64_t ms)
{
    return localYearOfSeconds (floorDiv (ms, 1000));
}

std::int32_t localMonth (std::int64_t ms)
{
    const auto calendar = localCalendar (floorDiv (ms, 1000));
    return calendar ? (std::int32_t) calendar->tm_mon : -1;
}
} // namespace dnaclock
