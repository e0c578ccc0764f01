#pragma once

#include "Plugins/ExportSounds/ExportInstrumentChoice.h"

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

/** "Ableton Live Set", "REAPER project", "DAWproject", "Logic Pro project" or "FL Studio
    project", untranslated. */
juce::String formatDisplayName (Format format);

/** ".als", ".rpp", ".dawproject", ".logicx" or ".flp". */
juce::String formatExtension (Format format);

/** Which tempo an export writes. */
enum TempoSource : std::int32_t
{
    tempoFromProject = 0,
    startingTempo = 1,
    startingTempoIfUnknown = 2,
};

/** What one project export is asked to do. */
struct DawProjectRequest
{
    std::int64_t projectId = 0;
    /** Names the export folder and the Logic project. */
    juce::String name;
    juce::File targetFolder;
    /** Holds the library database and the chosen instrument's stored default settings. */
    juce::File dataFolder;
    Format format = Format::reaper;
    bool copySamples = true;
    std::int32_t tempoSource = tempoFromProject;
    tonvik::ExportInstrumentChoice instrument;
};

/** Where an export stands; later stations keep the counters of earlier ones. */
struct ExportProgress
{
    /** 0 started, 1 samples, 2 stretched audio, 3 writing, 4 done. */
    std::int32_t station = 0;
    std::int32_t samplesDone = 0;
    std::int32_t samplesTotal = 0;
    std::int32_t stretchedDone = 0;
    std::int32_t stretchedTotal = 0;

    bool operator== (const ExportProgress&) const = default;
};

/** The outcome of one project export. */
struct Result
{
    /** Empty on success. */
    juce::String error;

    /** Full path of the published "Export report.txt"; empty unless the folder was published. */
    juce::String reportFile;

    juce::String projectName;

    /** Notes, audio clips and plugins included, as the writers count them; none (and the
        three counts below 0 where known) when nothing was published. */
    std::int32_t writtenItems = 0;
    std::int32_t omittedItems = 0;

    /** -1 while unknown. */
    std::int32_t pluginsIncluded = -1;
    std::int32_t pluginsOmitted = -1;
    std::int32_t notesWritten = -1;
    std::int32_t audioClipsWritten = -1;

    /** The road has ended; true in every Result handed back. */
    bool finished = false;
    bool stopped = false;
    /** Something was left out, a value assumed, or the plan carries notes. */
    bool withGaps = false;
};
} // namespace tonvikExportRun
