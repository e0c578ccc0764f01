/*
 * Finds the audio files a converted Cubase project refers to, reads their headers and keeps a
 * record of what stays missing. apply matches the references against the project's "Audio" folder
 * and sends the rest through findElsewhere. It then reads the headers, collects the candidates and
 * writes the audio into the tree. The maps and lists it fills on the way are what finish later
 * copies into the stored project, so apply has to run before finish.
 */
#include "Scan/Cubase/CubaseAudioFiles.h"

#include "Scan/Samples/SampleHead.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace ProjectScan
{
namespace
{
// Resolves links to the real path. The error_code overload keeps a path that does not exist from
// throwing; such a path comes back as nullopt.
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
    // Both separators are refused on every platform: "kick.wav" passes, while "../kick.wav" and
    // "..\kick.wav" do not.
    return ! name.empty() && name != "." && name != ".." && name.find_first_of ("/\\") == std::string::npos;
}

// Choices are asked, looked up and reported under this one key form. A key built differently in
// one of those places would not meet the others.
SampleChoiceKey keyOf (const std::string& name)
{
    return SampleChoiceKey::inProject (name, "");
}
} // namespace

std::vector<tonvik::CubaseAudioFile> cubaseFolderFiles (const juce::File& projectFolder, const char* folderName)
{
    const auto folder = projectFolder.getChildFile (folderName);
    if (! folder.isDirectory())
        return {};

    // Both sides are resolved before they are compared, so a project folder that is itself reached
    // through a link still counts. With /link leading to /songs/a, "Audio" resolves to
    // /songs/a/Audio, which equals the resolved project plus the folder name.
    const auto canonicalFolder = canonical (folder);
    const auto canonicalProject = canonical (projectFolder);
    // A folder that is a link to another place is not the project's own.
    if (! canonicalFolder || ! canonicalProject || *canonicalFolder != *canonicalProject / folderName)
        return {};

    std::vector<tonvik::CubaseAudioFile> files;
    // Links are listed too, then judged by where they end: the resolved parent must be this
    // folder. A broken link does not resolve and drops out. The path kept is that of the entry,
    // not of its target.
    for (const auto& entry : folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::yes))
        if (const auto path = canonical (entry); path && path->parent_path() == *canonicalFolder)
            files.push_back ({ entry.getFileName().toStdString(), slashPath (entry) });
    return files;
}

// One search gets the choices without the sample folders, the other the folders without the
// choices. That split lets findElsewhere try the stored folder between the two.
CubaseAudioSearch::CubaseAudioSearch (const juce::File& projectFile, SampleFolders* sampleFolders,
                                      const SampleChoiceTable* sampleChoices, const std::string& projectUid)
    : projectFolder (projectFile.getParentDirectory()),
      choiceSearch (nullptr, sampleChoices, projectUid),
      folderSearch (sampleFolders, nullptr, projectUid)
{
}

std::string CubaseAudioSearch::findElsewhere (const std::string& name, const std::string& storedFolder)
{
    const auto key = keyOf (name);
    auto path = choiceSearch.ask (name, std::nullopt, key);
    // A choice on record ends the search even if its path came back empty, so a chosen file that
    // is gone is not quietly replaced by a namesake from another folder.
    if (choiceSearch.choiceFor (key))
        return path;

    // The name comes from the project file, so it must be a bare file name before it is appended
    // to the stored folder.
    if (storedPathHere (storedFolder) && plainFileName (name))
    {
        const auto stored = juce::File (pathKey (storedFolder)).getChildFile (juce::String::fromUTF8 (name.c_str()));
        tonvik::AudioHeader header;
        // A file counts as found here only if its header can be read; otherwise the sample folders
        // still get their turn. The header goes into the map so that apply need not open the file
        // again.
        if (stored.existsAsFile() && readHeadFromFile (stored, header).empty())
        {
            path = slashPath (stored);
            headers.emplace (path, header);
            return path;
        }
    }
    return folderSearch.ask (name, std::nullopt, key);
}

// Called only after findElsewhere returned nothing for the same name. The match count comes from
// the folder search and the choice details from the choice search, as each holds only its own
// half.
MissingCandidate CubaseAudioSearch::missingFile (const std::string& name, const juce::File& expected,
                                                 const std::optional<ClipPlace>& place) const
{
    const auto key = keyOf (name);
    MissingCandidate candidate;
    candidate.place = place;
    candidate.file = expected;
    const auto matches = folderSearch.matches (name, std::nullopt);
    candidate.folderMatches = matches.count;
    candidate.folderSearched = matches.searched;
    candidate.lookup = choiceSearch.lookupFor (key);
    candidate.goneChoice = choiceSearch.goneChoice (key);
    return candidate;
}

std::string CubaseAudioSearch::apply (tonvik::CubaseConversion& conversion)
{
    const auto& references = conversion.audioReferences;
    // Entry i of the resolutions belongs to reference i; the loops below and applyCubaseAudio rely
    // on the two lists staying parallel.
    auto resolutions = tonvik::resolveCubaseAudio (references, cubaseFolderFiles (projectFolder, "Audio"));

    for (std::size_t i = 0; i < references.size(); ++i)
        if (auto& path = resolutions[i].path; path.empty())
            path = findElsewhere (references[i].key, references[i].folder);

    for (auto& resolution : resolutions)
    {
        if (resolution.path.empty())
            continue;
        // A path used by several references is read once. Failures are not put in the map, so an
        // unreadable file is tried again for each reference to it.
        if (const auto known = headers.find (resolution.path); known != headers.end())
        {
            resolution.header = known->second;
            continue;
        }
        tonvik::AudioHeader header;
        // A file whose header fails keeps its path and carries the error text, so it does not
        // count as missing below.
        if (resolution.headerError = readHeadFromFile (juce::File (pathKey (resolution.path)), header); resolution.headerError.empty())
        {
            resolution.header = header;
            headers.emplace (resolution.path, header);
        }
    }

    // Without a converted project there is no tree to locate the clip in, and the candidate goes
    // without a place.
    const auto placeOf = [&] (const tonvik::CubaseAudioReference& reference) -> std::optional<ClipPlace>
    {
        if (! conversion.project)
            return std::nullopt;
        return clipPlace (*conversion.project, laneClipSteps (*conversion.project, reference.laneIndex, reference.clipIndex));
    };
    const auto inFolder = [&] (const char* folder, const std::string& name)
    { return projectFolder.getChildFile (folder).getChildFile (juce::String::fromUTF8 (name.c_str())); };

    for (std::size_t i = 0; i < references.size(); ++i)
        if (resolutions[i].path.empty())
            missingCandidates.push_back (missingFile (references[i].key, inFolder ("Audio", references[i].key), placeOf (references[i])));

    // The files a clip plays beside its own only make it sound as saved; they stay out of the tree.
    const auto edits = cubaseFolderFiles (projectFolder, "Edits");
    // For these files the result of the search only decides whether they are reported missing; no
    // path is added to the resolutions.
    for (const auto& reference : references)
    {
        for (const auto& other : reference.otherFiles)
        {
            const auto found = std::any_of (edits.begin(), edits.end(), [&] (const auto& file) { return file.name == other.name; });
            if (! found && findElsewhere (other.name, other.folder).empty())
                missingCandidates.push_back (missingFile (other.name, inFolder ("Edits", other.name), placeOf (reference)));
        }
    }

    // A missing project is an error only when there are references that would have to be written
    // into it.
    if (! conversion.project)
        return references.empty() ? "" : "Arrangement is missing";
    return tonvik::applyCubaseAudio (references, resolutions, conversion.tempo, *conversion.project, conversion.findings);
}

// Works on the headers and candidates that apply left behind; called earlier, it would find both
// empty.
void CubaseAudioSearch::finish (tonvik::Project& project) const
{
    choiceSearch.addFinds (project);
    folderSearch.addFinds (project);
    addSampleHeaders (project, cachedHeaderSource (headers, "no Cubase audio header could be read"));
    addMissingSamples (project, missingCandidates, projectFolder);
}
} // namespace ProjectScan
