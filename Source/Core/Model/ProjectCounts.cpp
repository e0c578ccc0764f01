/*
 * Tallies a project from the sizes of its track and scene lists and a walk through every clip,
 * down into its inner clips, for notes and audio paths.
 */
#include "Core/Model/ProjectCounts.h"

#include <set>
#include <string_view>

namespace tonvik
{
namespace
{
    void countClip (const Clip& clip, std::int64_t& notes, std::set<std::string_view>& audioPaths)
    {
        for (const auto& content : clip.contents)
        {
            if (content.kind == ContentKind::notes)
                notes += static_cast<std::int64_t> (content.notes.size());
            else if (content.kind == ContentKind::audio && ! content.audioPath.empty())
                audioPaths.insert (content.audioPath);
        }

        for (const auto& inner : clip.innerClips)
            countClip (inner, notes, audioPaths);
    }
} // namespace

ProjectCounts countProject (const Project& project)
{
    ProjectCounts counts;
    counts.tracks = static_cast<std::int32_t> (project.tracks.size());
    counts.scenes = static_cast<std::int32_t> (project.scenes.size());

    // The views point into the clips' own strings, so no path is copied; one path used by three
    // clips enters the set once and counts as one file.
    std::set<std::string_view> audioPaths;
    for (const auto& clip : project.clips)
        countClip (clip, counts.notes, audioPaths);

    counts.audioFiles = static_cast<std::int32_t> (audioPaths.size());
    return counts;
}
} // namespace tonvik
