#pragma once

#include "App/Library/ProjectIdsByUid.h"
#include "App/Project/ProjectMenus.h"
#include "Library/Writing/WriteQueue.h"
#include "ViewModel/ProjectRowView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class AppConfig;
class IntegrityProbe;
class LibraryView;
class ProjectListModel;
class TonvikLibrary;

/** Managing projects and folders: the project and folder menus of the table, the tree and the
    project page, removing, putting back, deleting, renaming, reading again, following a moved
    folder, the all-projects menu and the weekly check of the database. Every change is one
    user-data job of the write queue; a success reloads the list. Message thread only. */
class ProjectMenusFeature
{
public:
    /** What the menus ask of the rest of the program. */
    struct Hooks
    {
        /** The uid of the project on the page; empty when none is open. */
        std::function<juce::String()> openProjectUid;
        std::function<void (const juce::String& uid)> openProject;
        std::function<void (const juce::String& uid, bool favorite)> toggleFavorite;
        /** Queues a read of the file or folder; removed projects stay removed. */
        std::function<void (const juce::File& target, bool readUnchanged)> startScan;
        /** A scan runs or waits in the queue. */
        std::function<bool()> scanBusy;
        std::function<void()> markStudioStale;
        std::function<bool()> loadProjects;
        /** The rows the project table shows. */
        std::function<std::vector<ProjectRowView>()> displayedRows;
    };

    /** Calls of the menus into other slices (the export window and its runs, master files,
        the Filter studio's stale mark), replaceable by recorders in tests; an unset one does
        nothing, an unset exportIdle counts as idle. */
    struct LaterSlices
    {
        std::function<void (const juce::String& uid, const juce::String& folder, const std::vector<juce::String>& uids)>
            showExport;
        std::function<bool()> exportIdle;
        std::function<void (const juce::String& uid)> chooseMaster;
        /** An empty path forgets the chosen master. */
        std::function<void (const juce::String& uid, const juce::String& path)> saveMaster;
        std::function<void()> markStudioStale;
    };
    LaterSlices laterSlices;

    /** The look-ups are the project list's, kept current by its loads; dialogParent shows the
        dialogs and anchors the menus opened without a point. */
    ProjectMenusFeature (TonvikLibrary& library, AppConfig& settings, LibraryView& libraryView,
                         ProjectListModel& projectList, const std::map<juce::String, juce::String>& projectPathByUid,
                         const ProjectIdsByUid& projectIdByUid,
                         const std::map<juce::String, juce::String>& storedMasterByUid, juce::Component& dialogParent,
                         Hooks hooks);
    ~ProjectMenusFeature();

    /** Lets go of the database check; its answer then finds nobody. */
    void stop();

    /** Connects the menu requests of the tree, the table and the project page. */
    void wireProjectMenus();

    /** Posts one user-data job; a success marks the studio stale and reloads the list, a
        failure logs failureLine and the error. */
    void postLibraryChange (WriteQueue::Job job, const juce::String& failureLine, bool refreshStatistics);
    /** Posts a job of the user's own data; without a queue the completion hears
        (false, "abgebrochen") at once. */
    void postUserData (WriteQueue::Job job, WriteQueue::Completion completion, bool refreshStatistics);

    /** The menu of projects chosen in the table, the tree (folderKey: the folder entry they
        were chosen under) or on the project page; the point (0, 0) opens it at the library
        view's centre. */
    void showProjectMenu (const std::vector<juce::String>& uids, juce::Point<int> screenPoint, const juce::String& folderKey);
    ProjectMenus::Items buildProjectMenu (const std::vector<juce::String>& uids, const juce::String& folderKey) const;
    /** The screen area a menu requested at the point opens at. */
    juce::Rectangle<int> menuTargetFor (juce::Point<int> screenPoint) const;
    /** What a chosen item of the project menu runs; 0 does nothing. */
    void runProjectMenuItem (const std::vector<juce::String>& uids, const juce::String& folderKey, int itemId);
    void addFolderItems (juce::PopupMenu& menu, int base, bool full) const;
    /** 0 read again, 1 show, 2 remove, 4 change location, 5 export; others do nothing. */
    void runFolderItem (const juce::String& folder, int item);
    void showFolderMenu (const juce::String& folder, juce::Point<int> screenPoint);
    /** Shows nothing when the removed list is empty or cannot be read. */
    void showRemovedMenu (juce::Point<int> screenPoint);
    /** The removed section's menu, or none when it would not be shown. */
    std::optional<ProjectMenus::Items> removedMenuItems (int& removedCount);
    void exportFromMenu (const std::vector<juce::String>& uids);
    /** No bulk or batch run exists and no single run works. */
    bool exportIdle() const;
    /** No scan runs or waits and no write is pending. */
    bool canChangeLocation() const;

    /** The all-projects section's menu: reading everything again, exporting everything. */
    void showAllProjectsMenu (juce::Point<int> screenPoint);
    /** The all-projects menu's items, enabled as they would show. */
    ProjectMenus::Items allProjectsMenuItems() const;
    void runAllProjectsMenuItem (int itemId);

    void removeProjects (const std::vector<juce::String>& uids);
    void restoreProjects (const std::vector<juce::String>& uids);
    /** Asks first; deletes removed projects from the database, never their files. */
    void purgeProjects (const std::vector<juce::String>& uids);
    void purgeAllRemoved (int removedCount);
    void renameProject (const juce::String& uid);
    /** Removes the projects that belong to the folder (not those of a folder added inside
        it on its own), then the folder. */
    void removeFolder (const juce::String& folder);
    void readProjectAgain (const juce::String& uid);
    bool canReadAllProjectsAndFolders() const;
    /** Reads every stored folder again; the number of stored folders that are gone, or -1
        when nothing could start. */
    int readAllProjectsAndFoldersAgain();

    /** Asks for the new place of a project (uid) or a folder. */
    void changeLocation (const juce::String& uid, const juce::String& folder);
    /** Where the chooser opens: the nearest existing folder above the old place, else the
        Music folder. */
    static juce::File locationChooserStart (const juce::File& oldPlace, bool isProject);
    /** Checks that the projects are at the new place and rewrites their stored paths. */
    void relocateTo (const juce::String& uid, const juce::String& folder, const juce::File& newFolder);

    /** The weekly check of the database; force: at once, as after a run that did not end
        cleanly. */
    void startIntegrityProbe (bool force);

private:
    void showLocationResult (const juce::String& title, const juce::String& message, const juce::String& oldRoot,
                             const juce::String& newRoot);

    TonvikLibrary& library;
    AppConfig& settings;
    LibraryView& libraryView;
    ProjectListModel& projectList;
    const std::map<juce::String, juce::String>& projectPathByUid;
    const ProjectIdsByUid& projectIdByUid;
    const std::map<juce::String, juce::String>& storedMasterByUid;
    juce::Component& dialogParent;
    Hooks hooks;

    std::unique_ptr<juce::FileChooser> locationChooser;
    std::unique_ptr<IntegrityProbe> integrityProbe;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ProjectMenusFeature)
    JUCE_DECLARE_NON_COPYABLE (ProjectMenusFeature)
};
