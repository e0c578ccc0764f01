/*
 * Looks up a track by project id and track id in a list of sound sources.
 */
#include "Plugins/ExportSounds/SoundSources.h"

namespace tonvik
{
const SoundSourceTrack* findSoundTrack (const std::vector<SoundSourceProject>& projects, std::int64_t projectId,
                                        std::int64_t trackId, const SoundSourceProject** project)
{
    for (const auto& candidate : projects)
        if (candidate.id == projectId)
            for (const auto& track : candidate.tracks)
                if (track.id == trackId)
                {
                    *project = &candidate;
                    // Both pointers lead into `projects` and hold only while that vector and its
                    // tracks stay unchanged. Without a match `*project` isn't written.
                    return &track;
                }
    return nullptr;
}
} // namespace tonvik
