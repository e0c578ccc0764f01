/*
 * Sorts the library's projects into overlapping scopes in one pass over the unfiltered model, then
 * picks the scope the window opens on. names() and counts() follow the order of the scopes, so one
 * index fits both lists, the scopes and the stored index fields. An index field stays -1 when its
 * scope is left out.
 */
#include "App/Export/ExportScopes.h"

#include "ViewModel/CountedText.h"

#include <algorithm>
#include <set>

juce::StringArray ExportScopes::names() const
{
    juce::StringArray list;
    for (const auto& s : scopes)
        list.add (s.name);
    return list;
}

std::vector<int> ExportScopes::counts() const
{
    std::vector<int> list;
    for (const auto& s : scopes)
        list.push_back ((int) s.projects.size());
    return list;
}

ExportScopes ExportScopes::build (const ProjectListModel& model, const std::map<juce::String, juce::String>& masterPaths,
                                  const ProjectIdsByUid& projectIds, const Request& request)
{
    auto uid = request.uid;
    auto folder = request.folder;
    // The defaults apply only when the caller named nothing at all. The default uid goes before
    // the shown folder, which must be an existing directory.
    if (uid.isEmpty() && folder.isEmpty() && request.uids.empty())
    {
        uid = request.defaultUid;
        if (uid.isEmpty() && juce::File::isAbsolutePath (request.shownFolder) && juce::File (request.shownFolder).isDirectory())
            folder = request.shownFolder;
    }

    // Anything but an absolute path becomes an empty File, which switches the folder test in the
    // loop off.
    const juce::File folderFile = juce::File::isAbsolutePath (folder) ? juce::File (folder) : juce::File();
    const auto& wanted = request.uids.empty() ? request.tableSelection : request.uids;
    const std::set<juce::String> selectedUids (wanted.begin(), wanted.end());

    std::vector<tonvik::BulkExportProject> all, thisOne, selected, inFolder;
    for (int i = 0; i < model.unfilteredSize(); ++i)
    {
        const auto& row = model.unfilteredRow (i);
        tonvik::BulkExportProject p;
        p.uid = row.uid;
        if (const auto m = masterPaths.find (row.uid); m != masterPaths.end())
            p.masterFile = m->second;
        if (const auto id = projectIds.find (row.uid); id != projectIds.end())
            p.projectId = id->second;
        all.push_back (p);
        if (uid.isNotEmpty() && row.uid == uid)
            thisOne.push_back (p);
        // Projects at any depth below the folder count, not just those directly in it.
        if (folderFile != juce::File() && juce::File (row.path).isAChildOf (folderFile))
            inFolder.push_back (p);
        if (selectedUids.count (row.uid) > 0)
            selected.push_back (p);
    }

    ExportScopes result;
    if (! thisOne.empty())
    {
        result.thisIndex = (int) result.scopes.size();
        result.scopes.push_back ({ TRANS ("This project"), thisOne });
    }
    // One selected project makes no scope of its own.
    if (selected.size() >= 2)
    {
        result.selectedIndex = (int) result.scopes.size();
        result.scopes.push_back ({ TRANS ("Selected"), selected });
    }
    if (! inFolder.empty())
    {
        result.folderIndex = (int) result.scopes.size();
        result.folderName = folderFile.getFileName();
        result.scopes.push_back ({ TRANS ("Folder: NAME").replace ("NAME", result.folderName), inFolder });
    }
    // Added even for an empty library, so chosenScope() has an element to return.
    result.allIndex = (int) result.scopes.size();
    result.scopes.push_back ({ TRANS ("All projects"), all });

    const auto fallThrough = [&]
    {
        // Reached with a uid, or with fewer than two selected. A table selection beats the default
        // uid while no project page shows; with the page open its project goes first.
        if (result.selectedIndex >= 0 && request.uid.isEmpty() && request.folder.isEmpty()
            && (! request.uids.empty() || ! request.pageShowing))
            return result.selectedIndex;
        return result.thisIndex >= 0 ? result.thisIndex : result.allIndex;
    };
    // Naming every project, say 5 uids of 5, opens on all projects instead of the selection. The 0
    // further down is the Selected scope: without a uid there is no scope for this project before
    // it.
    if (! request.uids.empty() && selected.size() == all.size())
        result.chosen = result.allIndex;
    else if (uid.isEmpty() && folder.isNotEmpty() && result.folderIndex >= 0)
        result.chosen = result.folderIndex;
    else if (uid.isEmpty() && selected.size() >= 2)
        result.chosen = 0;
    else
        result.chosen = fallThrough();
    return result;
}

juce::String exportCountLine (int count, bool allProjects, bool folderScope, const juce::String& folderName)
{
    if (allProjects)
        return countedText (count, "COUNT project in the library", "COUNT projects in the library");
    if (folderScope)
        return countedText (count, "COUNT project in folder NAME", "COUNT projects in folder NAME", { { "NAME", folderName } });
    return countedText (count, "COUNT selected project", "COUNT selected projects");
}
