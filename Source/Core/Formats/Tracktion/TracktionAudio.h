#pragma once

#include "Core/AudioFiles/AudioHeader.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Tracktion/TracktionAudioClips.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** What the reading found on disk for one audio reference. */
struct TracktionAudioResolution
{
    /** The found file; empty when none was taken. */
    std::string path;

    std::optional<AudioHeader> header;

    /** Several files answered and none was chosen. */
    bool ambiguous = false;

    /** The catalogue the source names could not be used; the reading has reported it under its
        own finding already. */
    bool catalogueMissing = false;

    bool operator== (const TracktionAudioResolution&) const = default;
};

/** Writes "Audio" with its "File" into the clip of every reference whose resolution has a file
    with a usable header, and counts the others: tonvik::finding ("tracktion_audio_ohne_tonquelle") for those
    without a file (unless their source was unrecognised or their catalogue missing, which are
    reported already), then tonvik::finding ("tracktion_audio_mehrdeutig") for the ambiguous ones. A reference
    whose clip is not in `project` is passed over. Returns "Tracktion audio references and
    resolutions differ" when the lists differ in length, leaving tree and findings untouched;
    empty otherwise. */
std::string applyTracktionAudio (const std::vector<TracktionAudioReference>& references,
                                 const std::vector<TracktionAudioResolution>& resolutions, XmlNode& project,
                                 std::vector<ImportFinding>& findings);
} // namespace tonvik
