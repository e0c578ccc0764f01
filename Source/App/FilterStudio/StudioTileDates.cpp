/*
 * Fills the date fields of result tiles from their projects, then sorts the tiles and thins out
 * their headings. The dates have to be written first, since the sort reads them. The audio variant
 * also pairs tiles with positions by index, so it must run before prepareStudioDateTiles moves the
 * tiles.
 */
#include "App/FilterStudio/StudioTileDates.h"

#include <algorithm>

namespace
{
void writeDate (StudioTileView& tile, const StudioDate& date)
{
    tile.dateText = studioDateText (date);
    tile.dateHint = studioDateHint (date);
    tile.dateHeading = studioDateHeading (date);
    tile.dateValue = date.time;
    tile.hasDate = date.hasDate;
    tile.dateByHand = date.hasDate && date.source == 2;
}
} // namespace

void setStudioTileDate (StudioTileView& tile, const std::set<std::int64_t>& projectIds,
                        const std::vector<TonvikStudioQueries::ProjectName>& projects, bool newest, bool active)
{
    if (active)
        writeDate (tile, studioDateForProjects (projectIds, projects, newest));
}

void setStudioTileDate (StudioTileView& tile, const std::vector<std::int64_t>& projectIds,
                        const std::vector<TonvikStudioQueries::ProjectName>& projects, bool newest, bool active)
{
    if (active)
        writeDate (tile, studioDateForProjects (projectIds, projects, newest));
}

void setStudioAudioTileDates (std::vector<StudioTileView>& tiles, const std::vector<std::size_t>& positions,
                              const std::vector<TonvikStudioQueries::AudioReference>& audio,
                              const std::vector<TonvikStudioQueries::ProjectName>& projects, bool newest, bool active)
{
    if (! active)
        return;
    // With positions { 4, 0 }, tile 0 takes the projects of audio[4]. Tiles without a valid
    // position keep their date fields as they were.
    for (std::size_t i = 0; i < tiles.size() && i < positions.size(); ++i)
        if (positions[i] < audio.size())
            setStudioTileDate (tiles[i], audio[positions[i]].projectIds, projects, newest, true);
}

void prepareStudioDateTiles (std::vector<StudioTileView>& tiles, bool newest, bool active)
{
    if (! active)
        return;
    std::stable_sort (tiles.begin(), tiles.end(), [newest] (const StudioTileView& a, const StudioTileView& b)
    {
        // Checked before the direction, so undated tiles come last in both sorts.
        if (a.hasDate != b.hasDate)
            return a.hasDate;
        if (a.hasDate && a.dateValue != b.dateValue)
            return newest ? a.dateValue > b.dateValue : a.dateValue < b.dateValue;
        return a.title.compareNatural (b.title) < 0;
    });

    juce::String lastHeading;
    bool first = true;
    for (auto& tile : tiles)
    {
        // Copied before clearing, so the next tile compares with the real heading: A, A, A, B
        // becomes A, empty, empty, B. Cleared headings are not restored here, so write the dates
        // again before sorting another way.
        const auto heading = tile.dateHeading;
        if (! first && heading == lastHeading)
            tile.dateHeading.clear();
        lastHeading = heading;
        first = false;
    }
}
