/*
 * Sets up the export window's sound picker with the library, the sample player and the plugin scan
 * if one is held, then tells it which projects the export covers. showExport runs the set-up first
 * and sends the project ids once exportProjects is filled.
 */
#include "App/MainContent.h"

#include "App/ExportSoundChoice.h"

void MainContent::prepareExportSound()
{
    prepareExportSoundPicker (exportWindow, library.databaseFile(), -1, pluginScan.has_value(),
                              [self = juce::Component::SafePointer<MainContent> (this)]
                              {
                                  // A change reported after the controller is gone is dropped.
                                  if (self != nullptr)
                                      self->refreshPreparedExport();
                              },
                              &samplePlayer, library.databaseFile().getParentDirectory(),
                              pluginScan.has_value() ? &*pluginScan : nullptr, &settings);
}

void MainContent::setExportSoundScope()
{
    std::vector<std::int64_t> ids;
    ids.reserve (exportProjects.size());
    for (const auto& project : exportProjects)
        ids.push_back (project.projectId);
    setExportSoundTargetProjects (exportWindow, std::move (ids));
}
