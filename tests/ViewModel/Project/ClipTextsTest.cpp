/*
 * Checks the texts a clip row shows and the pictures drawn from its notes. Lengths, starts and
 * stored values travel as a value with a known flag and a reason, and the text functions turn the
 * reason into "unknown (...)" instead of showing a number that is not backed. Times are counted at
 * 960 ticks to the beat throughout. Placeholder replacement is tested here too, because the clip
 * names depend on it.
 */
#include "ViewModel/Project/ClipTexts.h"
#include "ViewModel/PatternPictures.h"
#include "ViewModel/PlaceholderText.h"

#include "ViewModel/ShippedLanguage.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
IntegerValue known (std::int64_t v)
{
    IntegerValue value;
    value.known = true;
    value.value = v;
    return value;
}

// Sets only the reason and leaves the known flag at its default, which the text functions must
// read as not known.
IntegerValue unknown (const char* reason)
{
    IntegerValue value;
    value.reason = reason;
    return value;
}

// Time, duration and key are passed as text, as a note stores them, so a test can also hand in a
// key that is no number.
tonvik::Note note (std::string time, std::string duration, std::string key)
{
    return { std::move (time), std::move (duration), std::move (key), std::nullopt, std::nullopt, std::nullopt, {} };
}
} // namespace

TEST (ClipTexts, LengthsInBarsAndBeats)
{
    struct Case
    {
        std::int64_t ticks;
        std::optional<std::int64_t> bar;
        const char* text;
    };
    // Beats are cut to two decimals, not rounded: 13890 ticks are 14.46875 beats and show as
    // 14.46, and 3839 ticks stay 3.99 instead of claiming a full bar. A remainder too small for
    // two decimals gets a third, so 1 tick reads 0.001 and not 0. With a bar of 3840, 8640 ticks
    // split into 2 bars and 960 ticks, which is 1 beat. A bar length of 0 is treated like none,
    // which also avoids a division by zero.
    const Case cases[] = {
        { 3840, 3840, "1 bar" },
        { 8640, 3840, "2 bars + 1 beat" },
        { 480, 3840, "0.5 beats" },
        { 3841, 3840, "1 bar + 0.001 beats" },
        { 0, 3840, "0 beats" },
        { 7680 + 1920, 3840, "2 bars + 2 beats" },
        { 1920, std::nullopt, "2 beats" },
        { 961, std::nullopt, "1.001 beats" },
        { 1, std::nullopt, "0.001 beats" },
        { 13890, std::nullopt, "14.46 beats" },
        { 13890, 3840, "3 bars + 2.46 beats" },
        { 3839, 3840, "3.99 beats" },
        { 10, std::nullopt, "0.01 beats" },
        { 960, std::nullopt, "1 beat" },
        { 1920, 0, "2 beats" },
        { -5, 3840, "unknown, negative length" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ClipTexts::lengthText (known (c.ticks), c.bar), juce::String (c.text)) << c.ticks;

    EXPECT_EQ (ClipTexts::lengthText (unknown ("unknown, calculation wie-benutzt@1 is not recorded"), 3840),
               juce::String ("unknown (unknown, calculation wie-benutzt@1 is not recorded)"));

    // From here on the unit words and the decimal separator must both follow the language.
    const ShippedLanguage german ("de");
    EXPECT_EQ (ClipTexts::lengthText (known (13890), 3840), juce::String::fromUTF8 ("3 Takte + 2,46 Schl\xc3\xa4ge"));
}

TEST (ClipTexts, NamesOfUnnamedClipsComeFromTrackAndBars)
{
    const auto bars = [] (std::int64_t start, std::int64_t length, std::optional<std::int64_t> bar, std::int32_t offset = 0)
    { return ClipTexts::substituteName ("Bass", known (start), known (length), bar, offset); };

    EXPECT_EQ (bars (0, 3840, 3840), "Bass, bar 1");
    // Start 3840 is the beginning of bar 2, and the end at 11520 is exclusive: the clip fills bars
    // 2 and 3 and does not touch bar 4.
    EXPECT_EQ (bars (3840, 7680, 3840), "Bass, bars 2 to 3");
    // The offset shifts both bar numbers, for projects whose count does not begin at the first
    // bar.
    EXPECT_EQ (bars (3840, 7680, 3840, -1), "Bass, bars 1 to 2");
    // An empty clip still lies in a bar, so it gets the bar of its start.
    EXPECT_EQ (bars (0, 0, 3840), "Bass, bar 1");
    EXPECT_EQ (bars (0, 3840, std::nullopt), "Bass, unnamed clip");
    EXPECT_EQ (bars (-3840, 100, 3840), "Bass, unnamed clip") << "no bar 0 or before";
    EXPECT_EQ (bars (0, -1, 3840), "Bass, unnamed clip");
    // Start plus length would exceed the 64-bit range here, so the name must fall back before such
    // a sum is used.
    EXPECT_EQ (bars (std::numeric_limits<std::int64_t>::max() - 10, 100, 3840), "Bass, unnamed clip");
    EXPECT_EQ (ClipTexts::substituteName ("Bass", unknown ("x"), known (3840), 3840, 0), "Bass, unnamed clip");

    // A track named like a placeholder keeps its name.
    EXPECT_EQ (ClipTexts::substituteName ("FIRST LAST", known (0), known (7680), 3840, 0), "FIRST LAST, bars 1 to 2");
}

TEST (ClipTexts, StartsAreOnlyPlacedInBeats)
{
    const auto start = ClipTexts::startTicks ("2.5", "beats");
    EXPECT_TRUE (start.known);
    // 2.5 beats times 960 ticks.
    EXPECT_EQ (start.value, 2400);

    struct Case
    {
        std::optional<std::string> time, unit;
        const char* reason;
    };
    // Each row breaks one condition. 1e300 does parse as a number but cannot be held as ticks, and
    // it is reported like text that is no number.
    const Case cases[] = {
        { std::nullopt, "beats", "unknown, no start time" },
        { "1", std::nullopt, "unknown, no time unit" },
        { "1", "seconds", "unknown, times are in seconds" },
        { "1", "bars", "unknown, unsupported time unit bars" },
        { "abc", "beats", "unknown, start time is not a number" },
        { "1e300", "beats", "unknown, start time is not a number" },
    };
    for (const auto& c : cases)
    {
        const auto value = ClipTexts::startTicks (c.time, c.unit);
        EXPECT_FALSE (value.known);
        EXPECT_EQ (value.reason, juce::String (c.reason));
    }
}

TEST (ClipTexts, StoredValuesCountOnlyWhenTheirCalculationIsRecorded)
{
    const auto stored = tonvik::Value<std::int64_t>::of (42);
    // The second argument says whether the calculation is recorded. Without that the stored 42 is
    // withheld, and the reason names the calculation.
    const auto notRecorded = ClipTexts::checked (stored, false, "wie-benutzt@1");
    EXPECT_FALSE (notRecorded.known);
    EXPECT_EQ (ClipTexts::shown (notRecorded), "unknown (unknown, calculation wie-benutzt@1 is not recorded)");

    EXPECT_EQ (ClipTexts::shown (ClipTexts::checked (stored, true, "wie-benutzt@1")), "42");
    EXPECT_EQ (ClipTexts::checked (tonvik::Value<std::int64_t>::none ("keine Analysezeile"), true, "notenzahl@1").reason,
               "unknown, not analysed");
    // The same stored code fehler gets a different text depending on the calculation: the key has
    // its own sentence, others the general one.
    EXPECT_EQ (ClipTexts::checked (tonvik::Value<std::string>::none ("fehler"), true, "tonart-c@2").reason,
               "the key could not be computed");
    EXPECT_EQ (ClipTexts::checked (tonvik::Value<std::int32_t>::none ("fehler"), true, "tonumfang@1").reason,
               "the calculation failed");
    EXPECT_EQ (ClipTexts::checked (tonvik::Value<std::string>::of ("A minor"), true, "tonart-c@2").value, "A minor");
}

TEST (ClipTexts, NoteReasonsNoteNamesAndCells)
{
    EXPECT_EQ (ClipTexts::noteReason ("", "keine klingenden Noten gespeichert"), "No sounding notes are stored for this clip");
    // Both texts carry a reason here, and the first one decides.
    EXPECT_EQ (ClipTexts::noteReason ("kein Notenteil", "keine lesbare Note"), "no notes in this clip");
    EXPECT_EQ (ClipTexts::noteReason ("Rechenweg x", ""), "Calculation is not recorded");
    EXPECT_EQ (ClipTexts::noteReason ("keine Analysezeile", ""), "not analysed");

    EXPECT_EQ (ClipTexts::noteName (60), "C4");
    EXPECT_EQ (ClipTexts::noteName (0), "C-1");
    EXPECT_EQ (ClipTexts::noteName (127), "G9");
    // Numbers below 0 need division that rounds down: -1 is the 12th note of the octave below C-1,
    // so B-2. Plain integer division would put it in octave -1.
    EXPECT_EQ (ClipTexts::noteName (-1), "B-2");

    // With the flag false the given text is dropped and the tooltip explains why; with it true the
    // tooltip names the source instead.
    const auto cell = ClipTexts::cellFor ("A minor", false, "the key could not be computed", "computed from the notes");
    EXPECT_EQ (cell.text, "unknown");
    EXPECT_EQ (cell.tooltip, "unknown\nthe key could not be computed");
    EXPECT_FALSE (cell.known);
    EXPECT_EQ (ClipTexts::cellFor ("A minor", true, "", "computed from the notes").tooltip, "A minor\ncomputed from the notes");
}

TEST (ClipTexts, PlaceholdersAreReplacedInOnePass)
{
    // A placeholder is found even when letters follow it directly.
    EXPECT_EQ (withPlaceholders ("COUNTx", { { "COUNT", "3" } }), "3x");
    // The inserted track name contains FIRST and must come through untouched; a second pass would
    // give "2, bar 2".
    EXPECT_EQ (withPlaceholders ("TRACK, bar FIRST", { { "TRACK", "FIRST" }, { "FIRST", "2" } }), "FIRST, bar 2");
    EXPECT_EQ (withPlaceholders ("MISSING of TOTAL", { { "TOTAL", "13" }, { "MISSING", "5" } }), "5 of 13");
    // The accented letter is one character but two bytes in UTF-8, so mixing the two ways of
    // counting would shift the replacement.
    EXPECT_EQ (withPlaceholders (juce::String::fromUTF8 ("\xc3\xa9 VALUE"), { { "VALUE", "1" } }), juce::String::fromUTF8 ("\xc3\xa9 1"));
}

TEST (PatternPictures, RowsSpanThePitchesAtLeastTwelve)
{
    const auto narrow = patternPicture ({ note ("0", "1", "60"), note ("1", "1", "65") });
    // Pitches 60 to 65 need only 6 rows and are padded to 12, so a narrow melody is not stretched.
    // The wider pair below counts both ends: 36 to 60 gives 25.
    EXPECT_EQ (narrow.pitchRows, 12);
    ASSERT_EQ (narrow.notes.size(), 2u);
    ASSERT_TRUE (narrow.beatFraction.has_value());
    EXPECT_DOUBLE_EQ (*narrow.beatFraction, 0.5) << "the picture ends with the last note, 2 beats";
    EXPECT_FALSE (narrow.barFraction.has_value());

    EXPECT_EQ (patternPicture ({ note ("0", "1", "36"), note ("0", "1", "60") }).pitchRows, 25);

    const auto empty = patternPicture ({});
    EXPECT_TRUE (empty.notes.empty());
    EXPECT_EQ (empty.pitchRows, 0);
    // A note whose key cannot be read does not count, so the picture is as empty as one without
    // notes.
    EXPECT_EQ (patternPicture ({ note ("0", "1", "x") }).pitchRows, 0);
}

TEST (PatternPictures, DemoPhrasesFillTheirSecondsAtTheirTempo)
{
    const std::vector<tonvik::Note> phrase { note ("0", "1", "60"), note ("1", "1", "62") };
    // A tempo that is not a positive number falls back to 120: 8 seconds are then 16 beats, and
    // one beat is 1/16 of the picture.
    for (const char* tempo : { "", "abc", "0", "-90" })
        EXPECT_DOUBLE_EQ (*demoPhrasePicture (phrase, 8.0, tempo).beatFraction, 1.0 / 16.0) << "tempo \"" << tempo << "\"";
    // 8 seconds at 90 BPM are 12 beats.
    EXPECT_DOUBLE_EQ (*demoPhrasePicture (phrase, 8.0, "90").beatFraction, 1.0 / 12.0);
    EXPECT_DOUBLE_EQ (*demoPhrasePicture (phrase, 0.0, "90").beatFraction, 0.5) << "no seconds keeps the notes' own grid";
}
