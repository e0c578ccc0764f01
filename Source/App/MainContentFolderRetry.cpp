/*
 * Hands the reading of folders for a new version straight to scans, which must exist by then.
 */
#include "App/MainContent.h"

void MainContent::maybeReadFoldersForNewVersion()
{
    scans->maybeReadFoldersForNewVersion();
}
