/*
 * Turns the songs' extras into four cards of finished, translated text. Each builder walks the
 * songs once, tallies into local counters and then formats a headline value and its rows, so the
 * builders share no state. Songs lacking what a card measures are left out of its rows, which is
 * why each headline names the number of songs it speaks for. Rankings go through byCount, which
 * settles ties the same way on every run.
 */
#include "MusicDna/DnaExtraCards.h"

#include "Core/MusicDna/DnaSpread.h"
#include "Library/Database/QueryHelpers.h"
#include "MusicDna/DnaViewModel.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace
{
// Limits only the rows of whole patterns; the "has WORD" rows that follow them on the card are not
// cut.
constexpr std::size_t maxPatternRows = 5;

juce::String songsText (std::uint64_t n)
{
    return countedText ((std::int64_t) n, "1 song", "COUNT songs");
}

juce::String countText (std::uint64_t n)
{
    return ShownNumber::count ((std::int64_t) n);
}

using QueryHelpers::utf8;

/** The map's entries by count, largest first; equal counts keep the map's byte order. */
std::vector<std::pair<std::string, std::uint64_t>> byCount (const std::map<std::string, std::uint64_t>& counts)
{
    std::vector<std::pair<std::string, std::uint64_t>> entries (counts.begin(), counts.end());
    // The entries come out of the map in byte order, and the sort has to be stable for equal
    // counts to keep it.
    std::stable_sort (entries.begin(), entries.end(), [] (const auto& a, const auto& b) { return a.second > b.second; });
    return entries;
}

DnaExtraCard arrangementLength (const std::vector<DnaSongExtras>& extras)
{
    DnaExtraCard card;
    card.title = TRANS ("Arrangement length");
    card.note = TRANS ("Bars from the start to the end of the last clip, not the playing time.");

    std::vector<double> bars;
    std::array<std::uint64_t, 4> ranges {};
    for (const auto& song : extras)
    {
        // Songs of unknown length enter neither the median nor the ranges, so the four rows add up
        // to the COUNT in the headline.
        if (! song.bars)
            continue;
        const double b = *song.bars;
        bars.push_back (b);
        // Upper bounds are inclusive and lengths may be fractions: 32 falls in the first range,
        // 32.5 in the second, 128 in the third and 128.5 in the last.
        ++ranges[b <= 32 ? 0 : b <= 64 ? 1 : b <= 128 ? 2 : 3];
    }

    // Without a length there is no median to show, so the card ends here with a plain value and no
    // rows.
    if (bars.empty())
    {
        card.value = TRANS ("Not known for any song");
        return card;
    }
    card.value = withPlaceholders (TRANS ("Median BARS bars, of COUNT songs with a known length"),
                                   { { "BARS", dnatext::number (tonvik::medianOf (bars), 1) },
                                     { "COUNT", countText (bars.size()) } });
    const juce::String labels[] { TRANS ("up to 32 bars"), TRANS ("over 32 to 64 bars"), TRANS ("over 64 to 128 bars"),
                                  TRANS ("over 128 bars") };
    // The labels stand in the order of the range indexes, and both must change together. A range
    // without songs still gets its row.
    for (std::size_t i = 0; i < ranges.size(); ++i)
        card.rows.push_back ({ labels[i], songsText (ranges[i]) });
    return card;
}

DnaExtraCard songStructure (const std::vector<DnaSongExtras>& extras)
{
    DnaExtraCard card;
    card.title = TRANS ("Song structure");
    card.note = TRANS ("From markers with a section name such as intro, drop or outro. Other marker names are not used.");

    std::uint64_t withSections = 0, withMarkers = 0;
    std::map<std::string, std::uint64_t> patterns, keys;
    for (const auto& song : extras)
    {
        // Both totals are taken before the skip below, so a song with unclear sections counts in
        // the headline but adds no pattern and no word.
        withSections += song.hasSections ? 1 : 0;
        withMarkers += song.hasMarkers ? 1 : 0;
        if (! song.hasSections || song.sectionsUnclear)
            continue;

        std::string pattern;
        // Order and repeats are part of the pattern: intro, drop, drop becomes "intro - drop -
        // drop" and counts apart from "intro - drop".
        for (const auto& section : song.sections)
            pattern += (pattern.empty() ? "" : " - ") + section;
        ++patterns[pattern];

        // Works on a copy because the song's own order is its pattern. Sorting brings equal names
        // together, as std::unique drops only neighbours; drop, intro, drop becomes drop, intro,
        // and each word gains one song.
        std::vector<std::string> distinct (song.sections);
        std::sort (distinct.begin(), distinct.end());
        distinct.erase (std::unique (distinct.begin(), distinct.end()), distinct.end());
        for (const auto& key : distinct)
            ++keys[key];
    }

    card.value = withPlaceholders (TRANS ("Section names in COUNT songs, markers in ALL songs"),
                                   { { "COUNT", countText (withSections) }, { "ALL", countText (withMarkers) } });
    const auto ranked = byCount (patterns);
    for (std::size_t i = 0; i < ranked.size() && i < maxPatternRows; ++i)
        card.rows.push_back ({ utf8 (ranked[i].first), songsText (ranked[i].second) });
    for (const auto& [key, songs] : byCount (keys))
        card.rows.push_back ({ withPlaceholders (TRANS ("has WORD"), { { "WORD", utf8 (key) } }), songsText (songs) });
    return card;
}

DnaExtraCard instrumentTypes (const std::vector<DnaSongExtras>& extras)
{
    DnaExtraCard card;
    card.title = TRANS ("Detected instrument types");
    card.note = TRANS ("Detected from clip, track and folder names and from the notes. A missing type does not mean it is not used.");

    std::uint64_t withLabels = 0;
    std::map<std::string, std::uint64_t> labels;
    for (const auto& song : extras)
    {
        withLabels += song.labels.empty() ? 0 : 1;
        // A song adds one to each of its labels, so the rows can add up to more than the number of
        // songs in the headline.
        for (const auto& label : song.labels)
            ++labels[label];
    }
    card.value = withPlaceholders (TRANS ("Detected in COUNT songs"), { { "COUNT", countText (withLabels) } });
    for (const auto& [label, songs] : byCount (labels))
        card.rows.push_back ({ utf8 (label), songsText (songs) });
    return card;
}

DnaExtraCard trackTypes (const std::vector<DnaSongExtras>& extras)
{
    DnaExtraCard card;
    card.title = TRANS ("Track types");
    card.note = TRANS ("As the DAW saved them. Mixed tracks, groups and automation are not counted.");

    std::uint64_t onlyNotes = 0, onlyAudio = 0, both = 0;
    for (const auto& song : extras)
    {
        // The mixed case has to come first, or a song with both kinds would be taken by the note
        // branch. Songs with neither kind enter no group, and the headline's COUNT is the sum of
        // the three.
        if (song.noteTracks >= 1 && song.audioTracks >= 1)
            ++both;
        else if (song.noteTracks >= 1)
            ++onlyNotes;
        else if (song.audioTracks >= 1)
            ++onlyAudio;
    }
    card.value = withPlaceholders (TRANS ("Of COUNT songs with note or audio tracks"),
                                   { { "COUNT", countText (onlyNotes + onlyAudio + both) } });
    card.rows = { { TRANS ("only note tracks"), songsText (onlyNotes) },
                  { TRANS ("only audio tracks"), songsText (onlyAudio) },
                  { TRANS ("note and audio tracks"), songsText (both) } };
    return card;
}
} // namespace

// Callers may rely on the position of each card, so a new card or a reordering changes the
// contract of this function.
std::vector<DnaExtraCard> dnaExtraCards (const std::vector<DnaSongExtras>& extras)
{
    return { arrangementLength (extras), songStructure (extras), instrumentTypes (extras), trackTypes (extras) };
}
