/*
 * Works out the tempo of an audio sample from two independent sources and then merges them. Tokens
 * of the file name give a whole bpm number, neighbouring warp markers give a computed one, and the
 * last function weighs one against the other. Results travel as a Value holding either a number
 * with its origin or a reason text. The merge compares one of those reasons by exact spelling, so
 * that text must stay the same where it is produced and where it is tested.
 */
#include "Core/Model/SampleTempo.h"

#include "Core/Analysis/Names/AsciiLower.h"
#include "Core/Analysis/Names/FilenameTokens.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace tonvik
{
namespace
{
    constexpr int slowestNamedTempo = 40;
    constexpr int fastestNamedTempo = 220;

    // Two or three digits without a leading zero.
    std::optional<int> tempoDigits (std::string_view text)
    {
        // The size test comes first, so front() is not reached for empty text, and three digits at
        // most keep the value below 1000.
        if (text.size() < 2 || text.size() > 3 || text.front() < '1' || text.front() > '9')
            return std::nullopt;

        int value = 0;
        for (auto c : text)
        {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        return value;
    }

    bool endsWith (std::string_view text, std::string_view end)
    {
        return text.size() >= end.size() && text.substr (text.size() - end.size()) == end;
    }
} // namespace

Value<std::int32_t> tempoFromFilename (std::string_view path)
{
    using Result = Value<std::int32_t>;

    const auto split = filenameTokens (path);
    if (split.emptyName)
        return Result::none ("fehler");

    std::vector<std::string> tokens;
    for (const auto& token : split.tokens)
        tokens.push_back (asciiLower (token));

    // A set, so a tempo named twice counts once: the tokens "120bpm", "120", "bpm" leave the
    // single candidate 120.
    std::set<int> candidates;
    for (std::size_t i = 0; i < tokens.size(); ++i)
    {
        std::optional<int> tempo;
        // A lone "bpm" token also takes this branch; cutting its three letters leaves empty text,
        // which gives no tempo. The number before it was already read through the look-ahead
        // below.
        if (endsWith (tokens[i], "bpm"))
            tempo = tempoDigits (std::string_view (tokens[i]).substr (0, tokens[i].size() - 3));
        else if (i + 1 < tokens.size() && tokens[i + 1] == "bpm")
            tempo = tempoDigits (tokens[i]);

        if (tempo && *tempo >= slowestNamedTempo && *tempo <= fastestNamedTempo)
            candidates.insert (*tempo);
    }

    if (candidates.empty())
        return Result::none ("nicht_im_namen");
    if (candidates.size() > 1)
        return Result::none ("mehrere_werte");
    return Result::of (*candidates.begin(), Origin::filename);
}

Value<double> tempoFromWarps (const std::vector<WarpTempoUse>& uses)
{
    using Result = Value<double>;
    std::vector<double> tempos;

    for (const auto& use : uses)
    {
        // Skipped before the unit test, so a use without markers cannot spoil the result through
        // its units.
        if (use.markers.empty())
            continue;
        if (use.timeUnit != "beats" || use.contentTimeUnit != "seconds")
            return Result::none ("warp markers in other units");

        // Starts at the second marker, so a use with one marker adds no tempo.
        for (std::size_t i = 1; i < use.markers.size(); ++i)
        {
            const auto& earlier = use.markers[i - 1];
            const auto& later = use.markers[i];
            const auto beat0 = readFiniteDouble (earlier.time);
            const auto beat1 = readFiniteDouble (later.time);
            const auto second0 = readFiniteDouble (earlier.contentTime);
            const auto second1 = readFiniteDouble (later.contentTime);
            if (! beat0 || ! beat1 || ! second0 || ! second1)
                return Result::none ("warp markers are not ascending");

            const double beats = *beat1 - *beat0;
            const double seconds = *second1 - *second0;
            const double tempo = beats * 60.0 / seconds;
            // Tested after the division because a zero time span only makes the tempo non-finite.
            // The negated comparisons also refuse NaN. Beats 0 to 4 over seconds 0 to 2 give 4 *
            // 60 / 2 = 120.
            if (! (beats > 0.0) || ! (seconds > 0.0) || ! std::isfinite (tempo))
                return Result::none ("warp markers are not ascending");

            tempos.push_back (tempo);
        }
    }

    if (tempos.empty())
        return Result::none ("not warped in the project");

    const auto [slowest, fastest] = std::minmax_element (tempos.begin(), tempos.end());
    // Comparing only the two extremes covers every pair of tempos.
    if (*fastest - *slowest > 0.01)
        return Result::none ("the warp markers give different tempos");

    return Result::of (tempos.front(), Origin::computed);
}

Value<double> sampleTempo (const Value<double>& fromName, const Value<double>& fromWarps)
{
    if (fromName.known)
    {
        // A name saying 120 stands against warps of 120.04, but warps of 120.1 leave no tempo at
        // all.
        if (fromWarps.known && std::fabs (fromName.value - fromWarps.value) > 0.05)
            return Value<double>::none ("the file name and warp markers give different tempos");
        return fromName;
    }

    if (fromWarps.known)
        return fromWarps;

    // A name that merely states no tempo explains little, so the warps' reason is passed on; any
    // other name reason, such as "mehrere_werte", takes precedence.
    return Value<double>::none (fromName.reason == "nicht_im_namen" ? fromWarps.reason : fromName.reason);
}
} // namespace tonvik
