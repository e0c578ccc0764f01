/*
 * Turns the counts in DnaFigures into six cards, each a pair of a short card text and the bar
 * chart it opens. A builder starts from titled, adds its bars through row or dawRow, and then
 * takes the card's value and detail mostly from those finished rows, so that card and chart agree.
 * Where there is nothing to show, noValue fills the card and the notes explain the chart. The
 * builders share no state and can be called in any order. The headlines for keys, time signatures,
 * sounds and DAWs use the front entry, so those lists must arrive with the largest count first.
 */
#include "MusicDna/DnaBarsModel.h"

#include "Library/Database/QueryHelpers.h"
#include "MusicDna/DnaFigures.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/DawNames.h"
#include "ViewModel/KeyNameText.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

#include <string>

namespace
{
using QueryHelpers::utf8;

juce::String count (std::uint64_t n)
{
    return ShownNumber::count ((std::int64_t) n);
}

// Keeps the count twice: as text for display and as a number for the chart and for the share in
// dnaTimeSignaturesCard.
MusicDnaBars::Row row (juce::String label, std::uint64_t songs)
{
    MusicDnaBars::Row made;
    made.label = std::move (label);
    made.countText = count (songs);
    made.value = (double) songs;
    return made;
}

// The raw label stays beside the display name as dawKey, and dnaDawsCard compares periods by it,
// so the comparison does not depend on how a name is shown.
MusicDnaBars::Row dawRow (const DnaCount& daw)
{
    auto made = row (dawDisplayName (utf8 (daw.label)), daw.count);
    made.dawKey = utf8 (daw.label);
    return made;
}

DnaBarCard titled (const juce::String& title)
{
    DnaBarCard built;
    built.card.title = title;
    built.bars.title = title;
    return built;
}

// Touches the card only; the caller still sets the chart's note.
void noValue (MusicDnaCard& card, const juce::String& detail)
{
    card.value = "-";
    card.detail = detail;
}
} // namespace

DnaBarCard dnaKeysCard (const DnaFigures& figures)
{
    auto built = titled (TRANS ("Most common keys"));
    // Sums over all keys, while the detail names just three. Counts of 12, 9, 5 and 2 give a total
    // of 28 in the note and a detail that ends after the 5.
    std::uint64_t total = 0;
    juce::StringArray firstThree;
    for (const auto& [key, songs] : figures.commonKeys)
    {
        // The reference is good only until the next emplace_back, which may move the rows.
        auto& made = built.bars.rows.emplace_back (row (shownKeyName (utf8 (key)), songs));
        // Tested on the stored key, since the shown name may be written differently.
        made.minorKey = key.find ("minor") != std::string::npos;
        total += songs;
        if (firstThree.size() < 3)
            firstThree.add (made.label + " " + made.countText);
    }

    if (figures.commonKeys.empty())
        noValue (built.card, TRANS ("No song has this value"));
    else
    {
        // The first key is the headline because the list comes most common first; nothing is
        // sorted here.
        built.card.value = built.bars.rows.front().label;
        built.card.detail = firstThree.joinIntoString (", ");
    }
    built.bars.note = withPlaceholders (TRANS ("The keys of your songs, most common first. COUNT songs have a detected key."),
                                        { { "COUNT", count (total) } });
    return built;
}

DnaBarCard dnaTimeSignaturesCard (const DnaFigures& figures)
{
    const auto& d = figures.distributions;
    auto built = titled (TRANS ("Time signatures"));
    auto& rows = built.bars.rows;

    // Songs that change their signature count in the total and get a row of their own. With 4/4:
    // 60, 3/4: 20, 6/8: 10, 5/4: 4, 7/8: 3 and 3 changing songs, the total is 100, the last two
    // signatures merge into Other with 7, and the chart has five rows.
    auto total = d.changingTimeSignature;
    std::uint64_t other = 0;
    for (std::size_t i = 0; i < d.timeSignatures.size(); ++i)
    {
        total += d.timeSignatures[i].count;
        if (i < 3)
            rows.push_back (row (utf8 (d.timeSignatures[i].label), d.timeSignatures[i].count));
        else
            other += d.timeSignatures[i].count;
    }
    if (other != 0)
        rows.push_back (row (TRANS ("Other"), other));
    if (d.changingTimeSignature != 0)
        rows.push_back (row (TRANS ("Changes during the song"), d.changingTimeSignature));

    if (total == 0)
        noValue (built.card, TRANS ("No song has this value"));
    else
    {
        // A total above zero means that at least one row exists, so front() is valid. In the
        // example above the value reads "4/4 in 60 %" and the detail lists the other four rows
        // with their counts. If only changing songs exist, their row is the front one, at 100 %.
        const auto share = (double) rows.front().value * 100.0 / (double) total;
        built.card.value = withPlaceholders (TRANS ("SIGNATURE in PERCENT %"),
                                             { { "SIGNATURE", rows.front().label }, { "PERCENT", dnatext::number (share, 0) } });
        if (rows.size() > 1)
        {
            juce::StringArray parts;
            for (std::size_t i = 1; i < rows.size(); ++i)
                parts.add (rows[i].label + ": " + rows[i].countText);
            built.card.detail = parts.joinIntoString (", ");
        }
        else
            built.card.detail = withPlaceholders (TRANS ("Of COUNT songs with a time signature"), { { "COUNT", count (total) } });
    }

    built.bars.note = withPlaceholders (TRANS ("The time signature of each song. COUNT songs have one."), { { "COUNT", count (total) } });
    // These songs are in neither the total nor the rows, so they do not lower the percentage.
    if (d.noTimeSignature != 0)
        built.bars.extraNote = withPlaceholders (TRANS ("COUNT songs name no time signature and are not counted."),
                                                 { { "COUNT", count (d.noTimeSignature) } });
    return built;
}

DnaBarCard dnaSoundsCard (const DnaFigures& figures)
{
    const auto& d = figures.distributions;
    auto built = titled (TRANS ("Signature sounds"));
    built.card.holdsSampleNames = true;
    for (const auto& sound : d.sounds)
        built.bars.rows.push_back (row (utf8 (sound.label), sound.count));

    if (d.sounds.empty())
        noValue (built.card, TRANS ("No sample files found in your songs"));
    else
    {
        const auto& first = built.bars.rows.front();
        built.card.value = first.label;
        // One song has a text of its own, because the plural text cannot be turned into it by
        // filling in the number.
        built.card.detail = d.sounds.front().count == 1
                                ? TRANS ("in 1 song")
                                : withPlaceholders (TRANS ("in COUNT songs"), { { "COUNT", first.countText } });
    }

    built.bars.note = TRANS ("Samples you used in the most songs. Each song counts once.");
    if (d.samplesWithoutFullPath != 0)
        built.bars.extraNote = withPlaceholders (TRANS ("COUNT sample references have no full path and are not counted."),
                                                 { { "COUNT", count (d.samplesWithoutFullPath) } });
    return built;
}

DnaBarCard dnaVersionsCard (const DnaFigures& figures)
{
    auto built = titled (TRANS ("Versions per song"));
    // The medians are read only in the other branch, where at least one song has several versions.
    if (figures.multiVersionSongs == 0)
    {
        built.card.value = "1";
        built.card.detail = TRANS ("Every song has one version");
    }
    else
    {
        built.card.value = dnatext::number (figures.medianVersions, 1);
        // Each part starts with its figure, so that a narrow card drops words, not numbers.
        const auto songs = countedText ((std::int64_t) figures.multiVersionSongs, "1 song with several versions",
                                        "COUNT songs with several versions");
        // The separator is a middle dot given as UTF-8 bytes, hence fromUTF8: a plain juce::String
        // literal is meant for ASCII.
        built.card.detail = withPlaceholders (TRANS ("DAYS days from first to last version (median)"),
                                              { { "DAYS", dnatext::number (figures.medianVersionDays, 0) } })
                            + juce::String::fromUTF8 (" \xc2\xb7 ") + songs;
    }

    // Label and bucket belong together by position, so a change to the ranges must be made here
    // and where versionBuckets is filled. A bucket of zero still gets its row.
    const juce::String labels[] { TRANS ("1 version"), TRANS ("2 to 3"), TRANS ("4 to 9"), TRANS ("10 or more") };
    for (std::size_t i = 0; i < 4; ++i)
        built.bars.rows.push_back (row (labels[i], figures.distributions.versionBuckets[i]));
    built.bars.note = TRANS ("How many saved versions your songs have. Many versions means you kept working on a song.");
    return built;
}

DnaBarCard dnaDawsCard (const DnaFigures& figures)
{
    const auto& d = figures.distributions;
    auto built = titled (TRANS ("DAWs over the years"));
    auto& bars = built.bars;
    for (const auto& daw : d.daws)
        bars.rows.push_back (dawRow (daw));
    // Periods and their DAW counts are matched by index, up to the shorter list. A period without
    // songs keeps an empty column, so that the later ones stay at their index.
    for (std::size_t i = 0; i < d.dawsPerPeriod.size() && i < figures.periods.size(); ++i)
    {
        auto& column = bars.columns.emplace_back();
        column.title = dnaview::periodLabel (figures.periods[i]);
        for (const auto& daw : d.dawsPerPeriod[i])
            column.rows.push_back (dawRow (daw));
    }

    if (d.daws.empty())
        noValue (built.card, TRANS ("No song has this value"));
    else if (bars.columns.empty() || bars.columns.back().rows.empty())
    {
        // Also reached when only the last period is empty: the most used DAW overall stands in,
        // and the branch below can rely on last.rows.front().
        built.card.value = bars.rows.front().label;
        built.card.detail = TRANS ("Too few dated songs to compare periods.");
    }
    else
    {
        // Only the first and the last period are compared.
        const auto& first = bars.columns.front();
        const auto& last = bars.columns.back();
        // If DAW A leads the first period and DAW B the last, the value is B and the detail says
        // that it was A in the first.
        built.card.value = last.rows.front().label;
        if (! first.rows.empty() && first.rows.front().dawKey != last.rows.front().dawKey)
            built.card.detail = withPlaceholders (TRANS ("Most used in LAST, in FIRST it was DAW"),
                                                  { { "LAST", last.title }, { "FIRST", first.title }, { "DAW", first.rows.front().label } });
        else
            built.card.detail = TRANS ("Most used in every period");
    }

    bars.note = bars.columns.empty() ? TRANS ("Songs per DAW.") : TRANS ("Songs per DAW. Each bar is one period, the colors are the DAWs.");
    return built;
}

DnaBarCard dnaMonthsCard (const DnaFigures& figures)
{
    const auto& d = figures.distributions;
    auto built = titled (TRANS ("When you work"));
    built.bars.note = TRANS ("Projects by the month they were last saved, all years together. Each version counts.");

    // Bunched dates are tested first, so they hide the months even when monthsKnown is set. Bars
    // are added only in the monthsKnown branch; the other two leave the chart empty and give the
    // reason in extraNote.
    if (d.datesBunched)
    {
        noValue (built.card, TRANS ("File dates look copied, not saved"));
        built.bars.extraNote = TRANS ("More than half of all versions were saved within one week. That looks like a copy, so no month is shown.");
    }
    else if (d.monthsKnown)
    {
        // Only a strictly larger count replaces the busiest month, so the earlier one wins a tie:
        // 8 in March and 8 in May give March.
        std::int32_t busiest = 0;
        for (std::int32_t month = 0; month < 12; ++month)
        {
            built.bars.rows.push_back (row (monthName (month), d.months[(std::size_t) month]));
            if (d.months[(std::size_t) month] > d.months[(std::size_t) busiest])
                busiest = month;
        }
        built.card.value = monthName (busiest);
        built.card.detail = TRANS ("Most projects last saved, all years together");
    }
    else
    {
        noValue (built.card, TRANS ("Too few saved projects"));
        built.bars.extraNote = TRANS ("A month is shown from 20 saved versions on.");
    }
    return built;
}

// The default case is month 11, and it also catches any index outside the range.
juce::String monthName (std::int32_t index)
{
    switch (index)
    {
        case 0:  return TRANS ("January");
        case 1:  return TRANS ("February");
        case 2:  return TRANS ("March");
        case 3:  return TRANS ("April");
        case 4:  return TRANS ("May");
        case 5:  return TRANS ("June");
        case 6:  return TRANS ("July");
        case 7:  return TRANS ("August");
        case 8:  return TRANS ("September");
        case 9:  return TRANS ("October");
        case 10: return TRANS ("November");
        default: return TRANS ("December");
    }
}
