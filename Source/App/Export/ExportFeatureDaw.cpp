/*
 * Polls the export runs and shows either their progress or a finished report in the window.
 * collectExport asks for the batch first, then the single DAW run, then the file export, and the
 * first two tell by their return value whether the round ends with them. A finished run is reset
 * right after its report is handed over, so a result is reported once.
 */
#include "App/Export/ExportFeature.h"

#include "App/Export/ExportInstrumentControl.h"
#include "App/Export/ExportStationDisplay.h"
#include "Export/Bulk/BulkExportRun.h"
#include "Export/Bulk/DawBatchRun.h"
#include "Export/Run/DawExportRun.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ProjectListModel.h"
#include "ViewModel/ShownNumber.h"

void ExportFeature::collectExport()
{
    if (collectBatchExport())
        return;
    if (collectDawExport())
        return;
    if (bulkRun != nullptr)
        collectBulkExport();
}

// For one project the subtitle reads like "Song as FORMAT" and subtitleLead repeats its first
// part, the name. For none or several it is the format name alone and the lead is left untouched.
void ExportFeature::setExportSubject (ExportReportView::Data& data, const juce::String& formatName) const
{
    data.subtitle = formatName;
    if (exportProjects.size() != 1)
        return;
    data.subtitleLead = exportProjectName (projectList, exportProjects.front().uid);
    // The replacement works on the translated suffix before the name is joined to it, so a project
    // name that contains "FORMAT" is not altered.
    data.subtitle = data.subtitleLead + TRANS (" as FORMAT").replace ("FORMAT", formatName);
}

bool ExportFeature::collectDawExport()
{
    if (dawRun == nullptr)
        return false;
    // A prepared run exists before anyone presses export. Neither running nor finished, it counts
    // as no activity here.
    if (! dawRun->isThreadRunning() && ! dawRun->result().finished)
        return false;

    if (const auto result = dawRun->result(); result.finished)
    {
        // Usage is counted for the format the run was prepared with, and not at all after a stop
        // or an error.
        const auto format = dawRun->request().format;
        if (! result.stopped && result.error.isEmpty())
            hooks.countUsage (exportUsageFeature (format), 1);

        ExportReportView::Data data;
        data.title = result.stopped ? TRANS ("Export stopped")
                     : result.error.isNotEmpty() ? TRANS ("Export failed")
                                                 : TRANS ("Export finished");
        data.failed = result.error.isNotEmpty();
        data.stopped = result.stopped;
        setExportSubject (data, TRANS (ExportFormatCatalog::get (window.format).name));
        // A failed report keeps the whole subtitle but has no separate lead and no project count.
        if (data.failed)
            data.subtitleLead.clear();
        else
            data.projects = (int) exportProjects.size();
        data.reportFile = result.reportFile;
        if (result.reportFile.isNotEmpty())
            data.folder = juce::File (result.reportFile).getParentDirectory().getFullPathName();
        data.error = result.error;
        window.showFinishedReport (std::move (data));
        // After this reset startExport has no single run to start until exportSettingsChanged
        // prepares another.
        dawRun.reset();
        // False although a run was handled: it no longer occupies the round, so collectExport goes
        // on to bulkRun.
        return false;
    }

    const auto progress = dawRun->progress();
    if (exportProjects.size() == 1)
    {
        window.setProjectHeaderParts (exportProjectName (projectList, exportProjects.front().uid), {});
        window.repaint();
    }
    window.setProgress (TRANS ("Exporting"), overallFraction (progress), false);
    window.setStations (stationState (progress, window.copySamples),
                              TRANS ("Run time TIME").replace ("TIME", elapsedText (dawRun->elapsedMilliseconds())));
    return true;
}

void ExportFeature::collectBulkExport()
{
    const auto progress = bulkRun->progress();
    // Finished projects over all projects, so 3 of 12 gives 0.25; an empty run gives 0 instead of
    // dividing by zero.
    const auto fraction = progress.projectCount > 0 ? (double) progress.projectsDone / progress.projectCount : 0.0;
    if (progress.finished)
    {
        ExportReportView::Data data;
        if (progress.stopped)
        {
            data.title = TRANS ("Export stopped");
            data.stopped = true;
        }
        else if (progress.reportFile == juce::File())
        {
            // A run that was not stopped and yet names no report file is taken as failed, and its
            // reason comes from failure().
            data.title = TRANS ("Export failed");
            data.failed = true;
            setExportSubject (data, TRANS ("MIDI and audio files"));
            data.subtitleLead.clear();
            data.error = progress.failure();
        }
        else
        {
            data.title = TRANS ("Export finished");
            setExportSubject (data, TRANS ("MIDI and audio files"));
            data.projects = (int) exportProjects.size();
            data.reportFile = progress.reportFile.getFullPathName();
            if (progress.reportFile != juce::File())
                data.folder = progress.reportFile.getParentDirectory().getFullPathName();
        }
        window.showFinishedReport (std::move (data));
        bulkRun.reset();
        return;
    }

    // The number names the project being worked on, one more than those done: 0 done of 12 shows
    // 1. The upper limit keeps 12 done of 12 from showing 13.
    const auto text = withPlaceholders (TRANS ("Project COUNT of TOTAL: NAME"),
                                        { { "COUNT", ShownNumber::count (juce::jmin (progress.projectsDone + 1, progress.projectCount)) },
                                          { "TOTAL", ShownNumber::count (progress.projectCount) },
                                          { "NAME", progress.currentProject } });
    const auto detail = withPlaceholders (TRANS ("Copying samples: COUNT of TOTAL"),
                                          { { "COUNT", ShownNumber::count (progress.samplesDone) },
                                            { "TOTAL", ShownNumber::count (progress.sampleCount) } });
    window.setProgress (text, fraction, false, detail);
}
