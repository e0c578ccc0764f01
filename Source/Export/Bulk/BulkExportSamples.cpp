/*
 * Gathers the audio files an export plan uses in the export's "Samples" folder and points the plan
 * at them. stageBulkExportSamples counts the work, then takes the tracks in order: stageSections
 * handles the audio sections and their kept files, stageList the instrument samples for FL Studio.
 * Both pass each path to stageOne, which leaves, reuses, copies or drops the file. One Staging
 * object carries progress, finished copies and losses through the whole call. A list is replaced
 * only once it has been worked through, so an early end leaves the current one unchanged.
 */
#include "Export/Bulk/BulkExportSamples.h"

#include "Core/Bytes/SafeFileName.h"
#include "Library/Places/ExportFile.h"

#include <algorithm>
#include <map>
#include <set>
#include <optional>

namespace tonvik
{
namespace
{
// Lives for one call of stageBulkExportSamples and holds references to the caller's functions. It
// is filled by position there, so a change in the order of the fields must be made in both places.
struct Staging
{
    juce::File samplesFolder;
    const std::function<bool()>& shouldStop;
    const std::function<void()>& afterSampleCopy;
    const std::function<void (std::int32_t, std::int32_t)>& progress;
    std::int32_t done = 0;
    std::int32_t total = 0;

    /** The copy a full disk cut short; staging ends there. */
    juce::File diskFullAt {};

    /** Source path to the full path of its copy, for the files copied in this call. */
    std::map<juce::String, std::string> copies;

    /** Kept files found missing or not copied: each is listed among the omitted once. */
    std::set<std::string> keptFilesLost;

    // Called once for each file dealt with, copied or not, so that done reaches the total
    // announced at the start.
    void countOne()
    {
        ++done;

        if (progress)
            progress (done, total);
    }
};

enum class Outcome
{
    kept,
    dropped,
    // Also returned for a full disk; a set diskFullAt tells the two apart.
    stopped,
};

juce::File existingFile (const std::string& path)
{
    const auto text = juce::String::fromUTF8 (path.c_str());
    // The path is tested as text first, because juce::File expects an absolute one. Relative
    // paths, folders and missing files all give an empty File.
    return juce::File::isAbsolutePath (text) && juce::File (text).existsAsFile() ? juce::File (text) : juce::File();
}

/** Points `path` at the file's place in "Samples", copying it there first when needed. A
    section (not an instrument sample) asks to stop once more after its copy. */
Outcome stageOne (std::string& path, Staging& staging, tonvikExport::Plan& plan, const char* missingReason, bool isSection)
{
    const auto source = existingFile (path);

    if (source == juce::File())
    {
        plan.omitted.push_back ({ path, TRANS (missingReason).toStdString(), {} });
        staging.countOne();
        return Outcome::dropped;
    }

    // Samples unpacked from the source project already lie here.
    if (source.isAChildOf (staging.samplesFolder))
    {
        staging.countOne();
        return Outcome::kept;
    }

    // A file used by several entries is copied once, and the later ones get the path of that copy.
    // Only successful copies are remembered: a section whose file failed before is tried and
    // listed again.
    if (const auto copied = staging.copies.find (source.getFullPathName()); copied != staging.copies.end())
    {
        path = copied->second;
        staging.countOne();
        return Outcome::kept;
    }

    const auto name = juce::String::fromUTF8 (safeFileName (source.getFileNameWithoutExtension().toStdString(), "sample").c_str());
    // Equal names from different folders stay apart: a second kick.wav becomes kick(2).wav.
    const auto target = staging.samplesFolder.getNonexistentChildFile (name, source.getFileExtension(), true);

    if (const auto failure = copyToExportFile (source, target); failure != ExportFile::Failure::none)
    {
        if (failure == ExportFile::Failure::diskFull)
        {
            // Neither counted nor listed as omitted: the caller learns of it through diskFullAt.
            staging.diskFullAt = target;
            return Outcome::stopped;
        }

        plan.omitted.push_back ({ path, TRANS ("The sample could not be copied").toStdString(), {} });
        staging.countOne();
        return Outcome::dropped;
    }

    if (isSection)
    {
        if (staging.afterSampleCopy)
            staging.afterSampleCopy();

        // A stop here comes before the path is changed, so the plan does not refer to the copy
        // just made.
        if (staging.shouldStop())
            return Outcome::stopped;
    }

    staging.copies.emplace (source.getFullPathName(), target.getFullPathName().toStdString());
    path = target.getFullPathName().toStdString();
    staging.countOne();
    return Outcome::kept;
}

/** Stages every entry of `list`, keeping those that still play; false on a stop, with the
    list left as it was. */
template <typename Entry, typename PathOf>
bool stageList (std::vector<Entry>& list, Staging& staging, tonvikExport::Plan& plan, const char* missingReason, bool isSection,
                PathOf pathOf)
{
    // Entries are changed as copies and gathered aside, which is what keeps list whole when the
    // loop is left early. With the second of three files missing, list ends up with the first and
    // the third.
    std::vector<Entry> kept;
    kept.reserve (list.size());

    for (const auto& entry : list)
    {
        if (staging.shouldStop())
            return false;

        auto copy = entry;
        const auto outcome = stageOne (pathOf (copy), staging, plan, missingReason, isSection);

        if (outcome == Outcome::stopped)
            return false;

        if (outcome == Outcome::kept)
            kept.push_back (std::move (copy));
    }

    list = std::move (kept);
    return true;
}

// Left untranslated here, as stageOne passes it to TRANS; it serves sections and kept files alike.
constexpr const char* sectionFileMissing = "The sample file is missing or its path is not absolute";

/** Stages the sections of a track, and behind each one kept the file its clip keeps beside the
    one it plays; a section left out takes that file along, uncopied. False on a stop, with the
    list left as it was. */
bool stageSections (std::vector<tonvikExport::AudioSection>& list, Staging& staging, tonvikExport::Plan& plan)
{
    std::vector<tonvikExport::AudioSection> kept;
    kept.reserve (list.size());

    for (const auto& entry : list)
    {
        if (staging.shouldStop())
            return false;

        auto copy = entry;
        const auto outcome = stageOne (copy.samplePath, staging, plan, sectionFileMissing, true);

        if (outcome == Outcome::stopped)
            return false;

        if (! copy.keptPath.empty())
        {
            // The kept file is part of the total, so skipping it must count too. Two sections that
            // keep the same missing file give one omitted entry: the first tries it and fails, the
            // second finds it in keptFilesLost and only counts.
            if (outcome == Outcome::dropped || staging.keptFilesLost.count (copy.keptPath) != 0)
            {
                staging.countOne();
                copy.keptPath.clear();
            }
            else
            {
                const auto original = copy.keptPath;
                const auto keptOutcome = stageOne (copy.keptPath, staging, plan, sectionFileMissing, false);

                if (keptOutcome == Outcome::stopped)
                    return false;

                if (keptOutcome == Outcome::dropped)
                {
                    staging.keptFilesLost.insert (original);
                    copy.keptPath.clear();
                }
            }
        }

        // Only the played file decides: a section whose kept file was lost stays, with an empty
        // keptPath.
        if (outcome == Outcome::kept)
            kept.push_back (std::move (copy));
    }

    list = std::move (kept);
    return true;
}
} // namespace

void removeSampleStamps (const juce::File& folder)
{
    if (! folder.isDirectory())
        return;
    for (const auto& stamp : folder.findChildFiles (juce::File::findFiles, true, "*.quelle"))
        stamp.deleteFile();
}

bool stageBulkExportSamples (tonvikExport::Plan& plan, const juce::File& exportFolder, bool forFlStudio,
                             const std::function<bool()>& shouldStop, const std::function<void()>& afterSampleCopy,
                             const std::function<void (std::int32_t done, std::int32_t total)>& progress,
                             juce::File* diskFullAt)
{
    Staging staging { exportFolder.getChildFile ("Samples"), shouldStop, afterSampleCopy, progress, 0, 0, {}, {}, {} };
    // Turns an early end into the return value: true for a stop, false for a full disk.
    const auto ended = [&]
    {
        if (staging.diskFullAt == juce::File())
            return true;
        if (diskFullAt != nullptr)
            *diskFullAt = staging.diskFullAt;
        return false;
    };

    for (const auto& track : plan.tracks)
    {
        // The total must cover the same files that staging later passes to countOne. Three
        // sections, one of them with a kept file, and two instrument samples make 4, or 6 for FL
        // Studio.
        const auto keptFiles = std::count_if (track.audioSections.begin(), track.audioSections.end(),
                                              [] (const tonvikExport::AudioSection& s) { return ! s.keptPath.empty(); });
        staging.total += static_cast<std::int32_t> (track.audioSections.size() + static_cast<std::size_t> (keptFiles)
                                                    + (forFlStudio ? track.instrumentSamples.size() : 0));
    }

    if (progress)
        progress (0, staging.total);

    if (! staging.samplesFolder.createDirectory().wasOk() || ! staging.samplesFolder.isDirectory())
    {
        // One entry stands for all the lost files. Instrument samples are cleared only for FL
        // Studio, as otherwise they are not staged and their paths stay as they were.
        plan.omitted.push_back ({ "Samples", TRANS ("The sample folder could not be created").toStdString(), {} });

        for (auto& track : plan.tracks)
        {
            track.audioSections.clear();

            if (forFlStudio)
                track.instrumentSamples.clear();
        }

        return false;
    }

    for (auto& track : plan.tracks)
    {
        // Tracks finished before an early end keep their new paths. The sections of a track are
        // also already replaced when staging ends among its instrument samples.
        if (! stageSections (track.audioSections, staging, plan))
            return ended();

        if (forFlStudio
            && ! stageList (track.instrumentSamples, staging, plan, "Instrument sample file is missing", false,
                            [] (tonvikExport::InstrumentSampleRef& s) -> std::string& { return s.path; }))
            return ended();
    }

    return false;
}
} // namespace tonvik
