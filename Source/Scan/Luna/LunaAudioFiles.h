#pragma once

#include "Core/Formats/Luna/LunaAudio.h"
#include "Core/Findings/ImportFinding.h"
#include "Scan/Samples/MissingSamples.h"

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

namespace ProjectScan
{
/** The audio files of a LUNA package as the package read found them. */
struct LunaPackageAudio
{
    /** One per reference, in order. */
    std::vector<tonvik::LunaAudioResolution> resolutions;

    /** One "luna_source_uid_invalid" per reference whose path leaves the package. */
    std::vector<tonvik::ImportFinding> findings;

    /** The files missing or without a readable header. */
    std::vector<MissingCandidate> missing;

    /** Every header read, by the found path's key. */
    std::map<juce::String, tonvik::AudioHeader> headers;
};

/** Finds each reference's file inside the package only: a path that leads out of it, a file
    that is a symbolic link and a file in a linked folder are refused unread. */
LunaPackageAudio findLunaAudio (const juce::File& package, const std::vector<tonvik::LunaAudioReference>& references);
} // namespace ProjectScan
