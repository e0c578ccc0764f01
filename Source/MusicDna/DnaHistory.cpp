/*
 * Turns the computed figures of one card into the texts, dots and rows of its history. dnaHistory
 * builds the whole result: it sets the trend word and tone, then adds the dots, a row per period,
 * the trend sentence, a line per comparison and the notes. Song values come from the card, while
 * period bounds and the undated count come from the whole figures, so both must stem from the same
 * computation. Figures are multiplied by the scale before they reach the format function.
 */
#include "MusicDna/DnaHistory.h"

#include "Core/MusicDna/DnaSpread.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/PlaceholderText.h"

#include <algorithm>

namespace
{
using tonvik::DnaTrendKind;
using tonvik::DnaVerdict;

/** The English word of a trend kind; nullptr for none or a kind out of range. */
const char* wordOf (DnaTrendKind kind)
{
    // The switch has no default, so none and values outside the enum both end at the nullptr
    // below.
    switch (kind)
    {
        case DnaTrendKind::stable:  return "Stable";
        case DnaTrendKind::rising:  return "Rising";
        case DnaTrendKind::falling: return "Falling";
        case DnaTrendKind::unclear: return "Unclear";
        case DnaTrendKind::none:    break;
    }
    return nullptr;
}

// The words are spelt out once more so that the translators' list sees each of them.
juce::String translatedWordOf (DnaTrendKind kind)
{
    switch (kind)
    {
        case DnaTrendKind::stable:  return TRANS ("Stable");
        case DnaTrendKind::rising:  return TRANS ("Rising");
        case DnaTrendKind::falling: return TRANS ("Falling");
        case DnaTrendKind::unclear: return TRANS ("Unclear");
        case DnaTrendKind::none:    break;
    }
    return {};
}

juce::String periodText (const tonvik::DnaPeriod& period)
{
    if (period.first == period.last)
        return juce::String (period.first);
    // A period of 2019 to 2021 reads "2019 to 2021", while one that covers a single year shows
    // just that year. The placeholders let a translation change the word order.
    return withPlaceholders (TRANS ("FIRST to LAST"), { { "FIRST", juce::String (period.first) },
                                                        { "LAST", juce::String (period.last) } });
}

juce::String periodTextAt (const DnaFigures& figures, std::uint64_t index)
{
    // An index past the last period gives an empty text instead of reading outside the list.
    return index < figures.periods.size() ? periodText (figures.periods[index]) : juce::String();
}

const tonvik::DnaComparison* firstWith (const tonvik::DnaTrend& trend, DnaVerdict verdict)
{
    const auto found = std::find_if (trend.comparisons.begin(), trend.comparisons.end(),
                                     [verdict] (const tonvik::DnaComparison& c) { return c.verdict == verdict; });
    // Points into the trend's own list, so the result must not outlive the trend.
    return found == trend.comparisons.end() ? nullptr : &*found;
}

/** The sentence's template with FIRST and LAST taken from the comparison that shows the trend. */
juce::String sentenceOf (const juce::String& text, const tonvik::DnaTrend& trend, double scale,
                         const std::function<juce::String (double)>& format)
{
    // An unclear trend first looks for the change that could be chance, since its sentence says
    // just that. The other kinds go straight to the first change that passed the test.
    const auto* shown = trend.kind == DnaTrendKind::unclear ? firstWith (trend, DnaVerdict::couldBeChance) : nullptr;
    if (shown == nullptr)
        // An unclear trend of a significant rise and a significant fall shows the first of them.
        shown = firstWith (trend, DnaVerdict::notChance);
    // Without a fitting comparison the sentence shows dashes, and format is not called.
    if (shown == nullptr)
        return withPlaceholders (text, { { "FIRST", "-" }, { "LAST", "-" } });
    // With a scale of 100, a share that goes from 0.25 to 0.5 reaches format as 25 and 50.
    return withPlaceholders (text, { { "FIRST", format (shown->fromValue * scale) }, { "LAST", format (shown->toValue * scale) } });
}

juce::String sentence (const tonvik::DnaTrend& trend, double scale, const std::function<juce::String (double)>& format)
{
    switch (trend.kind)
    {
        case DnaTrendKind::stable:  return TRANS ("About the same in every period.");
        case DnaTrendKind::rising:  return sentenceOf (TRANS ("Rises from FIRST to LAST."), trend, scale, format);
        case DnaTrendKind::falling: return sentenceOf (TRANS ("Falls from FIRST to LAST."), trend, scale, format);
        case DnaTrendKind::unclear:
            return sentenceOf (TRANS ("Changes from FIRST to LAST, but this could be chance."), trend, scale, format);
        case DnaTrendKind::none:    break;
    }
    return TRANS ("Too few songs with a reliable year to compare periods.");
}

juce::String comparisonTemplate (DnaVerdict verdict)
{
    switch (verdict)
    {
        case DnaVerdict::tooSmall:      return TRANS ("FROM against TO: too small to count as a change");
        case DnaVerdict::couldBeChance: return TRANS ("FROM against TO: could be chance");
        case DnaVerdict::notChance:     return TRANS ("FROM against TO: a change, not chance");
        case DnaVerdict::untested:      break;
    }
    // Serves untested comparisons and any verdict outside the enum.
    return TRANS ("FROM against TO: too few songs to test");
}

// Gives a period's figure in unscaled units: the median for a value card, the fraction of ones for
// a share. The values 1, 0, 0, 1 give 2 / 4 = 0.5 as a share. The early return for an empty list
// also keeps the share from dividing by zero.
double figureOf (const std::vector<double>& values, tonvik::DnaMetricKind kind)
{
    if (values.empty())
        return 0.0;
    if (kind == tonvik::DnaMetricKind::value)
        return tonvik::medianOf (values);
    return (double) std::count (values.begin(), values.end(), 1.0) / (double) values.size();
}
} // namespace

void setDnaState (juce::String& state, MusicDnaCard::Tone& tone, const tonvik::DnaTrend& trend)
{
    using Tone = MusicDnaCard::Tone;
    // Rising and falling share one tone, so only the word tells the direction.
    switch (trend.kind)
    {
        case DnaTrendKind::stable:  tone = Tone::stable; break;
        case DnaTrendKind::rising:
        case DnaTrendKind::falling: tone = Tone::changed; break;
        case DnaTrendKind::unclear: tone = Tone::unclear; break;
        case DnaTrendKind::none:
        // Returns before the word is set, so word and tone either both change or both stay.
        default:                    return;
    }
    state = translatedWordOf (trend.kind);
}

juce::String dnaTrendWord (const tonvik::DnaTrend& trend)
{
    const auto* word = wordOf (trend.kind);
    return word == nullptr ? juce::String() : juce::String (word);
}

MusicDnaHistory dnaHistory (const juce::String& title, const DnaCardFigures& card, tonvik::DnaMetricKind kind,
                            const DnaFigures& figures, double scale, const std::function<juce::String (double)>& format,
                            const juce::String& unit)
{
    MusicDnaHistory history;
    history.title = title;
    history.unit = unit;
    history.isShare = kind == tonvik::DnaMetricKind::share;
    setDnaState (history.state, history.tone, card.trend);

    // A share gets no dots; its history shows through the period rows alone.
    if (! history.isShare)
        for (const auto& dot : card.dots)
            history.dots.push_back ({ dot.year, dot.value * scale, dot.plausible });

    // Stops at the shorter list, so a card without period values gets no rows even when periods
    // exist.
    for (std::size_t i = 0; i < figures.periods.size() && i < card.periodValues.size(); ++i)
    {
        const auto& values = card.periodValues[i];
        const auto songs = countedText ((std::int64_t) values.size(), "1 song", "COUNT songs");
        if (values.empty())
        {
            // A period without values keeps its row with a dash but adds nothing to
            // history.periods. With three periods and an empty middle one there are three rows and
            // two period entries, so the two lists must not be matched by index.
            history.rows.push_back ({ periodText (figures.periods[i]), songs, "-" });
            continue;
        }
        // Scaled once here, so the number stored for the chart and the text in the row agree.
        const double value = figureOf (values, kind) * scale;
        const auto text = format (value);
        history.rows.push_back ({ periodText (figures.periods[i]), songs, text });
        history.periods.push_back ({ figures.periods[i], value, text });
    }

    history.sentence = sentence (card.trend, scale, format);

    // Comparisons name their periods by index into the whole figures' list, which is why the texts
    // are looked up there and not in the rows.
    for (const auto& comparison : card.trend.comparisons)
        history.comparisons.add (withPlaceholders (comparisonTemplate (comparison.verdict),
                                                   { { "FROM", periodTextAt (figures, comparison.from) },
                                                     { "TO", periodTextAt (figures, comparison.to) } }));

    history.note = TRANS ("A change only counts when a test says it is not chance and both periods have at least 15 songs.");

    // Counts the undated songs of the whole figures, so the number is the same for each card. The
    // note stays empty at 0.
    if (figures.unsureSongs != 0)
        history.undatedNote = countedText ((std::int64_t) figures.unsureSongs,
                                           "1 song is not in this chart. Its year is not reliable. If you know it, you can set it.",
                                           "COUNT songs are not in this chart. Their year is not reliable. If you know it, you can set it.");
    return history;
}
