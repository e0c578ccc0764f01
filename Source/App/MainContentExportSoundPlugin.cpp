#include "App/MainContent.h"

#include "App/ExportSoundChoice.h"

void MainContent::useTrackSoundInNewExport (const PendingPluginSoundUse& use)
{
    if (! exportIdle())
        return;
    const auto found = std::find_if (projectIdByUid.begin(), projectIdByUid.end(),
                                     [&use] (const auto& entry) { return entry.second == use.projectId; });
    if (found == projectIdByUid.end())
        return;
    exportWindow.pendingFormat = ExportFormat::abletonLive;
    showExport (found->first, {}, {});
    if (exportWindow.isVisible())
        setPluginSoundUseRequest (exportWindow, use);
    else
        exportWindow.pendingFormat.reset();
}
