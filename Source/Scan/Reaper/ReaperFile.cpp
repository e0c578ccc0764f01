#include "Scan/Reaper/ReaperFile.h"

#include "Core/Formats/Reaper/ReaperConversion.h"
#include "Core/Formats/Reaper/ReaperSaveDate.h"
#include "Core/Bytes/NumberText.h"
#include "Scan/Reaper/ReaperAudioFiles.h"
#include "Scan/Road/FormatEntries.h"
#include "Scan/Samples/SampleHead.h"

namespace ProjectScan
{
namespace
{
/** The document's own tempo course in beats; the tree carries only its first tempo. */
void addTempoChanges (const tonvik::reaper::TempoMap& tempo, tonvik::Project& project)
{
    for (const auto& point : tempo.points)
    {
        const auto time = tonvik::shortestNumberText (tempo.qn (point.time), false);
        const auto bpm = tonvik::shortestNumberText (point.bpm, false);
        if (! time || ! bpm)
            continue;
        tonvik::TempoChange change;
        change.time = *time;
        change.kind = "tempo";
        change.tempo = *bpm;
        change.form = point.shape == 0 ? "ramp" : "jump";
        change.origin = "reaper";
        project.tempoChanges.push_back (std::move (change));
        // The map carries the meter on to every point; only a point that states one changes it.
        if (point.statesSignature && point.numerator > 0 && point.denominator > 0)
        {
            tonvik::TempoChange signature;
            signature.time = *time;
            signature.kind = "signature";
            signature.numerator = point.numerator;
            signature.denominator = point.denominator;
            signature.origin = "reaper";
            project.tempoChanges.push_back (std::move (signature));
        }
    }
}

struct ReaperSteps
{
    // The missing samples take their places from the tree before the check; later steps read the document.
    static constexpr bool treeUnusedAfterCheck = true;

    SampleFolderSearch search;
    decltype (tonvik::reaper::read ({})) parsed {};
    decltype (tonvik::reaper::convert (*parsed.document, {})) conversion {};
    ReaperAudioFiles audio {};
    std::vector<MissingCandidate> missing {};

    // REAPER writes no null byte; one on the first line fails the read at once.
    static constexpr std::size_t headBytes = 4096;
    StepFailure checkHead (const std::uint8_t* head, std::size_t size, std::int64_t)
    {
        const std::string_view text (reinterpret_cast<const char*> (head), size);
        const auto null = text.find ('\0');
        return null != std::string_view::npos && null < text.find ('\n') ? StepFailure ("Zeile 1: Nullbyte im Text") : StepFailure();
    }

    StepFailure read (juce::MemoryBlock& bytes)
    {
        parsed = tonvik::reaper::read ({ static_cast<const char*> (bytes.getData()), bytes.getSize() });
        return parsed.document ? StepFailure() : parsed.error;
    }
    StepFailure convert (const juce::File& file)
    {
        conversion = tonvik::reaper::convert (*parsed.document, slashPath (file.getParentDirectory()));
        return conversion.project ? StepFailure() : conversion.error;
    }
    tonvik::XmlNode& tree() { return *conversion.project; }
    StepFailure findAudio (const juce::File&, tonvik::XmlNode& tree)
    {
        audio = findReaperAudio (conversion.audio, search);
        missing = missingReaperAudio (conversion.audio, audio.resolutions, tree, search);
        return failureOf (tonvik::reaper::applyAudio (conversion.audio, audio.resolutions, tree, conversion.findings));
    }
    std::string formatWord() const { return "reaper"; }
    void complete (const juce::File& file, tonvik::Project& project, const CheckedModel&)
    {
        const auto& document = *parsed.document;
        applyTempoHistoryRule (project, true);
        addTempoChanges (document.tempo, project);
        project.devices = document.devices;
        const auto modifiedSeconds = file.getLastModificationTime().toMilliseconds() / 1000;
        project.dateInFile = tonvik::reaper::savedDate (document, modifiedSeconds + 86400);
        project.importFindings = mergedFindings (conversion.findings, project.importFindings);
        search.addFinds (project);
        addSampleHeaders (project, [this] (const std::string& path, tonvik::AudioHeader& header) -> std::string
        {
            const auto known = audio.headers.find (path);
            if (known == audio.headers.end())
                return "kein gelesener REAPER-Audiokopf";
            header = known->second;
            return {};
        });
        addMissingSamples (project, missing, file.getParentDirectory());
    }
};
} // namespace

FileResult readReaperFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                           const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    ReaperSteps steps { SampleFolderSearch (sampleFolders, sampleChoices, projectUid) };
    return readOnRoad (file, reaperFormat().textsFor ("rpp"), steps, convertedTree);
}
} // namespace ProjectScan
