/*
 * Builds figure cards from hand-filled DnaFigures and compares the headline value, the detail
 * sentence, the bar rows and the notes word for word, so a changed wording or row order fails
 * here. The tests change a DnaFigures step by step or run a table of cases, and call the card's
 * builder again after each change, because a built card is a result of its own that does not
 * follow later changes. Keys, time signatures, sounds, DAWs and months are also built from empty
 * figures, where the value must be "-" and the detail says why. The expected texts are English, so
 * they hold only while no translation is installed.
 */
#include "MusicDna/DnaBarsModel.h"
#include "MusicDna/DnaFigures.h"

#include <gtest/gtest.h>

namespace
{
// Keeps the order of the rows, so comparing the result with a list checks the number of rows,
// their labels and their order at once.
std::vector<juce::String> labels (const std::vector<MusicDnaBars::Row>& rows)
{
    std::vector<juce::String> out;
    for (const auto& row : rows)
        out.push_back (row.label);
    return out;
}

// What bar cards share whatever their figures: no state, trend word or tone, and a bar list titled
// like its card. It uses EXPECT only, so a failure here does not stop the calling test.
void expectNoTrend (const DnaBarCard& built)
{
    EXPECT_TRUE (built.card.state.isEmpty());
    EXPECT_TRUE (built.card.trendWord.isEmpty());
    EXPECT_EQ (built.card.tone, MusicDnaCard::Tone::none);
    EXPECT_EQ (built.card.barsIndex, -1) << "the caller places the bars";
    EXPECT_EQ (built.bars.title, built.card.title);
}
} // namespace

TEST (DnaBarCards, KeysListTheFirstThreeAndMarkMinorKeys)
{
    DnaFigures figures;
    auto built = dnaKeysCard (figures);
    EXPECT_EQ (built.card.value, "-");
    EXPECT_EQ (built.card.detail, "No song has this value");
    EXPECT_EQ (built.bars.note, "The keys of your songs, most common first. 0 songs have a detected key.");

    // Four keys, so that the limits differ: the detail stops after three, while the rows and the
    // note take in all of them, 12 + 9 + 5 + 1 = 27 songs.
    figures.commonKeys = { { "A minor", 12 }, { "C major", 9 }, { "E minor", 5 }, { "G major", 1 } };
    built = dnaKeysCard (figures);
    expectNoTrend (built);
    EXPECT_EQ (built.card.value, "A minor");
    EXPECT_EQ (built.card.detail, "A minor 12, C major 9, E minor 5");
    ASSERT_EQ (built.bars.rows.size(), 4u);
    EXPECT_TRUE (built.bars.rows[0].minorKey);
    EXPECT_FALSE (built.bars.rows[1].minorKey);
    EXPECT_TRUE (built.bars.rows[2].minorKey);
    EXPECT_EQ (built.bars.rows[0].value, 12);
    EXPECT_EQ (built.bars.note, "The keys of your songs, most common first. 27 songs have a detected key.");

    // With fewer than three keys the detail simply ends earlier, without a dangling comma.
    figures.commonKeys.resize (2);
    EXPECT_EQ (dnaKeysCard (figures).card.detail, "A minor 12, C major 9");

    // Each key is named in the user's language; whether it is minor comes from the stored name.
    juce::LocalisedStrings::setCurrentMappings (
        new juce::LocalisedStrings ("language: German\n\"A minor\" = \"a-Moll\"\n\"C major\" = \"C-Dur\"\n", false));
    // The card has to be built while the German mappings are installed, since its texts are
    // translated during the build. The mappings go right afterwards, so that the other tests see
    // English again; setCurrentMappings owns the object it is given and deletes it when it is
    // replaced.
    built = dnaKeysCard (figures);
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    EXPECT_EQ (built.card.value, "a-Moll");
    EXPECT_EQ (built.card.detail, "a-Moll 12, C-Dur 9");
    // "a-Moll" does not contain the word "minor", so a check on the translated label would miss
    // this key.
    EXPECT_TRUE (built.bars.rows[0].minorKey);
    EXPECT_FALSE (built.bars.rows[1].minorKey);
}

TEST (DnaBarCards, TimeSignatures)
{
    // One set of figures with the row labels, value and detail expected from it. The rows are the
    // first three signatures, then "Other" for the sum of the rest, then the songs that change
    // signature.
    struct Case
    {
        std::vector<DnaCount> signatures;
        std::uint64_t changing;
        std::vector<juce::String> rows;
        const char *value, *detail;
    };
    // Changing songs count towards the total: 30 + 6 + 4 + 2 = 42, and 30 of 42 is 71 %. In the
    // third case the total is 21, so 10 songs make 48 %, and 7/8 and 5/4 merge into "Other: 3". In
    // the fourth the rest adds up to 0, so there is no "Other" row. A single row leaves nothing to
    // list after the top one, so the detail gives the total instead.
    const Case cases[] {
        { { { "4/4", 30 }, { "3/4", 6 }, { "6/8", 4 } }, 2,
          { "4/4", "3/4", "6/8", "Changes during the song" }, "4/4 in 71 %",
          "3/4: 6, 6/8: 4, Changes during the song: 2" },
        { {}, 3, { "Changes during the song" }, "Changes during the song in 100 %", "Of 3 songs with a time signature" },
        { { { "4/4", 10 }, { "3/4", 5 }, { "6/8", 3 }, { "7/8", 2 }, { "5/4", 1 } }, 0,
          { "4/4", "3/4", "6/8", "Other" }, "4/4 in 48 %", "3/4: 5, 6/8: 3, Other: 3" },
        { { { "4/4", 1 }, { "3/4", 1 }, { "6/8", 1 }, { "7/8", 0 } }, 0, { "4/4", "3/4", "6/8" }, "4/4 in 33 %",
          "3/4: 1, 6/8: 1" },
        { {}, 0, {}, "-", "No song has this value" },
    };
    for (const auto& c : cases)
    {
        DnaFigures figures;
        figures.distributions.timeSignatures = c.signatures;
        figures.distributions.changingTimeSignature = c.changing;
        const auto built = dnaTimeSignaturesCard (figures);
        expectNoTrend (built);
        EXPECT_EQ (labels (built.bars.rows), c.rows) << c.value;
        EXPECT_EQ (built.card.value, c.value);
        EXPECT_EQ (built.card.detail, c.detail);
    }

    DnaFigures figures;
    figures.distributions.timeSignatures = { { "4/4", 30 }, { "3/4", 6 }, { "6/8", 4 } };
    figures.distributions.changingTimeSignature = 2;
    // Songs without a signature stay out of the 42 and are reported in the extra note only.
    figures.distributions.noTimeSignature = 5;
    const auto built = dnaTimeSignaturesCard (figures);
    EXPECT_EQ (built.bars.note, "The time signature of each song. 42 songs have one.");
    EXPECT_EQ (built.bars.extraNote, "5 songs name no time signature and are not counted.");
}

TEST (DnaBarCards, SoundsSaySongOrSongsAndHoldSampleNames)
{
    DnaFigures figures;
    auto built = dnaSoundsCard (figures);
    // The flag is set even when there is no sample to name, so it belongs to the card and does not
    // depend on its content.
    EXPECT_TRUE (built.card.holdsSampleNames);
    EXPECT_EQ (built.card.value, "-");
    EXPECT_EQ (built.card.detail, "No sample files found in your songs");
    EXPECT_TRUE (built.bars.extraNote.isEmpty());

    figures.distributions.sounds = { { "Kick 01.wav", 1 } };
    EXPECT_EQ (dnaSoundsCard (figures).card.detail, "in 1 song");
    figures.distributions.sounds = { { "Kick 01.wav", 4 }, { "Snare.wav", 2 } };
    // References without a full path change neither the rows nor the "in 4 songs"; they appear
    // only in the extra note.
    figures.distributions.samplesWithoutFullPath = 3;
    built = dnaSoundsCard (figures);
    EXPECT_EQ (built.card.value, "Kick 01.wav");
    EXPECT_EQ (built.card.detail, "in 4 songs");
    EXPECT_EQ (labels (built.bars.rows), (std::vector<juce::String> { "Kick 01.wav", "Snare.wav" }));
    EXPECT_EQ (built.bars.extraNote, "3 sample references have no full path and are not counted.");
}

TEST (DnaBarCards, VersionsKeepTheirFourBuckets)
{
    DnaFigures figures;
    // The buckets hold songs with 1, 2 to 3, 4 to 9 and 10 or more versions. Empty ones keep their
    // row with a count of "0", unlike the time signatures, where an empty "Other" is dropped.
    figures.distributions.versionBuckets = { 7, 0, 0, 0 };
    auto built = dnaVersionsCard (figures);
    EXPECT_EQ (built.card.value, "1");
    EXPECT_EQ (built.card.detail, "Every song has one version");
    EXPECT_EQ (labels (built.bars.rows), (std::vector<juce::String> { "1 version", "2 to 3", "4 to 9", "10 or more" }));
    EXPECT_EQ (built.bars.rows[0].countText, "7");
    EXPECT_EQ (built.bars.rows[3].countText, "0");

    // Having songs with several versions switches the card from the fixed "1" to the medians. The
    // value keeps its half, 3.5, while 12.5 days are written as 12.
    figures.multiVersionSongs = 4;
    figures.medianVersions = 3.5;
    figures.medianVersionDays = 12.5;
    built = dnaVersionsCard (figures);
    EXPECT_EQ (built.card.value, "3.5");
    // The separator is a middle dot given as UTF-8 bytes, which needs fromUTF8 because
    // juce::String takes a plain char literal as ASCII.
    EXPECT_EQ (built.card.detail, juce::String::fromUTF8 ("12 days from first to last version (median) \xc2\xb7 4 songs with several versions"));
    figures.multiVersionSongs = 1;
    EXPECT_TRUE (dnaVersionsCard (figures).card.detail.endsWith (" 1 song with several versions"));
}

TEST (DnaBarCards, DawsCompareTheFirstAndTheLastPeriod)
{
    const DnaCount live { "ableton", 9 }, reaper { "reaper", 6 };
    // Periods with the DAW counts of each, matched by index. The overall counts are the same in
    // every case, so differences in the result come from the periods alone.
    struct Case
    {
        std::vector<tonvik::DnaPeriod> periods;
        std::vector<std::vector<DnaCount>> perPeriod;
        const char *value, *detail;
        std::size_t columns;
    };
    // When both the first and the last period have songs, the value is the leader of the last one:
    // REAPER in the fourth case, though Ableton Live leads overall with 9 to 6. If the last period
    // is empty, as in the fifth, the value falls back to the overall leader, but both columns
    // stay.
    const Case cases[] {
        { {}, {}, "Ableton Live", "Too few dated songs to compare periods.", 0 },
        { { { 2015, 2019 } }, { { live } }, "Ableton Live", "Most used in every period", 1 },
        { { { 2015, 2017 }, { 2018, 2020 }, { 2021, 2024 } }, { { live, reaper }, { reaper }, { live } }, "Ableton Live",
          "Most used in every period", 3 },
        { { { 2015, 2019 }, { 2020, 2024 } }, { { live }, { reaper, live } }, "REAPER",
          "Most used in 2020-2024, in 2015-2019 it was Ableton Live", 2 },
        { { { 2015, 2019 }, { 2020, 2024 } }, { { live }, {} }, "Ableton Live", "Too few dated songs to compare periods.", 2 },
        // A list per period beyond the periods makes no column.
        { { { 2015, 2019 } }, { { live }, { reaper } }, "Ableton Live", "Most used in every period", 1 },
    };
    for (const auto& c : cases)
    {
        DnaFigures figures;
        figures.periods = c.periods;
        figures.distributions.daws = { live, reaper };
        figures.distributions.dawsPerPeriod = c.perPeriod;
        const auto built = dnaDawsCard (figures);
        expectNoTrend (built);
        EXPECT_EQ (built.card.value, c.value) << c.detail;
        EXPECT_EQ (built.card.detail, c.detail);
        ASSERT_EQ (built.bars.columns.size(), c.columns);
        EXPECT_EQ (built.bars.note, c.columns == 0 ? "Songs per DAW." : "Songs per DAW. Each bar is one period, the colors are the DAWs.");
        // Rows follow the overall order of the DAWs, so REAPER is second even where it is the
        // card's value or has no song in a period.
        EXPECT_EQ (built.bars.rows[1].dawKey, "reaper");
        EXPECT_EQ (built.bars.rows[1].label, "REAPER");
    }

    DnaFigures none;
    EXPECT_EQ (dnaDawsCard (none).card.value, "-");
    EXPECT_EQ (dnaDawsCard (none).card.detail, "No song has this value");
}

TEST (DnaBarCards, MonthsShowTheBusiestOrSayWhyNot)
{
    DnaFigures figures;
    auto& d = figures.distributions;
    auto built = dnaMonthsCard (figures);
    EXPECT_EQ (built.card.value, "-");
    EXPECT_EQ (built.card.detail, "Too few saved projects");
    EXPECT_EQ (built.bars.extraNote, "A month is shown from 20 saved versions on.");
    EXPECT_TRUE (built.bars.rows.empty());

    // The counts add up to 18, below the 20 named in the note, and the months still show: the card
    // goes by monthsKnown and does not count again. February, April and December tie at 5.
    d.months = { 1, 5, 2, 5, 0, 0, 0, 0, 0, 0, 0, 5 };
    d.monthsKnown = true;
    built = dnaMonthsCard (figures);
    ASSERT_EQ (built.bars.rows.size(), 12u);
    EXPECT_EQ (built.bars.rows[0].label, "January");
    EXPECT_EQ (built.bars.rows[11].label, "December");
    EXPECT_EQ (built.card.value, "February") << "equal counts go to the earlier month";
    EXPECT_EQ (built.card.detail, "Most projects last saved, all years together");

    // monthsKnown is still true here, so this also checks that bunched dates take precedence over
    // it.
    d.datesBunched = true;
    built = dnaMonthsCard (figures);
    EXPECT_EQ (built.card.value, "-");
    EXPECT_EQ (built.card.detail, "File dates look copied, not saved");
    EXPECT_TRUE (built.bars.rows.empty()) << "bunched dates show no month even with counts";
    EXPECT_EQ (built.bars.note, "Projects by the month they were last saved, all years together. Each version counts.");
}
