/*
 * Distributes the project rows over the sections and import folders of the library tree. Rows
 * passing the DAW filter are first held as pointers, then assigned to their nearest import folder,
 * copied into the lists they belong to, and finally moved into All. That move empties the input's
 * rows, so it has to come after every copy. Folders are nested by their paths, and with a DAW
 * filter on, those without a reason to stay are dropped. Apart from the result, only the caller's
 * map of unfolded folders is changed.
 */
#include "App/Library/LibraryTreeSections.h"

#include "App/Library/DisplayedRows.h"
#include "Scan/Road/ProjectBundle.h"

#include <algorithm>
#include <string>
#include <cstring>
#include <unordered_map>

namespace
{
bool byNameIgnoringCase (const ProjectRowView& a, const ProjectRowView& b)
{
    return a.nameText.compareIgnoreCase (b.nameText) < 0;
}
} // namespace

// A field that build or the tree starts to use must be copied here too, or it arrives with its
// default value.
ProjectRowView LibraryTreeSections::rowForTree (const ProjectRowView& row)
{
    ProjectRowView slim;
    slim.uid = row.uid;
    slim.nameText = row.nameText;
    slim.sourceFormat = row.sourceFormat;
    slim.path = row.path;
    slim.removed = row.removed;
    slim.favorite = row.favorite;
    slim.lastOpenedAt = row.lastOpenedAt;
    return slim;
}

LibraryTreeSections LibraryTreeSections::build (Input input, std::map<juce::String, bool>& expandedFolders)
{
    LibraryTreeSections out;
    const auto& filter = input.dawFilter;
    out.total = (int) input.allRows.size();
    out.active = (int) std::count_if (input.allRows.begin(), input.allRows.end(), [] (const auto& r) { return ! r.removed; });
    out.chips = dawEntries (input.allRows, filter);

    // These point into input.allRows, which must not grow or shrink while they are in use. Removed
    // projects are still among them.
    std::vector<ProjectRowView*> rows;
    rows.reserve (input.allRows.size());
    for (auto& row : input.allRows)
        if (passesDawFilter (filter, row))
            rows.push_back (&row);

    if (filter.empty() && ! input.passesPluginFilter)
    {
        out.shownCount = (int) rows.size();
    }
    else
    {
        for (const auto& row : input.searchedRows)
            if (passesDawFilter (filter, row) && ! row.removed
                && (! input.passesPluginFilter || input.passesPluginFilter (row)))
                ++out.shownCount;
    }

    // Sorted by keys made once: compareIgnoreCase compares upper-cased characters, so
    // comparing upper-cased copies gives the same order at a fraction of the cost.
    std::vector<std::pair<juce::String, ProjectRowView*>> keyed;
    // While All is folded, keyed stays empty and so does the list made from it; the shown count
    // does not depend on it.
    if (input.listAll)
    {
        keyed.reserve (rows.size());
        for (auto* row : rows)
            if (! row->removed)
                keyed.emplace_back (row->nameText.toUpperCase(), row);
        // UTF-8 bytes order as their code points do, which is the order compare gives.
        std::stable_sort (keyed.begin(), keyed.end(),
                          [] (const auto& a, const auto& b) { return std::strcmp (a.first.toRawUTF8(), b.first.toRawUTF8()) < 0; });
    }

    auto importFolders = std::move (input.importFolders);
    // A path sorts before the longer paths that begin with it, so an import folder comes ahead of
    // those inside it, and the tree receives the folders in this order.
    std::sort (importFolders.begin(), importFolders.end(), [] (const auto& a, const auto& b) { return a.path < b.path; });

    std::vector<juce::String> paths;
    paths.reserve (importFolders.size());
    std::vector<ProjectTree::Folder> folders;
    folders.reserve (importFolders.size());
    for (const auto& stored : importFolders)
    {
        ProjectTree::Folder folder;
        folder.path = stored.path;
        folder.readTime = stored.lastReadAt;
        const juce::File file (stored.path);
        // A project bundle can be a directory on disk, so being a directory is not enough to count
        // as a present import folder.
        folder.missing = ! juce::File::isAbsolutePath (stored.path) || ! file.isDirectory() || ProjectScan::isProjectBundle (file);
        if (const auto reading = input.readingFolders.find (stored.path); reading != input.readingFolders.end())
        {
            folder.reading = true;
            folder.readingText = reading->second;
        }
        // An entry already in the map keeps its state; try_emplace adds the folded one only for a
        // path not seen before.
        folder.expanded = expandedFolders.try_emplace (stored.path, false).first->second;
        paths.push_back (stored.path);
        folders.push_back (std::move (folder));
    }

    const NearestImportFolder nearest (paths);
    // Folder indexes by the path the look-up answers with; the keys view the paths' own
    // text, which stays put while the folders do.
    std::unordered_map<std::string_view, int> indexByPath;
    indexByPath.reserve (folders.size());
    // Should a path occur twice, the first folder keeps the index and receives the rows.
    for (int i = 0; i < (int) folders.size(); ++i)
        indexByPath.try_emplace (folders[(size_t) i].path.toRawUTF8(), i);
    // Gives -1 both for an empty answer and for a path that is no import folder, which ends the
    // upward walks below.
    const auto indexOf = [&indexByPath] (std::string_view path) {
        const auto found = path.empty() ? indexByPath.end() : indexByPath.find (path);
        return found == indexByPath.end() ? -1 : found->second;
    };
    // The parent is the nearest import folder around this one, not the directory above it on disk;
    // directories between the two do not count.
    std::vector<int> parentOf (folders.size(), -1);
    for (int i = 0; i < (int) folders.size(); ++i)
        parentOf[(size_t) i] = indexOf (nearest.enclosing (folders[(size_t) i].path.toRawUTF8()));
    // Depth is the number of import folders around a folder. For A, A/B and A/B/C the parents are
    // -1, 0 and 1, so the depths become 0, 1 and 2.
    for (int i = 0; i < (int) folders.size(); ++i)
        for (int up = parentOf[(size_t) i]; up >= 0; up = parentOf[(size_t) up])
            ++folders[(size_t) i].depth;

    // Each folder's list is made at its final size: growing it would move every row again.
    std::vector<int> folderOfRow;
    folderOfRow.reserve (rows.size());
    std::vector<size_t> rowsInFolder (folders.size(), 0);
    size_t rowsElsewhere = 0;
    for (const auto* row : rows)
    {
        const auto index = indexOf (nearest.nearest (row->path.toRawUTF8()));
        folderOfRow.push_back (index);
        ++(index >= 0 ? rowsInFolder[(size_t) index] : rowsElsewhere);
    }
    for (size_t i = 0; i < folders.size(); ++i)
        folders[i].projects.reserve (rowsInFolder[i]);
    out.earlier.reserve (rowsElsewhere);

    for (size_t r = 0; r < rows.size(); ++r)
    {
        // Each row goes into exactly one folder or into Earlier, and may be copied into Favorites
        // and Recent as well. A lastOpenedAt of 0 keeps it out of Recent.
        const auto* row = rows[r];
        if (const auto index = folderOfRow[r]; index >= 0)
            folders[(size_t) index].projects.push_back (*row);
        else
            out.earlier.push_back (*row);
        if (row->favorite)
            out.favorites.push_back (*row);
        if (! row->removed && row->lastOpenedAt != 0)
            out.recent.push_back (*row);
    }

    // Without a DAW filter every folder stays, even an empty one. With a filter each starts as
    // dropped and has to be kept by one of the tests below.
    std::vector<bool> kept (folders.size(), filter.empty());
    if (! filter.empty())
    {
        for (int i = 0; i < (int) folders.size(); ++i)
        {
            const auto& folder = folders[(size_t) i];
            // These stay even without a match; otherwise a folder being read, a missing one or the
            // one the table shows would vanish from the tree.
            if (folder.reading || folder.missing
                || (input.currentFolder.isNotEmpty() && folder.path == input.currentFolder))
                kept[(size_t) i] = true;
            // A folder with matches keeps itself and every folder that contains it.
            if (! folder.projects.empty())
                for (int up = i; up >= 0; up = parentOf[(size_t) up])
                    kept[(size_t) up] = true;
        }
    }

    // Finished for all folders before the next loop, which moves folders out as it goes. It marks
    // those with a kept folder anywhere below them: a folder with one project and a kept subfolder
    // is not a single project, but becomes one when the filter drops that subfolder.
    std::vector<bool> holdsKeptFolder (folders.size(), false);
    for (int i = 0; i < (int) folders.size(); ++i)
        if (kept[(size_t) i])
            for (int up = parentOf[(size_t) i]; up >= 0; up = parentOf[(size_t) up])
                holdsKeptFolder[(size_t) up] = true;

    for (int i = 0; i < (int) folders.size(); ++i)
    {
        if (! kept[(size_t) i])
            continue;
        auto& folder = folders[(size_t) i];
        folder.singleProject = folder.projects.size() == 1 && ! folder.missing && ! holdsKeptFolder[(size_t) i];
        out.folders.push_back (std::move (folder));
    }

    // Every other list holds copies by now, so All takes the rows themselves.
    out.all.reserve (keyed.size());
    // Leaves the rows in input.allRows moved from, so nothing after this may read them.
    for (auto& [key, row] : keyed)
        out.all.push_back (std::move (*row));

    // The rows arrive in table order, so they must be sorted newest first before the cut. Of
    // twelve opened projects, the eight opened last remain.
    std::sort (out.recent.begin(), out.recent.end(), [] (const auto& a, const auto& b) { return a.lastOpenedAt > b.lastOpenedAt; });
    if (out.recent.size() > recentLimit)
        out.recent.resize (recentLimit);
    std::sort (out.favorites.begin(), out.favorites.end(), byNameIgnoringCase);
    return out;
}
