#pragma once

#include "Library/Writing/ProjectWriter.h"
#include "Library/Samples/SampleFeatureIndex.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Writing/WriteQueue.h"
#include "Scan/Road/MasterSearch.h"
#include "Scan/Samples/WaveCache.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

/** What a scan does with a project once the writer has stored it, on the scan thread: it draws
    each written sample into the waveform cache, computes the sound features and fitting keys
    of the samples whose stored ones are not current, and caches the waveform of the project's
    master file, so the library views draw both without waiting. One object per scan: it keeps
    the cache, the audio readers and the folders of the master search (each listed and
    digested once, as a folder holds many projects) for the whole scan; archives and modules
    are opened once per project and released with it. */
class ScanSampleProbe
{
public:
    /** How the probe reaches the scan that runs it. */
    struct Hooks
    {
        /** The thread has been asked to exit (cancel or quit): no more samples, no job. */
        std::function<bool()> shouldExit;

        /** The scan is being torn down: stop the file step at once. */
        std::function<bool()> stopping;

        /** `done` of `total` samples probed. */
        std::function<void (int done, int total)> samplesProgress;

        /** The samples are done; the project's last steps run. */
        std::function<void()> finishing;

        /** Runs right before each sample's first block is read; empty in a scan, it lets a
            test change a file while it is read. */
        std::function<void()> beforeRead = {};
    };

    /** The outcome of the samples stage. */
    struct Samples
    {
        /** The file step must stop at once. */
        bool stop = false;

        /** The write of the sound rows, to be posted as one ordinary job; none when the thread
            was asked to exit. It records the calculations "klang-merkmale" and
            "tonart-klang-passt" for the project unless one of its samples could not be read
            this time. */
        std::optional<WriteQueue::Job> featureJob;

        /** The same write as one of a group: the two calculations go to `calculations`, which
            the group records at its end. Set whenever featureJob is. */
        std::function<juce::String (TonvikDatabase&, CalculationRows& calculations)> groupedFeatureJob;
    };

    explicit ScanSampleProbe (juce::File cacheFolder);

    /** The samples stage for one written project, in the order the writer lists them. Reads
        the library on `connection`, the scan's own. */
    Samples probeSamples (TonvikDatabase& connection, const juce::File& projectFile,
                          const ProjectWriter::Result& written, const Hooks& hooks);

    /** Finds the project's master (the user's choice while it exists, else the mixdown the
        project folder suggests) and caches its waveform. False when the file step must stop. */
    bool cacheMaster (TonvikDatabase& connection, const juce::File& projectFile, const std::string& uid, const Hooks& hooks);

    const tonvik::WaveCache& cache() const noexcept { return waves; }

private:
    const MasterSearch::FolderDigest& digest (const juce::File& folder);
    juce::File masterOf (TonvikDatabase& connection, const juce::File& projectFile, const std::string& uid);

    tonvik::WaveCache waves;
    juce::AudioFormatManager formats;
    /** By the folder's full path in UTF-8: looked up for every project, where comparing
        juce::Strings cost more than the search itself. */
    std::unordered_map<std::string, MasterSearch::FolderDigest> digests;
};
