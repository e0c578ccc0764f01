/*
 * Builds a reduced project from the song properties alone, for songs whose content is encrypted.
 * convertReasonProperties looks up each property by name, parses it strictly and adds either a
 * transport element or a finding that says it is unreadable. A project is therefore produced even
 * from an empty list.
 */
#include "Core/Formats/Reason/ReasonProperties.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Reason/ReasonTransport.h"
#include "Core/Music/ProjectTree.h"

#include <charconv>
#include <optional>

namespace tonvik
{
namespace
{
/** Digits only, and no more than fit `T`. */
template <typename T>
std::optional<T> unsignedValue (std::string_view text)
{
    // from_chars also reports overflow, so "256" as one byte gives nothing instead of a wrapped
    // value.
    T value {};
    if (! allDigits (text))
        return std::nullopt;
    const auto [end, error] = std::from_chars (text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<XmlNode> startTempo (const ReasonProperties& properties)
{
    const auto* text = reasonProperty (properties, "SONGTEMPO");
    const auto tempo = text ? unsignedValue<std::uint32_t> (*text) : std::nullopt;
    // A tempo of 0 is treated like a missing one.
    if (! tempo || *tempo == 0)
        return std::nullopt;
    return reason::tempoElement (*tempo);
}

std::optional<XmlNode> startSignature (const ReasonProperties& properties)
{
    const auto* text = reasonProperty (properties, "SONGSIGNATURE");
    // A missing property gives npos too, so the return below also protects the later uses of
    // `text`.
    const auto slash = text ? text->find ('/') : std::string::npos;
    if (slash == std::string::npos)
        return std::nullopt;
    // A song keeps each part in one byte.
    const auto numerator = unsignedValue<std::uint8_t> (std::string_view (*text).substr (0, slash));
    // Everything after the first slash must be digits: "6/8" gives 6 and 8, while "4/4/4" is
    // refused.
    const auto denominator = unsignedValue<std::uint8_t> (std::string_view (*text).substr (slash + 1));
    if (! numerator || ! denominator || ! reason::usableSignature (*numerator, *denominator))
        return std::nullopt;
    return reason::timeSignatureElement (*numerator, *denominator);
}
} // namespace

// The first of several equal names wins. The pointer refers into `properties` and is valid only
// while that list is alive and unchanged.
const std::string* reasonProperty (const ReasonProperties& properties, std::string_view name)
{
    for (const auto& [key, value] : properties)
        if (key == name)
            return &value;
    return nullptr;
}

// Minutes are not split into hours, so 3,600,000 gives "60:00".
std::string minutesAndSeconds (std::uint64_t milliseconds)
{
    const auto seconds = milliseconds / 1000 % 60;
    auto text = std::to_string (milliseconds / 60'000) + (seconds < 10 ? ":0" : ":") + std::to_string (seconds);
    if (const auto rest = milliseconds % 1000; rest != 0)
    {
        // Adding 1000 keeps leading zeros: for 125,050 the rest 50 becomes "1050", then "050",
        // then "05" without its trailing zero, and the result is "2:05.05". As the rest is not 0,
        // a digit remains after trimming.
        auto fraction = std::to_string (1000 + rest).substr (1);
        fraction.erase (fraction.find_last_not_of ('0') + 1);
        text += "." + fraction;
    }
    return text;
}

ReasonConversion convertReasonProperties (const ReasonProperties& properties)
{
    ReasonConversion conversion;
    const auto* length = reasonProperty (properties, "SONGLENGTHMS");
    const auto milliseconds = length ? unsignedValue<std::uint64_t> (*length) : std::nullopt;
    // Carries the song length as its detail, or an empty text when the length is missing or not a
    // plain number.
    conversion.findings.push_back (
        { tonvik::finding ("reason_inhalt_verschluesselt"), milliseconds ? minutesAndSeconds (*milliseconds) : std::string(), std::nullopt });

    // That finding promises the tempo and time signature; say so when the properties lack them.
    std::vector<XmlNode> transport;
    if (auto tempo = startTempo (properties))
        transport.push_back (std::move (*tempo));
    else
        conversion.findings.push_back ({ tonvik::finding ("tempo_nicht_lesbar"), {}, std::nullopt });
    if (auto signature = startSignature (properties))
        transport.push_back (std::move (*signature));
    else
        conversion.findings.push_back ({ tonvik::finding ("taktart_nicht_lesbar"), {}, std::nullopt });

    // A missing version is passed on as an empty text and adds no finding.
    const auto* version = reasonProperty (properties, "PROGRAMVERSION");
    conversion.project = projectTree ("Reason", version ? *version : std::string(), std::move (transport), {}, {}, {});
    return conversion;
}
} // namespace tonvik
