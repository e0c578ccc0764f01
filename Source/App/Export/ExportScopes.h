#pragma once

#include "App/Library/ProjectIdsByUid.h"
#include "Export/Bulk/BulkExport.h"
#include "ViewModel/ProjectListModel.h"

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

/** The sets of projects the export window offers: this project, the selected ones, the ones of
    a folder and all of them, and which of them the window opens on. Pure. */
struct ExportScopes
{
    struct Scope
    {
        juce::String name;
        std::vector<tonvik::BulkExportProject> projects;
    };

    /** What the caller asked for, and what the library view showed at the time. */
    struct Request
    {
        /** As the caller passed them; any may be empty. */
        juce::String uid, folder;
        std::vector<juce::String> uids;
        /** The open project's uid while its page shows, else the table's selection. */
        juce::String defaultUid;
        /** The folder whose projects the table lists; empty for a section. */
        juce::String shownFolder;
        std::vector<juce::String> tableSelection;
        bool pageShowing = false;
    };

    std::vector<Scope> scopes;
    int thisIndex = -1, selectedIndex = -1, folderIndex = -1, allIndex = -1;
    int chosen = 0;
    /** The folder's last path component; empty without a folder scope. */
    juce::String folderName;

    const Scope& chosenScope() const { return scopes[(size_t) chosen]; }
    juce::StringArray names() const;
    std::vector<int> counts() const;

    static ExportScopes build (const ProjectListModel& model, const std::map<juce::String, juce::String>& masterPaths,
                               const ProjectIdsByUid& projectIds, const Request& request);
};

/** "COUNT projects in the library", "COUNT projects in folder NAME" or "COUNT selected projects". */
juce::String exportCountLine (int count, bool allProjects, bool folderScope, const juce::String& folderName);
