/*
 * Counts projects per DAW for the filter chips, tests rows against the chosen DAWs and converts
 * the choice to and from its setting text. dawEntries is the base: prunedDawFilter reads its chips
 * to decide which chosen keys survive a reload, so a DAW found only in removed rows loses its
 * place in the filter.
 */
#include "App/Library/LibraryDawFilter.h"

#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/TextBytes.h"

#include <algorithm>
#include <map>
#include <unordered_map>

bool passesDawFilter (const DawFilter& filter, const ProjectRowView& row)
{
    return filter.empty() || filter.contains (row.sourceFormat);
}

std::vector<DawFilterBar::Entry> dawEntries (const std::vector<ProjectRowView>& rows, const DawFilter& filter)
{
    // Rows are counted under their key's bytes, which is cheaper than the ordered map's
    // character comparisons; badge codes are looked up once per key, not once per row.
    struct Tally
    {
        bool badge = false;
        int count = 0;
    };
    std::unordered_map<juce::String, Tally, TextBytesHash, SameTextBytes> tallies;
    for (const auto& row : rows)
    {
        if (row.removed)
            continue;
        auto [place, fresh] = tallies.try_emplace (row.sourceFormat);
        // The flag is kept for keys without a badge too, so their later rows skip the look-up as
        // well.
        if (fresh)
            place->second.badge = TonvikLookAndFeel::dawBadgeCode (row.sourceFormat).isNotEmpty();
        if (place->second.badge)
            ++place->second.count;
    }
    // Puts the keys in order, which the hash map does not; the stable sort below relies on it for
    // equal counts. Counts A 2, B 5, C 2 come out as B, A, C.
    std::map<juce::String, int> counts;
    for (const auto& [key, tally] : tallies)
        if (tally.badge)
            counts.emplace (key, tally.count);

    std::vector<DawFilterBar::Entry> entries;
    entries.reserve (counts.size());
    for (const auto& [key, count] : counts)
        entries.push_back ({ key, count, filter.contains (key) });
    std::stable_sort (entries.begin(), entries.end(), [] (const auto& a, const auto& b) { return a.count > b.count; });
    return entries;
}

juce::String dawFilterText (const DawFilter& filter)
{
    juce::StringArray keys;
    for (const auto& key : filter)
        keys.add (key);
    // A key must not contain a comma, or dawFilterFromText would read it back as two keys.
    return keys.joinIntoString (",");
}

DawFilter dawFilterFromText (const juce::String& text)
{
    DawFilter filter;
    for (const auto& piece : juce::StringArray::fromTokens (text, ",", {}))
        filter.insert (piece);
    return filter;
}

DawFilter prunedDawFilter (const std::vector<ProjectRowView>& rows, const DawFilter& filter)
{
    const auto chips = dawEntries (rows, filter);
    DawFilter kept;
    // With a single chip the filter is emptied even if that chip was selected.
    if (chips.size() >= 2)
        for (const auto& chip : chips)
            if (chip.selected)
                kept.insert (chip.key);
    return kept;
}
