#include "Core/Analysis/Notes/KeyNames.h"

namespace tonvik
{
std::string pitchClassName (std::int32_t pitchClass)
{
    if (pitchClass < 0 || pitchClass >= static_cast<std::int32_t> (pitchNames.size()))
        return {};

    return std::string (pitchNames[static_cast<std::size_t> (pitchClass)]);
}

std::string keyNameText (KeyName key)
{
    auto text = pitchClassName (key.tonic);
    if (text.empty())
        return text;

    return text + (key.minor ? " minor" : " major");
}

std::optional<KeyName> parseKeyName (std::string_view text)
{
    // Two-letter names first, so "C# major" is not read as "C" followed by "# major".
    static constexpr std::int32_t tonicsByNameLength[] = { 1, 3, 6, 8, 10, 0, 2, 4, 5, 7, 9, 11 };

    for (const auto tonic : tonicsByNameLength)
    {
        const auto name = pitchNames[static_cast<std::size_t> (tonic)];
        if (! text.starts_with (name))
            continue;

        const auto rest = text.substr (name.size());
        if (rest == " major")
            return KeyName { tonic, false };
        if (rest == " minor")
            return KeyName { tonic, true };
        return std::nullopt;
    }
    return std::nullopt;
}

bool inKeyScale (std::int32_t pitch, std::int32_t tonic, bool minor) noexcept
{
    constexpr std::uint32_t majorDegrees = 0xAB5;
    constexpr std::uint32_t minorDegrees = 0xDAD;

    // 64-bit so that no int argument can overflow; a negative pitch may give a negative degree.
    const auto degree = (static_cast<std::int64_t> (pitch) - tonic + 12) % 12;
    if (degree < 0 || degree > 11)
        return false;

    return ((minor ? minorDegrees : majorDegrees) >> degree & 1u) != 0;
}
} // namespace tonvik
