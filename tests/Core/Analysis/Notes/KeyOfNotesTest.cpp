/*
 * Checks the key estimate that keyC makes from a note list, and songKey, which makes it over
 * several clips. Notes are folded into twelve tick totals, one per pitch class, and these are
 * correlated with a major and a minor profile in twelve rotations each, which gives 24 signed
 * scores out of 10000. The tests pin worked scores, compare them with an exact calculation of
 * their own, hold them steady at very large tick totals and go through the refusals, where
 * key.reason is set and the scores stay empty.
 */
#include "Core/Analysis/Notes/KeyOfNotes.h"
#include "Core/Analysis/NoteFixtures.h"

#include <gtest/gtest.h>

#include <array>

using namespace tonvik;
using tonvik::test::usedNote;

namespace
{
    // The pitches all start at tick 0 with one length, so each adds the same amount to its pitch
    // class; a triad of the default length totals 2880 ticks.
    std::vector<UsedNote> chord (std::initializer_list<std::int32_t> pitches, std::int64_t length = 960)
    {
        std::vector<UsedNote> notes;
        for (auto p : pitches)
            notes.push_back (usedNote (0, p, length));
        return notes;
    }

    // Keys 0 to 11 are the major keys from C upwards and 12 to 23 the minor ones, so A minor is 12
    // + 9 = 21. A refused estimate has no scores, and at() then throws, which fails the test
    // instead of reading past the end.
    std::int32_t scoreOf (const KeyEstimate& e, std::int32_t keyNumber)
    {
        return e.scores.at (static_cast<std::size_t> (keyNumber));
    }
} // namespace

TEST (KeyOfNotes, WorkedExamples)
{
    struct Case
    {
        const char* what;
        std::vector<UsedNote> notes;
        const char* key;
        std::int32_t keyNumber, score;
    };

    // The first score by hand: the C major profile starts with 635 and sums to 4179, so a single C
    // leans 12 * 635 - 4179 = 3441 over sqrt (11 * 2297547) = 5027.2. That is 0.68447, cut to
    // 6844. The note's length cancels out.
    const Case cases[] = {
        { "one note", { usedNote (0, 60, 480) }, "C major", 0, 6844 },
        { "C major triad", chord ({ 60, 64, 67 }), "C major", 0, 8337 },
        { "A minor triad", chord ({ 57, 60, 64 }), "A minor", 21, 8885 },
    };

    for (const auto& c : cases)
    {
        const auto e = keyC (c.notes, {});
        ASSERT_TRUE (e.key.known) << c.what << ": " << e.key.reason;
        EXPECT_EQ (e.key.value, c.key) << c.what;
        EXPECT_EQ (e.key.origin, Origin::computed) << c.what;
        ASSERT_EQ (e.scores.size(), 24u) << c.what;
        EXPECT_EQ (scoreOf (e, c.keyNumber), c.score) << c.what;
    }

    const auto single = keyC ({ usedNote (0, 60, 480) }, {});
    EXPECT_EQ (scoreOf (single, 12), 6841); // C minor, just behind C major
    EXPECT_EQ (single.pitchClassTicks, (std::vector<std::uint64_t> { 480, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
}

TEST (KeyOfNotes, ScoresAreSignedAndStayExactPastSixtyFourBits)
{
    // A tritone away from its key correlates negatively.
    const auto fSharp = keyC ({ usedNote (0, 66, 960) }, {});
    EXPECT_LT (scoreOf (fSharp, 0), 0);

    // Tick totals near 2^53 square far past 64 bits; the answer must not change with scale.
    const std::int64_t huge = 3002399751580330; // (2^53 - 1) / 3
    const auto small = keyC (chord ({ 57, 60, 64 }), {});
    // Three notes of this length total 9007199254740990, one below the largest total that keyC
    // accepts.
    const auto large = keyC (chord ({ 57, 60, 64 }, huge), {});
    ASSERT_TRUE (large.key.known) << large.key.reason;
    EXPECT_EQ (large.scores, small.scores);
    EXPECT_EQ (large.key.value, "A minor");
}

TEST (KeyOfNotes, ScoresAgreeOnBothSidesOfTheMachineWordBorder)
{
    // Totals below 2^34 ticks are scored in one 128-bit word, larger ones in limbs.
    const auto reference = keyC (chord ({ 57, 60, 64 }), {});
    // Times three these make 2^34 - 1, 2^34 + 2 and 2^34 + 5, so the first is scored in one word
    // and the other two in limbs.
    for (const std::int64_t length : { std::int64_t (5726623061), std::int64_t (5726623062), std::int64_t (5726623063) })
    {
        const auto e = keyC (chord ({ 57, 60, 64 }, length), {});
        EXPECT_EQ (e.scores, reference.scores) << length;
        EXPECT_EQ (e.key, reference.key) << length;
    }
}

TEST (KeyOfNotes, ScoresAreTheLargestThatPassTheExactTest)
{
    // The exact test searched from the top, against notes of assorted pitches and lengths.
    constexpr std::array<std::int64_t, 12> major { 635, 223, 348, 233, 438, 409, 252, 519, 239, 366, 229, 288 };
    constexpr std::array<std::int64_t, 12> minor { 633, 268, 352, 538, 260, 353, 254, 475, 398, 269, 334, 317 };
    using Wide = __int128;

    // A fixed seed gives the same notes in each run, so a failing round number can be reproduced.
    std::uint64_t state = 12345;
    const auto next = [&state] (std::uint64_t below)
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The upper bits are used because the lowest bits of a generator that wraps at 2^64 repeat
        // after very short periods.
        return (state >> 33) % below;
    };

    for (int round = 0; round < 200; ++round)
    {
        std::vector<UsedNote> notes;
        std::array<std::int64_t, 12> ticks {};
        const auto count = 1 + next (30);
        for (std::uint64_t n = 0; n < count; ++n)
        {
            const auto pitch = static_cast<std::int32_t> (next (128));
            const auto length = static_cast<std::int64_t> (1 + next (round % 2 == 0 ? 2000 : 1000000));
            notes.push_back (usedNote (0, pitch, length));
            ticks[static_cast<std::size_t> (pitch % 12)] += length;
        }

        const auto e = keyC (notes, {});
        // A refused estimate, such as an ambiguous one, leaves nothing to compare.
        if (e.scores.empty())
            continue;

        Wide sxx = 0, total = 0;
        for (auto x : ticks)
        {
            sxx += Wide (x) * x;
            total += x;
        }
        for (std::int32_t key = 0; key < 24; ++key)
        {
            const auto& profile = key < 12 ? major : minor;
            Wide sxy = 0, syy = 0, sy = 0;
            for (int p = 0; p < 12; ++p)
            {
                // Turns the profile so that its first entry falls on the tonic: for key 21 and
                // pitch class 9 the index is (9 - 9 + 12) % 12 = 0. The + 12 keeps it from going
                // negative.
                const auto y = profile[static_cast<std::size_t> ((p - key % 12 + 12) % 12)];
                sxy += Wide (ticks[static_cast<std::size_t> (p)]) * y;
                syy += Wide (y) * y;
                sy += y;
            }
            // Squaring and multiplying out avoids roots and divisions: s / 10000 <= |lean| / sqrt
            // (spread) becomes s * s * spread <= 10^8 * lean * lean. Thirty notes of a million
            // ticks stay well within 128 bits.
            const Wide spread = (12 * sxx - total * total) * (12 * syy - sy * sy);
            const Wide lean = 12 * sxy - total * sy;
            std::int32_t expected = 10000;
            while (expected > 0 && Wide (expected) * expected * spread > Wide (100000000) * lean * lean)
                --expected;
            EXPECT_EQ (scoreOf (e, key), lean >= 0 ? expected : -expected) << "round " << round << ", key " << key;
        }
    }
}

TEST (KeyOfNotes, Reasons)
{
    std::vector<UsedNote> twelve;
    for (std::int32_t p = 60; p < 72; ++p)
        twelve.push_back (usedNote (0, p, 100));

    auto noChannel = usedNote (0, 60, 960);
    noChannel.channel.reset();

    struct Case
    {
        const char* what;
        std::vector<UsedNote> notes;
        std::vector<std::optional<std::string>> names;
        const char* reason;
        bool histogram;
    };

    // The order of the checks shows here. A bad pitch is an error even on a silent note, and
    // silence is reported before an unsuitable name. Only errors drop the histogram; the other
    // refusals keep its twelve entries.
    const Case cases[] = {
        { "twelve equal pitch classes", twelve, {}, "mehrdeutig", true },
        { "nothing", {}, {}, "keine_noten", true },
        { "only silent notes", { usedNote (0, 60, 0) }, {}, "keine_noten", true },
        { "silent notes before names", { usedNote (0, 60, 0) }, { "Kick" }, "keine_noten", true },
        { "drum name", { usedNote (0, 60, 960) }, { std::nullopt, "Hats 2" }, "ungeeignet", true },
        { "drum channel only", { usedNote (0, 36, 960, 9), usedNote (0, 38, 960, 9) }, {}, "ungeeignet", true },
        { "pitch 128", { usedNote (0, 60, 960), usedNote (0, 128, 960) }, {}, "fehler", false },
        { "pitch -1", { usedNote (0, -1, 960) }, {}, "fehler", false },
        { "negative duration", { usedNote (0, 60, -1) }, {}, "fehler", false },
        { "no channel", { noChannel }, {}, "fehler", false },
        { "channel 16", { usedNote (0, 60, 960, 16) }, {}, "fehler", false },
        { "silent note with a bad pitch", { usedNote (0, 200, 0) }, {}, "fehler", false },
        { "total above 2^53-1", { usedNote (0, 60, 9007199254740991), usedNote (0, 64, 1) }, {}, "fehler", false },
    };

    for (const auto& c : cases)
    {
        const auto e = keyC (c.notes, nameRefs (c.names));
        EXPECT_FALSE (e.key.known) << c.what;
        EXPECT_EQ (e.key.reason, c.reason) << c.what;
        EXPECT_EQ (e.pitchClassTicks.size(), c.histogram ? 12u : 0u) << c.what;
        EXPECT_TRUE (e.scores.empty()) << c.what;
    }

    // Exactly 2^53 - 1 is still fine.
    EXPECT_TRUE (keyC ({ usedNote (0, 60, 9007199254740990), usedNote (0, 64, 1) }, {}).key.known);
}

TEST (KeyOfNotes, DrumChannelNotesCountWhenOthersPlay)
{
    // A loud kick on pitch class 0 turns A minor notes towards C.
    auto notes = chord ({ 57, 60, 64 });
    const auto without = keyC (notes, {});
    notes.push_back (usedNote (0, 36, 960 * 20, 9));
    const auto with = keyC (notes, {});
    // Pitch 36 is pitch class 0, which holds 960 ticks from pitch 60 and 20160 with the kick.
    EXPECT_EQ (with.pitchClassTicks[0], without.pitchClassTicks[0] + 960 * 20);
    EXPECT_NE (with.scores, without.scores);
}

TEST (KeyOfNotes, SongKeyJoinsEveryClip)
{
    const std::vector<std::vector<UsedNote>> clips { { usedNote (0, 57, 960) },
                                                     {},
                                                     { usedNote (0, 60, 960), usedNote (0, 64, 960) } };
    // The whole estimates are compared, histogram and scores included, and the empty clip in the
    // middle must change nothing.
    EXPECT_EQ (songKey (clips), keyC (chord ({ 57, 60, 64 }), {}));

    // One bad note in any clip spoils the song key.
    EXPECT_EQ (songKey ({ { usedNote (0, 60, 960) }, { usedNote (0, 60, -5) } }).key.reason, "fehler");
    EXPECT_EQ (songKey ({}).key.reason, "keine_noten");
}
