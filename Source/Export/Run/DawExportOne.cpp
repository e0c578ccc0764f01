#include "Export/Run/DawExportOne.h"

#include "Core/Encoders/Plan/ArrangementPlan.h"
#include "Core/Encoders/Plan/ControlCharacters.h"
#include "Core/Bytes/NumberText.h"
#include "Export/Ableton/AbletonSetWriter.h"
#include "Export/Ableton/AbletonTemplates.h"
#include "Export/Bulk/BulkExportSamples.h"
#include "Export/DawProject/DawProjectWriter.h"
#include "Export/Report/ExportReport.h"
#include "Export/FlStudio/FlStudioProjectWriter.h"
#include "Export/Logic/LogicProjectWriter.h"
#include "Export/Run/PlainChild.h"
#include "Export/Run/SideTask.h"
#include "Export/Reaper/ReaperProjectWriter.h"
#include "Export/Run/SignatureText.h"
#include "Export/Stems/StretchedAudio.h"
#include "Library/Queries/Arrangement/ArrangementExportQuery.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/ExportFile.h"
#include "Plugins/ExportSounds/ExportInstrumentState.h"
#include "Plugins/ExportSounds/ExportPluginSources.h"
#include "Plugins/ExportSounds/ExportSoundState.h"
#include "Plugins/ExportSounds/ExportUnlistedPlugins.h"
#include "Scan/Samples/SampleExport.h"
#include "UI/Import/ImportDawCatalog.h"

#include <cmath>

namespace tonvikExportRun
{
namespace
{
constexpr int maxTemporaryFolderAttempts = 10000;
const std::string assumedTempo = "120";
const std::string fourBeats = "4";

struct TempoOutcome
{
    bool assumed = false;
    bool changesDropped = false;
    bool failed = false;
};

bool tempoReadable (const tonvik::Project& project)
{
    if (! project.tempo.has_value())
        return false;
    const auto value = tonvik::readFiniteDouble (*project.tempo);
    return value.has_value() && *value > 0;
}

/** Settles the project's tempo for the chosen source; the project is changed in place. */
TempoOutcome settleTempo (tonvik::Project& project, std::int32_t tempoSource)
{
    TempoOutcome outcome;
    const bool automated = project.tempoAutomated || project.timeSigAutomated;
    const bool changesUnknown = ! tonvikExport::tempoChangesKnown (project) || project.tempoChanges.empty();
    const bool missing = ! tempoReadable (project);

    bool drop = false;
    bool fallBack = false;
    if (! automated)
        fallBack = missing;
    else if (changesUnknown)
    {
        if (tempoSource == tempoFromProject)
            outcome.failed = true;
        else
            drop = true;
    }
    else if (tempoSource == startingTempo || (tempoSource == startingTempoIfUnknown && missing))
        drop = true;

    if (drop)
    {
        project.tempoAutomated = false;
        project.timeSigAutomated = false;
        project.tempoChanges.clear();
        outcome.changesDropped = true;
        outcome.assumed = true;
        fallBack = missing;
    }
    if (fallBack)
    {
        project.tempo = assumedTempo;
        outcome.assumed = true;
    }
    return outcome;
}

void addNote (tonvikExport::Plan& plan, const juce::String& translated)
{
    plan.notices.push_back (translated.toStdString());
}

void addInstrument (tonvikExport::Plan& plan, const DawProjectRequest& request)
{
    const auto& choice = request.instrument;
    const auto target = request.format;
    const bool clap = choice.format == "clap";
    const bool vst3 = choice.format == "vst3";

    if (! choice.pluginId.empty())
    {
        const bool inject = ((target == Format::abletonLiveSet || target == Format::logicPro) && ! clap)
                            || target == Format::reaper || target == Format::flStudio
                            || (target == Format::dawProject && (vst3 || clap));
        if (inject)
            tonvik::injectExportInstrumentChoice (plan, choice);
    }

    const bool defaultState = (clap && (target == Format::reaper || target == Format::dawProject || target == Format::flStudio))
                              || (vst3 && target == Format::dawProject);
    if (defaultState)
        tonvik::injectExportInstrumentState (
            plan, tonvik::readExportInstrumentState (tonvik::exportInstrumentStateFile (request.dataFolder), choice.pluginId));

    if (choice.presetState != nullptr && ! choice.presetState->empty())
    {
        const bool preset = (vst3 && target != Format::logicPro)
                            || (clap && (target == Format::reaper || target == Format::dawProject || target == Format::flStudio));
        if (preset)
            tonvik::injectExportSoundState (plan, *choice.presetState);
    }
}

/** FL Studio carries instrument samples that lie on disk; one inside a project file it cannot. */
bool instrumentSamplesLeftOut (const tonvik::Project& project, Format format)
{
    if (project.instrumentSamples.empty())
        return false;
    if (format != Format::flStudio)
        return true;
    for (const auto& sample : project.instrumentSamples)
        if (sample.archive.has_value() && ! sample.archive->empty())
            return true;
    return false;
}

void addExportNotes (tonvikExport::Plan& plan, const tonvik::Project& project, const DawProjectRequest& request,
                     bool signatureAssumed, const TempoOutcome& tempo)
{
    const auto& choice = request.instrument;
    if (! choice.presetSource.empty())
        addNote (plan, TRANS ("Preset taken from SOURCE").replace ("SOURCE", QueryHelpers::utf8 (choice.presetSource)));
    if (choice.notInstalled)
    {
        const auto text = request.format == Format::flStudio
                              ? TRANS ("Instrument NAME could not be verified as installed; 3x Osc was used")
                              : TRANS ("Instrument NAME could not be verified as installed; none was added");
        addNote (plan, text.replace ("NAME", QueryHelpers::utf8 (choice.name)));
    }
    if (project.scenesPlacedIntoEmptyArrangement)
        addNote (plan, TRANS ("The project has no arrangement; its scenes were placed one after another in the order of the scene list"));
    if (project.scenesPlacedAfterArrangement)
        addNote (plan, TRANS ("The scenes were placed after the arrangement, one after another in the order of the scene list"));
    if (project.sceneLengthsFromNotes)
        addNote (plan, TRANS ("Some scenes have no length; it was taken from the end of their last note, rounded up to a full bar"));
    if (project.scenesNotExported)
        addNote (plan, TRANS ("The project has scenes next to its arrangement; the scenes were not exported"));
    if (instrumentSamplesLeftOut (project, request.format))
        addNote (plan, TRANS ("The project has instrument samples; they were not exported"));
    if (signatureAssumed)
        addNote (plan, TRANS ("4/4 was used because the project has no time signature"));
    if (tempo.assumed)
        addNote (plan, tempo.changesDropped ? TRANS ("The starting tempo was used after tempo changes were left out")
                                            : TRANS ("120 BPM was used because the project has no tempo"));
}

/** Audio placed at the project's real tempo would play at the wrong place at the assumed one. */
void dropTempoDependentAudio (tonvikExport::Plan& plan)
{
    for (auto& track : plan.tracks)
    {
        for (const auto& section : track.audioSections)
            plan.omitted.push_back ({ section.samplePath, "Audio that depends on the assumed tempo was left out", {} });
        track.audioSections.clear();
    }
}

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

/** Live shows no denominator above 16: the plan takes the signature Live can show. */
void fitLiveSignature (tonvikExport::Plan& plan)
{
    const auto before = juce::String (plan.numerator) + "/" + juce::String (plan.denominator);
    const auto live = liveSignatureFor (plan.numerator, plan.denominator);
    const auto after = juce::String (live.numerator) + "/" + juce::String (live.denominator);
    if (live.reduced)
        addNote (plan, TRANS ("The time signature SIGNATURE was written as WRITTEN because Live has no denominators above 16")
                           .replace ("SIGNATURE", before)
                           .replace ("WRITTEN", after));
    if (! live.accepted)
        addNote (plan, TRANS ("The time signature SIGNATURE cannot be shown in Live; 4/4 was used").replace ("SIGNATURE", before));
    plan.numerator = live.numerator;
    plan.denominator = live.denominator;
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

juce::String tempoText (double tempo)
{
    return tempo == std::floor (tempo) ? juce::String ((std::int64_t) tempo) : juce::String (tempo, 2);
}

juce::String optionsLine (const DawProjectRequest& request, const tonvikExport::Plan& plan, bool tempoAssumed)
{
    static const char* const sources[] = { "from project", "starting tempo", "starting tempo if unknown" };
    const auto source = request.tempoSource >= 0 && request.tempoSource <= 2 ? request.tempoSource : 0;
    juce::String line = "samples copied: " + juce::String (request.copySamples ? "yes" : "no") + "; tempo: " + sources[source];
    if (plan.baseTempo > 0)
        line << " (" << tempoText (plan.baseTempo) << " BPM)";
    if (tempoAssumed)
        line << "; tempo assumed: yes";
    line << "; signature: " << plan.numerator << "/" << plan.denominator << "; instrument choice: "
         << (request.instrument.name.empty() ? juce::String ("none") : QueryHelpers::utf8 (request.instrument.name));
    return line;
}

tonvik::ExportReportHeaderInfo reportHeader (const DawProjectRequest& request, const tonvik::Project& project,
                                             const tonvikExport::Plan& plan, const Result& result, bool tempoAssumed,
                                             const juce::File& finalFolder, const juce::String& projectFileName)
{
    tonvik::ExportReportHeaderInfo header;
    header.project = request.name;
    header.sourceFormat = ImportDawCatalog::displayName (QueryHelpers::utf8 (project.sourceFormat));
    header.sourceVersion = project.applicationVersion ? QueryHelpers::utf8 (*project.applicationVersion) : juce::String();
    header.sourceFile = QueryHelpers::utf8 (project.path);
    header.sourceFileExists = ! project.path.empty() && juce::File (header.sourceFile).exists();
    header.sourceChecksum = QueryHelpers::utf8 (project.sourceChecksum);
    header.sourceSize = project.sourceSize > 0 ? juce::String (project.sourceSize) : juce::String();
    header.sourceModified = project.sourceModified > 0 ? juce::Time (project.sourceModified).toString (true, true, true, false)
                                                       : juce::String();
    header.targetFormat = formatDisplayName (request.format);
    header.targetFolder = finalFolder.getFullPathName();
    header.targetFile = projectFileName;
    header.options = optionsLine (request, plan, tempoAssumed);
    header.result = result.withGaps ? "finished, with gaps" : "finished";
    return header;
}

bool hasGaps (const Result& result, const std::vector<tonvikExport::Omitted>& omitted, bool tempoAssumed,
              const tonvikExport::Plan& plan)
{
    return result.omittedItems > 0 || ! omitted.empty() || tempoAssumed || ! plan.notices.empty();
}
} // namespace

Result exportDawProject (TonvikDatabase& database, const DawProjectRequest& request, const std::function<bool()>& shouldStop,
                         const std::function<void()>& afterSampleCopy,
                         const std::function<void (const ExportProgress&)>& progress)
{
    Result result;
    ExportProgress state;
    const auto report = [&] (std::int32_t station)
    {
        state.station = station;
        if (progress)
            progress (state);
    };
    const auto ok = [&] { return result.error.isEmpty() && ! result.stopped; };
    const auto format = request.format;

    report (0);

    tonvik::Project project;
    // The plan reads the sounding notes in its own form, so the load skips the note records.
    tonvikExport::SoundingNoteLists soundingNotes;
    if (const auto loadError = TonvikQueries::loadArrangementExportProject (database, (long long) request.projectId, project,
                                                                                 TonvikQueries::NoteTexts::whereSoundingNotesMissing,
                                                                                 &soundingNotes);
        loadError.isNotEmpty())
    {
        juce::Logger::writeToLog ("Export | project data could not be read | " + loadError);
        result.error = TRANS ("The project data could not be read");
    }
    const juce::File sourceFile (QueryHelpers::utf8 (project.path));

    juce::File temporary;
    if (ok())
    {
        for (int attempt = 0; attempt < maxTemporaryFolderAttempts && temporary == juce::File(); ++attempt)
        {
            const auto candidate = request.targetFolder.getNonexistentChildFile (partialFolderName, {}, true);
            if (! candidate.exists() && candidate.createDirectory().wasOk() && candidate.isDirectory())
                temporary = candidate;
        }
        if (temporary == juce::File())
            result.error = TRANS ("The temporary folder could not be created");
    }

    if (ok())
        tonvik::unpackEmbeddedArrangementSamples (project.clips, sourceFile, temporary.getChildFile ("Samples"), shouldStop);

    const auto tempo = settleTempo (project, request.tempoSource);
    if (tempo.failed && result.error.isEmpty())
        result.error = TRANS ("Tempo changes are not known. Choose the starting tempo to export a partial arrangement.");

    bool signatureAssumed = false;
    if (! project.timeSigAutomated && ! (tonvik::isWholeSignaturePart (project.timeSigNum) && tonvik::isWholeSignaturePart (project.timeSigDen)))
    {
        project.timeSigNum = fourBeats;
        project.timeSigDen = fourBeats;
        signatureAssumed = true;
    }

    if (result.error.isEmpty() && shouldStop())
        result.stopped = true;

    tonvikExport::Plan plan;
    if (ok())
    {
        const bool changesKept = project.tempoAutomated || project.timeSigAutomated;
        plan = tonvikExport::buildArrangementPlan (project, soundingNotes, tonvikExport::exportRunSwitches (changesKept));
        tonvik::prepareExportPluginSources (project, plan);
    }

    addInstrument (plan, request);
    for (auto& state : plan.pluginStates)
        tonvikExport::replaceControlCharacters (state.deviceName);
    addExportNotes (plan, project, request, signatureAssumed, tempo);
    if (tempo.changesDropped)
        dropTempoDependentAudio (plan);

    auto omitted = plan.omitted;
    if (result.error.isEmpty() && ! plan.complete)
        result.error = TRANS ("The arrangement could not be exported safely");

    const auto folderName = QueryHelpers::utf8 (tonvik::visibleFileName (request.name.toStdString(), "Project")) + " - "
                            + TRANS (formatDisplayName (format));
    const auto projectFileName = folderName + formatExtension (format);
    const auto finalFolder = request.targetFolder.getNonexistentChildFile (folderName, {}, true);
    if (result.error.isEmpty() && ! tonvik::liesInside (request.targetFolder, finalFolder))
        result.error = TRANS ("The project name leaves the target folder");

    const bool stagesSamples = request.copySamples
                               && (format == Format::abletonLiveSet || format == Format::reaper || format == Format::flStudio);
    if (ok() && stagesSamples)
    {
        juce::File diskFullAt;
        result.stopped = tonvik::stageBulkExportSamples (plan, temporary, format == Format::flStudio, shouldStop, afterSampleCopy,
                                                         [&] (std::int32_t done, std::int32_t total)
                                                         {
                                                             state.samplesDone = done;
                                                             state.samplesTotal = total;
                                                             report (1);
                                                         },
                                                         &diskFullAt);
        if (diskFullAt != juce::File())
            result.error = exportWriteError (diskFullAt, temporary, ExportFile::Failure::diskFull);
    }
    else
    {
        state.samplesDone = 0;
        state.samplesTotal = 0;
        report (1);
    }

    if (ok() && format != Format::dawProject)
    {
        const auto stretched = tonvik::renderStretchedAudio (plan, temporary, sourceFile, shouldStop,
                                                             [&] (std::int32_t done, std::int32_t total)
                                                             {
                                                                 state.stretchedDone = done;
                                                                 state.stretchedTotal = total;
                                                                 report (2);
                                                             });
        result.stopped = stretched.cancelled;
        if (stretched.rendered > 0)
            addNote (plan, TRANS ("Stretched audio was rendered to new WAV files at the project tempo"));
    }

    if (ok() && format == Format::abletonLiveSet && ! request.copySamples && audioOnAnotherDrive (plan, temporary))
        result.error = TRANS ("Ableton Live Set needs copied samples when files are on another drive");

    bool writerRan = false;
    // A REAPER text is written to disk while the report is, not before it.
    std::string reaperText;
    bool reaperUnsaved = false;
    const auto projectFile = temporary.getChildFile (projectFileName);
    if (ok())
    {
        report (3);
        writerRan = true;
        switch (format)
        {
            case Format::reaper:
            {
                auto composed = composeReaperProject (plan, projectFile);
                reaperText = std::move (composed.text);
                takeWriterLists (std::move (composed.result), result, plan, omitted);
                reaperUnsaved = result.error.isEmpty();
                break;
            }
            case Format::dawProject:
                takeWriterLists (writeDawProject (plan, projectFile,
                                                  request.copySamples ? DawProjectSampleMode::Embed : DawProjectSampleMode::Reference),
                                 result, plan, omitted);
                break;
            case Format::abletonLiveSet:
                fitLiveSignature (plan);
                takeWriterLists (writeAbletonSet (plan, projectFile, abletonSetTemplateText()), result, plan, omitted);
                break;
            case Format::logicPro:
            {
                auto written = writeLogicProject (plan, request.name, projectFile);
                result.error = QueryHelpers::utf8 (written.error);
                result.writtenItems = written.itemCount;
                result.omittedItems = written.leftOutNoteCount + (std::int32_t) written.omitted.size();
                result.audioClipsWritten = written.audioRegionCount;
                result.notesWritten = written.itemCount - written.audioRegionCount;
                result.pluginsIncluded = written.pluginCount;
                result.pluginsOmitted = plan.omittedPluginDevices + (std::int32_t) plan.pluginStates.size() - written.pluginCount;
                omitted = std::move (written.omitted);
                // The package holds its own copies of the audio.
                temporary.getChildFile ("Samples").deleteRecursively();
                break;
            }
            case Format::flStudio:
            {
                auto written = writeFlStudioProject (plan, projectFile, finalFolder);
                result.error = QueryHelpers::utf8 (written.error);
                result.notesWritten = written.notesWritten;
                result.audioClipsWritten = written.audioClipsWritten;
                result.pluginsIncluded = written.pluginsWritten;
                result.writtenItems = written.notesWritten + written.audioClipsWritten + written.pluginsWritten;
                result.omittedItems = (std::int32_t) written.omitted.size();
                result.pluginsOmitted = plan.omittedPluginDevices + written.pluginsOmitted;
                omitted = std::move (written.omitted);
                plan.notices = std::move (written.notes);
                break;
            }
        }
    }

    if (writerRan)
    {
        // Staging stamps are for the staging alone, and a DAWproject archive holds its own copies
        // of the samples unpacked for it.
        const auto samples = temporary.getChildFile ("Samples");
        if (format == Format::dawProject && request.copySamples)
            samples.deleteRecursively();
        else
            tonvik::removeSampleStamps (samples);
        // A project without audio gets no sample folder.
        if (samples.isDirectory() && samples.findChildFiles (juce::File::findFilesAndDirectories, false).isEmpty())
            samples.deleteFile();
    }

    // Until an unsaved text is known to be on disk, what follows assumes it will be, and is
    // taken back if not: a failed writer leaves no unlisted rows, stop or report.
    const auto omittedBeforeSave = omitted.size();
    const auto omittedItemsBeforeSave = result.omittedItems;
    const auto pluginsOmittedBeforeSave = result.pluginsOmitted;
    const auto stoppedBeforeSave = result.stopped;

    if (writerRan && result.error.isEmpty())
    {
        const auto unlisted = tonvik::unlistedDeviceRows (project, plan);
        omitted.insert (omitted.end(), unlisted.begin(), unlisted.end());
        result.omittedItems += (std::int32_t) unlisted.size();
        // Every device left out is one the report lists under the plugins omitted, the source
        // DAW's own among them.
        result.pluginsOmitted += (std::int32_t) unlisted.size();
    }

    if (result.error.isEmpty() && shouldStop())
        result.stopped = true;

    tonvik::ExportReportHeaderInfo header;
    const auto writeReport = [&]
    {
        const auto reportFile = temporary.getChildFile ("Export report.txt");
        auto failure = ExportFile::Failure::none;
        const bool written = tonvik::writeDawExportReport (reportFile, format, tonvik::isPluginExportSource (project.sourceFormat),
                                                           result, result.pluginsIncluded, result.pluginsOmitted, plan, omitted,
                                                           header, &failure);
        return written ? juce::String() : exportWriteError (reportFile, temporary, failure);
    };
    juce::String reportError;
    SideTask reportTask;
    if (ok())
    {
        result.withGaps = hasGaps (result, omitted, tempo.assumed, plan);
        header = reportHeader (request, project, plan, result, tempo.assumed, finalFolder, projectFileName);
        // Beside the save, the report alone reads the result, plan and lists until wait().
        if (reaperUnsaved)
            reportTask.start ("Export report", writeReport);
        else
            reportError = writeReport();
    }
    const auto saveError = reaperUnsaved ? saveReaperProject (reaperText, projectFile) : juce::String();
    // The text of a large project is many megabytes, of no use once on disk.
    std::string().swap (reaperText);
    if (reaperUnsaved)
        reportError = reportTask.wait();

    if (saveError.isNotEmpty())
    {
        omitted.resize (omittedBeforeSave);
        result.omittedItems = omittedItemsBeforeSave;
        result.pluginsOmitted = pluginsOmittedBeforeSave;
        result.stopped = stoppedBeforeSave;
        result.error = saveError;
    }
    else if (reportError.isNotEmpty())
    {
        result.error = reportError;
    }

    if (ok())
    {
        if (finalFolder.exists())
            result.error = TRANS ("The export folder name was taken during the export");
        else if (temporary.moveFileTo (finalFolder))
            result.reportFile = finalFolder.getChildFile ("Export report.txt").getFullPathName();
        else
            result.error = TRANS ("The export folder could not be published");
    }

    report (4);
    if (temporary != juce::File() && temporary.exists())
        temporary.deleteRecursively();
    result.withGaps = hasGaps (result, omitted, tempo.assumed, plan);
    result.finished = true;
    result.projectName = request.name;
    return result;
}
} // namespace tonvikExportRun
