/*
 * Reads a DAWproject archive as steps for readOnRoad, with no conversion since the archive already
 * holds the project tree. External files that are not at their stated place are asked for, and the
 * tree is renamed before it is checked. After the model exists, complete reads the sample headers,
 * from disk for external files and from the archive for embedded ones, and lists what is still
 * missing. The search object carries its answers from the audio step to the last one.
 */
#include "Scan/Road/ProjectFile.h"

#include "Core/Bytes/ZipReader.h"
#include "Core/DawTree/DawProjectArchive.h"
#include "Scan/Road/FormatEntries.h"
#include "Scan/Samples/MissingSamples.h"
#include "Scan/Samples/SampleFolderSearch.h"
#include "Scan/Samples/SampleHead.h"

#include <algorithm>
#include <map>

namespace ProjectScan
{
namespace
{
/** How the clips of a project name one audio path. */
enum class Naming
{
    embedded,
    external,
    // The path is used in both ways, so it could mean two different files.
    both
};

using SourceTable = std::map<std::string, Naming>;

// Only the exact text "true" makes a file external; an absent value or other text counts as
// embedded.
bool isExternal (const std::optional<std::string>& value)
{
    return value && *value == "true";
}

bool existsHere (const std::string& path)
{
    return fileAtPathText (path).exists();
}

/** Asks the search for every external file that is not where the archive says, parents before
    children in document order. */
void askForMissingFiles (const tonvik::XmlNode& tree, SampleFolderSearch& search)
{
    // An explicit stack replaces recursion, so deeply nested trees do not use up the call stack.
    std::vector<const tonvik::XmlNode*> pending { &tree };
    while (! pending.empty())
    {
        const auto* node = pending.back();
        pending.pop_back();
        if (node->name == "File")
        {
            const auto* external = node->findAttribute ("external");
            const auto* path = node->findAttribute ("path");
            // Answers are not returned but stay in the search, where the rename and the later
            // lookups find them.
            if (external != nullptr && *external == "true" && path != nullptr && ! existsHere (*path))
                search.ask (*path, std::nullopt, SampleChoiceKey::of (*path, ""));
        }
        // The stack gives back the last node pushed first. Pushing the children A, B as B, A makes
        // A and all below it come before B.
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
            pending.push_back (&*child);
    }
}

// Notes for each path how it is named. If "a.wav" is first embedded, its entry says embedded; an
// external use then turns it into both, and no later use changes that again.
void collectSources (const tonvik::Clip& clip, SourceTable& table)
{
    for (const auto& content : clip.contents)
    {
        if (content.kind != tonvik::ContentKind::audio)
            continue;
        const auto naming = isExternal (content.audioExternal) ? Naming::external : Naming::embedded;
        const auto [entry, added] = table.try_emplace (content.audioPath, naming);
        if (! added && entry->second != naming)
            entry->second = Naming::both;
    }
    for (const auto& inner : clip.innerClips)
        collectSources (inner, table);
}

/** Records the external files of one clip (and its inner clips) that are not on this computer,
    each once per path, with the index of the outer clip that uses them. */
void collectMissing (const tonvik::Clip& clip, std::uint64_t clipIndex, tonvik::Project& project, const SampleFolderSearch& search)
{
    for (const auto& content : clip.contents)
    {
        // Embedded audio lies in the archive and cannot be missing from this computer in this
        // sense.
        if (content.kind != tonvik::ContentKind::audio || ! isExternal (content.audioExternal))
            continue;
        const auto& path = content.audioPath;
        // A Windows path can never be found here as written; an unfound relative path is left alone.
        if (! foreignAbsolutePath (path) && (! storedPathHere (path) || existsHere (path)))
            continue;

        auto& missing = project.missingSamples;
        // The list belongs to the project, so a path already recorded for an earlier clip is found
        // again and gains only a further clip index.
        auto record = std::find_if (missing.begin(), missing.end(), [&] (const auto& sample) { return sample.expectedPath == path; });
        if (record == missing.end())
        {
            // Must be built as in askForMissingFiles, or the lookup would not meet the answer
            // stored there.
            const auto key = SampleChoiceKey::of (path, "");
            tonvik::MissingSample sample;
            sample.fileName = fileNameOfText (path);
            sample.expectedPath = path;
            // The count is set only if folders were searched, which keeps "not searched" apart
            // from "searched, 0 matches".
            if (const auto matches = search.matches (path, std::nullopt); matches.searched)
                sample.folderMatches = matches.count;
            auto lookup = search.lookupFor (key);
            sample.lookupPath = std::move (lookup.path);
            sample.lookupSize = std::move (lookup.size);
            sample.lookupScope = std::move (lookup.scope);
            sample.choiceId = search.goneChoice (key);
            missing.push_back (std::move (sample));
            // push_back may move the whole vector and invalidate the iterator, so it is taken
            // anew.
            record = missing.end() - 1;
        }
        auto& uses = record->clipIndexes;
        // A clip that names the path in two contents is still listed once: clip 3 gives [3], not
        // [3, 3].
        if (std::find (uses.begin(), uses.end(), clipIndex) == uses.end())
            uses.push_back (clipIndex);
    }
    // Passes on the outer index, so a file used by a clip nested in clip 3 is also recorded under
    // 3.
    for (const auto& inner : clip.innerClips)
        collectMissing (inner, clipIndex, project, search);
}
struct DawProjectSteps
{
    static constexpr std::size_t headBytes = 4;
    StepFailure checkHead (const std::uint8_t* head, std::size_t size, std::int64_t)
    {
        // A file that does not start as a ZIP gets the same message as an archive without an end
        // record.
        return startsAsZip (head, size) ? StepFailure() : StepFailure (tonvik::zipUnreadable (tonvik::zipNoEndRecord));
    }

    // The model is made from the checked tree, and the later steps read the archive's bytes.
    static constexpr bool treeUnusedAfterCheck = true;

    SampleFolderSearch search;
    juce::MemoryBlock archiveBytes {};
    tonvik::DawProjectArchive archive {};

    // On success the bytes change owner by a swap and the caller is left with the empty block; on
    // an error they stay with the caller.
    StepFailure read (juce::MemoryBlock& bytes)
    {
        archive = tonvik::readDawProjectArchive (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        if (! archive.error.empty())
            return archive.error;
        // Embedded audio is read from the archive itself at the header step.
        archiveBytes.swapWith (bytes);
        return {};
    }
    StepFailure convert (const juce::File&) { return {}; }
    tonvik::XmlNode& tree() { return *archive.project; }
    // Points into the archive member, so it is valid only as long as these steps are; null when
    // the archive has no metadata.
    const tonvik::XmlNode* metadata() const { return archive.metadata ? &*archive.metadata : nullptr; }
    // The questions come first because the rename works from their answers. Both happen before the
    // check, so the model is made from the renamed tree.
    StepFailure findAudio (const juce::File&, tonvik::XmlNode& tree)
    {
        askForMissingFiles (tree, search);
        search.renameFiles (tree);
        return {};
    }
    std::string formatWord() const { return "dawproject"; }
    void complete (const juce::File&, tonvik::Project& project, const CheckedModel& checked)
    {
        applyTempoHistoryRule (project, checked.tempoMapComplete);
        project.importFindings = mergedFindings (archive.findings, project.importFindings);
        search.addFinds (project);

        // Built from the finished model, whose paths are the ones the header step asks about.
        SourceTable sources;
        for (const auto& clip : project.clips)
            collectSources (clip, sources);

        const tonvik::ZipArchiveReader zip (static_cast<const std::uint8_t*> (archiveBytes.getData()), archiveBytes.getSize());
        // The callback returns the reason why there is no header, or an empty text on success. It
        // holds the table and the ZIP reader by reference, so it may run only during this call.
        addSampleHeaders (project, [&] (const std::string& path, tonvik::AudioHeader& header) -> std::string
        {
            const auto named = sources.find (path);
            if (named == sources.end())
                return "kein Inhalt nennt diese Datei";
            // The file on disk and the archive entry may differ, so neither header is picked.
            if (named->second == Naming::both)
                return "die Datei nennt sie einmal extern und einmal eingebettet";
            if (named->second == Naming::external)
            {
                // Such a path is not opened; it is named in the reason instead.
                if (! storedPathHere (path))
                    return "Pfad ist nicht absolut: " + path;
                return readHeadFromFile (fileAtPathText (path), header);
            }
            return readHeadFromZipEntry (zip, path, header);
        });

        // The indexes recorded are positions in project.clips. Sorting or removing clips
        // afterwards would make them point at the wrong ones.
        for (std::size_t i = 0; i < project.clips.size(); ++i)
            collectMissing (project.clips[i], i, project, search);
    }
};
} // namespace

FileResult readProjectFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                            const std::string& projectUid, tonvik::XmlNode* convertedTree)
{
    // The search is the only member set here; the archive and its bytes start empty and are filled
    // by read.
    DawProjectSteps steps { SampleFolderSearch (sampleFolders, sampleChoices, projectUid) };
    return readOnRoad (file, dawProjectFormat().textsFor ("dawproject"), steps, convertedTree);
}
} // namespace ProjectScan
