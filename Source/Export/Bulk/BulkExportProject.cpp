/*
 * Exports one library project into a folder and records in a shared tally what was written and
 * what was not. exportProject loads the project's rows, settles its folder and name prefix, then
 * takes either the tracks path or the clips path, and at the end removes folders that stayed
 * empty. The helpers share one ProjectExport, which carries the destination and a reference to the
 * tally. A failed item becomes a miss and the work goes on with the next, while a damaged library
 * also sets a flag in the tally. Stop requests are honoured between items, and what was published
 * before a stop stays counted.
 */
#include "Export/Bulk/BulkExport.h"

#include "Core/Music/Bands.h"
#include "Core/Encoders/Plan/ArrangementPlan.h"
#include "Core/Music/Ticks.h"
#include "Core/Bytes/SafeFileName.h"
#include "Export/Stems/AudioStems.h"
#include "Export/Bulk/BulkExportSamples.h"
#include "Export/Bulk/BulkPublish.h"
#include "Export/Stems/ClipMidiFile.h"
#include "Export/Stems/MidiStems.h"
#include "Export/Run/ExportFolderError.h"
#include "Export/Run/ProjectLoadError.h"
#include "Export/Run/PlainChild.h"
#include "Export/Run/SignatureText.h"
#include "Library/Queries/Arrangement/ArrangementExportQuery.h"
#include "Library/Queries/ListedProjectId.h"
#include "Library/Queries/Project/ProjectViewQuery.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Places/ExportFile.h"
#include "Scan/Road/MasterSearch.h"
#include "Scan/Samples/SampleExport.h"

#include <optional>

namespace tonvik
{
namespace
{
// The fallback is handed to safeFileName together with the name. Callers that need a fixed
// extension add it after this call, so that cleaning the name cannot change it.
juce::String safeName (const juce::String& name, const char* fallback)
{
    return QueryHelpers::utf8 (safeFileName (name.toStdString(), fallback));
}

/** True when the read failed because the library is damaged, which fails the whole export as
    it fails a single one: the run's own miss names the library and what to do, and the log
    keeps SQLite's words. */
bool libraryDamaged (TonvikDatabase& database, const juce::String& error, BulkExportTally& tally)
{
    // On false nothing has been recorded, and the caller has to list the error as the project's
    // own miss.
    if (! TonvikDatabase::isDamageError (error))
        return false;
    juce::Logger::writeToLog ("Bulk export | library damaged | " + error);
    tally.misses.push_back ({ {}, {}, database.getFile().getFullPathName(), {},
                              tonvikExportRun::projectLoadError (error, database.getFile()) });
    tally.libraryDamaged = true;
    return true;
}

/** One project on its way out: where it goes and where its misses are counted. */
struct ProjectExport
{
    // Both references must outlive this object; it exists only during one exportProject call.
    const BulkExportProject& project;
    // Being a reference, it can be counted into even by helpers that receive this struct as const.
    BulkExportTally& tally;
    juce::String name;
    juce::File projectFile;
    // The export root itself when projects share a folder, else the project's own folder inside
    // it.
    juce::File folder;
    // Put before file names in a shared folder, such as "Demo - "; empty when the project has its
    // own folder.
    juce::String prefix;
    // The row id looked up by uid during this export; a value below 1 makes the tracks path report
    // unreadable arrangement data.
    long long projectId = 0;

    void miss (const juce::String& item, const juce::String& reason) const
    {
        tally.misses.push_back ({ project.uid, name, projectFile.getFullPathName(), item, reason });
    }
};

// Looks for the master beside the project, or takes the file the user chose, and publishes a copy
// under "Audio". Every way of not finding one ends as a miss called "Master"; once it is found, a
// failure to publish is listed under the file's name.
void exportMaster (const ProjectExport& out)
{
    const auto found = MasterSearch::lookUp (out.projectFile, out.project.masterFile);
    if (found.status != MasterSearch::found)
    {
        out.miss ("Master", found.status == MasterSearch::unreadable ? "The project folder is not readable"
                                                                     : "No master audio file found");
        return;
    }
    const juce::File master (found.file);
    const auto name = safeName (out.prefix + master.getFileName(), "master");
    // An empty text from publishFile means success, so the count rises only for a file that was
    // published.
    if (const auto error = publishFile (out.folder.getChildFile ("Audio"), name, copyOf (master)); error.isNotEmpty())
        out.miss (name, error);
    else
        ++out.tally.masters;
}

// Writes the master, then loads the arrangement, unpacks its embedded samples, builds the plan and
// writes the stems from it. The order matters: unpacking works on the model's clips before the
// plan is built from them, and the unpacked files must stay until the audio stems are done.
void exportTracks (TonvikDatabase& database, const ProjectExport& out, const BulkExportOptions& options,
                   const StopCheck& stopCheck)
{
    // Done before the arrangement is loaded, so a project whose arrangement cannot be read still
    // gives its master.
    if (options.masters && ! stopRequested (stopCheck))
        exportMaster (out);

    Project model;
    // The id the export's own load found by uid, not one taken when the export began: a scan
    // that read the library again meanwhile gives the project a new row.
    const auto error = out.projectId < 1 ? juce::String ("The arrangement data could not be read")
                                         : TonvikQueries::loadArrangementExportProject (database, out.projectId, model);
    if (error.isNotEmpty())
    {
        // Damage is the run's failure and is recorded there, so it is not counted again as a
        // failed project.
        if (! libraryDamaged (database, error, out.tally))
        {
            out.miss ({}, error);
            ++out.tally.projectsFailed;
        }
        return;
    }

    // As the DAW exports do: a project that states no time signature is written in 4/4.
    if (! model.timeSigAutomated && ! (isWholeSignaturePart (model.timeSigNum) && isWholeSignaturePart (model.timeSigDen)))
    {
        // Both parts are replaced together even if just one is unusable: a 3 without a usable
        // lower part becomes 4/4, not 3/4. An automated signature is left as it is.
        model.timeSigNum = "4";
        model.timeSigDen = "4";
        out.tally.adjustments.push_back ({ out.project.uid, out.name, out.projectFile.getFullPathName(), "Project",
                                           TRANS ("4/4 was used because the project has no time signature") });
    }

    // The audio stems play embedded samples from files; without samples in the export those
    // files lie outside it and go when the stems are done.
    const auto unpacked = options.samples ? out.folder.getChildFile ("Samples")
                                          // Other programs unpack beside it: a name of its own, not the first free one.
                                          : juce::File::getSpecialLocation (juce::File::tempDirectory)
                                                .getNonexistentChildFile ("tonvik-unpacked-"
                                                                              + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()),
                                                                          {}, false);
    // From here to the clean-up at the end there is no early return, so a temporary folder is also
    // removed after a stop or a failed stem.
    unpackEmbeddedArrangementSamples (model.clips, out.projectFile, unpacked, stopCheck);
    const auto plan = tonvikExport::buildArrangementPlan (model, tonvikExport::bulkExportSwitches);
    // An incomplete plan writes no stems and counts as a failure, but its omitted items are still
    // listed below.
    bool failed = ! plan.complete;
    if (plan.complete)
    {
        // Problems are listed without failing the project; only a failure text does that. Two
        // problems and an empty failure give two misses and leave the flag alone.
        const auto record = [&out, &failed] (const juce::String& item, const juce::StringArray& problems, const juce::String& failure)
        {
            for (const auto& problem : problems)
                out.miss (item, problem);
            if (failure.isNotEmpty())
            {
                out.miss (item, failure);
                failed = true;
            }
        };
        if (options.midi)
        {
            const auto stems = writeMidiStems (plan, out.folder, options.midiInOneFile, stopCheck);
            // Added before the error is looked at, so files written ahead of a failure are
            // counted.
            out.tally.midiTrackFiles += stems.files;
            out.tally.notesSkipped += stems.notesLeftOut;
            out.tally.mutedNotesLeftOut += stems.mutedNotesLeftOut;
            record ("MIDI tracks", stems.problems, stems.error);
        }
        if (options.audioTracks)
        {
            // Runs even if the MIDI files failed, since the two kinds depend only on the plan.
            const auto stems = writeAudioStems (plan, out.folder, out.projectFile, stopCheck, {});
            out.tally.audioTrackFiles += stems.files;
            record ("Audio tracks", stems.problems, stems.error);
        }
    }
    // One flag for both kinds, so a project whose MIDI and audio both fail counts once.
    if (failed)
        ++out.tally.projectsFailed;
    for (const auto& omitted : plan.omitted)
        out.miss (QueryHelpers::utf8 (omitted.item), QueryHelpers::utf8 (omitted.reason));
    // With samples in the export the unpacked files are part of the result and only their stamps
    // go; otherwise the whole temporary folder goes.
    if (options.samples)
        removeSampleStamps (unpacked);
    else
        unpacked.deleteRecursively();
}

// Gives a tempo only when the project is known to keep a single one. A missing, changing or
// unreadable tempo gives nothing, and the clip writer is told so instead of receiving a guess.
std::optional<double> clipTempo (const TonvikQueries::ProjectMetaRow& meta)
{
    if (! meta.tempo.has_value())
        return std::nullopt;
    const auto state = tempoState (*meta.tempo, meta.tempoAutomated);
    if (! state.known || state.value != TempoState::oneTempo)
        return std::nullopt;
    const auto bpm = tempoBpm (*meta.tempo);
    return bpm.known ? std::optional<double> (bpm.value) : std::nullopt;
}

/** False when a stop ended the work. */
bool exportClips (const TonvikQueries::ProjectViewRows& rows, const ProjectExport& out, const StopCheck& stopCheck)
{
    const auto tempo = clipTempo (rows.meta);
    for (const auto& clip : rows.clipLibrary)
    {
        // Asked before each clip; clips already published stay in the folder and in the tally.
        if (stopRequested (stopCheck))
            return false;
        const auto clipName = clip.name.has_value() && ! clip.name->empty() ? QueryHelpers::utf8 (*clip.name) : juce::String ("Unnamed clip");
        // In a shared folder a clip "Bass" of project "Demo" becomes "Demo - Bass.mid".
        const auto fileName = safeName (out.prefix + clipName, "clip") + ".mid";
        // Without known notes or lengths there is nothing to write, so the clip is listed with the
        // stored reason and the next one is tried.
        if (! clip.usedNotes.known)
        {
            out.miss (fileName, QueryHelpers::utf8 (clip.usedNotes.reason));
            continue;
        }
        if (! clip.usedTicks.known)
        {
            out.miss (fileName, QueryHelpers::utf8 (clip.usedTicks.reason));
            continue;
        }

        // Declared outside the callback, which fills it by reference, because the counts are
        // needed after publishing.
        ClipMidiResult written;
        // Unlike notes and ticks, unknown expressions do not hold the clip back; they are passed
        // on as absent.
        const auto expressions = clip.usedExpressions.known ? std::optional<UsedExpressions> (clip.usedExpressions.value)
                                                            : std::nullopt;
        // The callback writes to a temporary file, and the text it returns decides whether the
        // file is published: empty for success, else the reason for the miss.
        const auto error = publishFile (out.folder.getChildFile ("MIDI"), fileName, [&] (const juce::File& temporary)
        {
            written = exportClipMidi (temporary.getParentDirectory(), clipName, clip.usedNotes.value, clip.usedTicks.value,
                                      tempo, temporary, expressions);
            // A full disk gets its own message, built with the final file name, so that the user
            // does not read the temporary one.
            if (written.diskFull)
                return exportWriteError (temporary.getSiblingFile (fileName), out.folder, ExportFile::Failure::diskFull);
            return written.error;
        });
        if (error.isNotEmpty())
        {
            out.miss (fileName, error);
            continue;
        }
        // Counted only once the file is published, so a failed clip adds nothing to any of these
        // totals.
        ++out.tally.midiFiles;
        out.tally.notesSkipped += written.notesSkipped;
        out.tally.notesWithoutVelocity += written.notesWithoutVelocity;
        // Two kinds of loss share one total, a whole curve counting as one: 12 single values and 1
        // curve add 13.
        out.tally.curveValuesLeftOut += written.curveValuesLeftOut + written.curvesLeftOut;
        out.tally.expressionNotesLeftOut += written.expressionNotesLeftOut;
        out.tally.unknownChannelCurves += written.unknownChannelCurves;
    }
    return true;
}

/** The sample as a file of its own in the data folder's "samples", or why not. */
ExportedSample stageSample (const TonvikQueries::SampleViewRow& sample, const ProjectExport& out, const juce::File& dataFolder)
{
    // An intermediate place in the data folder; exportSamples publishes a copy from here into the
    // export.
    const auto staging = dataFolder.getChildFile ("samples");
    // A sample the scan did not find was looked for as a file on this computer, whatever the
    // project file is: reading it out of the project would blame an archive that is none.
    if (sample.missing && sample.archive.empty() && sample.external != "true")
        return { {}, "the file is not on this computer" };
    // Without an archive the sample comes from the project file or, when marked external, from its
    // own path. The mark is stored as text, hence the comparison with "true".
    if (sample.archive.empty())
        return exportSample (staging, out.projectFile, sample.sampleKey, sample.path, sample.external == "true",
                             replaceFileAtomically);

    // The stored path is the archive's path, a separator and the entry inside it.
    if (sample.path.size() <= sample.archive.size() + 1)
        return { {}, "The sample's place inside its archive is not known" };
    // The added 1 skips the separator: archive "/a/kit.zip" (10 characters) and path
    // "/a/kit.zip/kick.wav" give "kick.wav". The length test above ensures that at least one
    // character is left.
    return exportSample (staging, juce::File (QueryHelpers::utf8 (sample.archive)), sample.sampleKey, sample.path.substr (sample.archive.size() + 1),
                         false, replaceFileAtomically);
}

/** False when a stop ended the work. */
bool exportSamples (const TonvikQueries::ProjectViewRows& rows, const ProjectExport& out, const juce::File& dataFolder,
                    const StopCheck& stopCheck, const std::function<void (int, int)>& onSampleProgress)
{
    const int total = (int) rows.samples.size();
    // Sent before the loop, so a project without samples still reports 0 of 0.
    if (onSampleProgress)
        onSampleProgress (0, total);
    int done = 0;
    for (const auto& sample : rows.samples)
    {
        if (stopRequested (stopCheck))
            return false;
        // Misses use this name without the prefix, as each miss already names its project; the
        // published file gets the prefix.
        const auto itemName = safeName (QueryHelpers::utf8 (sample.fileName), "sample");
        const auto staged = stageSample (sample, out, dataFolder);
        // Exactly one of three things is recorded for each sample: a staging miss, a publishing
        // miss or a count.
        if (! staged.error.empty())
            out.miss (itemName, QueryHelpers::utf8 (staged.error));
        else if (const auto error = publishFile (out.folder.getChildFile ("Audio"), safeName (out.prefix + itemName, "sample"), copyOf (staged.file));
                 error.isNotEmpty())
            out.miss (itemName, error);
        else
            ++out.tally.samples;
        // Failed samples advance the progress too, so a run that is not stopped ends at the total.
        // The counter serves nothing else.
        if (onSampleProgress)
            onSampleProgress (++done, total);
    }
    return true;
}
} // namespace

void exportProject (TonvikDatabase& database, const BulkExportProject& project, const BulkExportOptions& options,
                    const juce::File& exportRoot, const juce::File& dataFolder, const StopCheck& stopCheck,
                    BulkExportTally& tally, const std::function<void (const juce::String&)>& onName,
                    const std::function<void (int, int)>& onSampleProgress)
{
    TonvikQueries::ProjectViewRows rows;
    if (const auto error = TonvikQueries::loadProjectExport (database, project.uid, rows); error.isNotEmpty())
    {
        // The display name comes from the rows that failed to load, so the uid stands in for it.
        if (! libraryDamaged (database, error, tally))
            tally.misses.push_back ({ project.uid, project.uid, {}, {}, error });
        return;
    }

    // Looked up anew by uid, because the row id handed in with the project may be older than the
    // library's present rows.
    long long projectId = 0;
    if (const auto error = TonvikQueries::findListedProjectId (database, project.uid, projectId); error.isNotEmpty())
    {
        if (! libraryDamaged (database, error, tally))
            tally.misses.push_back ({ project.uid, project.uid, {}, {}, error });
        return;
    }

    // The folder starts as the export root, which is already right when projects share one folder.
    // The name is filled in next, since it may have to come from the project file.
    ProjectExport out { project, tally, {}, juce::File (QueryHelpers::utf8 (rows.meta.path)), exportRoot, {}, projectId };
    // A missing or empty title falls back to the project file's name without its extension.
    out.name = rows.meta.title.has_value() && ! rows.meta.title->empty() ? QueryHelpers::utf8 (*rows.meta.title)
                                                                         : out.projectFile.getFileNameWithoutExtension();
    if (onName)
        onName (out.name);
    const auto safe = QueryHelpers::utf8 (visibleFileName (out.name.toStdString(), "Project"));

    if (options.folderPerProject)
    {
        // A taken name gets a number in brackets: while "Demo_export" exists, a second project
        // called "Demo" goes to "Demo_export(2)".
        out.folder = exportRoot.getNonexistentChildFile (safe + "_export", {}, true);
        // Tested before anything is created, so a name that leads out of the export root makes no
        // folder there.
        if (! liesInside (exportRoot, out.folder))
        {
            out.miss ({}, "The project folder could not be created");
            return;
        }
        // Zero means the folder was made; any other code is turned into the text of the miss, and
        // nothing of this project is written.
        if (const auto failure = tonvikExportRun::makeFolder (out.folder); failure != 0)
        {
            out.miss ({}, tonvikExportRun::folderError (out.folder, failure));
            return;
        }
    }
    ++tally.projects;
    // Must be set before any file is written: in a shared folder it shows which project each file
    // belongs to.
    out.prefix = options.folderPerProject ? juce::String() : safe + " - ";

    // The tracks path handles the master itself. In the clips path the conditions run from left to
    // right: a kind that was not asked for is passed over, and a stop in clips or samples ends the
    // chain, so the master, which comes last, is not begun.
    if (options.tracks)
        exportTracks (database, out, options, stopCheck);
    else if ((! options.midi || exportClips (rows, out, stopCheck))
             && (! options.samples || exportSamples (rows, out, dataFolder, stopCheck, onSampleProgress))
             && options.masters && ! stopRequested (stopCheck))
        exportMaster (out);

    // A folder that a failed file or a silent track left empty is no part of the export.
    for (const auto* name : { "MIDI", "Audio", "MIDI tracks", "Audio tracks", "Samples" })
        if (const auto folder = out.folder.getChildFile (name);
            folder.isDirectory() && ! folder.isSymbolicLink() && folder.findChildFiles (juce::File::findFilesAndDirectories, false).isEmpty())
            folder.deleteFile();

    // A project that gave nothing leaves no folder of its own behind.
    if (options.folderPerProject && out.folder.isDirectory()
        && out.folder.findChildFiles (juce::File::findFilesAndDirectories, false).isEmpty())
        out.folder.deleteFile();
}
} // namespace tonvik
