/*
 * Converts keys between numbers and text and tests pitches against a key's scale. Pitch classes
 * index pitchNames in both directions, so the written names are the ones parsed.
 */
#include "Core/Analysis/KeyNames.h"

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
    // A tonic out of range gives an empty name, which is returned without a mode.
    auto text = pitchClassName (key.tonic);
    if (text.empty())
        return text;

    return text + (key.minor ? " minor" : " major");
}

std::optional<KeyName> parseKeyName (std::string_view text)
{
    // Two-letter names first, so "C# major" is not read as "C" followed by "# major".
    static constexpr std::int32_t sharps[] = { 1, 3, 6, 8, 10 };
    static constexpr std::int32_t naturals[] = { 0, 2, 4, 5, 7, 9, 11 };

    std::optional<std::int32_t> tonic;
    std::string_view rest;

    for (auto pc : sharps)
        if (text.starts_with (pitchNames[static_cast<std::size_t> (pc)]))
        {
            tonic = pc;
            rest = text.substr (2);
            break;
        }

    if (! tonic)
        for (auto pc : naturals)
            if (text.starts_with (pitchNames[static_cast<std::size_t> (pc)]))
            {
                tonic = pc;
                rest = text.substr (1);
                break;
            }

    if (! tonic)
        return std::nullopt;

    // The remainder must match exactly, with its leading space and lower case: a bare tonic or "
    // Major" gives no key.
    if (rest == " major")
        return KeyName { *tonic, false };
    if (rest == " minor")
        return KeyName { *tonic, true };

    return std::nullopt;
}

bool inKeyScale (std::int32_t pitch, std::int32_t tonic, bool minor) noexcept
{
    // Bit n stands for n semitones above the tonic: 0, 2, 4, 5, 7, 9, 11 in major and 0, 2, 3, 5,
    // 7, 8, 10, 11 in minor, which so accepts both sevenths.
    constexpr std::uint32_t majorDegrees = 0xAB5;
    constexpr std::uint32_t minorDegrees = 0xDAD;

    // 64-bit so that no int argument can overflow; a negative pitch may give a negative degree.
    const auto degree = (static_cast<std::int64_t> (pitch) - tonic + 12) % 12;
    // The remainder keeps the sign: pitch 0 with tonic 13 gives -1, which must not reach the shift
    // below.
    if (degree < 0 || degree > 11)
        return false;

    return ((minor ? minorDegrees : majorDegrees) >> degree & 1u) != 0;
}
} // namespace tonvik
