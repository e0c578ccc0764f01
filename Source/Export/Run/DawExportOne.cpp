#include "Export/Run/DawExportOne.h"

#include "Core/Encoders/Plan/ArrangementPlan.h"
#include "Core/Encoders/Plan/ControlCharacters.h"
#include "Export/Ableton/AbletonSetWriter.h"
#include "Export/Ableton/AbletonTemplates.h"
#include "Export/Bulk/BulkExportSamples.h"
#include "Export/DawProject/DawProjectWriter.h"
#include "Export/Report/ExportReport.h"
#include "Export/FlStudio/FlStudioProjectWriter.h"
#include "Export/Logic/LogicProjectWriter.h"
#include "Export/Run/DawExportPlanSteps.h"
#include "Export/Run/DawExportReportHeader.h"
#include "Export/Run/ExportFolderError.h"
#include "Export/Run/PartialFolder.h"
#include "Export/Run/ProjectLoadError.h"
#include "Export/Run/PlainChild.h"
#include "Export/Run/SideTask.h"
#include "Export/Reaper/ReaperProjectWriter.h"
#include "Export/Stems/StretchedAudio.h"
#include "Library/Queries/Arrangement/ArrangementExportQuery.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/ExportFile.h"
#include "Plugins/ExportSounds/ExportPluginSources.h"
#include "Plugins/ExportSounds/ExportUnlistedPlugins.h"
#include "Scan/Samples/SampleExport.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace tonvikExportRun
{
namespace
{
constexpr int maxTemporaryFolderAttempts = 10000;

void takeWriterLists (ProjectWriteResult&& written, Result& result, tonvikExport::Plan& plan,
                      std::vector<tonvikExport::Omitted>& omitted)
{
    result.error = QueryHelpers::utf8 (written.error);
    result.notesWritten = written.notesWritten;
    result.audioClipsWritten = written.audioClipsWritten;
    result.pluginsIncluded = written.pluginsWritten;
    result.pluginsOmitted = written.pluginsOmitted;
    result.writtenItems = written.notesWritten + written.audioClipsWritten + written.pluginsWritten;
    result.omittedItems = written.otherOmitted + written.pluginsOmitted;
    // Taken, not copied: the lists can hold an entry per note.
    omitted = std::move (written.omitted);
    plan.notices = std::move (written.notes);
}

bool audioOnAnotherDrive (const tonvikExport::Plan& plan, const juce::File& folder)
{
    for (const auto& track : plan.tracks)
        for (const auto& section : track.audioSections)
        {
            const auto relative = juce::File (QueryHelpers::utf8 (section.samplePath)).getRelativePathFrom (folder);
            if (juce::File::isAbsolutePath (relative))
                return true;
        }
    return false;
}

//==============================================================================
/** What the stations of one export hand on to each other. */
struct Road
{
    Road (const DawProjectRequest& r, const std::function<bool()>& stop, const std::function<void()>& afterCopy,
          const std::function<void (const ExportProgress&)>& onProgress)
        : request (r), shouldStop (stop), afterSampleCopy (afterCopy), progress (onProgress)
    {
    }

    const DawProjectRequest& request;
    const std::function<bool()>& shouldStop;
    const std::function<void()>& afterSampleCopy;
    const std::function<void (const ExportProgress&)>& progress;

    Result result;
    ExportProgress state;
    tonvik::Project project;
    // The plan reads the sounding notes in its own form, so the load skips the note records.
    tonvikExport::SoundingNoteLists soundingNotes;
    juce::File sourceFile;
    juce::File temporary;
    TempoOutcome tempo;
    bool signatureAssumed = false;
    tonvikExport::Plan plan;
    std::vector<tonvikExport::Omitted> omitted;
    juce::String projectFileName;
    juce::File finalFolder;
    bool writerRan = false;
    // A REAPER text is written to disk while the report is, not before it.
    std::string reaperText;
    bool reaperUnsaved = false;

    /** No error and no stop so far: the stations that need the road whole may run. */
    bool ok() const { return result.error.isEmpty() && ! result.stopped; }

    void report (std::int32_t station)
    {
        state.station = station;
        if (progress)
            progress (state);
    }

    /** A stop is asked for only while nothing has failed. */
    void stopCheck()
    {
        if (result.error.isEmpty() && shouldStop())
            result.stopped = true;
    }
};

/** What a failed save takes back: the lists and the stop as they were before the save was
    taken for granted. */
struct SavePoint
{
    std::size_t omitted = 0;
    std::int32_t omittedItems = 0;
    std::int32_t pluginsOmitted = 0;
    bool stopped = false;
};

void loadProject (Road& road, TonvikDatabase& database)
{
    if (const auto loadError = TonvikQueries::loadArrangementExportProject (database, (long long) road.request.projectId, road.project,
                                                                                 TonvikQueries::NoteTexts::whereSoundingNotesMissing,
                                                                                 &road.soundingNotes);
        loadError.isNotEmpty())
    {
        juce::Logger::writeToLog ("Export | project data could not be read | " + loadError);
        road.result.error = projectLoadError (loadError, database.getFile());
    }
    road.sourceFile = juce::File (QueryHelpers::utf8 (road.project.path));
}

void makeTemporaryFolder (Road& road)
{
    // What an export that was killed left here would stay for good.
    removeLeftoverPartialFolders (road.request.targetFolder);
    int failure = 0;
    for (int attempt = 0; attempt < maxTemporaryFolderAttempts && road.temporary == juce::File(); ++attempt)
    {
        const auto candidate = road.request.targetFolder.getNonexistentChildFile (partialFolderName(), {}, true);
        std::error_code error;
        // Made with the folders above it; false without an error when another took the name.
        if (std::filesystem::create_directories (candidate.getFullPathName().toStdString(), error))
            road.temporary = candidate;
        else if (error)
            failure = error.value();
        // A refusal (a read-only drive, say) is the same at every name.
        if (error && error.value() != EEXIST)
            break;
    }
    if (road.temporary == juce::File())
        road.result.error = exportFolderError (ExportFolderKind::temporary, road.request.targetFolder, failure != 0 ? failure : EEXIST);
}

void settleTempoAndSignature (Road& road)
{
    auto& project = road.project;
    road.tempo = settleTempo (project, road.request.tempoSource);
    if (road.tempo.failed && road.result.error.isEmpty())
        road.result.error = TRANS ("Tempo changes are not known. Choose the starting tempo to export a partial arrangement.");

    road.signatureAssumed = settleSignature (project);
}

void buildPlan (Road& road)
{
    const bool changesKept = road.project.tempoAutomated || road.project.timeSigAutomated;
    road.plan = tonvikExport::buildArrangementPlan (road.project, road.soundingNotes, tonvikExport::exportRunSwitches (changesKept));
    tonvik::prepareExportPluginSources (road.project, road.plan);
}

/** Runs on a failed road too, whose result still counts the notes among its gaps. */
void dressPlan (Road& road)
{
    auto& plan = road.plan;
    addInstrument (plan, road.request);
    for (auto& state : plan.pluginStates)
        tonvikExport::replaceControlCharacters (state.deviceName);
    addExportNotes (plan, road.project, road.request, road.signatureAssumed, road.tempo);
    // Audio placed at the project's real tempo would play at the wrong place at the assumed one.
    if (road.tempo.changesDropped)
        dropAudio (plan, "Audio that depends on the assumed tempo was left out");
    // A Logic package plays only the audio it holds, and the user chose to copy none.
    if (road.request.format == Format::logicPro && ! road.request.copySamples)
        dropAudio (plan, "Logic export: no samples were copied, and a Logic package plays only the audio inside it");

    road.omitted = plan.omitted;
    if (road.result.error.isEmpty() && ! plan.complete)
        road.result.error = TRANS ("The arrangement could not be exported safely");
}

void nameFolders (Road& road)
{
    const auto& request = road.request;
    const auto folderName = QueryHelpers::utf8 (tonvik::visibleFileName (request.name.toStdString(), "Project")) + " - "
                            + TRANS (formatDisplayName (request.format));
    road.projectFileName = folderName + formatExtension (request.format);
    road.finalFolder = request.targetFolder.getNonexistentChildFile (folderName, {}, true);
    if (road.result.error.isEmpty() && ! tonvik::liesInside (request.targetFolder, road.finalFolder))
        road.result.error = TRANS ("The project name leaves the target folder");
}

/** Reports its station even when it stages nothing. */
void stageSamples (Road& road)
{
    const auto format = road.request.format;
    const bool stagesSamples = road.request.copySamples
                               && (format == Format::abletonLiveSet || format == Format::reaper || format == Format::flStudio);
    if (! road.ok() || ! stagesSamples)
    {
        road.state.samplesDone = 0;
        road.state.samplesTotal = 0;
        road.report (1);
        return;
    }
    juce::File diskFullAt;
    road.result.stopped = tonvik::stageBulkExportSamples (road.plan, road.temporary, format == Format::flStudio, road.shouldStop,
                                                          road.afterSampleCopy,
                                                          [&road] (std::int32_t done, std::int32_t total)
                                                          {
                                                              road.state.samplesDone = done;
                                                              road.state.samplesTotal = total;
                                                              road.report (1);
                                                          },
                                                          &diskFullAt);
    if (diskFullAt != juce::File())
        road.result.error = exportWriteError (diskFullAt, road.temporary, ExportFile::Failure::diskFull);
}

void renderStretched (Road& road)
{
    const auto stretched = tonvik::renderStretchedAudio (road.plan, road.temporary, road.sourceFile, road.shouldStop,
                                                         [&road] (std::int32_t done, std::int32_t total)
                                                         {
                                                             road.state.stretchedDone = done;
                                                             road.state.stretchedTotal = total;
                                                             road.report (2);
                                                         });
    road.result.stopped = stretched.cancelled;
    if (stretched.rendered > 0)
        addNote (road.plan, TRANS ("Stretched audio was rendered to new WAV files at the project tempo"));
}

void checkLiveSamples (Road& road)
{
    if (road.request.format == Format::abletonLiveSet && ! road.request.copySamples && audioOnAnotherDrive (road.plan, road.temporary))
        road.result.error = TRANS ("Ableton Live Set needs copied samples when files are on another drive");
}

void takeLogicWriter (Road& road, const juce::File& projectFile)
{
    auto& result = road.result;
    auto written = writeLogicProject (road.plan, road.request.name, projectFile);
    result.error = QueryHelpers::utf8 (written.error);
    result.writtenItems = written.itemCount;
    // Each note left out stands in the list as its clip or track: the count is that of the list.
    result.omittedItems = (std::int32_t) written.omitted.size();
    result.audioClipsWritten = written.audioRegionCount;
    result.notesWritten = written.itemCount - written.audioRegionCount;
    result.pluginsIncluded = written.pluginCount;
    result.pluginsOmitted = road.plan.omittedPluginDevices + (std::int32_t) road.plan.pluginStates.size() - written.pluginCount;
    road.omitted = std::move (written.omitted);
    road.plan.notices.append (written.notes);
    // The package holds its own copies of the audio.
    road.temporary.getChildFile ("Samples").deleteRecursively();
}

void takeFlStudioWriter (Road& road, const juce::File& projectFile)
{
    auto& result = road.result;
    auto written = writeFlStudioProject (road.plan, projectFile, road.finalFolder);
    result.error = QueryHelpers::utf8 (written.error);
    result.notesWritten = written.notesWritten;
    result.audioClipsWritten = written.audioClipsWritten;
    result.pluginsIncluded = written.pluginsWritten;
    result.writtenItems = written.notesWritten + written.audioClipsWritten + written.pluginsWritten;
    result.omittedItems = (std::int32_t) written.omitted.size();
    result.pluginsOmitted = road.plan.omittedPluginDevices + written.pluginsOmitted;
    road.omitted = std::move (written.omitted);
    road.plan.notices = std::move (written.notes);
}

void writeProject (Road& road)
{
    road.report (3);
    road.writerRan = true;
    auto& plan = road.plan;
    const auto projectFile = road.temporary.getChildFile (road.projectFileName);
    switch (road.request.format)
    {
        case Format::reaper:
        {
            auto composed = composeReaperProject (plan, projectFile);
            road.reaperText = std::move (composed.text);
            takeWriterLists (std::move (composed.result), road.result, plan, road.omitted);
            road.reaperUnsaved = road.result.error.isEmpty();
            break;
        }
        case Format::dawProject:
            takeWriterLists (writeDawProject (plan, projectFile,
                                              road.request.copySamples ? DawProjectSampleMode::Embed : DawProjectSampleMode::Reference),
                             road.result, plan, road.omitted);
            break;
        case Format::abletonLiveSet:
            fitLiveSignature (plan);
            takeWriterLists (writeAbletonSet (plan, projectFile, abletonSetTemplateText()), road.result, plan, road.omitted);
            break;
        case Format::logicPro: takeLogicWriter (road, projectFile); break;
        case Format::flStudio: takeFlStudioWriter (road, projectFile); break;
    }
}

/** Removes the folders below `folder` that end up holding nothing, then `folder` itself if it
    does. Links are not followed. */
void removeEmptyFolders (const juce::File& folder)
{
    for (const auto& child : folder.findChildFiles (juce::File::findDirectories, false, "*", juce::File::FollowSymlinks::no))
        if (! child.isSymbolicLink())
            removeEmptyFolders (child);
    if (folder.isDirectory() && folder.findChildFiles (juce::File::findFilesAndDirectories, false).isEmpty())
        folder.deleteFile();
}

void tidySamples (const Road& road)
{
    // Staging stamps are for the staging alone, and a DAWproject archive holds its own copies
    // of the samples unpacked for it.
    const auto samples = road.temporary.getChildFile ("Samples");
    if (road.request.format == Format::dawProject && road.request.copySamples)
        samples.deleteRecursively();
    else
        tonvik::removeSampleStamps (samples);
    // A project without audio gets no sample folder, and a sample unpacked from the source that
    // only stretched audio used is gone, but not its folder.
    removeEmptyFolders (samples);
}

void listUnlistedDevices (Road& road)
{
    const auto unlisted = tonvik::unlistedDeviceRows (road.project, road.plan);
    road.omitted.insert (road.omitted.end(), unlisted.begin(), unlisted.end());
    road.result.omittedItems += (std::int32_t) unlisted.size();
    // Every device left out is one the report lists under the plugins omitted, the source
    // DAW's own among them.
    road.result.pluginsOmitted += (std::int32_t) unlisted.size();
}

/** Writes the report, beside the save of a REAPER text that is not on disk yet; a failed save
    takes the road back to `beforeSave` and fails it with the save's error. */
void writeReportAndSave (Road& road, const SavePoint& beforeSave)
{
    auto& result = road.result;
    tonvik::ExportReportHeaderInfo header;
    const auto writeReport = [&road, &header]
    {
        const auto reportFile = road.temporary.getChildFile ("Export report.txt");
        auto failure = ExportFile::Failure::none;
        const bool written = tonvik::writeDawExportReport (reportFile, road.request.format,
                                                           tonvik::isPluginExportSource (road.project.sourceFormat), road.result,
                                                           road.result.pluginsIncluded, road.result.pluginsOmitted, road.plan,
                                                           road.omitted, header, &failure);
        return written ? juce::String() : exportWriteError (reportFile, road.temporary, failure);
    };
    juce::String reportError;
    SideTask reportTask;
    if (road.ok())
    {
        result.withGaps = hasGaps (result, road.omitted, road.tempo.assumed, road.plan);
        header = reportHeader (road.request, road.project, road.plan, result, road.tempo.assumed, road.finalFolder,
                               road.projectFileName);
        // Beside the save, the report alone reads the result, plan and lists until wait().
        if (road.reaperUnsaved)
            reportTask.start ("Export report", writeReport);
        else
            reportError = writeReport();
    }
    const auto saveError = road.reaperUnsaved ? saveReaperProject (road.reaperText, road.temporary.getChildFile (road.projectFileName))
                                              : juce::String();
    // The text of a large project is many megabytes, of no use once on disk.
    std::string().swap (road.reaperText);
    if (road.reaperUnsaved)
        reportError = reportTask.wait();

    if (saveError.isNotEmpty())
    {
        road.omitted.resize (beforeSave.omitted);
        result.omittedItems = beforeSave.omittedItems;
        result.pluginsOmitted = beforeSave.pluginsOmitted;
        result.stopped = beforeSave.stopped;
        result.error = saveError;
    }
    else if (reportError.isNotEmpty())
    {
        result.error = reportError;
    }
}

void publish (Road& road)
{
    if (road.finalFolder.exists())
        road.result.error = TRANS ("The export folder name was taken during the export");
    else if (road.temporary.moveFileTo (road.finalFolder))
        road.result.reportFile = road.finalFolder.getChildFile ("Export report.txt").getFullPathName();
    else
        road.result.error = TRANS ("The export folder could not be published");
}

void forgetWritten (Result& result)
{
    result.writtenItems = 0;
    for (auto* count : { &result.notesWritten, &result.audioClipsWritten, &result.pluginsIncluded })
        *count = std::min (*count, 0);
}

/** Runs on every road, however it went: nothing but a published folder stays behind. */
Result finish (Road& road)
{
    road.report (4);
    if (road.temporary != juce::File() && road.temporary.exists())
        road.temporary.deleteRecursively();
    auto& result = road.result;
    result.withGaps = hasGaps (result, road.omitted, road.tempo.assumed, road.plan);
    // What a writer wrote into the temporary folder is gone with it.
    if (result.reportFile.isEmpty())
        forgetWritten (result);
    result.finished = true;
    result.projectName = road.request.name;
    return std::move (result);
}
} // namespace

Result exportDawProject (TonvikDatabase& database, const DawProjectRequest& request, const std::function<bool()>& shouldStop,
                         const std::function<void()>& afterSampleCopy,
                         const std::function<void (const ExportProgress&)>& progress)
{
    Road road { request, shouldStop, afterSampleCopy, progress };
    road.report (0);
    loadProject (road, database);
    if (road.ok())
        makeTemporaryFolder (road);
    if (road.ok())
        tonvik::unpackEmbeddedArrangementSamples (road.project.clips, road.sourceFile, road.temporary.getChildFile ("Samples"),
                                                  shouldStop);
    settleTempoAndSignature (road);
    road.stopCheck();
    if (road.ok())
        buildPlan (road);
    dressPlan (road);
    nameFolders (road);
    stageSamples (road);
    if (road.ok() && request.format != Format::dawProject)
        renderStretched (road);
    if (road.ok())
        checkLiveSamples (road);
    if (road.ok())
        writeProject (road);
    if (road.writerRan)
        tidySamples (road);

    // Until an unsaved text is known to be on disk, what follows assumes it will be, and is
    // taken back if not: a failed writer leaves no unlisted rows, stop or report.
    const SavePoint beforeSave { road.omitted.size(), road.result.omittedItems, road.result.pluginsOmitted, road.result.stopped };
    if (road.writerRan && road.result.error.isEmpty())
        listUnlistedDevices (road);
    road.stopCheck();
    writeReportAndSave (road, beforeSave);

    if (road.ok())
        publish (road);
    return finish (road);
}
} // namespace tonvikExportRun
