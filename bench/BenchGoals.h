#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

/*  How a bench program tells scripts/bench what it was after and what it got: one line on
    standard output per goal,

        bench-goal | <benchmark> | <goal> | <measured> | <met>

    with <met> "yes", "no" or "-" for a figure that has no goal. The script gathers these lines
    from every program into one table, the last line of a benchmark and goal standing; a
    program joins the table by printing them, without any change to the script. A benchmark
    that runs more than once (Google Benchmark repeats it while it finds its iteration count)
    may report every time. */
namespace tonvik::bench
{
/** One goal: its text ("under 50 µs", "at most 1.5 x bare pugixml") and the figure, or no
    goal (empty text and no verdict) for a figure worth a row of its own. */
struct Goal
{
    std::string benchmark;
    std::string goal;
    std::string measured;
    std::optional<bool> met;
};

namespace detail
{
    /** The separators of the line must not appear inside a field. */
    inline std::string field (std::string_view text)
    {
        std::string cleaned (text);
        for (auto& c : cleaned)
            if (c == '|' || c == '\n' || c == '\r')
                c = '/';
        return cleaned;
    }

    inline std::mutex& lock()
    {
        static std::mutex shared;
        return shared;
    }

    inline std::map<std::string, double>& figures()
    {
        static std::map<std::string, double> kept;
        return kept;
    }

    inline bool& anyReported()
    {
        static bool reported = false;
        return reported;
    }
} // namespace detail

/** Whether the program has reported anything itself; the shared main then leaves out the
    plain times it otherwise reports for a program without goals of its own. */
inline bool programReported()
{
    const std::lock_guard<std::mutex> held (detail::lock());
    return detail::anyReported();
}

/** Prints the goal's line at once, so that it stands even when the program fails later. */
inline void report (const Goal& goal)
{
    const std::lock_guard<std::mutex> held (detail::lock());
    detail::anyReported() = true;
    std::printf ("bench-goal | %s | %s | %s | %s\n", detail::field (goal.benchmark).c_str(),
                 detail::field (goal.goal.empty() ? "-" : goal.goal).c_str(), detail::field (goal.measured).c_str(),
                 goal.met ? (*goal.met ? "yes" : "no") : "-");
    std::fflush (stdout);
}

/** A number with the given decimals and a unit after a space ("905 µs", "1.62 x"). */
inline std::string figure (double value, int decimals, std::string_view unit)
{
    if (! std::isfinite (value))
        return "not measured";
    char text[64];
    std::snprintf (text, sizeof (text), "%.*f", decimals, value);
    std::string result (text);
    if (! unit.empty())
        result.append (" ").append (unit);
    return result;
}

/** Decimals that keep about three significant digits, at most two after the point. */
inline int decimalsFor (double value)
{
    const auto size = std::fabs (value);
    return size >= 100.0 ? 0 : size >= 10.0 ? 1 : 2;
}

/** A goal's limit as written: "1.5 x", "300 ms". */
inline std::string limitText (double limit, std::string_view unit)
{
    auto text = figure (limit, 3, {});
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    if (! unit.empty())
        text.append (" ").append (unit);
    return text;
}

namespace detail
{
    inline void reportLimit (std::string benchmark, const char* words, double measured, double limit, std::string_view unit,
                             std::string_view floor, bool met)
    {
        auto goal = std::string (words) + " " + limitText (limit, unit);
        if (! floor.empty())
            goal.append (" ").append (floor);
        report ({ std::move (benchmark), std::move (goal), figure (measured, decimalsFor (measured), unit), std::isfinite (measured) && met });
    }
} // namespace detail

/** measured < limit. */
inline void reportUnder (std::string benchmark, double measured, double limit, std::string_view unit)
{
    detail::reportLimit (std::move (benchmark), "under", measured, limit, unit, {}, measured < limit);
}

/** measured <= limit; `floor` names what a ratio is taken against ("bare pugixml"). */
inline void reportAtMost (std::string benchmark, double measured, double limit, std::string_view unit,
                          std::string_view floor = {})
{
    detail::reportLimit (std::move (benchmark), "at most", measured, limit, unit, floor, measured <= limit);
}

/** measured >= limit. */
inline void reportAtLeast (std::string benchmark, double measured, double limit, std::string_view unit,
                           std::string_view floor = {})
{
    detail::reportLimit (std::move (benchmark), "at least", measured, limit, unit, floor, measured >= limit);
}

/** A rule that holds or not ("a tick repaints only the ruler"): measured says what was seen. */
inline void reportHolds (std::string benchmark, std::string rule, bool held, std::string measured = {})
{
    report ({ std::move (benchmark), std::move (rule), measured.empty() ? (held ? "held" : "broken") : std::move (measured), held });
}

/** A figure without a goal. */
inline void reportFigure (std::string benchmark, double measured, std::string_view unit)
{
    report ({ std::move (benchmark), {}, figure (measured, decimalsFor (measured), unit), std::nullopt });
}

/** The steady clock in milliseconds. */
inline double nowMs()
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

/** Milliseconds from `startMs` (a reading of nowMs) to now, per iteration of the loop that ran
    in between. */
inline double msPerIteration (double startMs, std::int64_t iterations)
{
    return (nowMs() - startMs) / (double) (iterations > 0 ? iterations : 1);
}

/** Keeps a figure of one benchmark for a later one of the same run (a floor and the reader
    measured against it run as two benchmarks). */
inline void remember (const std::string& name, double value)
{
    const std::lock_guard<std::mutex> held (detail::lock());
    detail::figures()[name] = value;
}

/** A figure kept by remember(), or nothing when that benchmark did not run. */
inline std::optional<double> recalled (const std::string& name)
{
    const std::lock_guard<std::mutex> held (detail::lock());
    const auto found = detail::figures().find (name);
    return found != detail::figures().end() ? std::optional<double> (found->second) : std::nullopt;
}
} // namespace tonvik::bench
