/*
 * Connects the library update box and the reading chip to scans, and passes requests to start or
 * stop an update on to it. The callbacks are set before scans is asked to update, so a box it
 * shows can already answer clicks.
 */
#include "App/MainContent.h"

void MainContent::maybeUpdateLibrary()
{
    // Without an open library nothing is wired and no update is asked for.
    if (! library.isOpen())
        return;

    auto& box = libraryView.libraryUpdateBox();
    box.onDetails = [this] { scans->showUpdateDetails(); };
    box.onPause = [this] { stopLibraryUpdate(); };
    box.onContinue = [this] { startLibraryUpdate(); };
    box.onOk = [this] { libraryView.dismissLibraryUpdateBox(); };
    readingChip.onClick = [this] { scans->chipClicked(); };
    libraryView.onLibraryUpdateBoxClosed = [this] { scans->libraryUpdateBoxClosed(); };

    scans->maybeUpdateLibrary();
}

void MainContent::startLibraryUpdate()
{
    scans->startLibraryUpdate();
}

void MainContent::stopLibraryUpdate()
{
    scans->stopLibraryUpdate();
}
