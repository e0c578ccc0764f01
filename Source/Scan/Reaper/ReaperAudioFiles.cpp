#include "Scan/Reaper/ReaperAudioFiles.h"

namespace ProjectScan
{
namespace
{
bool hasAudioEnding (const std::string& path)
{
    return ! tonvik::reaper::audioPathCandidates (path, {}).empty();
}

/** The file a candidate names here; an empty file for a path that is not absolute here (a
    Windows drive path, say), which would otherwise be taken relative to the working folder. */
juce::File fileHere (const std::string& path)
{
    return fileAtPathText (path);
}

std::string foundCandidate (const tonvik::reaper::AudioReference& reference)
{
    for (const auto& candidate : reference.candidates)
        if (hasAudioEnding (candidate))
            if (const auto file = fileHere (candidate); file != juce::File() && file.existsAsFile())
                return slashPath (file);
    return {};
}
} // namespace

ReaperAudioFiles findReaperAudio (const std::vector<tonvik::reaper::AudioReference>& references, SampleFolderSearch& search,
                                  const HeaderReader& readHeader)
{
    ReaperAudioFiles found;
    auto& resolutions = found.resolutions;
    auto& headers = found.headers;
    resolutions.resize (references.size());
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
        if (readHeader (fileHere (resolution.path), header).empty())
        {
            resolution.header = header;
            headers.emplace (resolution.path, std::move (header));
        }
    }
    return found;
}

std::vector<MissingCandidate> missingReaperAudio (const std::vector<tonvik::reaper::AudioReference>& references,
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
} // namespace ProjectScan
