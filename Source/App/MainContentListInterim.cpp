#include "App/MainContent.h"

// Leaving a project page for the table.

void MainContent::showProjectTable()
{
    stopClipPluginPreview();
    libraryView.showDetail (false);
}
