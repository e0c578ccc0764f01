#pragma once

#include "Core/Formats/Tracker/TrackerSong.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/ProjectSamples.h"
#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** A converted tracker module. A plain value, moved rather than shared. */
struct TrackerConversion
{
    /** The DAWproject-shaped "Project"; always set when a song was converted. */
    std::optional<XmlNode> project;

    /** One per counted code, in code order. */
    std::vector<ImportFinding> findings;

    /** The module's samples, named by tracker::samplePath. */
    std::vector<InstrumentSample> instrumentSamples;

    /** Empty unless the byte form read no song. */
    std::string error;
    bool notTracker = false;
};

/** The tree of a loaded module: one note track per channel that holds notes, one scene per
    pattern with notes, one arrangement clip per channel along the rows as played, the starting
    tempo, the samples and the findings. Four rows make one beat. Never fails. */
TrackerConversion convertTracker (const TrackerSong& song);

/** Reads a whole module file with readTrackerSong and converts its song; without a song the
    result carries the reading's error, notTracker flag and findings. */
TrackerConversion convertTracker (const std::uint8_t* bytes, std::size_t length);

namespace tracker
{
/** "tracker_track_" + the channel index from 0. */
std::string trackId (std::int32_t channel);

/** "sample/", the two-digit number, a blank, the name (or "Sample " + the number) with
    slashes and backslashes made "_", and ".wav". */
std::string samplePath (const TrackerSample& sample);

/** The samples as instrument samples: per instrument, one record for each run of notes
    playing one sample with its key range, and one per channel that plays it. */
std::vector<InstrumentSample> instrumentSamples (const TrackerSong& song);
} // namespace tracker
} // namespace tonvik
