/*
 * Stands between the scan queue and the user interface. As the queue's host it answers questions
 * about the library and carries out what the queue wants shown; in the other direction it connects
 * the buttons of the import dialog, the update box and the reading chip to the queue. What lies
 * outside its own views is reached through the hooks. wireScanQueue has to run before the dialog's
 * buttons work, and maybeUpdateLibrary connects the box and the chip.
 */
#include "App/Scan/ScanFeature.h"

#include "App/Scan/MailLink.h"
#include "App/Settings/SettingsWindow.h"
#include "App/TonvikLocalisation.h"
#include "Library/Database/TonvikVersion.h"
#include "UI/Import/ImportMail.h"
#include "UI/Library/LibraryView.h"
#include "UI/Plugins/PluginOverviewView.h"
#include "UI/Widgets/TonvikTabBar.h"
#include "Usage/LibraryUpdateNews.h"

ScanFeature::ScanFeature (TonvikLibrary& libraryToUse, AppConfig& settings, Views viewsToUse, Hooks hooksToUse)
    : library (libraryToUse), views (viewsToUse), hooks (std::move (hooksToUse))
{
    // Built in the body, after library, views and hooks are set, because the queue receives this
    // object as its host.
    scans = std::make_unique<ScanQueue> (library, settings, static_cast<ScanQueue::Host&> (*this),
                                         ScanQueue::Views { views.libraryView.importDialog(), views.readingChip,
                                                            views.libraryView.libraryUpdateBox() });
}

bool ScanFeature::libraryOpen()
{
    return library.isOpen();
}

juce::String ScanFeature::libraryProblem()
{
    return library.problemText();
}

bool ScanFeature::libraryBarShowing()
{
    return views.libraryView.libraryBar().isShowing();
}

void ScanFeature::updateTimer()
{
    // The reading state is handed over first, so that it is up to date when the timer hook runs.
    hooks.setScanRunning (scans->isReading());
    hooks.updateTimer();
}

juce::String ScanFeature::whatsNewSentence()
{
    return LibraryUpdateNews::sentence();
}

void ScanFeature::setPluginsUpdateNote (bool on)
{
    views.pluginView.setLibraryUpdateRunning (on);
}

void ScanFeature::setTourAvailable (bool on)
{
    // The running state is passed on even when no settings window is open; only the window's own
    // update depends on one.
    hooks.setScanRunning (scans->isReading());
    if (auto* window = hooks.settingsWindow())
        window->setTourAvailable (on);
}

void ScanFeature::setSampleSearch (std::optional<int> count, bool canStart)
{
    // Without an open settings window the values are dropped here, not kept for later.
    if (auto* window = hooks.settingsWindow())
        window->setSampleSearch (count, canStart);
}

void ScanFeature::showLibraryUpdateBox()
{
    auto* top = views.window.getTopLevelComponent();
    // The box is placed by the chip, whose bounds are converted to the top-level component's
    // coordinates: a chip of 80 by 24 at 300, 10 in the window gives the area 300, 10, 80, 24.
    views.libraryView.showLibraryUpdateBox (top->getLocalArea (&views.readingChip, views.readingChip.getLocalBounds()));
}

void ScanFeature::dismissLibraryUpdateBox()
{
    views.libraryView.dismissLibraryUpdateBox();
}

void ScanFeature::selectLibraryTab()
{
    views.tabs.setSelectedTab (0);
}

void ScanFeature::showImportDialog()
{
    auto& dialog = views.libraryView.importDialog();
    dialog.setVisible (true);
    dialog.toFront (true);
}

void ScanFeature::openAddProjects()
{
    if (auto& addProjects = views.libraryView.libraryBar().onAddProjects)
        addProjects();
}

void ScanFeature::wireScanQueue()
{
    auto& dialog = views.libraryView.importDialog();
    // The window owns the chooser; it sets onChooseFolder after building the controller.
    dialog.onChooseFolders = [this] { hooks.chooseFolder(); };
    dialog.onStop = [this]
    {
        // One stop button serves two kinds of run: a library update is stopped as such, and any
        // other scan is cancelled.
        if (scans->updateRunReading())
            scans->stopLibraryUpdate();
        else
            scans->cancelScan();
    };
    dialog.onOpenEmail = [this] { mailImportFailures(); };
    dialog.onShowUpdate = [this]
    {
        auto& shown = views.libraryView.importDialog();
        // The dialog is switched to reading and to the update run before the queue fills it, and
        // comes to the front last.
        shown.setState (ImportDialog::State::Reading);
        shown.setLibraryUpdateRun (true);
        scans->updateImportDialog (false);
        shown.toFront (true);
    };
}

void ScanFeature::updateScanStatus()
{
    // Polls first, so that the folders shown afterwards reflect the queue's latest state.
    scans->poll();
    hooks.showReadingFolders();
}

void ScanFeature::endForQuit()
{
    scans->endForQuit();
}

void ScanFeature::stopScanForShutdown()
{
    scans->stopScanForShutdown();
}

// Connects the update box and the chip, then lets the queue decide about an update. With the
// library closed nothing is connected. A repeated call simply replaces the handlers.
void ScanFeature::maybeUpdateLibrary()
{
    if (! library.isOpen())
        return;

    auto& libraryView = views.libraryView;
    auto& box = libraryView.libraryUpdateBox();
    // The handlers are set before the queue is asked, so the buttons already work if it shows the
    // box at once.
    box.onDetails = [this] { scans->showUpdateDetails(); };
    box.onPause = [this] { scans->stopLibraryUpdate(); };
    box.onContinue = [this] { scans->startLibraryUpdate(); };
    box.onOk = [this] { views.libraryView.dismissLibraryUpdateBox(); };
    views.readingChip.onClick = [this] { scans->chipClicked(); };
    libraryView.onLibraryUpdateBoxClosed = [this] { scans->libraryUpdateBoxClosed(); };

    scans->maybeUpdateLibrary();
}

// Builds a mail about the failures from the runs the queue holds and hands its link to the
// desktop's mail program. An empty current language is given as "en".
void ScanFeature::mailImportFailures()
{
    const auto language = TonvikLocalisation::currentLanguage();
    const auto link = ImportMail::build (scans->runs(), TonvikVersion::full(), juce::SystemStats::getOperatingSystemName(),
                                         language.isNotEmpty() ? language : juce::String ("en"),
                                         juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName());
    MailLink::open (link.toString (true));
}
