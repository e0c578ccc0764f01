/*
 * Opens a new Ableton Live export for a single project and hands the window the plugin sound to
 * use for it.
 */
#include "App/MainContent.h"

#include "App/ExportSoundChoice.h"

void MainContent::useTrackSoundInNewExport (const PendingPluginSoundUse& use)
{
    if (! exportIdle())
        return;
    const auto uid = listedProjectUid (use.projectId);
    if (uid.isEmpty())
        return;
    exportWindow.pendingFormat = ExportFormat::abletonLive;
    showExport (uid, {}, {});
    // showExport can return without showing the window; the pending format is then cleared, so it
    // cannot carry over into a later export.
    if (exportWindow.isVisible())
        setPluginSoundUseRequest (exportWindow, use);
    else
        exportWindow.pendingFormat.reset();
}
