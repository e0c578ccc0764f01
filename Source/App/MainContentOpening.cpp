/*
 * Opens a project on its page, loads its rows into the page model, and reloads or closes it later.
 * openProject shows a project already loaded as it stands and otherwise calls loadProjectInto,
 * which stops playback, reads the rows, fills the model and then the page, and records the opening
 * through the write queue. openProjectState holds the uid on the page and whether its load
 * succeeded, and the methods choose their path by it.
 */
#include "App/MainContent.h"

#include "App/Library/LibraryFeature.h"
#include "App/Playback/DragOutFeature.h"
#include "App/Playback/PlaybackFeature.h"
#include "App/Plugins/PluginsFeature.h"
#include "Core/Music/NotePictureView.h"
#include "Core/Music/Ticks.h"
#include "Library/Queries/ArrangementTempoMapRead.h"
#include "Library/Writing/ProjectUserData.h"
#include "Library/Queries/ProjectViewQuery.h"
#include "Library/Queries/ProjectViewQueryPresence.h"
#include "ViewModel/ArrangementWaveSlices.h"
#include "ViewModel/MiniArrangementOf.h"

void MainContent::openProject (const juce::String& uid)
{
    // Taken over first, because loadProjectInto stops the players; it is continued once the page
    // is up.
    const auto preview = playback->takeOverTablePreview (uid);
    auto& page = libraryView.projectDetail();
    // The way back is noted only when coming from outside the page. Going from one project page
    // straight to another keeps the place that was left first.
    if (! libraryView.isDetailVisibleForTest())
    {
        auto& returnPoint = libraryList->returnPoint();
        returnPoint.fromFilterStudio = false;
        returnPoint.folder = libraryList->navigation().currentFolder;
        returnPoint.searchText = libraryView.libraryBar().searchText();
        returnPoint.fromRemoved = libraryList->isShowingRemoved();
        returnPoint.sectionKey = activeSectionKey();
        returnPoint.uid = uid;
    }

    // After a failed load the uid matches but loaded is false, so opening the project again tries
    // a fresh load.
    if (uid == openProjectState.uid && openProjectState.loaded)
    {
        // Only another project's master stops; the page is shown as it was, focus untouched.
        const auto& key = samplePlayer.playingKey().isNotEmpty() ? samplePlayer.playingKey() : samplePlayer.loadingKey();
        // Opening b while "master:a" plays stops it, whereas "master:b" or a key without the
        // prefix plays on.
        if (key.startsWith ("master:") && key != "master:" + uid)
            samplePlayer.stop();
        page.setStatus ({});
        libraryView.showDetail (true);
        updateNavigationChrome();
        playback->continueTakenOverPreview (preview);
        return;
    }

    loadProjectInto (uid);
    if (openProjectState.loaded)
        playback->continueTakenOverPreview (preview);
    updateNavigationChrome();
    // JUCE expects a component to be showing before it takes the keyboard focus.
    if (page.isShowing())
        page.grabKeyboardFocus();
}

void MainContent::loadProjectInto (const juce::String& uid)
{
    stopClipPluginPreview();
    const auto started = juce::Time::getMillisecondCounterHiRes();
    // Compared now, because openProjectState.uid is overwritten further down. It tells a switch to
    // another project from a reload, which keeps the zoom and the sample choice work.
    const bool switching = uid != openProjectState.uid;
    if (switching)
        dropSampleChoiceWork (true);

    auto& page = libraryView.projectDetail();
    libraryView.showDetail (true);

    const auto master = "master:" + uid;
    // The project's own master may go on playing or loading through a reload; any other sample
    // stops.
    if (samplePlayer.playingKey() != master && samplePlayer.loadingKey() != master)
        samplePlayer.stop();
    clipPlayer.stop();
    stopArrangement();
    // The lanes may change with a reload too, so no render outlives the page it was made for.
    dragOut->closeTrackDrag();

    // The uid serves as the name when the project list has no row for it.
    juce::String name = uid;
    if (const auto row = projectList.rowForUid (uid))
        name = row->nameText;

    TonvikQueries::ProjectViewRows rows;
    juce::String error;
    const auto id = projectIdByUid.find (uid);
    if (id == projectIdByUid.end())
        error = "Projekt nicht gefunden: " + uid;
    else
        error = TonvikQueries::loadProjectView (library.reader(), id->second, rows, clipNotePictureNoteLimit());

    // An unknown uid and a failed read both end here.
    if (error.isNotEmpty())
    {
        // Stops this project's own master too, which the check above had let run on.
        samplePlayer.stop();
        juce::Logger::writeToLog ("Project view | could not be loaded | " + error);
        page.showLoadError (name);
        page.masterStrip().setPreviewPicture (nullptr);
        // The uid is kept although nothing was loaded, so reloadOpenProject still knows which
        // project to read again.
        openProjectState.uid = uid;
        openProjectState.loaded = false;
        return;
    }

    // Has to come before setRows, so the model receives rows in which vanished samples are already
    // marked.
    TonvikQueries::markVanishedSamples (rows);
    pageModel.setRows (rows);
    page.masterStrip().setPreviewPicture (miniArrangementOf (pageModel.arrangement()));
    const auto tempoText = rows.meta.tempo ? juce::String (*rows.meta.tempo) : juce::String();
    loadArrangementWaveSlices (library.databaseFile(), id->second, tempoText, rows.meta.tempoAutomated, pageModel);
    if (plugins->heldScan().has_value())
        pageModel.setPluginScan (*plugins->heldScan());
    const auto counted = plugins->counts().counts.find (id->second);
    // Known needs an entry for this project that is itself marked known; a project without an
    // entry counts as unknown.
    pageModel.setPluginCountKnown (counted != plugins->counts().counts.end() && counted->second.known);
    page.pluginsView().onScanRequest = [self = juce::Component::SafePointer<MainContent> (this)] (bool force)
    {
        if (self != nullptr)
            self->requestPluginScan (force);
    };
    // Wave slices, plugin scan and count state went into the model above, because the page is
    // filled from the model here.
    page.setData (pageModel.head(), pageModel.tabs(), pageModel.arrangement(), pageModel.samples(), pageModel.clips(),
                  pageModel.session(), pageModel.findings(), pageModel.plugins(), pageModel.instruments());
    page.setSampleFoldersSet (! settings.sampleFolders().isEmpty());
    requestWaveforms (rows);

    juce::Logger::writeToLog ("Project view | loaded | ms "
                              + juce::String (juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - started)) + " | "
                              + juce::String (rows.arrangementClipCount) + " clips");

    auto& arrangement = page.arrangementView();
    // A reload keeps the zoom, while scroll position, selected clip and detail are reset either
    // way.
    if (switching)
        arrangement.setZoomFactor (1.0);
    arrangement.setScrollPosition ({ 0, 0 });
    arrangement.setSelectedClip (0);
    arrangement.clearDetail();

    openProjectState.rowId = id->second;
    openProjectState.tempoText = tempoText;
    openProjectState.tempoAutomated = rows.meta.tempoAutomated;

    // Emptied first, so tempo changes of the project shown before cannot carry over.
    openTempoChanges.clear();
    bool tempoCurrent = false;
    if (const auto tempoError = TonvikQueries::readArrangementTempoMap (library.reader(), id->second, openTempoChanges, tempoCurrent);
        tempoError.isNotEmpty())
        juce::Logger::writeToLog ("Arrangement | tempo map not read | " + tempoError);
    const auto bpm = tonvik::tempoBpm (openProjectState.tempoText.toStdString());
    // A map needs both a current set of stored changes and a known tempo. If either is missing it
    // is nullopt, even when openTempoChanges holds entries.
    openTempoMap = tempoCurrent && bpm.known ? std::optional<tonvik::TempoMap> (tonvik::TempoMap (bpm.value, openTempoChanges))
                                             : std::nullopt;

    openProjectState.uid = uid;
    // Turns true only once the model, the page and the tempo data are in place.
    openProjectState.loaded = true;
    arrangementProjectOpened (uid);
    if (refreshOpenMaster())
        page.startMasterRefresh();

    const auto now = juce::Time::currentTimeMillis();
    if (auto* queue = library.writeQueue())
    {
        // The write may finish after the controller is gone. The completion therefore holds a
        // SafePointer and checks it before touching the list; a failure is logged in either case.
        const juce::Component::SafePointer<MainContent> self (this);
        queue->post ([uid, now] (TonvikDatabase& writer) { return ProjectUserData::markOpened (writer, uid, now); },
                     [self, uid, now] (bool ok, const juce::String& failure)
                     {
                         if (! ok)
                         {
                             juce::Logger::writeToLog ("Project | last opened could not be recorded | " + failure);
                             return;
                         }
                         if (self == nullptr)
                             return;
                         self->projectList.setLastOpenedForUid (uid, now);
                         // With the page showing, the list row is updated but the project tree is
                         // not rebuilt here.
                         if (! self->libraryView.isDetailVisibleForTest())
                             self->rebuildProjectTree();
                     },
                     WriteQueue::Safety::UserData);
    }
    // Reached only after a successful load, so a project that failed to load is not remembered as
    // the last one.
    settings.writeText ("last_project_uid", uid);
}

void MainContent::reloadOpenProject()
{
    stopClipPluginPreview();
    if (openProjectState.uid.isEmpty())
        return;

    if (projectIdByUid.contains (openProjectState.uid))
    {
        // loadProjectInto shows the page in every case, so its visibility is noted before and
        // restored after; a reload behind the table leaves the table in front.
        const bool pageShown = libraryView.isDetailVisibleForTest();
        loadProjectInto (openProjectState.uid);
        libraryView.showDetail (pageShown);
        return;
    }

    // The project has no id any more: playback and sample work end and the table returns. With the
    // uid cleared, a further reload has nothing to read and returns early.
    samplePlayer.stop();
    clipPlayer.stop();
    stopArrangement();
    dropSampleChoiceWork (true);
    openProjectState.uid = {};
    openProjectState.loaded = false;
    libraryView.showDetail (false);
}
