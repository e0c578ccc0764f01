/*
 * Reads tracker modules, taking the sample headers from the module's own table, so there is no
 * audio search and the sample folder and choice arguments go unused. readOnRoad drives the steps:
 * a head probe, parsing, conversion, then complete, which fills the sample analyses from the
 * parsed song. That song must therefore stay intact until the end.
 */
#include "Scan/Tracker/TrackerFile.h"

#include "Core/Model/AnalysisSlots.h"
#include "Core/Formats/Tracker/TrackerConversion.h"
#include "Core/Formats/Tracker/TrackerProbe.h"
#include "Core/Formats/Tracker/TrackerSampleWav.h"
#include "Scan/Road/FormatEntries.h"
#include "Scan/Road/LargestFiles.h"
#include "Scan/Road/ReaderSteps.h"
#include "Scan/Samples/SampleHead.h"

namespace ProjectScan
{
namespace
{
constexpr const char* noRate = "Tracker-Sample ohne bekannte Abtastrate";

// Matches by the sample's own number and not by its position in the list. Null means the path
// names no sample slot or the song has no sample with that number.
const tonvik::TrackerSample* sampleOfPath (const tonvik::TrackerSong& song, const std::string& path)
{
    const auto number = tonvik::trackerSampleSlot (path);
    if (! number)
        return nullptr;
    for (const auto& sample : song.samples)
        if (static_cast<std::int32_t> (sample.number) == *number)
            return &sample;
    return nullptr;
}

/** The header values of every sample from the module's own table: a rate the module stores
    counts as read from the file, one the conversion worked out as computed. */
void addModuleSampleHeaders (tonvik::Project& project, const tonvik::TrackerSong& song)
{
    using tonvik::Origin;
    for (auto& [path, analysis] : project.sampleAnalyses)
    {
        const auto* sample = sampleOfPath (song, path);
        // A rate below 1 would also make the division below meaningless, so the three values carry
        // a reason in place of a number.
        if (sample == nullptr || sample->rate < 1)
        {
            analysis.headerDuration = tonvik::Value<double>::none (noRate, Origin::file);
            analysis.headerChannels = tonvik::Value<std::int32_t>::none (noRate, Origin::file);
            analysis.headerSampleRate = tonvik::Value<std::int32_t>::none (noRate, Origin::file);
            continue;
        }

        const auto rateOrigin = sample->rateStored ? Origin::file : Origin::computed;
        // 44100 frames at a rate of 22050 give 2.0 seconds. The duration takes the rate's origin
        // because it is worked out from it; the channel count is from the file either way.
        analysis.headerDuration = tonvik::Value<double>::of (static_cast<double> (sample->frames) / static_cast<double> (sample->rate), rateOrigin);
        analysis.headerChannels = tonvik::Value<std::int32_t>::of (sample->channels, Origin::file);
        analysis.headerSampleRate = tonvik::Value<std::int32_t>::of (static_cast<std::int32_t> (sample->rate), rateOrigin);
    }
    recordSampleHeaderCalc (project);
}
struct TrackerSteps
{
    // The sample headers come from the module's own sample table.
    static constexpr bool treeUnusedAfterCheck = true;

    tonvik::TrackerRead parsed {};
    tonvik::TrackerConversion conversion {};

    // The module library's own probe, as the road looks at the heads of other formats.
    StepFailure checkHead (const juce::File& file)
    {
        // Lets the file through when no head could be read or when it is no longer than
        // loadedWithoutHead; a refusal needs a longer file and a failed probe.
        const auto head = readFileHead (file, tonvik::trackerHeadBytes());
        if (! head || head->length <= largest::loadedWithoutHead
            || tonvik::mayBeTrackerSong (head->bytes.data(), head->bytes.size(), static_cast<std::uint64_t> (head->length)))
            return {};
        // The literal is split because the c of "ck" is a hex digit and would be taken into the
        // escape before it.
        return "Kein Tracker-St\xc3\xbc" "ck";
    }

    StepFailure read (juce::MemoryBlock& bytes)
    {
        parsed = tonvik::readTrackerSong (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        return parsed.song ? StepFailure() : parsed.error;
    }
    StepFailure convert (const juce::File&)
    {
        conversion = tonvik::convertTracker (*parsed.song);
        return {};
    }
    tonvik::XmlNode& tree() { return *conversion.project; }
    std::string formatWord() const { return "tracker"; }
    void complete (const juce::File&, tonvik::Project& project, const CheckedModel&)
    {
        project.importFindings = mergedFindings (conversion.findings, project.importFindings);
        // Comes before the header pass, which walks the sample analyses as they stand at that
        // moment.
        tonvik::addInstrumentSamples (project, std::move (conversion.instrumentSamples));
        addModuleSampleHeaders (project, *parsed.song);
    }
};
} // namespace

FileResult readTrackerFile (const juce::File& file, SampleFolders*, const SampleChoiceTable*, const std::string&,
                            tonvik::XmlNode* convertedTree)
{
    TrackerSteps steps;
    return readOnRoad (file, trackerFormat().textsFor ("mod"), steps, convertedTree);
}
} // namespace ProjectScan
