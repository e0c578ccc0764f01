/*
 * Turns the audio name a Sonar clip stores into a file on disk and the header read from it.
 * resolve tries the Audio folder, the project's folder, the user's choice and the sample folders
 * in that order and stops at the first source that settles the question. Headers of taken files go
 * into a map that headerFor later answers from, and references left without a file go into the
 * candidates list. The answers of headerFor, missing and addFinds therefore depend on the
 * references having been resolved before.
 */
#include "Scan/Sonar/SonarAudioFiles.h"

#include "Core/AudioFiles/ResolvedAudio.h"
#include "Scan/Road/RegularFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Scan/Samples/SampleFolders.h"
#include "Scan/Samples/SampleHead.h"

#include <algorithm>
#include <cmath>

namespace ProjectScan
{
namespace
{
std::optional<tonvik::AudioHeader> readableHeader (const juce::File& file)
{
    tonvik::AudioHeader header;
    if (! tonvik::isRegularFile (file) || ! readHeadFromFile (file, header).empty())
        return std::nullopt;
    return header;
}
} // namespace

bool staysBelowFolder (const std::string& name)
{
    const auto path = withSlashes (name);
    if (path.empty() || path.front() == '/' || path.front() == '~' || foreignAbsolutePath (path))
        return false;
    // Walks the parts between slashes and compares whole parts, so "a/../b" is refused at its
    // second part while "a..b/c" passes. For the last part find gives npos, which min turns into
    // the text's length, and start then passes the end.
    for (std::size_t start = 0; start <= path.size();)
    {
        const auto cut = std::min (path.find ('/', start), path.size());
        if (path.compare (start, cut - start, "..") == 0)
            return false;
        start = cut + 1;
    }
    return true;
}

// The choice table and the sample folders go into two separate searches, each with the other
// source null, so resolve can ask them one after the other.
SonarAudioSearch::SonarAudioSearch (const juce::File& project, SampleFolders* sampleFoldersToUse, const SampleChoiceTable* sampleChoices,
                                    const std::string& scope, std::uint32_t rate)
    : audioFolder (project.getParentDirectory().getChildFile ("Audio")), sampleFolders (sampleFoldersToUse),
      choices (nullptr, sampleChoices, scope), folders (sampleFoldersToUse, nullptr, scope),
      projectFolder ({ project.getParentDirectory() }), projectRate (rate)
{
}

std::optional<tonvik::AudioHeader> SonarAudioSearch::fittingHeader (const juce::File& file, const tonvik::SonarAudioReference& reference) const
{
    auto header = readableHeader (file);
    if (! header || ! tonvik::usableAudioHeader (*header))
        return std::nullopt;
    if (projectRate != 0 && header->sampleRate != projectRate)
        return std::nullopt;
    if (reference.pieceMode)
    {
        // The sum is formed in 64 bits. A piece from frame 1000 with 500 frames needs a file of at
        // least 1500 frames; a longer file fits too.
        if (header->frames < static_cast<std::uint64_t> (reference.piece.fileFrame) + reference.piece.frameCount)
            return std::nullopt;
        return header;
    }
    // A project without a rate measures the clip with the file's own rate. At 44100 and 2 seconds
    // the file must have 88199 to 88201 frames, which leaves one frame either way for rounding.
    const auto rate = static_cast<double> (projectRate != 0 ? projectRate : header->sampleRate);
    // Written so that a length that cannot be compared fits nothing.
    if (! (std::abs (static_cast<double> (header->frames) - rate * reference.seconds) <= 1.0))
        return std::nullopt;
    return header;
}

void SonarAudioSearch::take (const std::string& path, const tonvik::AudioHeader& header, tonvik::SonarAudioResolution& resolution)
{
    headers.emplace (pathKey (path), header);
    resolution.path = path;
    resolution.header = header;
}

void SonarAudioSearch::addCandidate (const tonvik::SonarAudioReference& reference, const tonvik::XmlNode& tree,
                                     const SampleFolderSearch::Matches& matches)
{
    const auto& name = reference.path;
    const auto key = SampleChoiceKey::inProject (name, "");
    MissingCandidate candidate;
    candidate.place = clipPlace (tree, laneClipSteps (tree, reference.lane, reference.clip));
    // A name that could leave the Audio folder is cut to its file name, so the place reported as
    // expected is still in that folder.
    if (staysBelowFolder (name))
        candidate.file = audioFolder.getChildFile (pathKey (withSlashes (name)));
    else
        candidate.file = audioFolder.getChildFile (pathKey (fileNameOfText (name)));
    candidate.folderMatches = matches.count;
    candidate.folderSearched = matches.searched;
    candidate.lookup = choices.lookupFor (key);
    candidate.goneChoice = choices.goneChoice (key);
    // A file may lie at the expected place and still have been turned down, for instance because
    // its header could not be read.
    candidate.reportWhenPresent = tonvik::isRegularFile (candidate.file);
    candidates.push_back (std::move (candidate));
}

tonvik::SonarAudioResolution SonarAudioSearch::resolve (const tonvik::SonarAudioReference& reference, const tonvik::XmlNode& tree)
{
    tonvik::SonarAudioResolution resolution;
    const auto& name = reference.path;

    // A name that is absolute or climbs out would make the project probe files anywhere.
    if (staysBelowFolder (name))
    {
        const auto file = audioFolder.getChildFile (pathKey (withSlashes (name)));
        if (const auto header = readableHeader (file))
        {
            take (slashPath (file), *header, resolution);
            return resolution;
        }
    }

    std::vector<std::pair<juce::File, tonvik::AudioHeader>> fitting;
    for (const auto& candidate : projectFolder.candidates (name, std::nullopt).files)
    {
        const juce::File file (pathKey (candidate.diskPath));
        if (const auto header = fittingHeader (file, reference))
            fitting.emplace_back (file, *header);
    }
    if (fitting.size() == 1)
    {
        take (slashPath (fitting.front().first), fitting.front().second, resolution);
        return resolution;
    }
    // Several fits end the search here, before the user's choice is asked. An empty path with a
    // default header present tells this case from no fit, where the header is absent.
    if (fitting.size() > 1)
    {
        resolution.header = tonvik::AudioHeader {};
        addCandidate (reference, tree, { static_cast<std::int32_t> (fitting.size()), true });
        return resolution;
    }

    const auto chosen = choices.ask (name, std::nullopt, SampleChoiceKey::inProject (name, ""));
    // A chosen file must fit the clip as well; one that does not is passed over and the sample
    // folders are searched.
    if (! chosen.empty() && storedPathHere (chosen))
    {
        if (const auto header = fittingHeader (juce::File (pathKey (chosen)), reference))
        {
            take (chosen, *header, resolution);
            return resolution;
        }
    }

    SampleFolderSearch::Matches matches;
    if (sampleFolders != nullptr)
    {
        const auto found = sampleFolders->candidates (name, std::nullopt);
        std::int32_t counted = 0;
        for (const auto& candidate : found.files)
        {
            const auto header = fittingHeader (juce::File (pathKey (candidate.diskPath)), reference);
            if (! header)
                continue;
            // The first fit is stored at once; its path and header are cleared or replaced below
            // if a second turns up or the search was incomplete.
            if (++counted == 1)
            {
                headers.emplace (pathKey (candidate.path), *header);
                resolution.path = candidate.path;
                resolution.header = *header;
            }
        }
        if (counted == 1 && found.complete)
        {
            // The answer is not used, as the path is already set; this is the one place that asks
            // folders, whose finds addFinds hands on.
            folders.ask (name, std::nullopt, SampleChoiceKey());
            return resolution;
        }
        matches = { counted, true };
    }

    resolution.path.clear();
    if (matches.count >= 2)
        resolution.header = tonvik::AudioHeader {};
    else
        resolution.header.reset();
    addCandidate (reference, tree, matches);
    return resolution;
}

std::string SonarAudioSearch::headerFor (const std::string& path, tonvik::AudioHeader& header) const
{
    const auto known = headers.find (pathKey (path));
    if (known == headers.end())
        return "no Sonar audio header read";
    header = known->second;
    return {};
}

void SonarAudioSearch::addFinds (tonvik::Project& project) const
{
    choices.addFinds (project);
    folders.addFinds (project);
}
} // namespace ProjectScan
