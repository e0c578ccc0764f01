#pragma once

#include "Core/Formats/Reaper/ReaperAudio.h"
#include "Scan/Samples/MissingSamples.h"
#include "Scan/Samples/SampleFolderSearch.h"
#include "Scan/Samples/SampleHead.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ProjectScan
{
/** Reads one file's audio header; an error text, empty on success. */
using HeaderReader = std::function<std::string (const juce::File& file, tonvik::AudioHeader& header)>;

/** The files found for a REAPER project's audio references and the headers read of them. */
struct ReaperAudioFiles
{
    /** One per reference, in order. */
    std::vector<tonvik::reaper::AudioResolution> resolutions;

    /** Every header that read, by found path; each file is read until its header reads once. */
    std::map<std::string, tonvik::AudioHeader> headers;
};

/** For every reference the converter did not refuse: the first candidate path that is an
    existing file here, else the user's choice or the sample folders, asked with the first
    candidate; then that file's header. Candidates that are not absolute paths here (a
    Windows drive path) are never looked up. */
ReaperAudioFiles findReaperAudio (const std::vector<tonvik::reaper::AudioReference>& references, SampleFolderSearch& search,
                                  const HeaderReader& readHeader = readHeadFromFile);

/** A missing-sample candidate for every reference not refused and not found, expecting the
    file below the project folder, with what the search said of it. */
std::vector<MissingCandidate> missingReaperAudio (const std::vector<tonvik::reaper::AudioReference>& references,
                                                  const std::vector<tonvik::reaper::AudioResolution>& resolutions,
                                                  const tonvik::XmlNode& tree, const SampleFolderSearch& search);
} // namespace ProjectScan
