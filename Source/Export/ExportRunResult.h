#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/** What a DAW export run is asked to write and what it reports back. */
namespace tonvikExportRun
{
/** The DAW project writer of an export; the numbers are stored and must not change. */
enum class Format : std::int32_t
{
    abletonLiveSet = 0,
    reaper = 1,
    dawProject = 2,
    logicPro = 3,
    flStudio = 4,
};

/** The outcome of one project export. */
struct Result
{
    /** Notes, audio clips and plugins included, as the writers count them. */
    std::int32_t writtenItems = 0;
    std::int32_t itemsOmitted = 0;
    std::int32_t notes = 0;
    std::int32_t audioClips = 0;
    std::int32_t pluginsIncluded = 0;
    std::int32_t pluginsOmitted = 0;

    /** Empty on success. */
    juce::String error;

    /** The export's "Export report.txt"; empty while none is written. */
    juce::File reportFile;

    bool stopped = false;
    bool withGaps = false;
};
} // namespace tonvikExportRun
