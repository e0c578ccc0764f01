/*
 * Reads Logic and GarageBand bundles. The bundle's project data is checked by its first bytes,
 * loaded, unpacked when it is an archived song, and parsed into a document that the importer
 * converts to a tree. Each audio reference is then resolved to a file on disk, the results are
 * applied to the tree, and the tree is checked and modelled. Buffers and the document are released
 * as soon as the next stage no longer needs them, so the order of the steps matters. One
 * LogicAudioSearch serves the whole read and collects the headers and missing samples that are
 * added to the model at the end.
 */
#include "Scan/Logic/LogicFile.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Logic/LogicMetaData.h"
#include "Core/Formats/Logic/LogicReader.h"
#include "Scan/Road/FileExtension.h"
#include "Scan/Samples/MissingSamples.h"
#include "Scan/Road/ProjectBundle.h"
#include "Scan/Road/ProjectStamp.h"
#include "Scan/Road/ReaderSteps.h"
#include "Scan/Samples/SampleFolderSearch.h"
#include "Scan/Samples/SampleHead.h"

#include <map>
#include <optional>
#include "Scan/Road/LargestFiles.h"

namespace ProjectScan
{
namespace
{
/** The file a candidate path names here; none for a path that is not absolute on this machine. */
juce::File candidateFile (const std::string& path)
{
    return fileAtPathText (path);
}

const std::string olderSongLayout = "Song im aelteren GarageBand-Format, dessen Aufbau nicht bekannt ist";

/** The signature and key the alternative's metadata names; nothing when it is absent or unreadable. */
tonvik::logic::MetaData metaDataOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    // A side file that is absent, too large or unreadable yields empty metadata and no error,
    // since it merely fills gaps in the project data.
    if (file == juce::File() || ! file.existsAsFile() || ! loadProjectBytes (file, {}, bytes, largest::sideFile).empty())
        return {};
    return tonvik::logic::readMetaData (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
}

/** The audio search of one read; headers are read once per path. */
class LogicAudioSearch
{
public:
    LogicAudioSearch (SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices, const std::string& scope)
        : search (sampleFolders, sampleChoices, scope)
    {
    }

    tonvik::logic::AudioResolution resolve (const tonvik::logic::AudioReference& reference)
    {
        tonvik::logic::AudioResolution resolution;
        // A reference that already carries a reason is not searched for. It still gets an empty
        // resolution, because the results are matched to the references by position.
        if (! reference.reason.empty())
            return resolution;
        // The candidates are tried in their given order and the first existing file wins, so the
        // choices and sample folders are asked just when none of them is there.
        for (const auto& candidate : reference.candidates)
        {
            if (const auto file = candidateFile (candidate); file != juce::File() && file.existsAsFile())
            {
                resolution.path = slashPath (file);
                break;
            }
        }
        if (resolution.path.empty() && ! reference.candidates.empty())
            resolution.path = search.ask (reference.candidates.front(), std::nullopt, keyOf (reference));
        if (resolution.path.empty())
            return resolution;

        resolution.header = headerReadOnce (headers, resolution.path);
        if (! resolution.header && reference.header)
        {
            // The project's own record of the file stands in for a header that does not read.
            resolution.header = reference.header;
            // Stored under the path as well, because addSampleHeaders later draws its headers from
            // this map.
            headers.emplace (resolution.path, *reference.header);
        }
        return resolution;
    }

    /** A missing sample for a reference that nothing resolved and none of whose candidates
        exists, not even as a folder. */
    void addMissing (const tonvik::logic::AudioReference& reference, const tonvik::XmlNode& tree)
    {
        for (const auto& candidate : reference.candidates)
            if (const auto file = candidateFile (candidate); file != juce::File() && file.exists())
                return;
        // There must be at least one candidate here; readLogicFile tests that before it calls.
        const auto& first = reference.candidates.front();
        const auto key = keyOf (reference);
        MissingCandidate candidate;
        // Lane and clip are positions in the converted tree, so the tree must still be laid out as
        // the conversion left it.
        candidate.place = clipPlace (tree, laneClipSteps (tree, static_cast<std::size_t> (reference.lane), static_cast<std::size_t> (reference.clip)));
        candidate.file = candidateFile (first);
        // Asks with the same first candidate and the same key as resolve, so the report describes
        // the search that really failed.
        const auto matches = search.matches (first, std::nullopt);
        candidate.folderMatches = matches.count;
        candidate.folderSearched = matches.searched;
        candidate.lookup = search.lookupFor (key);
        candidate.goneChoice = search.goneChoice (key);
        missing.push_back (std::move (candidate));
    }

    SampleFolderSearch search;
    std::map<std::string, tonvik::AudioHeader> headers;
    std::vector<MissingCandidate> missing;

private:
    // Keys a choice by the reference's first candidate. The list must not be empty, which resolve
    // and readLogicFile check beforehand.
    static SampleChoiceKey keyOf (const tonvik::logic::AudioReference& reference)
    {
        return SampleChoiceKey::inProject (reference.candidates.front(), "");
    }
};
} // namespace

FileResult readLogicFile (const juce::File& bundle, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                          const std::string& projectUid, tonvik::XmlNode* convertedTree, const tonvik::logic::Importer& importer)
{
    // The extension alone decides between the two programs. It sets the name in the error texts
    // and the format key in the facts, while the reading steps are the same.
    const bool garageBand = lowerExtension (bundle) == "band";
    const std::string format = garageBand ? "GarageBand" : "Logic";
    const auto unreadable = format + "-Datei nicht lesbar: ";

    const auto files = chooseProjectBundle (bundle);
    if (! files.error.empty())
        return FileResult::failure (unreadable + files.error);

    // The head refuses what the readers' first check would, before the rest is loaded.
    const auto head = readFileHead (files.projectData, 8);
    // A head that cannot be read is no failure yet: the load further down then gives the reason.
    if (head && head->length > largest::large)
        return FileResult::failure (unreadable + tooLargeReason (head->length, largest::large));
    // Smaller files skip this test and are loaded whole, leaving the refusal to the readers.
    if (head && head->length > largest::loadedWithoutHead)
    {
        const std::string_view start (reinterpret_cast<const char*> (head->bytes.data()), head->bytes.size());
        // An archived song may be a binary archive or XML, so it is refused when its start fits
        // neither.
        if (files.archivedSong && ! start.starts_with (tonvik::logic::binaryArchiveMagic) && ! mayBeginXml (head->bytes.data(), head->bytes.size()))
            return FileResult::failure (unreadable + tonvik::logic::notAnArchiver);
        if (! files.archivedSong && ! tonvik::logic::startsWithMagic (head->bytes.data(), head->bytes.size()))
            return FileResult::failure (unreadable + tonvik::logic::notProjectData);
    }

    FileResult result;
    juce::MemoryBlock loaded;
    if (result.error = loadProjectBytes (files.projectData, "Datei nicht lesbar: ", loaded, largest::large); ! result.error.empty())
        return result;
    // Taken from the bytes as stored on disk, before an archived song is unpacked, so it
    // identifies the file and not its contents after unpacking.
    const auto checksum = checksumOf (loaded);

    const auto* bytes = static_cast<const std::uint8_t*> (loaded.getData());
    auto size = loaded.getSize();
    // Declared outside the branch because bytes may point into it until the parsing is done.
    tonvik::logic::ArchivedSong song;
    if (files.archivedSong)
    {
        song = importer.readArchivedSong (bytes, size);
        if (! song.error.empty())
            return FileResult::failure (unreadable + song.error);
        // The file's own bytes are dropped once the song is unpacked. bytes and size must be set
        // anew straight after, as they still refer to the released block.
        loaded.reset();
        bytes = song.bytes.data();
        size = song.bytes.size();
    }

    auto read = importer.read (bytes, size);
    // An older bundle's song has a layout of its own, of which only the timeline is known: one
    // plain reason where that does not read either, rather than the block reader's view of
    // bytes that were never blocks.
    const bool olderLayout = ! read.document && files.archivedSong;
    // The second reader gets the same bytes and replaces the first result together with its error.
    if (olderLayout)
        read = importer.readOlderSong (bytes, size);
    // Both buffers go before the conversion to save memory. From here on bytes points at nothing
    // valid and must not be used.
    loaded.reset();
    song = {};
    if (! read.document && olderLayout)
        return FileResult::failure (unreadable + olderSongLayout);
    if (! read.document)
        return FileResult::failure (unreadable + read.error);
    // Noted now because the document is dropped right after the conversion, while the finding that
    // needs it is added later.
    const bool olderTracksUnread = olderLayout && read.document->tracks.empty();
    // The metadata file is opened just when the project data lacks its signatures or its key.
    if (read.document->signatures.empty() || ! read.document->key)
        tonvik::logic::fillFromMetaData (*read.document, metaDataOf (files.metaData));

    const auto bundlePath = slashPath (bundle);
    auto conversion = importer.convert (*read.document, files.application, files.version, bundlePath);
    read.document.reset();
    if (files.xmlPropertyList)
        conversion.findings.push_back ({ tonvik::finding ("logic_plist_xml"), "ProjectInformation.plist", 1 });
    if (olderTracksUnread)
        conversion.findings.push_back ({ tonvik::finding ("garageband_alt_spuren_nicht_gelesen"), {}, 1 });
    if (! conversion.project)
        return FileResult::failure (format + " nicht umwandelbar: " + conversion.error);
    auto& tree = *conversion.project;

    // One search object for all references, so a file used by many regions has its header read
    // once.
    LogicAudioSearch search (sampleFolders, sampleChoices, projectUid);
    std::vector<tonvik::logic::AudioResolution> resolutions;
    resolutions.reserve (conversion.audio.size());
    for (const auto& reference : conversion.audio)
        resolutions.push_back (search.resolve (reference));
    // resolutions[i] belongs to conversion.audio[i]. A reference is reported missing when it had
    // candidates, no reason against it, and still no path.
    for (std::size_t i = 0; i < conversion.audio.size(); ++i)
    {
        const auto& reference = conversion.audio[i];
        if (reference.reason.empty() && resolutions[i].path.empty() && ! reference.candidates.empty())
            search.addMissing (reference, tree);
    }
    // Comes after addMissing, which needs the clip positions in the unchanged tree.
    if (auto error = importer.applyAudio (conversion.audio, resolutions, tree, conversion.findings); ! error.empty())
        return FileResult::failure (format + "-Audio: " + error);

    const auto stamp = projectStamp (bundle);
    // The bundle is a folder, so its change time and size come from the bundle stamp and not from
    // a single file.
    const tonvik::SourceFacts facts { bundlePath, garageBand ? "garageband" : "logic", checksum, stamp.modified, stamp.size };
    // The missing samples took their places from the tree above; nothing reads it after the check.
    const auto checked = checkAndModel (std::move (tree), convertedTree, facts, result.project);
    if (! checked.problems.empty())
        return FileResult::failure (checkFailure ("Umgewandeltes Projekt nicht lesbar: ", checked.problems, FurtherProblems::unsaid));
    auto& project = result.project;
    project.devices = std::move (conversion.devices);
    project.declaredKey = std::move (conversion.declaredKey);
    // The check has filled the project's own findings by now; merging earlier would lose the
    // conversion's findings when result.project is set.
    project.importFindings = mergedFindings (conversion.findings, project.importFindings);
    search.search.addFinds (project);
    addSampleHeaders (project, cachedHeaderSource (search.headers, "kein gelesener Logic-Audiokopf"));
    addMissingSamples (project, search.missing, bundle.getParentDirectory());
    return result;
}
} // namespace ProjectScan
