#pragma once

#include "Core/AudioFiles/AudioHeader.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** Where one clip that plays a reference's file sits in the converted tree. */
struct AuditionAudioLocation
{
    /** Position of the clip's track in the session's tracks. */
    std::size_t trackIndex = 0;

    /** Position of the timeline clip among its track's "Clips"; 0 for a scene clip. */
    std::size_t clipIndex = 0;

    /** Position of the clip's "Scene" among "Scenes"; 0 for a timeline clip. */
    std::size_t sceneIndex = 0;

    bool inScene = false;

    bool operator== (const AuditionAudioLocation&) const = default;
};

/** One source file that clips of a converted session play. */
struct AuditionAudioReference
{
    std::string fileId;

    /** As written in the session, any separator. */
    std::string relativePath;
    std::string absolutePath;

    /** The last element of the relative path, or of the absolute path when there is none. */
    std::string fileName;

    /** The furthest source sample plain clips play; 0 when unknown. A matching file must be
        at least this long at `sampleRate`. */
    std::int64_t neededSamples = 0;

    /** Clips that play the file, one location each. */
    std::int64_t useCount = 0;

    /** The session's rate in hertz. */
    std::int64_t sampleRate = 0;

    std::vector<AuditionAudioLocation> locations;

    bool operator== (const AuditionAudioReference&) const = default;
};

/** What the file search found for one reference. */
struct AuditionAudioResolution
{
    /** The single matching file; empty when there was none, or several. */
    std::string path;

    /** Absent when the file's header could not be read. */
    std::optional<AudioHeader> header;

    /** Two or more files matched. */
    bool ambiguous = false;
};

/** Gives every clip of each usable file an "Audio" element with its "File"; a file at another
    rate than the session leaves its clips without playback timing. Appends the findings for
    files missing, ambiguous or of another rate after the conversion's own. Returns an error
    text, changing nothing, when the two lists differ in length; else an empty text. */
std::string applyAuditionAudio (const std::vector<AuditionAudioReference>& references,
                                const std::vector<AuditionAudioResolution>& resolutions, XmlNode& project,
                                std::vector<ImportFinding>& findings);
} // namespace tonvik
