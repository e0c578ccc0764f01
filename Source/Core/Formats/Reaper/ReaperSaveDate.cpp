/*
 * Passes one header value through a chain of checks, first as text and then as a number, and the
 * first check that fails decides the reason returned.
 */
#include "Core/Formats/Reaper/ReaperSaveDate.h"

#include "Core/Bytes/NumberText.h"

#include <charconv>
#include <string>

namespace tonvik::reaper
{
namespace
{
// The last second of 2004 in UTC; no REAPER project is older.
constexpr std::int64_t lastSecondBefore2005 = 1104537599;

// More digits could overflow the 64-bit reading.
constexpr std::size_t maxStampDigits = 18;
} // namespace

Value<FileDate> savedDate (const Document& document, std::int64_t latest)
{
    using Date = Value<FileDate>;
    const auto& values = document.root.values;
    if (values.size() <= 2)
        return Date::none ("kein Zeitstempel in der Kopfzeile");
    const auto& stamp = values[2];
    if (stamp.size() > maxStampDigits || ! allDigits (stamp))
        return Date::none ("Zeitstempel nicht lesbar");
    std::int64_t seconds = 0;
    // The error result can be ignored, since only short runs of digits get here.
    std::from_chars (stamp.data(), stamp.data() + stamp.size(), seconds);
    // Tested before the 2005 limit, which would otherwise catch 0 and give the wrong reason.
    if (seconds == 0)
        return Date::none ("Zeitstempel leer");
    if (seconds <= lastSecondBefore2005)
        return Date::none ("Zeitstempel vor 2005");
    // The bound is inclusive: a stamp equal to `latest` still passes.
    if (seconds > latest)
        return Date::none ("Zeitstempel nach dem Dateidatum");
    return Date::of ({ seconds, 1 });
}
} // namespace tonvik::reaper
