/*
 * Builds the place and item texts of an export report. Track places and signature changes share
 * one beat formatter, whose empty result means the beat cannot be written; the callers then return
 * an empty place instead of a label without a beat.
 */
#include "Core/Encoders/Plan/PlaceText.h"

#include "Core/Encoders/Plan/ControlCharacters.h"
#include "Core/Bytes/NumberText.h"

#include <cmath>
#include <cstdint>

namespace tonvikExport
{
namespace
{
    constexpr double largestBeat = 9.223372036854776e17;

    // 2^63 as a double: the first tenth of a beat that no longer fits a signed 64-bit integer.
    constexpr double tenthsLimit = 9223372036854775808.0;

    void replaceAtSigns (std::string& label)
    {
        for (std::size_t at = label.find (" @ "); at != std::string::npos; at = label.find (" @ ", at + 3))
            label[at + 1] = '-';
    }

    /** ", beat 16.3", the beat to one decimal; empty for a beat that cannot be written so. */
    std::string beatPlace (double beat)
    {
        if (! std::isfinite (beat) || beat > largestBeat)
            return {};
        const auto tenths = tonvik::roundHalfAway (beat * 10);
        // Casting a double outside the 64-bit range is undefined, so the limit is tested first;
        // fabs covers large negative beats, which pass the check above.
        if (! tenths.has_value() || std::fabs (*tenths) >= tenthsLimit)
            return {};

        const auto n = static_cast<std::int64_t> (*tenths);
        const auto whole = n / 10;
        // Division truncates toward zero and the remainder takes the sign of n: -25 gives -2 and
        // -5, hence the negation when the digit is written.
        const auto digit = n % 10;
        std::string place = ", beat ";
        // At -0.3 n is -3 and whole is 0, which prints without a sign, so the minus is added by
        // hand.
        if (n < 0 && whole == 0)
            place.push_back ('-');
        place.append (std::to_string (whole));
        // A whole beat gets no decimal: 160 tenths give "16", 163 give "16.3".
        if (digit != 0)
        {
            place.push_back ('.');
            place.push_back (static_cast<char> ('0' + (digit < 0 ? -digit : digit)));
        }
        return place;
    }
} // namespace

std::string audioWhere (const Track& track, std::size_t trackIndex, double beat)
{
    const auto beatText = beatPlace (beat);
    if (beatText.empty())
        return {};

    std::string where = "track ";
    where.append (track.name.empty() ? std::to_string (trackIndex + 1) : track.name);
    // Control bytes go first: a line break beside an @ turns into a blank and can complete the " @
    // " that the next call looks for.
    replaceControlCharacters (where);
    replaceAtSigns (where);
    return where + beatText;
}

std::string signatureChangeItem (const tonvik::TempoChange& change)
{
    return "Time signature change " + std::to_string (change.numerator) + "/" + std::to_string (change.denominator);
}

std::string signatureChangeWhere (const tonvik::TempoChange& change)
{
    // An absent time and an unreadable one both end as an empty place.
    const auto beat = change.time ? tonvik::readFiniteDouble (*change.time) : std::nullopt;
    const auto beatText = beat ? beatPlace (*beat) : std::string();
    return beatText.empty() ? std::string() : "timeline" + beatText;
}
} // namespace tonvikExport
