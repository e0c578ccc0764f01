#pragma once

#include "Core/AudioFiles/AudioHeader.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::reaper
{
/** One audio clip the conversion placed, and the file its item's source names. */
struct AudioReference
{
    /** The paths to try, from audioPathCandidates (path, the project's folder). */
    std::vector<std::string> candidates;

    /** Value 0 of the source's "FILE" line as written in the project. */
    std::string path;

    /** The clip's "Clips" element among the arrangement lanes, and the clip within it. */
    std::size_t laneIndex = 0;
    std::size_t clipIndex = 0;

    /** The item's length and the take's start offset into the source, in seconds. */
    double length = 0.0;
    double offset = 0.0;

    /** The take's playback rate; 1 plays the file unchanged. */
    double rate = 1.0;

    bool loop = false;

    /** Why the audio is not attached ("SECTION", "Dehnmarken", "Tonhoehe verschoben",
        "Dateipfad fehlt", "keine Audio-Endung"); empty when it can be. */
    std::string reason;
};

/** What the reading found on disk for one reference. */
struct AudioResolution
{
    /** The found file with "/" separators; empty when none was found. */
    std::string path;

    /** Absent when the found file's header could not be read. */
    std::optional<AudioHeader> header;
};

/** The paths under which a project's audio file may be found, in the order to try them: an
    absolute path (or drive path) as written, then the project folder joined with the path
    without drive and leading slashes. No candidates for a path without an audio ending. */
std::vector<std::string> audioPathCandidates (std::string path, const std::string& projectFolder);

/** Writes "Audio" (with "File", inside "Warps" for a changed rate) into the clip of every
    reference that can play its found file unchanged, and one finding
    tonvik::finding ("reaper_audio_ohne_tonquelle") counting the others by reason. Returns an error text when
    the lists differ in length or a reference leads to no clip; empty on success. */
std::string applyAudio (const std::vector<AudioReference>& references, const std::vector<AudioResolution>& resolutions,
                        XmlNode& project, std::vector<ImportFinding>& findings);
} // namespace tonvik::reaper
