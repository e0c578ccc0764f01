#pragma once

#include "Core/Music/Clip.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TonvikQueries
{
/** One audio use on the timeline of an arrangement or a scene. */
struct ArrangementAudioClip
{
    /** The stored clip that sits on the timeline; for audio inside inner clips, the outer
        clip, so several rows can share one id. */
    std::int64_t clipId = 0;
    std::int64_t trackId = 0;

    /** 0 when the content has no sample. */
    std::int64_t sampleId = 0;

    /** The content's stretch algorithm as stored. */
    std::optional<std::string> algorithm;

    /** The clip as it sounds, in the shape the as-used audio analysis resolves: the outer
        clip with its audio content, or with the inner clip that holds it. Empty notes
        contents and empty inner clips stand for what else the clip holds. A plain inner audio
        clip that lies wholly inside its outer clip's visible part is flattened into the outer
        clip. */
    tonvik::Clip clip;

    juce::File projectFile;

    /** Empty when there is no sample. */
    juce::String samplePath;

    /** The sample's external column reads exactly "true". */
    bool external = false;

    /** The outer clip holds two or more audio inner clips (flattened or not). */
    bool severalInside = false;
};

/** Reads every audio clip of the project's arrangement (sceneId 0), or of one scene, where
    a scene contributes only the first clip of each track. Rows come by track, then time.
    Opens a reader connection of its own on `databaseFile` for the call, so it may run on any
    thread. Returns the error text, empty on success; rows read before a failure stay. */
juce::String loadArrangementAudio (const juce::File& databaseFile, long long projectId, std::vector<ArrangementAudioClip>& rows,
                                   long long sceneId = 0);
} // namespace TonvikQueries
