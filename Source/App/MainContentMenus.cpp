/*
 * Builds the project menus feature and forwards removing, reading again, the export idle check and
 * user data writes to it. The hooks lead the other way, letting the feature open projects, start
 * scans and reload the list through the controller.
 */
#include "App/MainContent.h"
#include "App/Playback/PlaybackFeature.h"

#include "App/Project/ProjectMenusFeature.h"
#include "App/Scan/ScanFeature.h"

std::unique_ptr<ProjectMenusFeature> MainContent::makeProjectMenus()
{
    ProjectMenusFeature::Hooks hooks;
    // Read at each call, so the answer follows the page as other projects are opened.
    hooks.openProjectUid = [this] { return openProjectState.uid; };
    hooks.openProject = [this] (const juce::String& uid) { openProject (uid); };
    hooks.toggleFavorite = [this] (const juce::String& uid, bool favorite) { toggleFavorite (uid, favorite); };
    // The menu decides the target and whether unchanged files are read; the last two arguments are
    // fixed.
    hooks.startScan = [this] (const juce::File& target, bool readUnchanged) { startScan (target, readUnchanged, false, {}); };
    // A waiting queue counts as busy too, so the answer stays true between two queued scans, when
    // neither is running.
    hooks.scanBusy = [this] { return scanning->queue().scanRunning() || ! scanning->queue().queued().empty(); };
    hooks.markStudioStale = [this] { markStudioStale(); };
    hooks.loadProjects = [this] { return loadProjects(); };
    hooks.displayedRows = [this] { return displayedRows(); };
    auto made = std::make_unique<ProjectMenusFeature> (library, settings, libraryView, projectList, projectPathByUid,
                                                       projectIdByUid, storedMasterByUid, *this, std::move (hooks));
    // These two are set on the finished object, as the other hooks have already been moved into
    // its constructor.
    made->laterSlices.chooseMaster = [this] (const juce::String& uid) { playback->chooseMaster (uid); };
    made->laterSlices.saveMaster = [this] (const juce::String& uid, const juce::String& path) { playback->saveMaster (uid, path); };
    return made;
}

void MainContent::removeProjects (const std::vector<juce::String>& uids)
{
    projectMenus->removeProjects (uids);
}

void MainContent::readProjectAgain (const juce::String& uid)
{
    projectMenus->readProjectAgain (uid);
}

bool MainContent::exportIdle() const
{
    return projectMenus->exportIdle();
}

void MainContent::postUserData (WriteQueue::Job job, WriteQueue::Completion completion, bool refreshStatistics)
{
    // Job and completion are moved on, so the feature takes them over from here.
    projectMenus->postUserData (std::move (job), std::move (completion), refreshStatistics);
}
