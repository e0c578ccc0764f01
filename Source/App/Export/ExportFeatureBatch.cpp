/*
 * Asks whether several projects should go to one DAW format, starts the batch run and later turns
 * its outcome into a report. confirmBatchExport reaches startBatchExport either directly or
 * through the dialog's answer. startBatchExport creates batchRun and returns without waiting, and
 * collectBatchExport reads the run's progress on later calls. A batchRun that is not null means a
 * batch is under way: it blocks a second start, and it is reset once the report has been handed
 * over.
 */
#include "App/Export/ExportFeature.h"

#include "App/Export/ExportInstrumentControl.h"
#include "App/Export/ExportStationDisplay.h"
#include "Export/Bulk/DawBatchRun.h"
#include "Export/Run/DawExportRun.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Widgets/TonvikDialog.h"
#include "UI/Widgets/TonvikToggle.h"
#include "ViewModel/ProjectListModel.h"
#include "ViewModel/ShownNumber.h"

namespace
{
/** The switch under the batch question that stops it from being asked again. */
struct BatchConfirmContent : juce::Component
{
    BatchConfirmContent()
    {
        toggle.setTitle (TRANS ("Do not show this again"));
        label.setText (TRANS ("Do not show this again"), juce::dontSendNotification);
        label.setFont (TonvikLookAndFeel::font (11.0f, false));
        label.setColour (juce::Label::textColourId, juce::Colour (0xffb4b9c0));
        // Clicks on the text pass through the label, so the switch itself has to be hit.
        label.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (toggle);
        addAndMakeVisible (label);
        setSize (396, 24);
    }

    void resized() override
    {
        toggle.setBounds (0, 2, 34, 20);
        // The text gets what is left beside the switch, 354 of 396 pixels at the set size; jmax
        // keeps the width from going negative in a narrower parent.
        label.setBounds (42, 0, juce::jmax (0, getWidth() - 42), 24);
    }

    TonvikToggle toggle;
    juce::Label label;
};
} // namespace

void ExportFeature::confirmBatchExport()
{
    // Just the stored text "0" skips the question; a setting that was never written or holds
    // something else still asks.
    if (settings.readText ("ask_before_batch_export") == "0")
    {
        startBatchExport();
        return;
    }
    const auto formatName = TRANS (ExportFormatCatalog::get (window.format).name);
    TonvikDialog::Options options;
    // The placeholders are filled in after translation, so a translated sentence can place them in
    // its own order.
    options.title = TRANS ("Export COUNT projects as FORMAT?")
                        .replace ("COUNT", ShownNumber::count ((std::int64_t) exportProjects.size()))
                        .replace ("FORMAT", formatName);
    options.message = TRANS ("This can take a long time. With copied samples every project needs its own space, often many "
                             "gigabytes in total.")
                      + "\n\n"
                      + TRANS ("Free on the target drive: SIZE")
                            .replace ("SIZE", ShownNumber::size (exportTarget.getBytesFreeOnVolume()))
                      + "\n\n" + TRANS ("You can stop at any time. Finished projects stay.");
    options.acceptText = TRANS ("Export");
    options.cancelText = TRANS ("Cancel");
    // The dialog and the answer callback share the content, so the switch can still be read when
    // the answer comes, long after this method has returned.
    auto content = std::make_shared<BatchConfirmContent>();
    options.extra = content;
    const juce::WeakReference<ExportFeature> self (this);
    TonvikDialog::show (&dialogParent, options, [self, content] (bool accepted)
    {
        // Cancelling also discards the switch: the setting is written only together with an
        // accepted export.
        if (! accepted || self == nullptr)
            return;
        if (content->toggle.isOn())
            self->settings.writeText ("ask_before_batch_export", "0");
        self->startBatchExport();
    });
}

void ExportFeature::startBatchExport()
{
    // The conditions are tested here again because the dialog's answer may come much later.
    // waitsForInstrumentCheck must stay last: it notes the batch as waiting and changes the
    // window's progress, which should not happen for a batch that could not start anyway.
    if (batchRun != nullptr || exportProjects.size() < 2 || ! exportTarget.isDirectory()
        || ! ExportFormatCatalog::isDaw (window.format) || waitsForInstrumentCheck (WaitingRun::batch))
        return;

    std::vector<tonvikExportRun::BatchProject> projects;
    for (const auto& p : exportProjects)
    {
        tonvikExportRun::BatchProject project;
        const auto id = projectIdByUid.find (p.uid);
        // A project whose uid has no known id still joins the batch, with id 0, instead of being
        // dropped from the list.
        project.projectId = id != projectIdByUid.end() ? id->second : 0;
        project.uid = p.uid;
        project.name = exportProjectName (projectList, p.uid);
        // Without a row in the project list the source path stays empty.
        if (const auto row = projectList.rowForUid (p.uid))
            project.sourcePath = row->path;
        projects.push_back (std::move (project));
    }
    // A single run prepared earlier is given up here; exportSettingsChanged builds a new one when
    // a single project is chosen again.
    dawRun.reset();

    const auto database = library.databaseFile();
    const auto format = window.format;
    batchRun = std::make_unique<tonvikExportRun::BatchRun> (
        database, std::move (projects), exportTarget, database.getParentDirectory(),
        (tonvikExportRun::Format) ExportFormatCatalog::get (format).runFormat, window.copySamples,
        exportInstrumentChoiceFor (format));
    // A run that failed to start must not stay in batchRun, or the test at the top would refuse
    // the next attempt.
    if (! batchRun->start())
    {
        batchRun.reset();
        return;
    }
    window.setProgress (TRANS ("Preparing export"), 0.0, false);
    hooks.followRuns();
}

// Returns true whenever a batch existed, including the call that reports and removes it, so
// collectExport leaves the other runs alone in that round.
bool ExportFeature::collectBatchExport()
{
    if (batchRun == nullptr)
        return false;
    using tonvikExportRun::BatchStatus;
    // The copy is taken once, so the counts, rows and texts below belong to the same moment even
    // if the run moves on.
    const auto progress = batchRun->progress();
    const auto total = (int) progress.rows.size();
    const auto copySamples = window.copySamples;

    if (! progress.finished)
    {
        showBatchProgress (window, progress, copySamples, juce::Time::getMillisecondCounter());
        return true;
    }

    const auto format = (tonvikExportRun::Format) ExportFormatCatalog::get (window.format).runFormat;
    // Projects with gaps count as exported, failed and unreached ones do not: 5 complete, 2 with
    // gaps and 1 failed add 7.
    hooks.countUsage (exportUsageFeature (format),
                       progress.count (BatchStatus::Complete) + progress.count (BatchStatus::WithGaps));

    ExportReportView::Data data;
    // An error outranks a stop: if both are present, the report is marked as failed and not as
    // stopped.
    data.failed = progress.error.isNotEmpty();
    data.stopped = ! data.failed && progress.stopReason != 0;
    data.title = data.failed ? TRANS ("Export failed") : data.stopped ? TRANS ("Export stopped") : TRANS ("Export finished");
    data.error = progress.error;
    data.subtitle = TRANS (ExportFormatCatalog::get (window.format).name);
    data.projects = total;
    data.reportFile = progress.reportFile;
    // The folder is passed on only if it exists at this moment.
    if (progress.folder.isNotEmpty() && juce::File (progress.folder).isDirectory())
        data.folder = progress.folder;
    if (! data.failed)
    {
        data.rows = listRows (progress, true, copySamples, juce::Time::getMillisecondCounter());
        data.completeCount = progress.count (BatchStatus::Complete);
        data.withGapsCount = progress.count (BatchStatus::WithGaps);
        data.failedCount = progress.count (BatchStatus::Failed);
        data.notReachedCount = progress.count (BatchStatus::NotReached);
        // A non-zero reason marks the report as stopped, but just 1 and 2 have a text of their
        // own; with 0 the warning stays empty.
        data.warning = progress.stopReason == 2 ? TRANS ("The target drive is almost full")
                       : progress.stopReason == 1 ? TRANS ("Stopped")
                                                  : juce::String();
        // A missing report file does not make the batch a failure. The error text was empty up to
        // here, so nothing is overwritten, and the rows and counts stay in the report.
        if (progress.reportFile.isEmpty() || ! juce::File (progress.reportFile).existsAsFile())
            data.error = TRANS ("The export report could not be written");
    }
    window.setProjectRows ({});
    window.showFinishedReport (std::move (data));
    batchRun.reset();
    return true;
}
