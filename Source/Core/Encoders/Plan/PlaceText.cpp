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
} // namespace

std::string audioWhere (const Track& track, std::size_t trackIndex, double beat)
{
    if (! std::isfinite (beat) || beat > largestBeat)
        return {};
    const auto tenths = tonvik::roundHalfAway (beat * 10);
    if (! tenths.has_value() || std::fabs (*tenths) >= tenthsLimit)
        return {};

    std::string where = "track ";
    where.append (track.name.empty() ? std::to_string (trackIndex + 1) : track.name);
    replaceControlCharacters (where);
    replaceAtSigns (where);

    const auto n = static_cast<std::int64_t> (*tenths);
    const auto whole = n / 10;
    const auto digit = n % 10;
    where.append (", beat ");
    if (n < 0 && whole == 0)
        where.push_back ('-');
    where.append (std::to_string (whole));
    if (digit != 0)
    {
        where.push_back ('.');
        where.push_back (static_cast<char> ('0' + (digit < 0 ? -digit : digit)));
    }
    return where;
}
} // namespace tonvikExport
