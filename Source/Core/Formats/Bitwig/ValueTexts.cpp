#include "Core/Formats/Bitwig/ValueTexts.h"

#include "Core/Formats/Bitwig/ObjectNavigation.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace tonvik::bitwig
{
namespace
{
std::string freshNumberText (double value)
{
    if (auto text = shortestNumberText (value, false))
        return std::move (*text);

    // A tiny time or value is still a real one: dropping it would drop the note or curve it
    // belongs to, so it is written out in full.
    if (std::isfinite (value) && std::abs (value) < 1.0)
        return plainNumberText (value).value_or (std::string {});

    return {};
}
} // namespace

std::string numberText (double value)
{
    // The notes and points of a project repeat few values (grid times, lengths, velocities),
    // and the shortest text is dear to find, so the texts found last are kept at hand.
    struct Known
    {
        std::uint64_t bits = ~std::uint64_t { 0 }; // a NaN, whose text is empty
        std::string text;
    };
    thread_local std::array<Known, 1024> known;

    const auto bits = std::bit_cast<std::uint64_t> (value);
    auto& entry = known[((bits ^ (bits >> 31)) * 0x9E3779B97F4A7C15u) >> 54];

    if (entry.bits != bits)
    {
        entry.text = freshNumberText (value);
        entry.bits = bits;
    }

    return entry.text;
}

std::string colourText (const BwDocument& document, const BwObject& object, std::int32_t key)
{
    const auto* value = firstValue (document, object, key);

    if (value == nullptr || value->kind != BwKind::numberList || value->count() != 4
        || std::uint64_t { value->first() } + 4 > document.numbers.size())
        return {};

    const auto* rgba = document.numbers.data() + value->first();

    if (! (rgba[3] > 0.0))
        return {};

    static constexpr char digits[] = "0123456789abcdef";
    std::string text = "#";

    for (int i = 0; i < 3; ++i)
    {
        const double c = rgba[i];
        const int byte = c >= 0.0 ? static_cast<int> (std::min (1.0, c) * 255.0 + 0.5) : 0;
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }

    return text;
}

void addNumber (XmlNode& node, const char* name, std::optional<double> value)
{
    if (! value)
        return;

    if (auto text = numberText (*value); ! text.empty())
        node.attributes.emplace_back (name, std::move (text));
}
} // namespace tonvik::bitwig

namespace tonvik
{
std::optional<std::pair<std::int32_t, std::int32_t>> readBitwigTimeSignature (std::int64_t packed) noexcept
{
    constexpr std::uint64_t usedBits = 0xFCu << 24 | 0xFFu;
    const auto bits = static_cast<std::uint64_t> (packed);
    const auto exponent = static_cast<int> ((bits >> 4) & 15);

    if ((bits & ~usedBits) != 0 || exponent > maxBitwigDenominatorExponent || bits < (std::uint64_t { 1 } << 26))
        return std::nullopt;

    return std::pair { static_cast<std::int32_t> (bits >> 26), std::int32_t { 1 } << exponent };
}
} // namespace tonvik
