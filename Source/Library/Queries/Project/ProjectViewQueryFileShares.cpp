/*
 * Works out the window of a sample file's waveform that a clip or cell shows. runFileShares walks
 * rows that are already loaded and hands each clip id to loadFileShare, which turns the computed
 * audio use into two fractions of the file's duration or gives none. Clips, cells and meta must be
 * filled first, because sample ids, missing flags and the tempo come from them.
 */
#include "Library/Queries/Project/ProjectViewQueryFileShares.h"

#include "Core/Analysis/Uses/AudioAsUsed.h"
#include "Core/Bytes/NumberText.h"
#include "Library/Queries/QueriesClip.h"

#include <algorithm>
#include <cmath>

namespace TonvikQueries
{
namespace
{
    using Share = std::optional<std::pair<double, double>>;

    /** An end share this close past the file's end is rounding, not a longer clip. */
    constexpr double endShareSlack = 1.000001;

    // A clip that cannot be loaded loses only its own share; the error text is dropped here.
    Share loadFileShare (ClipLoader& loader, long long clipId, const ProjectMetaRow& meta)
    {
        tonvik::Clip clip;
        if (loader.load (clipId, clip).isNotEmpty())
            return std::nullopt;

        const auto use = tonvik::audioAsUsed (clip, meta.tempo, meta.tempoAutomated);
        if (! use.known || use.value.sections.size() != 1)
            return std::nullopt;

        // Only one exact, unstretched stretch of the file over the whole clip maps onto a
        // window of the file's waveform.
        const auto& section = use.value.sections.front();
        const double length = use.value.length;
        // A millionth of the length, with a floor for short clips: length 16 allows 0.000016,
        // length 0.25 still allows 0.000001.
        const double tolerance = std::max (length, 1.0) * 0.000001;
        // The last test compares spans: 2 to 6 in the file against 0 to 4 on the timeline passes,
        // 2 to 10 against 0 to 4 is stretched.
        if (section.certainty != tonvik::AudioCertainty::exact || std::abs (section.timelineStart) > tolerance
            || std::abs (section.timelineEnd - length) > tolerance
            || std::abs ((section.sourceEnd - section.sourceStart) - (section.timelineEnd - section.timelineStart)) > tolerance)
            return std::nullopt;

        if (clip.contents.empty() || ! clip.contents.front().audioDuration.has_value())
            return std::nullopt;
        const auto duration = tonvik::readFiniteDouble (*clip.contents.front().audioDuration);
        if (! duration.has_value())
            return std::nullopt;

        const double start = section.sourceStart / *duration;
        const double end = section.sourceEnd / *duration;
        // In a file of duration 8, the stretch 2 to 6 gives 0.25 and 0.75. A duration of zero
        // yields infinities or NaN, which fail these comparisons.
        if (start >= 0.0 && end > start && end <= endShareSlack)
            return std::make_pair (start, std::min (end, 1.0));
        return std::nullopt;
    }
} // namespace

juce::String runFileShares (TonvikDatabase& database, ProjectViewRows& rows)
{
    ClipLoader loader (database);

    for (auto& clip : rows.arrClips)
        if (clip.sampleId != 0 && ! clip.missingSample)
            clip.fileShare = loadFileShare (loader, clip.id, rows.meta);

    for (auto& cell : rows.sessionCells)
        if (cell.sampleId != 0 && ! cell.sampleMissing)
            cell.fileShare = loadFileShare (loader, cell.clipId, rows.meta);

    return {};
}
} // namespace TonvikQueries
