#include "Scan/ReaperFile.h"

#include "Core/Formats/Reaper/ReaperConversion.h"
#include "Core/Formats/Reaper/ReaperSaveDate.h"
#include "Core/NumberText.h"
#include "Scan/ReaperAudioFiles.h"
#include "Scan/ReaderSteps.h"
#include "Scan/SampleHead.h"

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
        if (point.numerator > 0 && point.denominator > 0)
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
} // namespace

FileResult readReaperFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                           const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    FileResult result;
    juce::MemoryBlock bytes;
    if (result.error = loadProjectBytes (file, "Datei nicht lesbar: ", bytes); ! result.error.empty())
        return result;
    const auto checksum = checksumOf (bytes);

    auto read = tonvik::reaper::read ({ static_cast<const char*> (bytes.getData()), bytes.getSize() });
    bytes.reset();
    if (! read.document)
    {
        result.error = "REAPER-Datei nicht lesbar: " + read.error;
        return result;
    }
    const auto& document = *read.document;

    auto conversion = tonvik::reaper::convert (document, slashPath (file.getParentDirectory()));
    if (! conversion.project)
    {
        result.error = "REAPER nicht umwandelbar: " + conversion.error;
        return result;
    }
    auto& tree = *conversion.project;

    SampleFolderSearch search (sampleFolders, sampleChoices, projectUid);
    const auto audio = findReaperAudio (conversion.audio, search);
    const auto missing = missingReaperAudio (conversion.audio, audio.resolutions, tree, search);
    if (auto error = tonvik::reaper::applyAudio (conversion.audio, audio.resolutions, tree, conversion.findings); ! error.empty())
    {
        result.error = "REAPER-Audio: " + error;
        return result;
    }

    const auto checked = checkAndModel (tree, convertedTree, fileFacts (file, "reaper", checksum), result.project);
    if (! checked.problems.empty())
    {
        result.error = checkFailure ("Umgewandeltes Projekt nicht lesbar: ", checked.problems, FurtherProblems::unsaid);
        return result;
    }
    auto& project = result.project;
    applyTempoHistoryRule (project, true);
    addTempoChanges (document.tempo, project);
    project.devices = document.devices;
    const auto modifiedSeconds = file.getLastModificationTime().toMilliseconds() / 1000;
    project.dateInFile = tonvik::reaper::savedDate (document, modifiedSeconds + 86400);
    project.importFindings = mergedFindings (conversion.findings, project.importFindings);
    search.addFinds (project);
    addSampleHeaders (project, [&audio] (const std::string& path, tonvik::AudioHeader& header) -> std::string
    {
        const auto known = audio.headers.find (path);
        if (known == audio.headers.end())
            return "kein gelesener REAPER-Audiokopf";
        header = known->second;
        return {};
    });
    addMissingSamples (project, missing, file.getParentDirectory());
    return result;
}
} // namespace ProjectScan
