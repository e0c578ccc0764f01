/*
 * Rebuilds a project's clip list and its analysis list side by side, so that index i names the
 * same clip in both. A container is replaced, at its own place in the order, by copies of itself
 * that hold one inner clip each; any other clip is moved across unchanged. A piece has a single
 * inner clip, so a second run leaves it alone.
 */
#include "Core/Encoders/Plan/InnerAudioClipSplit.h"

#include "Core/Encoders/Plan/ModelReading.h"

#include <algorithm>

namespace tonvikExport
{
namespace
{
    // Window edges compared as beat texts read back: a clip ending exactly at an edge stays in.
    constexpr double edgeSlack = 1e-9;

    bool isEnabled (const std::optional<std::string>& enable)
    {
        return textBool (enable, true);
    }

    // Also guards splitInto, which dereferences the clip's time and duration without testing them.
    bool isContainer (const tonvik::Clip& clip, const tonvik::ClipAnalysis& analysis)
    {
        if (clip.placement != tonvik::Placement::arrangement)
            return false;
        if (analysis.usedNotes.known && ! analysis.usedNotes.value.empty())
            return false;
        if (! numberOf (clip.time).has_value() || ! clip.contents.empty() || clip.innerClips.size() < 2)
            return false;
        if (! isBeats (clip.timeUnit) || clip.playStop || clip.loopStart || clip.loopEnd)
            return false;
        if (! numberOf (clip.duration).has_value())
            return false;
        if (std::none_of (clip.innerClips.begin(), clip.innerClips.end(), hasAudioContent))
            return false;
        if (clip.playStart.has_value() && ! numberOf (clip.playStart).has_value())
            return false;
        // splitInto subtracts the play start from beat positions, so one in another unit is
        // accepted only when it is 0, which is the same in every unit.
        const bool startsAtZero = ! clip.playStart.has_value() || *numberOf (clip.playStart) == 0;
        return startsAtZero || ! clip.contentTimeUnit.has_value() || isBeats (clip.contentTimeUnit);
    }

    void splitInto (const tonvik::Clip& container, const tonvik::ClipAnalysis& analysis, std::vector<tonvik::Clip>& clips,
                    std::vector<tonvik::ClipAnalysis>& analyses)
    {
        const double playStart = numberOf (container.playStart).value_or (0);
        const double window = *numberOf (container.duration);
        const double time = *numberOf (container.time);
        const bool containerOff = ! isEnabled (container.enable);

        // Inner times count from the container's content start, so the visible window runs from
        // playStart to playStart + window: with playStart 4 and duration 8, from 4 to 12.
        for (const auto& inner : container.innerClips)
        {
            const auto innerTime = isBeats (inner.timeUnit) ? numberOf (inner.time) : std::nullopt;
            bool wellPlaced = innerTime.has_value();
            if (wellPlaced)
            {
                const double t = *innerTime;
                // Without a positive duration there is no end to test, so an inner clip with a
                // readable time counts as well placed wherever it lies.
                if (const auto d = numberOf (inner.duration); d.has_value() && *d > 0)
                {
                    if (t + *d <= playStart + edgeSlack || t >= window + playStart - edgeSlack)
                        continue;
                    wellPlaced = t >= playStart - edgeSlack && t + *d <= window + playStart + edgeSlack;
                }
            }

            tonvik::Clip piece = container;
            piece.innerClips = { inner };
            auto& innerCopy = piece.innerClips.front();
            // The texts go in as strings: GCC 12 warns falsely about a literal assigned here.
            if (wellPlaced)
            {
                // The offset moves into the piece's own time, so play start and inner time must go
                // to zero or it would count twice. Inner time 6, play start 4 and container time
                // 16 give 18.
                piece.playStart.reset();
                piece.duration = inner.duration;
                piece.time = tonvik::shortestNumberText (*innerTime - playStart + time, true);
                innerCopy.time = std::string (1, '0');
            }
            else
            {
                // This piece keeps the container's time, duration and play start, and its inner
                // clip keeps its own time. isContainer admits no loop start, so none is
                // overwritten here.
                piece.loopStart = std::string (1, '0');
            }

            // A piece is off when either the container or its inner clip is, and both levels are
            // then marked alike.
            if (containerOff || ! isEnabled (inner.enable))
            {
                piece.enable = "false";
                innerCopy.enable = "false";
            }

            clips.push_back (std::move (piece));
            analyses.push_back (analysis);
        }
    }
} // namespace

void splitInnerAudioClips (tonvik::Project& project)
{
    if (project.clips.size() != project.clipAnalyses.size())
        return;

    std::vector<tonvik::Clip> clips;
    std::vector<tonvik::ClipAnalysis> analyses;
    clips.reserve (project.clips.size());
    analyses.reserve (project.clipAnalyses.size());
    for (std::size_t i = 0; i < project.clips.size(); ++i)
    {
        auto& clip = project.clips[i];
        auto& analysis = project.clipAnalyses[i];
        if (isContainer (clip, analysis))
        {
            // The container is copied once per piece, so unlike the plain clips below it is not
            // moved from.
            splitInto (clip, analysis, clips, analyses);
            continue;
        }
        clips.push_back (std::move (clip));
        analyses.push_back (std::move (analysis));
    }
    project.clips = std::move (clips);
    project.clipAnalyses = std::move (analyses);
}
} // namespace tonvikExport
