/*
 * Connects the export window to the sound picker, giving it the library's database, the plugin
 * scan if there is one and the ids of the projects to be exported.
 */
#include "App/Export/ExportFeature.h"

#include "App/Export/ExportInstrumentControl.h"
#include "App/Export/ExportSoundChoice.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "ViewModel/ProjectListModel.h"

void ExportFeature::prepareExportSound()
{
    // The callback holds the feature weakly because it may be called after the feature is gone.
    // Without a scan the picker gets a null pointer.
    prepareExportSoundPicker (window, library.databaseFile(), -1, pluginScan.has_value(),
                              [self = juce::WeakReference<ExportFeature> (this)]
                              {
                                  if (self != nullptr)
                                      self->refreshPreparedExport();
                              },
                              &samplePlayer, library.databaseFile().getParentDirectory(),
                              pluginScan.has_value() ? &*pluginScan : nullptr, &settings);
}

void ExportFeature::setExportSoundScope()
{
    std::vector<std::int64_t> ids;
    ids.reserve (exportProjects.size());
    for (const auto& project : exportProjects)
        ids.push_back (project.projectId);
    setExportSoundTargetProjects (window, std::move (ids));
}
