/*
 * Reads a project from the library into the project page and keeps the shared state of the open
 * project in step with it. openProject only shows the page again when the project is already
 * loaded; otherwise loadProjectInto quiets the players, reads the rows and the tempo map, fills
 * the page model and hands it to the page. The open project's state, tempo changes and tempo map
 * are references to objects owned elsewhere, so their other holders see each change made here.
 * reloadOpenProject goes the same way, or closes the page when the project has left the library.
 */
#include "App/Project/ProjectPageFeature.h"

#include "App/OpenProject.h"
#include "Audio/Players/ClipPlayer.h"
#include "Audio/Players/SamplePlayer.h"
#include "Core/Music/NotePictureView.h"
#include "Core/Music/Ticks.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Queries/Arrangement/ArrangementTempoMapRead.h"
#include "Library/Writing/ProjectUserData.h"
#include "Library/Queries/Project/ProjectViewQuery.h"
#include "Library/Queries/Project/ProjectViewQueryPresence.h"
#include "UI/Library/LibraryView.h"
#include "ViewModel/ArrangementWaveSlices.h"
#include "ViewModel/MiniArrangementOf.h"
#include "ViewModel/ProjectListModel.h"
#include "ViewModel/Project/ProjectPageModel.h"

// Only the hooks are moved in and owned. Everything else is kept as a reference and must outlive
// this object.
ProjectPageFeature::ProjectPageFeature (TonvikLibrary& libraryToUse, AppConfig& settingsToUse, LibraryView& view,
                                        ProjectListModel& list, const ProjectIdsByUid& idByUid,
                                        ProjectViewModel& model, ClipPlayer& clips, SamplePlayer& samples,
                                        OpenProject& openProject, std::vector<tonvik::TempoChange>& tempoChanges,
                                        std::optional<tonvik::TempoMap>& tempoMap, Hooks hooksToUse)
    : library (libraryToUse),
      settings (settingsToUse),
      libraryView (view),
      projectList (list),
      projectIdByUid (idByUid),
      pageModel (model),
      clipPlayer (clips),
      samplePlayer (samples),
      openProjectState (openProject),
      openTempoChanges (tempoChanges),
      openTempoMap (tempoMap),
      hooks (std::move (hooksToUse))
{
}

ProjectPageFeature::~ProjectPageFeature() = default;

void ProjectPageFeature::openProject (const juce::String& uid)
{
    // Taken over before loading, because loadProjectInto stops the sample player unless it holds
    // this project's master. The preview is continued once the page is loaded, and not at all
    // after a failed load.
    const auto preview = hooks.takeOverTablePreview (uid);
    auto& page = libraryView.projectDetail();
    // Noted only when the page is not yet visible, so going from one project to another on the
    // page keeps the first return point.
    if (! libraryView.isDetailVisibleForTest())
        hooks.noteReturnPoint (uid);

    // The uid alone is not enough: a failed load stores it too, with loaded false, and opening the
    // project again must then retry.
    if (uid == openProjectState.uid && openProjectState.loaded)
    {
        // Only another project's master stops; the page is shown as it was, focus untouched.
        const auto& key = samplePlayer.playingKey().isNotEmpty() ? samplePlayer.playingKey() : samplePlayer.loadingKey();
        // When project b is opened, "master:a" is stopped, while "master:b" and keys without that
        // prefix play on.
        if (key.startsWith ("master:") && key != "master:" + uid)
            samplePlayer.stop();
        page.setStatus ({});
        libraryView.showDetail (true);
        hooks.updateNavigationChrome();
        hooks.continueTakenOverPreview (preview);
        return;
    }

    loadProjectInto (uid);
    if (openProjectState.loaded)
        hooks.continueTakenOverPreview (preview);
    hooks.updateNavigationChrome();
    // JUCE can give the focus only to a component that is on screen.
    if (page.isShowing())
        page.grabKeyboardFocus();
}

void ProjectPageFeature::loadProjectInto (const juce::String& uid)
{
    hooks.stopClipPluginPreview();
    const auto started = juce::Time::getMillisecondCounterHiRes();
    // Must be worked out before the new uid is stored further down. It tells another project from
    // a reload of the same one, which keeps its sample choice work and its zoom.
    const bool switching = uid != openProjectState.uid;
    if (switching)
        hooks.dropSampleChoiceWork (true);

    auto& page = libraryView.projectDetail();
    libraryView.showDetail (true);

    const auto master = "master:" + uid;
    // This project's own master may sound on through a reload; any other sample stops.
    if (samplePlayer.playingKey() != master && samplePlayer.loadingKey() != master)
        samplePlayer.stop();
    clipPlayer.stop();
    hooks.stopArrangement();
    // The lanes may change with a reload too, so no render outlives the page it was made for.
    hooks.closeTrackDrag();

    // The uid stands in when the list has no row for it, so the error page still has something to
    // show.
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

    if (error.isNotEmpty())
    {
        // Also stops the master that was spared above, since the page now shows an error.
        samplePlayer.stop();
        juce::Logger::writeToLog ("Project view | could not be loaded | " + error);
        page.showLoadError (name);
        page.masterStrip().setPreviewPicture (nullptr);
        openProjectState.uid = uid;
        openProjectState.loaded = false;
        return;
    }

    // Done before the rows go into the model, so that the model is built with the marks already
    // set.
    TonvikQueries::markVanishedSamples (rows);
    const auto tempoText = rows.meta.tempo ? juce::String (*rows.meta.tempo) : juce::String();
    // Read before the page is built: its seconds ruler follows the course playback keeps to.
    openTempoChanges.clear();
    // Stays false unless the read sets it. A failed read is logged and the page still loads.
    bool tempoCurrent = false;
    if (const auto tempoError = TonvikQueries::readArrangementTempoMap (library.reader(), id->second, openTempoChanges, tempoCurrent);
        tempoError.isNotEmpty())
        juce::Logger::writeToLog ("Arrangement | tempo map not read | " + tempoError);
    const auto bpm = tonvik::tempoBpm (tempoText.toStdString());
    // The map needs both a current read and a known tempo. Otherwise it is emptied, so the map of
    // the former project cannot stay behind.
    openTempoMap = tempoCurrent && bpm.known ? std::optional<tonvik::TempoMap> (tonvik::TempoMap (bpm.value, openTempoChanges))
                                             : std::nullopt;

    // The pointer leads into the shared openTempoMap and is null when there is no map.
    pageModel.setRows (rows, openTempoMap ? &*openTempoMap : nullptr);
    page.masterStrip().setPreviewPicture (miniArrangementOf (pageModel.arrangement()));
    // Works on the filled model and comes before setData, which hands the model's parts to the
    // page.
    loadArrangementWaveSlices (library.databaseFile(), id->second, tempoText, rows.meta.tempoAutomated, pageModel);
    hooks.preparePluginRows (id->second);
    page.setData (pageModel.head(), pageModel.tabs(), pageModel.arrangement(), pageModel.samples(), pageModel.clips(),
                  pageModel.session(), pageModel.findings(), pageModel.plugins(), pageModel.instruments());
    page.setSampleFoldersSet (! settings.sampleFolders().isEmpty());
    hooks.requestWaveforms (rows);

    juce::Logger::writeToLog ("Project view | loaded | ms "
                              + juce::String (juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - started)) + " | "
                              + juce::String (rows.arrangementClipCount) + " clips");

    auto& arrangement = page.arrangementView();
    // A reload keeps the zoom the user had chosen; scroll position, selection and clip detail are
    // reset either way.
    if (switching)
        arrangement.setZoomFactor (1.0);
    arrangement.setScrollPosition ({ 0, 0 });
    arrangement.setSelectedClip (0);
    arrangement.clearDetail();

    openProjectState.rowId = id->second;
    openProjectState.tempoText = tempoText;
    openProjectState.tempoAutomated = rows.meta.tempoAutomated;

    // Set only after the page has been filled, and before the hooks below, which are called with
    // the project already marked as open.
    openProjectState.uid = uid;
    openProjectState.loaded = true;
    // An unknown end is stored as 0 ticks.
    openProjectState.arrangementEndTicks = pageModel.arrangement().endKnown ? pageModel.arrangement().endTicks : 0;
    hooks.arrangementProjectOpened (uid);
    if (hooks.refreshOpenMaster())
        page.startMasterRefresh();

    // One time for both uses, so the database and the list row are given the same moment.
    const auto now = juce::Time::currentTimeMillis();
    // Recording the time is an extra: without a queue it is left out and the page opens all the
    // same.
    if (auto* queue = library.writeQueue())
    {
        const juce::WeakReference<ProjectPageFeature> self (this);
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
                         // The list is updated only after the write succeeded. The tree is rebuilt
                         // only while the page is not covering it.
                         self->projectList.setLastOpenedForUid (uid, now);
                         if (! self->libraryView.isDetailVisibleForTest())
                             self->hooks.rebuildProjectTree();
                     },
                     WriteQueue::Safety::UserData);
    }
    // A failed load returned earlier, so the setting names the last project that really loaded.
    settings.writeText ("last_project_uid", uid);
}

void ProjectPageFeature::reloadOpenProject()
{
    hooks.stopClipPluginPreview();
    if (openProjectState.uid.isEmpty())
        return;

    if (projectIdByUid.contains (openProjectState.uid))
    {
        // loadProjectInto brings the page to the front. The visibility is noted first and put back
        // afterwards, so a reload in the background does not pull the user away from the library.
        const bool pageShown = libraryView.isDetailVisibleForTest();
        loadProjectInto (openProjectState.uid);
        libraryView.showDetail (pageShown);
        return;
    }

    // The project is no longer in the library, so what sounds is stopped before the state is
    // cleared and the page is hidden.
    samplePlayer.stop();
    clipPlayer.stop();
    hooks.stopArrangement();
    hooks.dropSampleChoiceWork (true);
    openProjectState.uid = {};
    openProjectState.loaded = false;
    libraryView.showDetail (false);
}
