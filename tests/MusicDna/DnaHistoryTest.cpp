/*
 * Checks how a card's figures become its history: state word, tone, sentence, period rows, chart
 * periods, dots and a line for each comparison. A test puts the periods into DnaFigures and the
 * values, dots and trend into DnaCardFigures, historyOf passes both to dnaHistory, and the result
 * is compared field by field. Comparisons name their periods by index, so the two structs have to
 * be filled to match. Input values are unscaled; the scale is applied on the way to the texts and
 * chart values.
 */
#include "MusicDna/DnaHistory.h"

#include <gtest/gtest.h>

namespace
{
using tonvik::DnaComparison;
using tonvik::DnaMetricKind;
using tonvik::DnaTrendKind;
using tonvik::DnaVerdict;
using Tone = MusicDnaCard::Tone;

DnaComparison comparison (std::uint64_t from, std::uint64_t to, double fromValue, double toValue, DnaVerdict verdict)
{
    DnaComparison c;
    c.from = from;
    c.to = to;
    c.fromValue = fromValue;
    c.toValue = toValue;
    c.verdict = verdict;
    return c;
}

// Rounds to no decimals, so a scaled median of 260.0 is expected as "260".
juce::String whole (double v)
{
    return dnatext::number (v, 0);
}

// Title, unit and formatter are the same in each test, which is why even the share card carries
// the unit "BPM". Only the card, the periods, the kind and the scale vary.
MusicDnaHistory historyOf (const DnaCardFigures& card, const DnaFigures& figures, DnaMetricKind kind, double scale = 1)
{
    return dnaHistory ("Tempo", card, kind, figures, scale, whole, "BPM");
}
} // namespace

TEST (DnaHistory, TrendWordsAndTones)
{
    struct Case
    {
        DnaTrendKind kind;
        const char* word;
        Tone tone;
    };
    const Case cases[] {
        { DnaTrendKind::stable, "Stable", Tone::stable },
        { DnaTrendKind::rising, "Rising", Tone::changed },
        { DnaTrendKind::falling, "Falling", Tone::changed },
        { DnaTrendKind::unclear, "Unclear", Tone::unclear },
    };
    for (const auto& c : cases)
    {
        juce::String state;
        auto tone = Tone::none;
        // setDnaState answers through its first two arguments. The trend's comparisons stay empty,
        // because word and tone follow from the kind alone.
        setDnaState (state, tone, { {}, c.kind });
        EXPECT_EQ (state, c.word);
        EXPECT_EQ (tone, c.tone) << c.word;
        EXPECT_EQ (dnaTrendWord ({ {}, c.kind }), c.word);
    }

    // No trend, or a kind outside the known ones, leaves what the card has.
    for (const auto kind : { DnaTrendKind::none, (DnaTrendKind) 7 })
    {
        // Both start values differ from an empty string and Tone::none, so a call that reset them
        // instead of leaving them alone would be noticed.
        juce::String state = "kept";
        auto tone = Tone::unclear;
        setDnaState (state, tone, { {}, kind });
        EXPECT_EQ (state, "kept");
        EXPECT_EQ (tone, Tone::unclear);
        EXPECT_EQ (dnaTrendWord ({ {}, kind }), "");
    }
}

TEST (DnaHistory, ACardWithoutPeriodsHasOnlyItsSentenceAndRule)
{
    DnaCardFigures card;
    card.dots = { { 2020, 120, false } };
    // Default figures hold no periods, so there is nothing to compare. The single dot still gets
    // through, as dots don't depend on periods.
    const auto history = historyOf (card, {}, DnaMetricKind::value);
    EXPECT_EQ (history.title, "Tempo");
    EXPECT_EQ (history.unit, "BPM");
    EXPECT_EQ (history.state, "");
    EXPECT_EQ (history.tone, Tone::none);
    EXPECT_EQ (history.sentence, "Too few songs with a reliable year to compare periods.");
    EXPECT_TRUE (history.rows.empty());
    EXPECT_TRUE (history.periods.empty());
    EXPECT_TRUE (history.comparisons.isEmpty());
    EXPECT_EQ (history.note, "A change only counts when a test says it is not chance and both periods have at least 15 songs.");
    EXPECT_EQ (history.undatedNote, "");
    EXPECT_FALSE (history.spread.has_value());
    EXPECT_EQ (history.dots.size(), 1u);
}

TEST (DnaHistory, AShareCardInPercent)
{
    DnaFigures figures;
    figures.periods = { { 2016, 2019 }, { 2020, 2020 }, { 2021, 2024 } };
    figures.unsureSongs = 7;

    // In a share card each song counts as 1 or 0. Three ones in ten songs give 0.3, shown as "30"
    // at scale 100; two in four give 0.5, shown as "50".
    DnaCardFigures card;
    // The middle period has no songs with a key: a row, but no period entry.
    card.periodValues = { { 1, 0, 0, 1, 0, 0, 0, 0, 0, 1 }, {}, { 1, 0, 1, 0 } };
    card.dots = { { 2016, 1, false } };
    card.trend.kind = DnaTrendKind::rising;
    // The sentence must come from the second entry, the one that is notChance: 0.30 to 0.50 reads
    // "from 30 to 50". Taking the first entry would report a drop to 0 under the word "Rises".
    card.trend.comparisons = { comparison (0, 1, 0.3, 0, DnaVerdict::untested),
                               comparison (0, 2, 0.30, 0.50, DnaVerdict::notChance),
                               comparison (1, 2, 0, 0.5, DnaVerdict::tooSmall) };

    const auto history = historyOf (card, figures, DnaMetricKind::share, 100);
    EXPECT_TRUE (history.isShare);
    EXPECT_TRUE (history.dots.empty()) << "shares have no dots";
    EXPECT_EQ (history.state, "Rising");
    EXPECT_EQ (history.tone, Tone::changed);
    EXPECT_EQ (history.sentence, "Rises from 30 to 50.");

    ASSERT_EQ (history.rows.size(), 3u);
    EXPECT_EQ (history.rows[0].period, "2016 to 2019");
    EXPECT_EQ (history.rows[0].songs, "10 songs");
    EXPECT_EQ (history.rows[0].value, "30");
    EXPECT_EQ (history.rows[1].period, "2020");
    EXPECT_EQ (history.rows[1].songs, "0 songs");
    EXPECT_EQ (history.rows[1].value, "-");
    EXPECT_EQ (history.rows[2].value, "50");

    // Rows and periods don't share indexes: the empty middle period keeps its row with "-" but is
    // left out here, so periods[1] belongs to rows[2].
    ASSERT_EQ (history.periods.size(), 2u);
    EXPECT_EQ (history.periods[1].period, (tonvik::DnaPeriod { 2021, 2024 }));
    EXPECT_DOUBLE_EQ (history.periods[1].value, 50.0);
    EXPECT_EQ (history.periods[1].text, "50");

    EXPECT_EQ (history.comparisons, (juce::StringArray { "2016 to 2019 against 2020: too few songs to test",
                                                         "2016 to 2019 against 2021 to 2024: a change, not chance",
                                                         "2020 against 2021 to 2024: too small to count as a change" }));
    EXPECT_EQ (history.undatedNote, "7 songs are not in this chart. Their year is not reliable. If you know it, you can set it.");
}

TEST (DnaHistory, AValueCardShowsMediansAndScaledDots)
{
    DnaFigures figures;
    figures.periods = { { 2018, 2018 }, { 2019, 2020 } };

    DnaCardFigures card;
    // The medians are 100 and, for an even count, the mean of the middle two: (120 + 140) / 2 =
    // 130. At scale 2 they become 200 and 260. The first list's mean is above 106, so it can't be
    // mistaken for its median.
    card.periodValues = { { 90, 100, 130 }, { 120, 140 } };
    card.dots = { { 2018, 1.5, true }, { 2020, 2, false } };
    card.trend.kind = DnaTrendKind::stable;
    card.trend.comparisons = { comparison (0, 1, 100, 130, DnaVerdict::tooSmall) };

    const auto history = historyOf (card, figures, DnaMetricKind::value, 2);
    ASSERT_EQ (history.dots.size(), 2u);
    EXPECT_DOUBLE_EQ (history.dots[0].value, 3.0);
    EXPECT_TRUE (history.dots[0].fromFileDates);
    EXPECT_FALSE (history.dots[1].fromFileDates);
    EXPECT_EQ (history.sentence, "About the same in every period.");
    ASSERT_EQ (history.periods.size(), 2u);
    EXPECT_DOUBLE_EQ (history.periods[0].value, 200.0) << "the median, scaled";
    EXPECT_EQ (history.periods[1].text, "260");
    EXPECT_EQ (history.comparisons, juce::StringArray ("2018 against 2019 to 2020: too small to count as a change"));

    // The walk stops at the first period the card has no value list for.
    card.periodValues.pop_back();
    // The figures still have two periods, but only the first has values left, so there is one row.
    EXPECT_EQ (historyOf (card, figures, DnaMetricKind::value).rows.size(), 1u);
}

TEST (DnaHistory, AnUnclearTrendShowsTheComparisonThatMakesItSo)
{
    DnaFigures figures;
    figures.periods = { { 2018, 2018 }, { 2019, 2019 }, { 2020, 2020 } };
    DnaCardFigures card;
    card.trend.kind = DnaTrendKind::unclear;

    // The sentence has to pass over the tooSmall entry and use the couldBeChance one: 100 to 140,
    // not 100 to 101. No period values are set, as neither the sentence nor the comparison lines
    // need them.
    card.trend.comparisons = { comparison (0, 1, 100, 101, DnaVerdict::tooSmall),
                               comparison (0, 2, 100, 140, DnaVerdict::couldBeChance) };
    auto history = historyOf (card, figures, DnaMetricKind::value);
    EXPECT_EQ (history.sentence, "Changes from 100 to 140, but this could be chance.");
    EXPECT_EQ (history.comparisons[1], "2018 against 2020: could be chance");

    // A significant rise and a significant fall: the first of them.
    card.trend.comparisons = { comparison (0, 1, 100, 200, DnaVerdict::notChance),
                               comparison (1, 2, 200, 100, DnaVerdict::notChance) };
    // The kind picks the wording, not the verdict: both entries are notChance, yet an unclear
    // trend still says "could be chance".
    history = historyOf (card, figures, DnaMetricKind::value);
    EXPECT_EQ (history.sentence, "Changes from 100 to 200, but this could be chance.");

    card.trend.kind = DnaTrendKind::falling;
    // A falling trend likewise skips the tooSmall entry in front and quotes 200 to 100.
    card.trend.comparisons = { comparison (0, 1, 100, 101, DnaVerdict::tooSmall),
                               comparison (1, 2, 200, 100, DnaVerdict::notChance) };
    EXPECT_EQ (historyOf (card, figures, DnaMetricKind::value).sentence, "Falls from 200 to 100.");
}
