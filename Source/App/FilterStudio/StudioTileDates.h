#pragma once

#include "FilterStudio/StudioDates.h"
#include "UI/FilterStudio/StudioViewRecords.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

/** The date fields of the Filter studio's result tiles under the sorts "Newest first" and
    "Oldest first". Each function does nothing while `active` is false. */

/** Writes the date of the projects into the tile: label, hint, heading, time and flags. */
void setStudioTileDate (StudioTileView& tile, const std::set<std::int64_t>& projectIds,
                        const std::vector<TonvikStudioQueries::ProjectName>& projects, bool newest, bool active);
void setStudioTileDate (StudioTileView& tile, const std::vector<std::int64_t>& projectIds,
                        const std::vector<TonvikStudioQueries::ProjectName>& projects, bool newest, bool active);

/** The date of each audio tile from the projects of the `audio` entry at the same index of
    `positions`. */
void setStudioAudioTileDates (std::vector<StudioTileView>& tiles, const std::vector<std::size_t>& positions,
                              const std::vector<TonvikStudioQueries::AudioReference>& audio,
                              const std::vector<TonvikStudioQueries::ProjectName>& projects, bool newest, bool active);

/** Orders the tiles by date (dated ones first; equal dates by title, numbers as numbers) and
    keeps each heading only on the first tile of its run. */
void prepareStudioDateTiles (std::vector<StudioTileView>& tiles, bool newest, bool active);
