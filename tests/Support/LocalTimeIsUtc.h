#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace tonvik::test
{
/** Local time is UTC while one lives, so that dates read back in the months they were written. */
class LocalTimeIsUtc
{
public:
    LocalTimeIsUtc()
    {
        if (const auto* zone = std::getenv ("TZ"))
            previous = zone;
        setenv ("TZ", "UTC", 1);
        tzset();
    }

    ~LocalTimeIsUtc()
    {
        if (previous)
            setenv ("TZ", previous->c_str(), 1);
        else
            unsetenv ("TZ");
        tzset();
    }

private:
    std::optional<std::string> previous;
};
} // namespace tonvik::test
