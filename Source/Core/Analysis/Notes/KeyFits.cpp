/*
 * Measures how well notes fit the 24 major and minor scales by weighing pitches by how long they
 * sound, and turns lists of keys into text, back from text and into bit masks. The test of all
 * keys checks its input strictly and works on a twelve-entry histogram; the test of one key skips
 * notes it cannot use and adds up durations directly.
 */
#include "Core/Analysis/Notes/KeyFits.h"

#include "Core/Analysis/Names/DrumWords.h"
#include "Core/Analysis/Notes/KeyNames.h"

#include <array>

namespace tonvik
{
namespace
{
    constexpr std::uint64_t maxTotalTicks = 9007199254740991; // 2^53 - 1

    // "Within 5 %" in whole numbers, so the limit case is decided exactly.
    bool withinFivePercent (std::uint64_t outside, std::uint64_t total) noexcept
    {
        // Both are at most 2^53 - 1, so the products stay inside 64 bits.
        return outside * 100 <= total * 5;
    }
} // namespace

Value<std::uint64_t> keyFits (const std::vector<UsedNote>& notes, NameRefs names)
{
    // Asked only where the answer turns on the names: most clips never get that far.
    const auto drumNames = [&] { return namesSayDrums (names); };

    if (notes.empty())
        return Value<std::uint64_t>::none (drumNames() ? "ungeeignet" : "keine_noten");

    std::array<std::uint64_t, 12> ticks {};
    std::uint64_t total = 0;
    bool drumNotesSeen = false;

    for (const auto& note : notes)
    {
        // Checked before the zero-length test, so a silent note with a bad pitch still fails the
        // whole list.
        if (note.key < 0 || note.key > 127 || note.duration < 0)
            return Value<std::uint64_t>::none ("fehler");
        if (! note.channel || *note.channel < 0 || *note.channel > 15)
            return Value<std::uint64_t>::none ("fehler");
        if (note.duration == 0)
            continue;
        // Drum-channel notes stay out of the total, so they cannot dilute the share outside a
        // scale.
        if (*note.channel == 9)
        {
            drumNotesSeen = true;
            continue;
        }

        const auto d = static_cast<std::uint64_t> (note.duration);
        // The total never exceeds the limit, so the subtraction cannot wrap below zero.
        if (d > maxTotalTicks - total)
            return Value<std::uint64_t>::none ("fehler");

        ticks[static_cast<std::size_t> (note.key % 12)] += d;
        total += d;
    }

    // Asked after the loop, so a bad note gives "fehler" even under drum names.
    if (drumNames())
        return Value<std::uint64_t>::none ("ungeeignet");

    if (total == 0)
        return Value<std::uint64_t>::none (drumNotesSeen ? "ungeeignet" : "keine_noten");

    // The pitch classes of each key's scale, bit n for pitch class n, worked out once.
    static const auto scales = []
    {
        std::array<std::uint32_t, 24> made {};
        for (std::int32_t keyNumber = 0; keyNumber < 24; ++keyNumber)
            for (std::int32_t pc = 0; pc < 12; ++pc)
                if (inKeyScale (pc, keyNumber % 12, keyNumber >= 12))
                    made[static_cast<std::size_t> (keyNumber)] |= 1u << pc;
        return made;
    }();

    std::uint64_t mask = 0;
    for (std::int32_t keyNumber = 0; keyNumber < 24; ++keyNumber)
    {
        const auto scale = scales[static_cast<std::size_t> (keyNumber)];

        std::uint64_t outside = 0;
        for (std::int32_t pc = 0; pc < 12; ++pc)
            if ((scale >> pc & 1u) == 0)
                outside += ticks[static_cast<std::size_t> (pc)];

        // With 1000 ticks in all, 50 outside still fit (5000 <= 5000) and 51 do not.
        if (withinFivePercent (outside, total))
            mask |= std::uint64_t { 1 } << keyNumber;
        // A key with nothing outside sets both bits: A minor (key number 21) gets bit 21 and bit
        // 45.
        if (outside == 0)
            mask |= std::uint64_t { 1 } << (24 + keyNumber);
    }

    return Value<std::uint64_t>::of (mask, Origin::computed);
}

bool fitsSongKey (const std::vector<UsedNote>& notes, std::string_view keyText)
{
    const auto key = parseKeyName (keyText);
    if (! key || notes.empty())
        return false;

    // Any number of durations up to 2^63 each sums exactly in 128 bits.
    unsigned __int128 total = 0;
    unsigned __int128 outside = 0;
    for (const auto& note : notes)
    {
        if (note.key < 0 || note.key > 127 || note.duration <= 0)
            continue;

        const auto d = static_cast<std::uint64_t> (note.duration);
        total += d;
        if (! inKeyScale (note.key, key->tonic, key->minor))
            outside += d;
    }

    // Without the test for 0, notes that do not sound would fit every key, as 0 <= 0 holds.
    return total != 0 && outside * 100 <= total * 5;
}

std::string encodeKeyFits (const std::vector<KeyName>& keys)
{
    std::string text;
    for (const auto& key : keys)
    {
        if (! text.empty())
            text += ", ";
        text += keyNameText (key);
    }
    return text;
}

std::optional<std::vector<KeyName>> decodeKeyFits (std::string_view text)
{
    std::vector<KeyName> keys;
    std::size_t pos = 0;
    while (pos < text.size())
    {
        const auto sep = text.find (", ", pos);
        // For "C major, A minor" the separator is found at 7, the first part is the seven
        // characters before it and the next starts at 9.
        const auto part = text.substr (pos, sep == std::string_view::npos ? std::string_view::npos : sep - pos);

        const auto key = parseKeyName (part);
        if (! key)
            return std::nullopt;
        keys.push_back (*key);

        if (sep == std::string_view::npos)
            break;
        pos = sep + 2;
    }
    return keys;
}

std::uint64_t keyFitsBits (const std::vector<KeyName>& keys) noexcept
{
    std::uint64_t mask = 0;
    // A tonic of 12 would land on the bit of C minor and a negative one could give a negative
    // shift, so both are left out; a repeated key sets the same bit again.
    for (const auto& key : keys)
        if (key.tonic >= 0 && key.tonic < 12)
            mask |= std::uint64_t { 1 } << keyBit (key);
    return mask;
}
} // namespace tonvik
