/*
 * Turns a Pro Tools session into a project by giving readOnRoad a set of steps that share their
 * state through the members of ProToolsSteps. The parsed document feeds the conversion, the
 * conversion names the audio references, findAudio ties these to files on disk, and complete moves
 * the rest into the checked model. Each step uses what earlier ones left without testing it again,
 * so the order matters. Entry i of resolutions belongs to entry i of conversion.audio throughout.
 */
#include "Scan/ProTools/ProToolsFile.h"

#include "Core/Model/AnalysisSlots.h"
#include "Core/Formats/ProTools/ProToolsBlocks.h"
#include "Scan/Samples/MissingSamples.h"
#include "Scan/Walk/OwnFolderFiles.h"
#include "Scan/Road/FormatEntries.h"
#include "Scan/Samples/SampleFolderSearch.h"
#include "Scan/Samples/SampleHead.h"

#include <map>

namespace ProjectScan
{
namespace
{
// Used both to search for audio and to name the place where a missing file is expected.
const std::string audioFolderName = "Audio Files";

/** The name of the audio file a reference plays, when the session gives one. */
const std::string* audioFileName (const tonvik::ProToolsAudioReference& reference, const std::vector<tonvik::ProToolsAudioFile>& audioFiles)
{
    // The range test must come first: with three audio files, index 3 gives null instead of an
    // access past the end.
    if (reference.audioFile >= audioFiles.size() || ! audioFiles[reference.audioFile].name)
        return nullptr;
    // The pointer leads into audioFiles, so it holds only while that vector stays alive and
    // unchanged.
    return &*audioFiles[reference.audioFile].name;
}

struct ProToolsSteps
{
    // The missing samples take their places from the tree before the check.
    static constexpr bool treeUnusedAfterCheck = true;

    // Held by reference. A default argument's temporary lives until the full expression calling
    // readProToolsFile ends, which is longer than these steps live.
    const tonvik::ProToolsImporter& importer;
    SampleFolderSearch search;
    tonvik::ProToolsReadResult parsed {};
    tonvik::ProToolsConversion conversion {};
    // Gets its entries from resolveProToolsAudio; findAudio then adds paths and headers in place,
    // so the order must not change.
    std::vector<tonvik::ProToolsAudioResolution> resolutions {};
    // Keyed by path. Filled in findAudio and used again in complete, so the steps must share one
    // map.
    std::map<std::string, tonvik::AudioHeader> headers {};
    std::vector<MissingCandidate> missing {};
    /** The kept right files found, each with the place of its clip. */
    std::vector<std::pair<ClipPlace, std::size_t>> keptFiles {};

    // One mark byte and 16 signature bytes. checkHead reads head[0] to head[16] without consulting
    // the length, so the caller must supply all 17.
    static constexpr std::size_t headBytes = 17;
    StepFailure checkHead (const std::uint8_t* head, std::size_t, std::int64_t)
    {
        namespace protools = tonvik::protools;
        return head[0] == protools::sessionMark && std::memcmp (head + 1, protools::sessionSignature, 16) == 0
                   ? StepFailure()
                   : StepFailure (std::string (tonvik::proToolsReaderPrefix) + protools::notASession);
    }

    StepFailure read (juce::MemoryBlock& bytes)
    {
        // The result stays in a member because findAudio still needs the document's audio file
        // table and sample rate after the conversion.
        parsed = importer.read (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        return parsed.error.empty() && parsed.document ? StepFailure() : parsed.error;
    }
    StepFailure convert (const juce::File&)
    {
        // Dereferences the document unchecked, so this may only run after read has succeeded.
        conversion = importer.convert (*parsed.document);
        return conversion.error.empty() && conversion.project ? StepFailure() : conversion.error;
    }
    tonvik::XmlNode& tree() { return *conversion.project; }
    StepFailure findAudio (const juce::File& file, tonvik::XmlNode& tree)
    {
        const auto& document = *parsed.document;
        const auto sessionFolder = file.getParentDirectory();
        std::vector<tonvik::ProToolsDiskFile> diskFiles;
        for (auto& found : ownFolderFiles (sessionFolder, audioFolderName))
            diskFiles.push_back ({ std::move (found.name), std::move (found.path) });
        // The session's own folder is asked first; only references left without a path go on to
        // the wider search below.
        resolutions = tonvik::resolveProToolsAudio (conversion.audio, document.audioFiles, diskFiles);

        // A reference without a name is never searched for, as the name is both the search term
        // and the choice key.
        for (std::size_t i = 0; i < resolutions.size(); ++i)
            if (const auto* name = audioFileName (conversion.audio[i], document.audioFiles); name != nullptr && resolutions[i].path.empty())
                resolutions[i].path = search.ask (*name, std::nullopt, SampleChoiceKey::inProject (*name, ""));

        // Runs after both searches so that files from either get a header. Two clips playing the
        // same path share one entry in headers.
        for (auto& resolution : resolutions)
            if (! resolution.path.empty())
                resolution.header = headerReadOnce (headers, resolution.path);

        const auto audioFolder = sessionFolder.getChildFile (audioFolderName);
        for (std::size_t i = 0; i < resolutions.size(); ++i)
        {
            const auto& reference = conversion.audio[i];
            const auto* name = audioFileName (reference, document.audioFiles);
            // A lambda, because finding the place goes through the tree and only kept right files
            // and missing files need it.
            const auto place = [&]
            { return clipPlace (tree, laneClipSteps (tree, static_cast<std::size_t> (reference.lane), static_cast<std::size_t> (reference.clip))); };
            // A right file that was found is noted with its index i. One that was not found falls
            // through and is listed as missing like any other, if it has a name.
            if (reference.keptRightFile && ! resolutions[i].path.empty())
                if (const auto at = place())
                    keptFiles.emplace_back (*at, i);
            if (name == nullptr || ! resolutions[i].path.empty())
                continue;
            // The same key as in the search above, so lookup and goneChoice refer to the choice
            // that was asked for there.
            const auto key = SampleChoiceKey::inProject (*name, "");
            MissingCandidate candidate;
            candidate.place = place();
            candidate.file = audioFolder.getChildFile (juce::String::fromUTF8 (name->c_str()));
            const auto matches = search.matches (*name, std::nullopt);
            candidate.folderMatches = matches.count;
            candidate.folderSearched = matches.searched;
            candidate.lookup = search.lookupFor (key);
            candidate.goneChoice = search.goneChoice (key);
            missing.push_back (std::move (candidate));
        }

        // Has to follow the loops above, since it receives the paths and headers they filled in.
        // Its findings are added to conversion.findings, which complete merges later.
        return failureOf (importer.applyAudio (conversion.audio, resolutions, document.audioFiles, document.sampleRate, tree, conversion.findings));
    }
    /** The tree holds one file per clip; the right file of a stereo clip kept in two mono files
        joins its clip in the model, as a file the clip keeps beside the left one it plays. */
    void keepRightFiles (tonvik::Project& project) const
    {
        std::vector<ClipPlace> places;
        for (const auto& kept : keptFiles)
            places.push_back (kept.first);
        // The places are copied out in the order of keptFiles, so clips[k] answers for
        // keptFiles[k]. With keptFiles[0] holding index 4, clips[0] gets the path and header of
        // resolutions[4].
        const auto clips = clipsAt (project, places);
        // A place for which the model has no clip is passed over, and its right file is not added.
        for (std::size_t k = 0; k < keptFiles.size(); ++k)
            if (clips[k])
            {
                const auto& resolution = resolutions[keptFiles[k].second];
                tonvik::addKeptFile (project, static_cast<std::size_t> (*clips[k]), resolution.path, resolution.header);
            }
    }
    std::string formatWord() const { return "protools"; }
    std::string sourcePath (const juce::File& file) const { return slashPath (file); }
    void complete (const juce::File& file, tonvik::Project& project, const CheckedModel&)
    {
        // Devices and key are moved out of the conversion, so this step can run only once per
        // read.
        project.devices = std::move (conversion.devices);
        project.declaredKey = std::move (conversion.declaredKey);
        // Merged, not assigned, so that findings already in the project are kept.
        project.importFindings = mergedFindings (conversion.findings, project.importFindings);
        keepRightFiles (project);
        search.addFinds (project);
        addSampleHeaders (project, cachedHeaderSource (headers, "kein gelesener Pro-Tools-Audiokopf"));
        addMissingSamples (project, missing, file.getParentDirectory());
    }
};
} // namespace

FileResult readProToolsFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                             const std::string& projectUid, tonvik::XmlNode* convertedTree, const tonvik::ProToolsImporter& importer)
{
    // The members not named here start empty, so nothing carries over from one session to the
    // next.
    ProToolsSteps steps { importer, SampleFolderSearch (sampleFolders, sampleChoices, projectUid) };
    // The texts under "ptx" serve ".ptxt" sessions too, because both extensions stand in one
    // FormatRead.
    return readOnRoad (file, proToolsFormat().textsFor ("ptx"), steps, convertedTree);
}

FileResult readOlderProToolsFile (const juce::File&, tonvik::XmlNode*)
{
    return FileResult::failure (olderProToolsSessions);
}
} // namespace ProjectScan
