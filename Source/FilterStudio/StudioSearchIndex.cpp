/*
 * Files item ids by track, project and sample in one pass. The bit marks come last because their
 * span is taken from the finished id set, below the base of the instrument items.
 */
#include "FilterStudio/StudioSearchIndex.h"

StudioSearchIndex makeStudioSearchIndex (const std::vector<TonvikStudioQueries::SearchClip>& searchClips,
                                         TonvikStudioQueries::ItemsBySample sampleClips)
{
    StudioSearchIndex index;
    for (const auto& item : searchClips)
    {
        index.clipIds.insert (item.itemId);
        index.clipsByTrack[item.trackId].push_back (item.itemId);
        index.clipsByProject[item.projectId].push_back (item.itemId);
    }
    index.clipsBySample = std::move (sampleClips);
    index.clipIdMarks = StudioIdMarks::of (index.clipIds, TonvikStudioQueries::instrumentItemBase);
    return index;
}
