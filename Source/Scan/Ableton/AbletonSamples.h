#pragma once

#include "Core/Formats/Ableton/AbletonConversion.h"
#include "Core/Formats/Ableton/Samples/SampleResolution.h"
#include "Scan/Samples/MissingSamples.h"
#include "Scan/Samples/SampleFolderSearch.h"
#include "Scan/Samples/SampleHead.h"

#include <map>
#include <string>
#include <vector>

namespace ProjectScan
{
/** What finding a converted Live set's samples on disk leaves for the steps after the model. */
struct AbletonSamples
{
    /** The project's sample rows, clips first, each distinct row once. */
    std::vector<tonvik::SampleRef> rows;

    /** The instrument samples whose file was opened, with the path of that file. */
    std::vector<tonvik::InstrumentSample> instrumentSamples;

    /** The references still missing, clips first. */
    std::vector<MissingCandidate> missing;

    /** The headers read, and why others could not be, by found path; the first read of a path wins. */
    std::map<std::string, tonvik::AudioHeader> headers;
    std::map<std::string, std::string> headerReasons;

    /** The project root the references count from. */
    std::string projectRoot;

    /** Why the found files could not be written into the tree; empty on success. */
    std::string error;

    /** Answers a sample path from the headers read, then from the reasons; any other path has
        had no header read. */
    HeaderSource headerSource() const;
};

/** Resolves the clip and instrument references of a converted set against the files below its
    project root and at the paths it stores (the Ableton libraries included), reads the headers
    of the files chosen, asks the user's choices and sample folders for what is still missing,
    and writes the found files and warps into the set's tree, adding the findings of that to the
    conversion. Nothing is opened but the files that become a reference's file. */
AbletonSamples resolveAbletonSetSamples (tonvik::AbletonConversion& conversion, const std::string& setPath,
                                         SampleFolderSearch& search);

/** A reference's stored size: "OriginalFileSize", else the search hint's "FileSize", as a plain
    decimal without leading zeros; none for anything else or for zero; -1 beyond 18 digits. */
std::optional<std::int64_t> abletonStoredSize (const tonvik::SampleReference& reference);
} // namespace ProjectScan
