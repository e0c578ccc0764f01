/*
 * Finds the audio file for each reference of an Audition session and gathers those that stay
 * unresolved. matchingFiles filters one place's files by name and length, and choose turns the
 * rest into a path, an ambiguity or "search on". resolve chains these over the places in a fixed
 * order. Headers read on the way are kept in one map, which choose and headerFor consult under the
 * same key form.
 */
#include "Scan/Audition/AuditionAudioFiles.h"

#include "Scan/Walk/FilesBelow.h"
#include "Scan/Road/RegularFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Scan/Samples/SampleFolders.h"
#include "Scan/Samples/SampleHead.h"

#include <algorithm>

namespace ProjectScan
{
namespace
{
using Headers = std::map<juce::String, tonvik::AudioHeader>;

/** The files of one candidate list whose name is the wanted one, each once; a file whose
    header reads is kept only when it is long enough for what the clips play from it. */
std::vector<juce::File> matchingFiles (const std::vector<juce::File>& candidates, const juce::String& wantedName,
                                       const tonvik::AuditionAudioReference& reference, Headers& headers)
{
    std::vector<juce::File> matching;
    for (const auto& file : candidates)
    {
        // Names are compared without regard to case. The second test keeps a file listed twice
        // from looking like an ambiguity.
        if (! file.getFileName().equalsIgnoreCase (wantedName) || std::find (matching.begin(), matching.end(), file) != matching.end())
            continue;
        tonvik::AudioHeader header;
        // A file whose header cannot be read skips the length test and is still kept, because its
        // length is unknown.
        if (tonvik::isRegularFile (file) && readHeadFromFile (file, header).empty())
        {
            if (reference.neededSamples > 0)
            {
                // Compared in seconds because the two sample rates may differ. 96000 frames at
                // 48000 last 2.0 s, enough for 66150 needed samples at 44100, which are 1.5 s;
                // comparing bare counts would mix units.
                const auto have = static_cast<double> (header.frames) / static_cast<double> (header.sampleRate);
                const auto want = static_cast<double> (reference.neededSamples) / static_cast<double> (reference.sampleRate);
                // Written so that a comparison that cannot be decided drops the file too.
                if (! (have >= want))
                    continue;
            }
            headers[pathKey (slashPath (file))] = header;
        }
        matching.push_back (file);
    }
    return matching;
}

/** Settles the resolution when there is at least one matching file; false to search on. */
bool choose (const std::vector<juce::File>& matching, tonvik::AuditionAudioResolution& resolution, const Headers& headers)
{
    if (matching.empty())
        return false;
    // Two or more files settle the matter without a path: the result is true, so resolve stops
    // instead of letting a later place decide.
    if (matching.size() > 1)
    {
        resolution.ambiguous = true;
        return true;
    }
    resolution.path = slashPath (matching.front());
    if (const auto known = headers.find (pathKey (resolution.path)); known != headers.end())
        resolution.header = known->second;
    return true;
}
} // namespace

AuditionAudioSearch::AuditionAudioSearch (const juce::File& session, SampleFolders* sampleFoldersToUse,
                                          const SampleChoiceTable* sampleChoices, const std::string& scope)
    : folder (session.getParentDirectory()), sampleFolders (sampleFoldersToUse), choices (nullptr, sampleChoices, scope),
      folders (sampleFoldersToUse, nullptr, scope)
{
}

tonvik::AuditionAudioResolution AuditionAudioSearch::resolve (const tonvik::AuditionAudioReference& reference)
{
    tonvik::AuditionAudioResolution resolution;
    // The same key serves the question to the user's choices and the lookups for the missing
    // report, so it is formed once.
    const auto keyText = reference.relativePath.empty() ? reference.absolutePath : reference.relativePath;
    const auto choiceKey = SampleChoiceKey::of (keyText, "");

    std::optional<juce::File> relativeFile;
    // A relative path is used only if it is not an absolute path on this system, since it is
    // joined to the session's folder.
    if (const auto relative = withSlashes (reference.relativePath); ! relative.empty() && ! storedPathHere (relative))
        relativeFile = fileBelow (folder, relative);
    std::optional<juce::File> absoluteFile;
    if (const auto absolute = withSlashes (reference.absolutePath); storedPathHere (absolute))
        absoluteFile = fileAtPathText (absolute);
    const auto storedFile = relativeFile ? relativeFile : absoluteFile;

    const auto wanted = pathKey (reference.fileName);
    // Even a file at its stored path must bear the reference's file name and be long enough, or
    // the search goes on.
    const auto atStoredPath = [&] (const std::optional<juce::File>& file)
    {
        return file && tonvik::isRegularFile (*file) && choose (matchingFiles ({ *file }, wanted, reference, headers), resolution, headers);
    };
    std::optional<std::int32_t> indexMatches;
    // The order of these operands is the order of precedence, and || stops at the first place that
    // settles the reference. The session's folder is thus listed only if both stored paths fail.
    const bool settled = atStoredPath (relativeFile) || atStoredPath (absoluteFile)
                      || choose (matchingFiles (filesOfFolder(), wanted, reference, headers), resolution, headers)
                      || askChoice (keyText, choiceKey, reference, resolution);
    if (! settled && sampleFolders != nullptr)
        searchFolders (reference, resolution, indexMatches);

    // Covers three cases: nothing found, several files found, and one file found without a
    // readable header.
    if (resolution.path.empty() || ! resolution.header)
    {
        MissingCandidate candidate;
        if (! resolution.path.empty())
            candidate.file = fileAtPathText (resolution.path);
        else if (storedFile)
            candidate.file = *storedFile;
        else if (foreignAbsolutePath (reference.absolutePath))
            candidate.foreignPath = reference.absolutePath;
        // Set only if the sample folders were searched with a complete index. Two equal matches
        // there give an ambiguous result with no path and folderMatches 2.
        if (indexMatches)
        {
            candidate.folderMatches = *indexMatches;
            candidate.folderSearched = true;
        }
        candidate.lookup = choices.lookupFor (choiceKey);
        candidate.goneChoice = choices.goneChoice (choiceKey);
        // A file found without a readable header is still reported.
        candidate.reportWhenPresent = candidate.file != juce::File() && tonvik::isRegularFile (candidate.file);
        candidates.push_back (std::move (candidate));
    }
    return resolution;
}

std::string AuditionAudioSearch::headerFor (const std::string& path, tonvik::AudioHeader& header) const
{
    const auto known = headers.find (pathKey (path));
    if (known == headers.end())
        return "kein gelesener Audition-Audiokopf";
    header = known->second;
    return {};
}

void AuditionAudioSearch::addFinds (tonvik::Project& project) const
{
    choices.addFinds (project);
    folders.addFinds (project);
}

const std::vector<juce::File>& AuditionAudioSearch::filesOfFolder()
{
    // The optional tells "not listed yet" from "listed and empty", so an empty folder is not
    // walked again for each reference.
    if (! folderFiles)
    {
        folderFiles.emplace();
        for (const auto& entry : filesBelow (slashPath (folder)))
            folderFiles->emplace_back (pathKey (entry.path));
    }
    return *folderFiles;
}

bool AuditionAudioSearch::askChoice (const std::string& keyText, const SampleChoiceKey& key,
                                     const tonvik::AuditionAudioReference& reference, tonvik::AuditionAudioResolution& resolution)
{
    const auto chosen = choices.ask (keyText, std::nullopt, key);
    if (chosen.empty() || ! storedPathHere (chosen))
        return false;
    const juce::File file (pathKey (chosen));
    // Passing the file's own name makes the name test succeed, so the user may choose a file with
    // another name. The length test still applies.
    return choose (matchingFiles ({ file }, file.getFileName(), reference, headers), resolution, headers);
}

void AuditionAudioSearch::searchFolders (const tonvik::AuditionAudioReference& reference,
                                         tonvik::AuditionAudioResolution& resolution, std::optional<std::int32_t>& indexMatches)
{
    // Looks up by file name alone, then applies the same name and length filter as the other
    // places.
    const auto found = sampleFolders->candidates (reference.fileName, std::nullopt);
    std::vector<juce::File> files;
    for (const auto& candidate : found.files)
        files.emplace_back (pathKey (candidate.diskPath));
    const auto matching = matchingFiles (files, pathKey (reference.fileName), reference, headers);
    // An index that did not see everything can neither count nor choose.
    if (! found.complete)
        return;
    indexMatches = static_cast<std::int32_t> (matching.size());
    // The path is already settled, so the result of ask is dropped. The call matters for what
    // `folders` keeps, which addFinds passes on to the project.
    if (choose (matching, resolution, headers) && ! resolution.ambiguous)
        folders.ask (reference.fileName, std::nullopt, SampleChoiceKey());
}
} // namespace ProjectScan
