/*
 * Copies the figures' song years into rows of display strings, keeping their order and turning
 * unknown years into empty texts.
 */
#include "MusicDna/DnaYearRows.h"

namespace
{
juce::String textOf (const std::string& bytes)
{
    // The byte count is passed along, so the text need not end in a zero byte.
    return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
}

juce::String yearText (std::int32_t year)
{
    return year > 0 ? juce::String (year) : juce::String();
}
} // namespace

std::vector<MusicDnaUndated> dnaYearRows (const DnaFigures& figures)
{
    std::vector<MusicDnaUndated> rows;
    rows.reserve (figures.songYears.size());
    for (const auto& song : figures.songYears)
    {
        auto& row = rows.emplace_back();
        row.name = textOf (song.name);
        row.fileYear = yearText (song.fileYear);
        row.folder = textOf (song.folder);
        row.daw = textOf (song.daw);
        for (const auto& uid : song.versionUids)
            row.versionUids.add (textOf (uid));
        if (! row.versionUids.isEmpty())
            row.firstUid = row.versionUids[0];
        row.year = yearText (song.year.year);
        // Kinds outside 0 to 2 share one value: 2 stays 2, while -1 and 7 become 3.
        row.kind = song.year.kind >= 0 && song.year.kind < 3 ? song.year.kind : 3;
    }
    return rows;
}
