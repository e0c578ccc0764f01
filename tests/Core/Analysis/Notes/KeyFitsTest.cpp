/*
 * Tests which keys suit a set of notes, weighing each pitch by its duration, and the drum words
 * that rule such a reading out. The strict path, keyFits, rejects bad notes with a reason and
 * leaves out the drum channel; the lenient one, fitsSongKey, judges a single named key, skips bad
 * pitches and counts every channel. Both share the limit of 5 % of the ticks outside the key. Key
 * lists are also converted to text and to the bit numbers used in the masks.
 */
#include "Core/Analysis/Names/DrumWords.h"
#include "Core/Analysis/Notes/KeyFits.h"
#include "Core/Analysis/NoteFixtures.h"

#include <gtest/gtest.h>

using namespace tonvik;
using tonvik::test::melodyOf;
using tonvik::test::usedNote;

namespace
{
    // Key bits are the tonic for major and the tonic plus 12 for minor, so A minor is 9 + 12 = 21.
    // The same number plus 24 marks a key with no note outside it, as in 24 and 45 below.
    std::uint64_t bits (std::initializer_list<int> numbers)
    {
        std::uint64_t mask = 0;
        // The one is widened before the shift, since shifting an int by 45 would be undefined.
        for (auto n : numbers)
            mask |= std::uint64_t { 1 } << n;
        return mask;
    }

    // The seven scale notes last 7 * 950 = 6650 ticks, chosen so that 350 more for F# make exactly
    // 7000. Zero adds no note at all.
    std::vector<UsedNote> cMajorScaleWithFSharp (std::int64_t fSharpTicks)
    {
        auto notes = melodyOf ({ 60, 62, 64, 65, 67, 69, 71 }, 950);
        if (fSharpTicks > 0)
            notes.push_back (usedNote (7 * 950, 66, fSharpTicks));
        return notes;
    }
} // namespace

TEST (KeyFits, FivePercentLimitIsExact)
{
    struct Case
    {
        const char* what;
        std::vector<UsedNote> notes;
        std::uint64_t mask;
    };

    // 350 of 7000 ticks is exactly 5 % and still fits, but clears the two exact bits. 351 of 7001
    // is just over, and an empty mask is still a known result, not a failure. The long F# on
    // channel 9 would ruin the fit if it were counted.
    const Case cases[] = {
        // C major and A minor hold the scale exactly.
        { "C major scale", cMajorScaleWithFSharp (0), bits ({ 0, 21, 24, 45 }) },
        { "plus 350 ticks of F#: 5 % of 7000", cMajorScaleWithFSharp (350), bits ({ 0, 21 }) },
        { "plus 351 ticks of F#", cMajorScaleWithFSharp (351), 0 },
        { "drum-channel notes left out",
          [] { auto n = cMajorScaleWithFSharp (0); n.push_back (usedNote (0, 66, 100000, 9)); return n; }(),
          bits ({ 0, 21, 24, 45 }) },
    };

    for (const auto& c : cases)
    {
        const auto fits = keyFits (c.notes, {});
        ASSERT_TRUE (fits.known) << c.what << ": " << fits.reason;
        EXPECT_EQ (fits.value, c.mask) << c.what;
        EXPECT_EQ (fits.origin, Origin::computed) << c.what;
    }
}

TEST (KeyFits, Reasons)
{
    auto noChannel = usedNote (0, 60, 960);
    noChannel.channel.reset();

    struct Case
    {
        const char* what;
        std::vector<UsedNote> notes;
        std::vector<std::optional<std::string>> names;
        const char* reason;
    };

    // The cases fix the order of the checks. A malformed note wins over everything, even when it
    // is silent; a drum name comes next, ahead of having no notes, and "Custom lead" counts as one
    // through its "tom". Notes on the drum channel alone are unsuitable rather than missing. The
    // two durations in the last case are valid one by one, and their sum is what fails.
    const Case cases[] = {
        { "nothing", {}, {}, "keine_noten" },
        { "nothing, drum name", {}, { "Snare roll" }, "ungeeignet" },
        { "only silent notes", { usedNote (0, 60, 0) }, {}, "keine_noten" },
        { "only silent notes, drum name", { usedNote (0, 60, 0) }, { "Custom lead" }, "ungeeignet" },
        { "only drum channel", { usedNote (0, 36, 960, 9) }, {}, "ungeeignet" },
        { "drum name over good notes", cMajorScaleWithFSharp (0), { std::nullopt, "HiHat" }, "ungeeignet" },
        { "no channel", { noChannel }, {}, "fehler" },
        { "pitch 128 in a silent note", { usedNote (0, 128, 0) }, {}, "fehler" },
        { "bad note beats drum name", { usedNote (0, 60, -1) }, { "Kick" }, "fehler" },
        { "total above 2^53-1", { usedNote (0, 60, 9007199254740991), usedNote (0, 62, 1) }, {}, "fehler" },
    };

    for (const auto& c : cases)
    {
        const auto fits = keyFits (c.notes, nameRefs (c.names));
        EXPECT_FALSE (fits.known) << c.what;
        EXPECT_EQ (fits.reason, c.reason) << c.what;
    }
}

TEST (KeyFits, SongKeyFitCountsEveryChannelAndSkipsBadNotes)
{
    auto noChannel = usedNote (0, 66, 400);
    noChannel.channel.reset();

    struct Case
    {
        const char* what;
        std::vector<UsedNote> notes;
        const char* key;
        bool fits;
    };

    // Here 400 ticks of F# weigh 400 / 7050 = 5.7 %, so counting the drum channel or the note
    // without a channel tips the result. In the overflow case two thirds of the time lies outside
    // C major; a wrapped signed sum of the two C# notes would be -2 and look like a fit.
    const Case cases[] = {
        { "scale plus 350 F#", cMajorScaleWithFSharp (350), "C major", true },
        { "scale plus 351 F#", cMajorScaleWithFSharp (351), "C major", false },
        { "drum channel counts", [] { auto n = cMajorScaleWithFSharp (0); n.push_back (usedNote (0, 66, 400, 9)); return n; }(),
          "C major", false },
        { "note without channel counts", [&] { auto n = cMajorScaleWithFSharp (0); n.push_back (noChannel); return n; }(),
          "C major", false },
        { "pitch 128 skipped", [] { auto n = cMajorScaleWithFSharp (0); n.push_back (usedNote (0, 128, 99999)); return n; }(),
          "C major", true },
        { "no key text", cMajorScaleWithFSharp (0), "C maj", false },
        { "no notes", {}, "C major", false },
        { "only silent notes", { usedNote (0, 60, 0) }, "C major", false },
        { "durations that would overflow 64 bits",
          { usedNote (0, 61, 9223372036854775807), usedNote (0, 61, 9223372036854775807), usedNote (0, 60, 9223372036854775807) },
          "C major", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (fitsSongKey (c.notes, c.key), c.fits) << c.what;
}

TEST (KeyFits, KeyListTexts)
{
    const std::vector<KeyName> cAndAMinor { { 0, false }, { 9, true } };
    EXPECT_EQ (encodeKeyFits (cAndAMinor), "C major, A minor");
    EXPECT_EQ (decodeKeyFits ("C major, A minor"), cAndAMinor);
    EXPECT_EQ (encodeKeyFits ({}), "");
    EXPECT_EQ (decodeKeyFits (""), std::vector<KeyName> {});
    // Duplicates survive decoding; they would merge only in the bit mask.
    EXPECT_EQ (decodeKeyFits ("C major, C major"), (std::vector<KeyName> { { 0, false }, { 0, false } }));
    EXPECT_EQ (decodeKeyFits ("C major, "), (std::vector<KeyName> { { 0, false } }));

    // The separator is a comma with one space, and each name must be spelt with sharps. One
    // damaged entry voids the whole list instead of being skipped, though a complete separator at
    // the end is tolerated above.
    for (const char* damaged : { "C major,A minor", "C major, , A minor", "C major, Eb minor", ", C major", "C major,", " " })
        EXPECT_EQ (decodeKeyFits (damaged), std::nullopt) << '"' << damaged << '"';

    EXPECT_EQ (keyFitsBits (cAndAMinor), (std::uint64_t { 1 } << 0) | (std::uint64_t { 1 } << 21));
    EXPECT_EQ (keyFitsBits ({}), 0u);
    EXPECT_EQ (keyFitsBits ({ { 11, true } }), std::uint64_t { 1 } << 23);
    // Tonic 12 in minor would land on bit 24, which belongs to the exact fits, and -1 would be a
    // negative shift, which is undefined. Both are ignored.
    EXPECT_EQ (keyFitsBits ({ { 12, true }, { -1, false } }), 0u); // no shift past the mask
}

TEST (DrumWords, MatchInsideLongerWords)
{
    struct Case
    {
        std::vector<std::optional<std::string>> names;
        bool drums;
    };

    // Matching ignores case and word boundaries, so "Chat" counts through its "hat", and one
    // matching name in the list is enough. In the KICK case the word occupies bytes 62 to 65.
    const Case cases[] = {
        { { "Hats 2" }, true },
        { { "Custom lead" }, true }, // "tom" inside a word counts
        { { "Chat Lead" }, true },
        { { std::nullopt, "BONGO" }, true },
        { { "Piano", "Strings" }, false },
        { { std::nullopt, std::nullopt }, false },
        { {}, false },
        // Past the length lowered on the stack, with the word across its end.
        { { std::string (62, '-') + "KICK" }, true },
        { { std::string (100, 'x') + "Snare" }, true },
        { { std::string (100, 'x') }, false },
    };

    // The empty check must come first, because back() on an empty vector is undefined; a missing
    // last name is printed as a dash too.
    for (const auto& c : cases)
        EXPECT_EQ (namesSayDrums (c.names), c.drums) << (c.names.empty() || ! c.names.back() ? "-" : *c.names.back());
}

TEST (DrumWords, DrumProductWords)
{
    // Unlike the drum words, these must begin the word and are compared with case, so callers have
    // to pass a single word already in lower case.
    for (const char* yes : { "ultrabeat", "battery", "ezdrummer", "ezdrummer2", "ultrabeats" })
        EXPECT_TRUE (isDrumProductWord (yes)) << yes;
    for (const char* no : { "battery 4", "myezdrummer", "Battery", "batteries", "" })
        EXPECT_FALSE (isDrumProductWord (no)) << no;
}
