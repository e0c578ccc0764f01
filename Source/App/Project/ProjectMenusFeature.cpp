/*
 * Shows the context menus of projects, folders and the removed section and runs what the user
 * picks. A request from a view reaches a show method, the entries are built from the current
 * state, and the menu answers later with an id that selects the operation. The look-up maps are
 * references to data kept elsewhere, so running an entry reads them afresh and can meet a newer
 * state than the menu was built from. The hooks are called without a test and must be set, while
 * the laterSlices callbacks are tested before use.
 */
#include "App/Project/ProjectMenusFeature.h"

#include "App/FileOpening.h"
#include "Library/Database/IntegrityProbe.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Queries/ProjectListQuery.h"
#include "UI/Library/LibraryView.h"
#include "ViewModel/ProjectListModel.h"

// The context menus of the project table, the tree's project, folder and removed entries
// and the project page, and the operations their items run.

ProjectMenusFeature::ProjectMenusFeature (TonvikLibrary& libraryToUse, AppConfig& settingsToUse, LibraryView& view,
                                          ProjectListModel& list, const std::map<juce::String, juce::String>& pathByUid,
                                          const ProjectIdsByUid& idByUid,
                                          const std::map<juce::String, juce::String>& masterByUid,
                                          juce::Component& parent, Hooks hooksToUse)
    : library (libraryToUse),
      settings (settingsToUse),
      libraryView (view),
      projectList (list),
      projectPathByUid (pathByUid),
      projectIdByUid (idByUid),
      storedMasterByUid (masterByUid),
      dialogParent (parent),
      hooks (std::move (hooksToUse))
{
}

// Defined here, where IntegrityProbe is a complete type; the header only forward-declares it, and
// the unique_ptr member needs the full type to delete it.
ProjectMenusFeature::~ProjectMenusFeature() = default;

void ProjectMenusFeature::stop()
{
    integrityProbe.reset();
}

// The callbacks hold a plain this pointer, so the views must not raise a menu request once this
// object is gone. Only the tree passes a folder key; the table and the project page pass an empty
// one, which keeps the folder entries out of their menus.
void ProjectMenusFeature::wireProjectMenus()
{
    auto& tree = libraryView.projectTree();
    tree.onProjectMenu = [this] (const std::vector<juce::String>& uids, const juce::String& folderKey, juce::Point<int> point)
    { showProjectMenu (uids, point, folderKey); };
    tree.onFolderMenu = [this] (const juce::String& folder, juce::Point<int> point) { showFolderMenu (folder, point); };
    tree.onRemovedMenu = [this] (juce::Point<int> point) { showRemovedMenu (point); };
    libraryView.projectTable().onMenu = [this] (const std::vector<juce::String>& uids, juce::Point<int> point)
    { showProjectMenu (uids, point, {}); };
    libraryView.projectDetail().onProjectActions = [this] (juce::Point<int> point)
    {
        if (const auto uid = hooks.openProjectUid(); uid.isNotEmpty())
            showProjectMenu ({ uid }, point, {});
    };
}

bool ProjectMenusFeature::exportIdle() const
{
    return ! laterSlices.exportIdle || laterSlices.exportIdle();
}

bool ProjectMenusFeature::canChangeLocation() const
{
    // Without a write queue nothing can be pending, so a null queue does not block a change of
    // location.
    const auto* queue = library.writeQueue();
    return ! hooks.scanBusy() && (queue == nullptr || queue->pending() == 0);
}

ProjectMenus::Items ProjectMenusFeature::buildProjectMenu (const std::vector<juce::String>& uids, const juce::String& folderKey) const
{
    ProjectMenus::ProjectFacts facts;
    facts.count = (int) uids.size();
    if (uids.empty())
        return {};
    const auto& first = uids.front();
    // The first uid decides for the whole selection: if the first of three uids has no entry in
    // projectIdByUid, the menu offers putting back or deleting all three.
    facts.removed = ! projectIdByUid.contains (first);
    facts.underFolder = folderKey.isNotEmpty();
    // juce::File expects an absolute path and asserts on a relative one in debug builds, so the
    // text is tested first; an unknown or relative path counts as a missing file.
    if (const auto path = projectPathByUid.find (first); path != projectPathByUid.end() && juce::File::isAbsolutePath (path->second))
        facts.fileExists = juce::File (path->second).exists();
    const auto row = projectList.rowForUid (first);
    facts.favorite = row && row->favorite;
    facts.hasChosenMaster = storedMasterByUid.contains (first);
    facts.libraryIdle = canChangeLocation();
    facts.exportIdle = exportIdle();
    return ProjectMenus::projectMenu (facts);
}

juce::Rectangle<int> ProjectMenusFeature::menuTargetFor (juce::Point<int> screenPoint) const
{
    // Keyboard requests carry no point; the menu then opens over the library.
    if (screenPoint.isOrigin())
        screenPoint = libraryView.localPointToGlobal (libraryView.getLocalBounds().getCentre());
    return { screenPoint.x, screenPoint.y, 1, 1 };
}

void ProjectMenusFeature::showProjectMenu (const std::vector<juce::String>& uids, juce::Point<int> screenPoint, const juce::String& folderKey)
{
    if (uids.empty())
        return;
    // showMenuAsync returns at once and the choice arrives later. The callback therefore keeps its
    // own copies of uids and folderKey, whose originals may be gone by then, and a weak reference
    // that turns null when this object is destroyed.
    const juce::WeakReference<ProjectMenusFeature> self (this);
    ProjectMenus::toPopupMenu (buildProjectMenu (uids, folderKey))
        .showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (menuTargetFor (screenPoint)),
                        [self, uids, folderKey] (int chosen)
                        {
                            if (self != nullptr)
                                self->runProjectMenuItem (uids, folderKey, chosen);
                        });
}

void ProjectMenusFeature::runProjectMenuItem (const std::vector<juce::String>& uids, const juce::String& folderKey, int itemId)
{
    // JUCE reports 0 when a menu is dismissed without a choice.
    if (uids.empty() || itemId == 0)
        return;
    // Folder entries are split off before the state of the project matters: id 102 becomes folder
    // item 2, which removes the folder. Ids of project entries therefore have to stay below
    // folderBase.
    if (itemId >= ProjectMenus::folderBase)
    {
        runFolderItem (folderKey, itemId - ProjectMenus::folderBase);
        return;
    }

    const auto first = uids.front();
    const auto path = projectPathByUid.find (first);
    // A default File stands for a path that is unknown or not absolute; the cases that show or
    // open the file test for it and then do nothing.
    const auto file = path != projectPathByUid.end() && juce::File::isAbsolutePath (path->second) ? juce::File (path->second)
                                                                                                 : juce::File();
    // Ids 1, 2 and 3 mean put back, show and delete here but open, rename and read again below, so
    // this test has to be the same one buildProjectMenu uses for the removed state.
    if (! projectIdByUid.contains (first))
    {
        switch (itemId)
        {
            case 1: restoreProjects (uids); break;
            case 2:
                if (file != juce::File())
                    FileOpening::reveal (file);
                break;
            case 3: purgeProjects (uids); break;
            default: break;
        }
        return;
    }

    // Only removing and exporting take the whole selection. The other cases act on the first
    // project, which fits projectMenu offering them for a single project only.
    switch (itemId)
    {
        case 1: hooks.openProject (first); break;
        case 2: renameProject (first); break;
        case 3: readProjectAgain (first); break;
        case 4:
            if (file != juce::File())
                FileOpening::reveal (file);
            break;
        case 5: removeProjects (uids); break;
        case 6:
        {
            const auto row = projectList.rowForUid (first);
            // The hook takes the wanted state, the opposite of the row's present one; a project
            // without a row is made a favorite.
            hooks.toggleFavorite (first, ! (row && row->favorite));
            break;
        }
        case 7:
            if (laterSlices.chooseMaster)
                laterSlices.chooseMaster (first);
            break;
        case 8:
            if (laterSlices.saveMaster)
                laterSlices.saveMaster (first, {});
            break;
        case 10: changeLocation (first, {}); break;
        case 11:
            if (file != juce::File())
                FileOpening::open (file, "Open in DAW | not opened | ");
            break;
        case 12: exportFromMenu (uids); break;
        default: break;
    }
}

void ProjectMenusFeature::addFolderItems (juce::PopupMenu& menu, int base, bool full) const
{
    const bool idle = canChangeLocation();
    for (const auto& item : ProjectMenus::folderItems (base, full, idle, exportIdle()))
        menu.addItem (item.id, item.text, item.enabled);
}

void ProjectMenusFeature::showFolderMenu (const juce::String& folder, juce::Point<int> screenPoint)
{
    juce::PopupMenu menu;
    // Base 1 keeps the first entry off id 0, which JUCE reserves for a dismissed menu, and the
    // callback takes it off again. Removing the folder has id 3 and arrives as item 2; a dismissal
    // arrives as -1, which runFolderItem ignores.
    addFolderItems (menu, 1, true);
    const juce::WeakReference<ProjectMenusFeature> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ screenPoint.x, screenPoint.y, 1, 1 }),
                        [self, folder] (int chosen)
                        {
                            if (self != nullptr)
                                self->runFolderItem (folder, chosen - 1);
                        });
}

void ProjectMenusFeature::runFolderItem (const juce::String& folder, int item)
{
    if (folder.isEmpty())
        return;
    // The item numbers are the offsets folderItems adds to its base, so a change there has to be
    // repeated here.
    switch (item)
    {
        // New and changed files are read; unchanged and removed ones are left alone.
        case 0: hooks.startScan (juce::File (folder), false); break;
        case 1: FileOpening::reveal (juce::File (folder)); break;
        case 2: removeFolder (folder); break;
        case 4: changeLocation ({}, folder); break;
        case 5:
            if (laterSlices.showExport)
                laterSlices.showExport ({}, folder, {});
            break;
        default: break;
    }
}

// The removed projects are read from the database on each call, just to be counted. removedCount
// is written only after a successful read; on an error it keeps the caller's value.
std::optional<ProjectMenus::Items> ProjectMenusFeature::removedMenuItems (int& removedCount)
{
    std::vector<TonvikQueries::ProjectRow> removed;
    if (const auto error = TonvikQueries::loadRemovedProjects (library.reader(), removed); error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Project | removed list not readable | " + error);
        return std::nullopt;
    }
    removedCount = (int) removed.size();
    if (removed.empty())
        return std::nullopt;
    return ProjectMenus::removedSectionMenu();
}

void ProjectMenusFeature::showRemovedMenu (juce::Point<int> screenPoint)
{
    int count = 0;
    const auto items = removedMenuItems (count);
    if (! items)
        return;
    const juce::WeakReference<ProjectMenusFeature> self (this);
    ProjectMenus::toPopupMenu (*items).showMenuAsync (
        juce::PopupMenu::Options().withTargetScreenArea ({ screenPoint.x, screenPoint.y, 1, 1 }),
        [self, count] (int chosen)
        {
            // The count is the one read when the menu was built, not a new one taken at the time
            // of the choice.
            if (self != nullptr && chosen == 1)
                self->purgeAllRemoved (count);
        });
}

void ProjectMenusFeature::exportFromMenu (const std::vector<juce::String>& uids)
{
    if (uids.empty() || ! laterSlices.showExport)
        return;
    // A single project travels in the uid argument and several in the list; the folder argument
    // stays empty both times.
    if (uids.size() == 1)
        laterSlices.showExport (uids.front(), {}, {});
    else
        laterSlices.showExport ({}, {}, uids);
}
