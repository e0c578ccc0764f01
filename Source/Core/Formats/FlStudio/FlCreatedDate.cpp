#include "Core/Formats/FlStudio/FlCreatedDate.h"

#include "Core/Formats/FlStudio/FlEventKinds.h"
#include "Core/Bytes/LittleEndian.h"
#include "Core/Bytes/NumberText.h"

#include <bit>
#include <cmath>

namespace tonvik
{
namespace
{
// Days from 1899-12-30, where the file's day count starts, to 1970-01-01.
constexpr double unixEpochDay = 25569.0;
} // namespace

Value<FileDate> flCreatedDate (const FlDocument& document, const std::uint8_t* bytes, std::size_t length,
                               std::int64_t latestSeconds)
{
    const auto* event = document.first (flstudio::dateEvent);
    if (event == nullptr)
        return Value<FileDate>::none ("kein Ereignis 0xED");
    if (event->size < 16 || event->offset > length || length - event->offset < 8)
        return Value<FileDate>::none ("Ereignis 0xED zu kurz");

    const auto days = std::bit_cast<double> (readLe64 (bytes + event->offset));
    if (! std::isfinite (days) || days <= 0)
        return Value<FileDate>::none ("Anlegedatum leer");

    // Compared before the conversion, so that no day count is too large for the seconds.
    const auto seconds = roundHalfAway ((days - unixEpochDay) * 86400.0);
    if (! seconds || *seconds > static_cast<double> (latestSeconds))
        return Value<FileDate>::none ("Anlegedatum nach dem Dateidatum");

    return Value<FileDate>::of ({ static_cast<std::int64_t> (*seconds), 0 });
}
} // namespace tonvik
