/*
 * Opens the export window for the project a plugin sound comes from and hands that sound over as a
 * request, provided no export is busy.
 */
#include "App/Export/ExportFeature.h"

#include "App/Export/ExportInstrumentControl.h"
#include "App/Export/ExportSoundChoice.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "ViewModel/ProjectListModel.h"

void ExportFeature::useTrackSoundInNewExport (const PendingPluginSoundUse& use)
{
    if (! exportIdle())
        return;
    const auto uid = hooks.listedUid (use.projectId);
    if (uid.isEmpty())
        return;
    // Set before the window opens, and taken back below if it does not.
    window.pendingFormat = ExportFormat::abletonLive;
    showExport (uid, {}, {});
    if (window.isVisible())
        setPluginSoundUseRequest (window, use);
    else
        window.pendingFormat.reset();
}
