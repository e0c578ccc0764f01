/*
 * Finds the audio file of each reference by trying four places in turn and going on only while
 * none has given a fitting file: the project's folder, the user's choice, the stored path, the
 * sample folders. resolve() either returns one path with its header or records a missing
 * candidate. Headers of taken files are kept under their path key, so that headerFor() can answer
 * later from memory. The candidates and the count of differing choices grow with each resolve()
 * call and are complete only after the last reference.
 */
#include "Scan/Mixcraft/MixcraftAudioFiles.h"

#include "Scan/Road/RegularFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Scan/Samples/SampleHead.h"

#include <charconv>
#include <cmath>

namespace ProjectScan
{
namespace
{
// Milliseconds in either direction, bounds included: a recorded length of 1000 accepts files from
// 998 to 1002.
constexpr double lengthTolerance = 2.0;

// A file that passed the checks of its search place, kept with its header so that taking it needs
// no second read.
struct Fitting
{
    std::string path;
    tonvik::AudioHeader header;
};

// Gives a header only for a regular file whose header reads without an error and yields a length.
// The file type is tested first, so nothing else is opened for reading.
std::optional<tonvik::AudioHeader> usableHeader (const juce::File& file)
{
    tonvik::AudioHeader header;
    if (! tonvik::isRegularFile (file) || ! readHeadFromFile (file, header).empty() || ! audioMilliseconds (header))
        return std::nullopt;
    return header;
}

std::optional<tonvik::AudioHeader> fittingHeader (const juce::File& file, double recordedMs)
{
    auto header = usableHeader (file);
    // The dereference is valid because usableHeader() lets no header through for which
    // audioMilliseconds() gives nothing.
    if (! header || ! lengthFits (*audioMilliseconds (*header), recordedMs))
        return std::nullopt;
    return header;
}

juce::String oneDecimal (double value)
{
    char text[64];
    // std::to_chars ignores the locale and writes no terminator, so the text ends at written.ptr.
    // If the number does not fit, the range is empty and so is the result. 1234.56 becomes
    // "1234.6".
    const auto written = std::to_chars (text, text + sizeof text, value, std::chars_format::fixed, 1);
    return juce::String (std::string (text, written.ec == std::errc() ? written.ptr : text));
}
} // namespace

std::optional<double> audioMilliseconds (const tonvik::AudioHeader& header)
{
    if (header.sampleRate < 1 || header.frames < 1)
        return std::nullopt;
    // Converted to double before multiplying, so a large frame count cannot overflow an integer:
    // 22050 frames at 44100 Hz give 500.0.
    return static_cast<double> (header.frames) * 1000.0 / static_cast<double> (header.sampleRate);
}

bool lengthFits (double fileMs, double recordedMs)
{
    // Written so that a length that cannot be compared fits nothing.
    return std::abs (fileMs - recordedMs) <= lengthTolerance;
}

// The two searches are split on purpose: `choices` gets no sample folders and `folders` gets no
// choices, so each can be asked at its own point in the order. `projectFolder` covers just the
// folder the project lies in.
MixcraftAudioSearch::MixcraftAudioSearch (const juce::File& project, SampleFolders* sampleFoldersToUse,
                                          const SampleChoiceTable* sampleChoices, const std::string& scope)
    : projectDirectory (project.getParentDirectory()), sampleFolders (sampleFoldersToUse), choices (nullptr, sampleChoices, scope),
      folders (sampleFoldersToUse, nullptr, scope), projectFolder ({ project.getParentDirectory() })
{
}

tonvik::MixcraftAudioResolution MixcraftAudioSearch::resolve (const tonvik::MixcraftConversion::AudioReference& reference,
                                                              const tonvik::XmlNode& tree)
{
    std::vector<Fitting> fitting;
    std::string chosen;

    const auto inProject = projectFolder.candidates (reference.fileName, std::nullopt);
    // Results of a search not reported complete are ignored. Such a search also keeps the sample
    // folders from being asked further down, while the choice and the stored path are still tried.
    if (inProject.complete)
        for (const auto& candidate : inProject.files)
            if (const auto header = fittingHeader (juce::File (pathKey (candidate.diskPath)), reference.lengthMs))
                fitting.push_back ({ slashPath (juce::File (pathKey (candidate.diskPath))), *header });

    const auto key = SampleChoiceKey::of (reference.path, "");
    if (fitting.empty())
    {
        const auto answer = choices.ask (reference.fileName, std::nullopt, key);
        const juce::File file (answer.empty() ? juce::String() : pathKey (answer));
        if (! answer.empty() && storedPathHere (answer))
        {
            // Only usableHeader() here, not fittingHeader(): a chosen file must be readable, but
            // its length does not decide.
            if (const auto header = usableHeader (file))
            {
                const auto fileMs = *audioMilliseconds (*header);
                if (! lengthFits (fileMs, reference.lengthMs))
                {
                    // The user said this is the file; the difference is worth a look, not a refusal.
                    juce::Logger::writeToLog ("Scan | Mixcraft choice length differs | " + file.getFullPathName() + " | file "
                                              + oneDecimal (fileMs) + " ms | project " + oneDecimal (reference.lengthMs) + " ms");
                    ++lengthDiffers;
                }
                chosen = answer;
                fitting.push_back ({ answer, *header });
            }
        }
    }

    // A recorded choice blocks the stored path even when it gave no usable file, so the project's
    // own path never silently replaces what the user picked.
    if (fitting.empty() && ! choices.choiceFor (key) && storedPathHere (reference.path))
        if (const auto header = fittingHeader (juce::File (pathKey (reference.path)), reference.lengthMs))
            fitting.push_back ({ reference.path, *header });

    SampleFolderSearch::Matches matches;
    if (fitting.empty() && sampleFolders != nullptr && inProject.complete)
    {
        const auto found = sampleFolders->candidates (reference.fileName, std::nullopt);
        if (found.complete)
        {
            for (const auto& candidate : found.files)
                if (const auto header = fittingHeader (juce::File (pathKey (candidate.diskPath)), reference.lengthMs))
                    fitting.push_back ({ candidate.path, *header });
            // `fitting` was empty before this place, so the count covers just the files here that
            // match in name and length. Three files of that name with one fitting length count as
            // 1.
            matches = { static_cast<std::int32_t> (fitting.size()), true };
            // The answer is dropped; the call is made for what `folders` keeps for addFinds(). It
            // is skipped for several fits, since none of them is taken.
            if (fitting.size() == 1)
                folders.ask (reference.fileName, std::nullopt, SampleChoiceKey());
        }
    }

    tonvik::MixcraftAudioResolution resolution;
    if (fitting.size() == 1)
    {
        resolution.path = chosen.empty() ? fitting.front().path : chosen;
        resolution.header = fitting.front().header;
        // emplace keeps the first header when several references lead to the same file.
        headers.emplace (pathKey (resolution.path), fitting.front().header);
        return resolution;
    }
    // No fit means plainly missing, two or more mean ambiguous; both go on to become a missing
    // candidate.
    resolution.ambiguous = fitting.size() > 1;

    MissingCandidate candidate;
    candidate.place = clipPlace (tree, laneClipSteps (tree, reference.laneIndex, reference.clipIndex));
    // Only the last name part: a stored name must not lead out of the project's folder.
    candidate.file = projectDirectory.getChildFile (pathKey (fileNameOfText (reference.fileName)));
    candidate.folderMatches = matches.count;
    candidate.folderSearched = matches.searched;
    candidate.lookup = choices.lookupFor (key);
    candidate.goneChoice = choices.goneChoice (key);
    candidates.push_back (std::move (candidate));
    // Tested on the stored candidate because the local one has been moved from. It is true when a
    // file of that name lies in the project's folder but was not taken, for example because its
    // length differs.
    candidates.back().reportWhenPresent = tonvik::isRegularFile (candidates.back().file);
    return resolution;
}

std::string MixcraftAudioSearch::headerFor (const std::string& path, tonvik::AudioHeader& header) const
{
    // Looked up through the same pathKey() as on insertion; a path that was not taken leaves
    // `header` untouched.
    const auto known = headers.find (pathKey (path));
    if (known == headers.end())
        return "kein gelesener Mixcraft-Audiokopf";
    header = known->second;
    return {};
}

void MixcraftAudioSearch::addFinds (tonvik::Project& project) const
{
    choices.addFinds (project);
    folders.addFinds (project);
}
} // namespace ProjectScan
