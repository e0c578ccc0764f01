/*
 * Reads a Studio One song through a set of steps run by readOnRoad and finds its audio on disk.
 * References are matched first against the Media folder, then by the user's choice, the stored url
 * and the sample folders; one with a file url that stays without a path becomes a missing
 * candidate. The steps share the parsed document, the conversion and a map of audio headers, and
 * later steps dereference what earlier ones stored. References and resolutions are paired by index
 * throughout.
 */
#include "Scan/StudioOne/StudioOneFile.h"

#include "Core/Bytes/HexDigit.h"
#include "Core/Formats/StudioOne/StudioOneAudio.h"
#include "Core/Formats/StudioOne/StudioOneConversion.h"
#include "Core/Formats/StudioOne/StudioOneReader.h"
#include "Core/Music/ProjectKeys.h"
#include "Scan/Samples/MissingSamples.h"
#include "Scan/Walk/OwnFolderFiles.h"
#include "Scan/Road/FormatEntries.h"
#include "Scan/Samples/SampleFolderSearch.h"
#include "Scan/Samples/SampleHead.h"

#include <cctype>
#include <map>

namespace ProjectScan
{
namespace
{
/** The files directly in the song's "Media" folder: only the song's own media belongs to it. */
std::vector<tonvik::StudioOneDiskFile> listMediaFolder (const juce::File& song)
{
    std::vector<tonvik::StudioOneDiskFile> files;
    for (auto& file : ownFolderFiles (songFolderForMedia (song), "Media"))
        files.push_back ({ std::move (file.name), std::move (file.path) });
    return files;
}

// Follows the reference from track to event to clip and gives null when an index on the way is
// absent or out of range. The pointer is into the document, so it lasts no longer than the
// document's clip list.
const tonvik::StudioOneAudioClip* clipOf (const tonvik::StudioOneAudioReference& reference, const tonvik::StudioOneDocument& document)
{
    if (reference.trackIndex >= document.tracks.size())
        return nullptr;
    const auto& events = document.tracks[reference.trackIndex].audioEvents;
    if (reference.eventIndex >= events.size())
        return nullptr;
    const auto& index = events[reference.eventIndex].audioClipIndex;
    return index && *index < document.audioClips.size() ? &document.audioClips[*index] : nullptr;
}

// A non-empty result proves that clipOf finds a clip; findAudio relies on this when it
// dereferences clipOf without a test.
std::string storedUrlOf (const tonvik::StudioOneAudioReference& reference, const tonvik::StudioOneDocument& document)
{
    const auto* clip = clipOf (reference, document);
    return clip != nullptr && clip->url.compare (0, 8, "file:///") == 0 ? clip->url : std::string();
}

/** The stored path, taken only while the file there still is the one the song recorded. */
std::string stillFittingFile (const std::string& url, const tonvik::StudioOneAudioClip& clip)
{
    const auto path = pathOfStoredUrl (url);
    if (path.empty() || ! storedPathHere (path))
        return {};
    const juce::File file (pathKey (path));
    tonvik::AudioHeader header;
    if (! file.existsAsFile() || ! readHeadFromFile (file, header).empty())
        return {};
    // Rate, frame count and channel count must be recorded and match the file; a clip that lacks
    // one of them gives no path, since a different file could lie there now.
    if (! clip.sampleRate || ! clip.frameCount || ! clip.channelCount || static_cast<std::uint64_t> (*clip.sampleRate) != header.sampleRate
        || static_cast<std::uint64_t> (*clip.frameCount) != header.frames || *clip.channelCount != header.channels)
        return {};
    return slashPath (file);
}
/** The song reader and the audio step begin their reasons with the format's name, which the
    failure's wording already gives once. */
StepFailure failureWithoutName (std::string reason)
{
    constexpr std::string_view name = "Studio One: ";
    if (reason.starts_with (name))
        reason.erase (0, name.size());
    return failureOf (std::move (reason));
}
} // namespace

juce::File songFolderForMedia (const juce::File& song)
{
    const auto folder = song.getParentDirectory();
    if (tonvik::isInStudioOneHistory (song.getFullPathName().toStdString()) && ! folder.getChildFile ("Media").isDirectory())
        return folder.getParentDirectory();
    return folder;
}

std::string pathOfStoredUrl (const std::string& url)
{
    constexpr std::string_view scheme = "file:///";
    if (url.size() <= scheme.size() || url.compare (0, scheme.size(), scheme) != 0 || url[scheme.size()] == '/')
        return {};
    std::string path;
    for (std::size_t i = scheme.size(); i < url.size(); ++i)
    {
        // For "%20" the digits give 2 * 16 + 0 = 32, a space, and i moves past both of them. A "%"
        // without two hex digits after it is kept as it stands.
        if (url[i] == '%' && i + 2 < url.size() && tonvik::hexDigitValue (url[i + 1]) >= 0 && tonvik::hexDigitValue (url[i + 2]) >= 0)
        {
            path.push_back (static_cast<char> (tonvik::hexDigitValue (url[i + 1]) * 16 + tonvik::hexDigitValue (url[i + 2])));
            i += 2;
        }
        else
            path.push_back (url[i]);
    }
    // "C:/a.wav" keeps its form, while "Users/a.wav" gets back the slash that was cut off with the
    // scheme. isalpha is given an unsigned value, as a negative char is undefined there.
    const bool drivePath = path.size() >= 3 && std::isalpha (static_cast<unsigned char> (path[0])) && path[1] == ':' && path[2] == '/';
    return drivePath ? path : "/" + path;
}

namespace
{
struct StudioOneSteps
{
    static constexpr std::size_t headBytes = 4;
    StepFailure checkHead (const std::uint8_t* head, std::size_t size, std::int64_t)
    {
        return startsAsZip (head, size) ? StepFailure() : StepFailure ("not a Studio One song");
    }

    // The missing samples take their places from the tree before the check.
    static constexpr bool treeUnusedAfterCheck = true;

    // Two searches with one source each, so that the stored url can be tried between the user's
    // choice and the sample folders.
    SampleFolderSearch choices;
    SampleFolderSearch folders;
    decltype (tonvik::readStudioOne (nullptr, 0)) parsed {};
    // Its type is taken from an expression on parsed, so it must be declared after it.
    decltype (tonvik::convertStudioOne (*parsed.document)) conversion {};
    std::map<std::string, tonvik::AudioHeader> headers {};
    std::vector<MissingCandidate> missing {};

    StepFailure read (juce::MemoryBlock& bytes)
    {
        parsed = tonvik::readStudioOne (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        return parsed.document ? StepFailure() : failureWithoutName (parsed.error);
    }
    StepFailure convert (const juce::File&)
    {
        conversion = tonvik::convertStudioOne (*parsed.document);
        return conversion.project ? StepFailure() : conversion.error;
    }
    tonvik::XmlNode& tree() { return *conversion.project; }
    // Works in three passes: find paths, read headers for the paths found, then gather candidates
    // for what is left. The audio is applied to the tree last.
    StepFailure findAudio (const juce::File& file, tonvik::XmlNode& tree)
    {
        const auto& document = *parsed.document;
        const auto& references = conversion.audioReferences;
        auto resolutions = tonvik::resolveStudioOneAudio (references, document, listMediaFolder (file));
        for (std::size_t i = 0; i < references.size(); ++i)
        {
            auto& resolution = resolutions[i];
            const auto url = storedUrlOf (references[i], document);
            if (! resolution.path.empty() || url.empty())
                continue;
            const auto key = SampleChoiceKey::of (url, "");
            resolution.path = choices.ask (url, std::nullopt, key);
            // A recorded choice ends the search for this reference even when ask gave no path, so
            // a chosen file that is gone is reported and not replaced by another.
            if (choices.choiceFor (key))
                continue;
            resolution.path = stillFittingFile (url, *clipOf (references[i], document));
            if (resolution.path.empty())
                resolution.path = folders.ask (url, std::nullopt, SampleChoiceKey {});
        }

        // Clips that share a file share one read through the headers map, which complete uses
        // again for the sample headers.
        for (auto& resolution : resolutions)
            if (! resolution.path.empty())
                resolution.header = headerReadOnce (headers, resolution.path);

        const auto mediaFolder = songFolderForMedia (file).getChildFile ("Media");
        for (std::size_t i = 0; i < references.size(); ++i)
        {
            const auto url = storedUrlOf (references[i], document);
            // A reference without a stored file url is not listed, as there is no name to look
            // for.
            if (! resolutions[i].path.empty() || url.empty())
                continue;
            MissingCandidate candidate;
            candidate.place = clipPlace (tree, laneClipSteps (tree, references[i].clipsIndex, references[i].clipIndex));
            candidate.file = mediaFolder.getChildFile (juce::String::fromUTF8 (url.substr (url.rfind ('/') + 1).c_str()));
            const auto matches = folders.matches (url, std::nullopt);
            candidate.folderMatches = matches.count;
            candidate.folderSearched = matches.searched;
            const auto key = SampleChoiceKey::of (url, "");
            candidate.lookup = choices.lookupFor (key);
            candidate.goneChoice = choices.goneChoice (key);
            missing.push_back (std::move (candidate));
        }

        return failureWithoutName (tonvik::applyStudioOneAudio (references, resolutions, document, tree, conversion.findings));
    }
    std::string formatWord() const { return "studioone"; }
    void complete (const juce::File& file, tonvik::Project& project, const CheckedModel&)
    {
        // Devices and key are moved out, so nothing may read them from parsed or conversion
        // afterwards.
        project.devices = std::move (parsed.document->devices);
        project.declaredKey = std::move (conversion.songKey);
        project.importFindings = mergedFindings (conversion.findings, project.importFindings);
        choices.addFinds (project);
        folders.addFinds (project);
        addSampleHeaders (project, cachedHeaderSource (headers, "no Studio One audio header read"));
        addMissingSamples (project, missing, songFolderForMedia (file));
    }
};
} // namespace

FileResult readStudioOneFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                              const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    StudioOneSteps steps { SampleFolderSearch (nullptr, sampleChoices, projectUid), SampleFolderSearch (sampleFolders, nullptr, projectUid) };
    return readOnRoad (file, studioOneFormat().textsFor ("song"), steps, convertedTree);
}
} // namespace ProjectScan
