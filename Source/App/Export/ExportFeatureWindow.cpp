/*
 * Connects the export window to the feature and prepares, starts and stops the runs.
 * exportSettingsChanged builds a single DAW run ahead of time and startExport just starts it,
 * whereas batch and file runs are created when they start. If the instrument check is still open,
 * the wish to export is kept in waitingRun, and refreshPreparedExport takes it up again once there
 * is news.
 */
#include "App/Export/ExportFeature.h"

#include "App/Export/ExportInstrumentControl.h"
#include "App/Export/ExportSoundChoice.h"
#include "App/FileOpening.h"
#include "Export/Bulk/BulkExportRun.h"
#include "Export/Bulk/DawBatchRun.h"
#include "Export/Run/DawExportRun.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "UI/Library/DawFilterBar.h"
#include "UI/Widgets/TonvikDialog.h"
#include "ViewModel/ProjectListModel.h"

#include <utility>

void ExportFeature::installExportCallbacks()
{
    // The callbacks test this weak reference first, since the window may call them after the
    // feature has been deleted.
    const juce::WeakReference<ExportFeature> self (this);
    window.onScopeChosen = [self] (int index)
    {
        if (self != nullptr)
            self->exportScopeChosen (index);
    };
    window.onOptionsChanged = [self] (ExportFormat format, bool copySamples, bool startTempo)
    {
        if (self != nullptr)
            self->exportSettingsChanged (format, copySamples, startTempo);
    };
    window.onFormatChosen = [self] (ExportFormat format)
    {
        if (self != nullptr)
            self->settings.writeText ("export_format", ExportFormatCatalog::get (format).name);
    };
    window.onChooseTarget = [self]
    {
        if (self != nullptr)
            self->chooseExportTarget();
    };
    window.onExport = [self]
    {
        if (self != nullptr)
            self->exportPressed();
    };
    window.onStop = [self]
    {
        if (self != nullptr)
            self->stopExportRuns();
    };
    window.onClosed = [self]
    {
        if (self == nullptr)
            return;
        // With the project list empty and no run waiting, an instrument check that ends after
        // closing cannot start an export.
        self->exportProjects.clear();
        self->waitingRun = WaitingRun::none;
        clearPluginSoundUseRequest (self->window);
        if (self->exportInstruments != nullptr)
            self->exportInstruments->closing();
    };
}

void ExportFeature::exportSettingsChanged (ExportFormat format, bool copySamples, bool startTempo)
{
    // Both stay empty unless exactly one project is chosen, so for several projects there is no
    // conversion line.
    ExportTempoFacts facts;
    juce::String source;
    if (exportProjects.size() == 1)
    {
        tempoChangeState (library, exportProjects.front(), facts);
        source = exportSource (library, exportProjects.front());
    }
    setExportFeatureBand (format, facts, source);

    const auto& info = ExportFormatCatalog::get (format);
    window.setConversionLine (format == ExportFormat::midiAndAudio || source.isEmpty()
                                        ? juce::String()
                                        : TRANS ("SOURCE to TARGET")
                                              .replace ("SOURCE", DawFilterBar::dawName (source))
                                              .replace ("TARGET", TRANS (info.name)));

    // The file export needs no preparation: startExport reads its options from the window at the
    // moment it starts.
    if (! ExportFormatCatalog::isDaw (format))
        return;
    if (exportProjects.size() > 1)
    {
        // Several projects go through the batch, so a run prepared for one project must not
        // linger.
        dawRun.reset();
        return;
    }
    if (exportProjects.size() != 1)
        return;
    const auto& project = exportProjects.front();
    const auto id = projectIdByUid.find (project.uid);
    if (id == projectIdByUid.end())
        return;
    const auto database = library.databaseFile();
    // The run gets its settings through the constructor, so a changed format, target, tempo or
    // instrument means building a new one. The assignment destroys the former run, which is why
    // refreshPreparedExport tests exportIdle before coming here.
    dawRun = std::make_unique<tonvikExportRun::Run> (database, id->second, exportProjectName (projectList, project.uid),
                                                     exportTarget, database.getParentDirectory(),
                                                     (tonvikExportRun::Format) info.runFormat, copySamples, startTempo,
                                                     exportInstrumentChoiceFor (format));
}

// The prepared run is rebuilt before a waiting one is started, so that the start uses the
// instrument choice that has just been settled.
void ExportFeature::refreshPreparedExport()
{
    if (exportIdle())
        exportSettingsChanged (window.format, window.copySamples, window.startTempoToggle().isOn());
    startRunAfterInstrumentCheck();
}

// When this returns true the caller must leave without starting. The kind of run is noted because
// single and batch exports resume through different methods; a later request replaces an earlier
// one.
bool ExportFeature::waitsForInstrumentCheck (WaitingRun run)
{
    if (exportInstruments == nullptr || ! exportInstruments->choicePending())
        return false;
    waitingRun = run;
    window.setProgress (window.instrumentCard().titleText(), 0.0, false);
    return true;
}

void ExportFeature::startRunAfterInstrumentCheck()
{
    if (waitingRun == WaitingRun::none)
        return;
    // The check ends where the default state is read next; the window says what it waits for.
    if (exportInstruments != nullptr && exportInstruments->choicePending())
    {
        window.setProgress (window.instrumentCard().titleText(), 0.0, false);
        return;
    }
    // The note is cleared before the start, not after it: the start method may find another check
    // open and set waitingRun again, and clearing it afterwards would lose that.
    const auto run = std::exchange (waitingRun, WaitingRun::none);
    if (run == WaitingRun::batch)
        startBatchExport();
    else
        startExport();
    // A run that could not start leaves the window as it was before it was asked for.
    if (! runsPending())
        window.setProgress ({}, 0.0, false);
}

void ExportFeature::forgetWaitingRun()
{
    // The progress is cleared only if something was waiting, so stopping an actual run does not
    // wipe its display.
    if (std::exchange (waitingRun, WaitingRun::none) != WaitingRun::none)
        window.setProgress ({}, 0.0, false);
}

void ExportFeature::chooseExportTarget()
{
    // Without a folder the chooser would open where the program was started, which says nothing
    // about where exports go.
    const auto start = exportTarget.isDirectory() ? exportTarget : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // The chooser is a member because launchAsync returns at once and the object has to live until
    // the user has answered.
    targetChooser = std::make_unique<juce::FileChooser> (TRANS ("Choose target folder"), start, juce::String(), true);
    const juce::WeakReference<ExportFeature> self (this);
    targetChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                [self] (const juce::FileChooser& chooser)
                                {
                                    const auto folder = chooser.getResult();
                                    // A cancelled chooser returns an empty file, which is no
                                    // directory, so the former target stays.
                                    if (self == nullptr || ! folder.isDirectory())
                                        return;
                                    self->exportTarget = folder;
                                    self->settings.writeText ("bulk_export_target", folder.getFullPathName());
                                    self->window.setTarget (folder.getFullPathName());
                                    // The prepared run still carries the old target, so it has to
                                    // be built anew.
                                    self->exportSettingsChanged (self->window.format, self->window.copySamples,
                                                                 self->window.startTempoToggle().isOn());
                                });
}

void ExportFeature::exportPressed()
{
    if (! exportTarget.isDirectory())
    {
        TonvikDialog::Options options;
        options.title = TRANS ("Export");
        options.message = TRANS ("Please choose a target folder first. Use \"Choose...\" next to the storage location.");
        options.acceptText = TRANS ("OK");
        TonvikDialog::show (&dialogParent, options, [] (bool) {});
        return;
    }
    // The question comes up only for several projects in a DAW format.
    if (ExportFormatCatalog::isDaw (window.format) && exportProjects.size() > 1)
        confirmBatchExport();
    else
        startExport();
}

void ExportFeature::startExport()
{
    if (exportProjects.empty() || ! exportTarget.isDirectory() || bulkRun != nullptr)
        return;
    if (ExportFormatCatalog::isDaw (window.format))
    {
        if (exportProjects.size() > 1)
        {
            startBatchExport();
            return;
        }
        // The instrument check comes first: if it is still open the run waits, and dawRun may be
        // rebuilt before the next attempt. A null dawRun means that nothing was prepared.
        if (waitsForInstrumentCheck (WaitingRun::single) || dawRun == nullptr || ! dawRun->start())
            return;
    }
    else
    {
        tonvik::BulkExportOptions options;
        auto& w = window;
        // Index 1 of the choice means export by tracks. Switches that belong to the other mode are
        // masked, so with tracks chosen a samples switch left on has no effect, and without tracks
        // the two track options stay false.
        const auto tracks = w.exportAsChoice().selectedIndex() == 1;
        options.midi = w.midiToggle().isOn();
        options.samples = ! tracks && w.samplesToggle().isOn();
        options.masters = w.mastersToggle().isOn();
        options.folderPerProject = w.onePerProject;
        options.tracks = tracks;
        options.midiInOneFile = tracks && w.midiInOneFileToggle().isOn();
        options.audioTracks = tracks && w.audioTracksToggle().isOn();
        const auto database = library.databaseFile();
        bulkRun = std::make_unique<tonvik::BulkExportRun> (database, exportProjects, options, exportTarget,
                                                           database.getParentDirectory());
        if (! bulkRun->start())
        {
            // Left in place, the failed run would block later file exports at the top of this
            // method.
            bulkRun.reset();
            return;
        }
    }
    window.setProgress (TRANS ("Preparing export"), 0.0, false);
    hooks.followRuns();
}

void ExportFeature::stopExportRuns()
{
    // The waiting run goes first, so that it cannot start after the stop. The run pointers
    // themselves stay set, because the collect methods still need them to report how the runs
    // ended.
    forgetWaitingRun();
    if (dawRun != nullptr)
        dawRun->stop();
    if (batchRun != nullptr)
        batchRun->stop();
    if (bulkRun != nullptr)
        bulkRun->stop();
}
