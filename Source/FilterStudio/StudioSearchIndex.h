#pragma once

#include "FilterStudio/StudioIdMarks.h"
#include "Library/Queries/FilterStudio/QueriesStudio.h"
#include "Library/Queries/FilterStudio/QueriesStudioSearch.h"

#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

/** The word index of one studio snapshot: which clips and instrument uses belong to a track, a
    project or a sample, so that a name hit on any of them widens to every item it stands for.
    Ids are item ids: outer clip ids and instrument uses (TonvikStudioQueries::instrumentItemBase
    plus the instrument sample's row id). */
struct StudioSearchIndex
{
    std::set<std::int64_t> clipIds;

    /** Instrument uses without a track are filed under track id 0. */
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> clipsByTrack;
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> clipsByProject;
    TonvikStudioQueries::ItemsBySample clipsBySample;

    /** `clipIds` again, as bits, for the search's many look-ups and for its marks to span. */
    StudioIdMarks clipIdMarks;
};

/** Files every item under its track and project in the order given, and takes the items of
    each sample over. */
StudioSearchIndex makeStudioSearchIndex (const std::vector<TonvikStudioQueries::SearchClip>& searchClips,
                                         TonvikStudioQueries::ItemsBySample sampleClips);
