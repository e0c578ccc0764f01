#pragma once

#include "Export/Bulk/BulkExport.h"
#include "UI/Export/ExportFeatureBand.h"
#include "UI/Export/ExportFormatCatalog.h"
#include "ViewModel/ProjectListModel.h"

#include <juce_core/juce_core.h>

#include <vector>

class ExportWindow;
class TonvikLibrary;

/** What the export window says about the projects in scope: the scope cards' detail lines, the
    header with name, tempo and metre, and the feature band. Message thread. */

/** What a single project's stored tempo says about its export. */
struct ExportTempoFacts
{
    bool hasTempoChanges = false;
    bool changesKnown = false;
    /** -1 when no single project was read. */
    int changeCount = -1;
    bool flTempoFits = false;
};

/** The name the project goes by in the library, or the translated "Project" without a row. */
juce::String exportProjectName (const ProjectListModel& model, const juce::String& uid);

/** "120 BPM, 4/4", either part alone, or empty. */
juce::String tempoAndMeter (const ProjectRowView& row);

/** One project: its name, DAW and tempo; several: "COUNT projects: DAW n, ..." with the three
    largest DAWs and "..." for more. */
juce::String exportScopeDetail (const ProjectListModel& model, const std::vector<tonvik::BulkExportProject>& projects);

/** The count line, or the name and tempo of a single project. */
void showExportHeader (ExportWindow& window, const ProjectListModel& model,
                       const std::vector<tonvik::BulkExportProject>& projects, const juce::String& countLine);

/** Reads the project back; leaves `facts` as they are when it cannot be read. */
void tempoChangeState (TonvikLibrary& library, const tonvik::BulkExportProject& project, ExportTempoFacts& facts);

/** The project's source format key, empty when it cannot be read. */
juce::String exportSource (TonvikLibrary& library, const tonvik::BulkExportProject& project);

std::vector<ExportFeatureBand::Item> exportFeatureItems (ExportFormat format, const juce::String& sourceFormat,
                                                         const ExportTempoFacts& facts, bool severalProjects);
