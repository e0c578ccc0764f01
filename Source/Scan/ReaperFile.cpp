#include "Scan/ReaperFile.h"

#include "Core/DawProjectCheck.h"
#include "Core/Formats/Reaper/ReaperConversion.h"
#include "Core/Formats/Reaper/ReaperSaveDate.h"
#include "Core/ModelConversion.h"
#include "Core/NumberText.h"
#include "Scan/MissingSamples.h"
#include "Scan/ReaderSteps.h"
#include "Scan/SampleFolderSearch.h"
#include "Scan/SampleHead.h"

#include <map>

namespace ProjectScan
{
namespace
{
using Headers = std::map<std::string, tonvik::AudioHeader>;

bool hasAudioEnding (const std::string& path)
{
    return ! tonvik::reaper::audioPathCandidates (path, {}).empty();
}

/** The file a candidate names here; an empty file for a path that is not absolute here (a
    Windows drive path, say), which would otherwise be taken relative to the working folder. */
juce::File fileHere (const std::string& path)
{
    return storedPathHere (path) ? juce::File (pathKey (path)) : juce::File();
}

std::string foundCandidate (const tonvik::reaper::AudioReference& reference)
{
    for (const auto& candidate : reference.candidates)
        if (hasAudioEnding (candidate))
            if (const auto file = fileHere (candidate); file != juce::File() && file.existsAsFile())
                return slashPath (file);
    return {};
}

std::vector<tonvik::reaper::AudioResolution> resolveAudio (const std::vector<tonvik::reaper::AudioReference>& references,
                                                           SampleFolderSearch& search, Headers& headers)
{
    std::vector<tonvik::reaper::AudioResolution> resolutions (references.size());
    for (std::size_t i = 0; i < references.size(); ++i)
    {
        const auto& reference = references[i];
        auto& resolution = resolutions[i];
        if (! reference.reason.empty() || reference.candidates.empty())
            continue;
        resolution.path = foundCandidate (reference);
        if (resolution.path.empty())
            resolution.path = search.ask (reference.candidates.front(), std::nullopt, SampleChoiceKey::of (reference.path, ""));
        if (resolution.path.empty())
            continue;
        if (const auto known = headers.find (resolution.path); known != headers.end())
        {
            resolution.header = known->second;
            continue;
        }
        // A header that does not read is tried again by the next reference to the same file.
        tonvik::AudioHeader header;
        if (readHeadFromFile (juce::File (pathKey (resolution.path)), header).empty())
        {
            resolution.header = header;
            headers.emplace (resolution.path, std::move (header));
        }
    }
    return resolutions;
}

std::vector<MissingCandidate> missingAudio (const std::vector<tonvik::reaper::AudioReference>& references,
                                            const std::vector<tonvik::reaper::AudioResolution>& resolutions,
                                            const tonvik::XmlNode& tree, const SampleFolderSearch& search)
{
    std::vector<MissingCandidate> missing;
    for (std::size_t i = 0; i < references.size(); ++i)
    {
        const auto& reference = references[i];
        if (! reference.reason.empty() || reference.candidates.empty() || ! resolutions[i].path.empty())
            continue;
        MissingCandidate candidate;
        candidate.place = clipPlace (tree, laneClipSteps (tree, reference.laneIndex, reference.clipIndex));
        // The project folder's copy is the one to expect: a path as written belongs to the saving computer.
        for (auto path = reference.candidates.rbegin(); path != reference.candidates.rend(); ++path)
        {
            if (hasAudioEnding (*path))
            {
                candidate.file = fileHere (*path);
                break;
            }
        }
        const auto matches = search.matches (reference.candidates.front(), std::nullopt);
        candidate.folderMatches = matches.count;
        candidate.folderSearched = matches.searched;
        const auto key = SampleChoiceKey::of (reference.path, "");
        candidate.lookup = search.lookupFor (key);
        candidate.goneChoice = search.goneChoice (key);
        missing.push_back (std::move (candidate));
    }
    return missing;
}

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
    Headers headers;
    const auto resolutions = resolveAudio (conversion.audio, search, headers);
    const auto missing = missingAudio (conversion.audio, resolutions, tree, search);
    if (auto error = tonvik::reaper::applyAudio (conversion.audio, resolutions, tree, conversion.findings); ! error.empty())
    {
        result.error = "REAPER-Audio: " + error;
        return result;
    }

    if (convertedTree != nullptr)
        *convertedTree = tree;
    const auto checked = tonvik::readDawProject (tree);
    if (! checked.errors.empty())
    {
        result.error = checkFailure ("Umgewandeltes Projekt nicht lesbar: ", checked.errors, FurtherProblems::unsaid);
        return result;
    }

    result.project = tonvik::toProjectModel (*checked.project, nullptr, fileFacts (file, "reaper", checksum));
    auto& project = result.project;
    applyTempoHistoryRule (project, true);
    addTempoChanges (document.tempo, project);
    project.devices = document.devices;
    const auto modifiedSeconds = file.getLastModificationTime().toMilliseconds() / 1000;
    project.dateInFile = tonvik::reaper::savedDate (document, modifiedSeconds + 86400);
    project.importFindings = mergedFindings (conversion.findings, project.importFindings);
    search.addFinds (project);
    addSampleHeaders (project, [&headers] (const std::string& path, tonvik::AudioHeader& header) -> std::string
    {
        const auto known = headers.find (path);
        if (known == headers.end())
            return "kein gelesener REAPER-Audiokopf";
        header = known->second;
        return {};
    });
    addMissingSamples (project, missing, file.getParentDirectory());
    return result;
}
} // namespace ProjectScan
