#include "Scan/Cubase/CubaseAudioFiles.h"

#include "Scan/Samples/SampleHead.h"

#include <filesystem>
#include <optional>

namespace ProjectScan
{
namespace
{
std::optional<std::filesystem::path> canonical (const juce::File& file)
{
    std::error_code error;
    auto path = std::filesystem::canonical (std::filesystem::path (file.getFullPathName().toStdString()), error);
    if (error)
        return std::nullopt;
    return path;
}

/** A name that stays inside the folder it is looked up in. */
bool plainFileName (const std::string& name)
{
    return ! name.empty() && name != "." && name != ".." && name.find_first_of ("/\\") == std::string::npos;
}

SampleChoiceKey keyOf (const tonvik::CubaseAudioReference& reference)
{
    return SampleChoiceKey::inProject (reference.key, "");
}
} // namespace

std::vector<tonvik::CubaseAudioFile> cubaseAudioFolderFiles (const juce::File& projectFolder)
{
    const auto audioFolder = projectFolder.getChildFile ("Audio");
    if (! audioFolder.isDirectory())
        return {};

    const auto canonicalFolder = canonical (audioFolder);
    const auto canonicalProject = canonical (projectFolder);
    // An "Audio" that is a link to another place is not the project's own.
    if (! canonicalFolder || ! canonicalProject || *canonicalFolder != *canonicalProject / "Audio")
        return {};

    std::vector<tonvik::CubaseAudioFile> files;
    for (const auto& entry : audioFolder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::yes))
        if (const auto path = canonical (entry); path && path->parent_path() == *canonicalFolder)
            files.push_back ({ entry.getFileName().toStdString(), slashPath (entry) });
    return files;
}

CubaseAudioSearch::CubaseAudioSearch (const juce::File& projectFile, SampleFolders* sampleFolders,
                                      const SampleChoiceTable* sampleChoices, const std::string& projectUid)
    : projectFolder (projectFile.getParentDirectory()),
      choiceSearch (nullptr, sampleChoices, projectUid),
      folderSearch (sampleFolders, nullptr, projectUid)
{
}

std::string CubaseAudioSearch::apply (tonvik::CubaseConversion& conversion)
{
    const auto& references = conversion.audioReferences;
    auto resolutions = tonvik::resolveCubaseAudio (references, cubaseAudioFolderFiles (projectFolder));

    for (std::size_t i = 0; i < references.size(); ++i)
    {
        const auto& reference = references[i];
        auto& path = resolutions[i].path;
        if (! path.empty())
            continue;

        const auto key = keyOf (reference);
        path = choiceSearch.ask (reference.key, std::nullopt, key);
        if (choiceSearch.choiceFor (key))
            continue;

        if (storedPathHere (reference.folder) && plainFileName (reference.key))
        {
            const auto stored = juce::File (pathKey (reference.folder)).getChildFile (juce::String::fromUTF8 (reference.key.c_str()));
            tonvik::AudioHeader header;
            if (stored.existsAsFile() && readHeadFromFile (stored, header).empty())
            {
                path = slashPath (stored);
                headers.emplace (path, header);
                continue;
            }
        }
        path = folderSearch.ask (reference.key, std::nullopt, key);
    }

    for (auto& resolution : resolutions)
    {
        if (resolution.path.empty())
            continue;
        if (const auto known = headers.find (resolution.path); known != headers.end())
        {
            resolution.header = known->second;
            continue;
        }
        tonvik::AudioHeader header;
        if (resolution.headerError = readHeadFromFile (juce::File (pathKey (resolution.path)), header); resolution.headerError.empty())
        {
            resolution.header = header;
            headers.emplace (resolution.path, header);
        }
    }

    const auto audioFolder = projectFolder.getChildFile ("Audio");
    for (std::size_t i = 0; i < references.size(); ++i)
    {
        if (! resolutions[i].path.empty())
            continue;
        const auto& reference = references[i];
        const auto key = keyOf (reference);
        MissingCandidate candidate;
        if (conversion.project)
            candidate.place = clipPlace (*conversion.project, laneClipSteps (*conversion.project, reference.laneIndex, reference.clipIndex));
        candidate.file = audioFolder.getChildFile (juce::String::fromUTF8 (reference.key.c_str()));
        const auto matches = folderSearch.matches (reference.key, std::nullopt);
        candidate.folderMatches = matches.count;
        candidate.folderSearched = matches.searched;
        candidate.lookup = choiceSearch.lookupFor (key);
        candidate.goneChoice = choiceSearch.goneChoice (key);
        missingCandidates.push_back (std::move (candidate));
    }

    if (! conversion.project)
        return references.empty() ? "" : "Arrangement is missing";
    return tonvik::applyCubaseAudio (references, resolutions, conversion.tempo, *conversion.project, conversion.findings);
}

void CubaseAudioSearch::finish (tonvik::Project& project) const
{
    choiceSearch.addFinds (project);
    folderSearch.addFinds (project);
    addSampleHeaders (project, cachedHeaderSource (headers, "no Cubase audio header could be read"));
    addMissingSamples (project, missingCandidates, projectFolder);
}
} // namespace ProjectScan
