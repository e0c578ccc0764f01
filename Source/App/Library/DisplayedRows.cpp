/*
 * Chooses the project rows the table shows and shortens each one's path to the part below its
 * folder. NearestImportFolder answers which added folder a path belongs to, by set look-ups on the
 * path's parents. displayedRows filters the list with it, applies the extra limit of the Recent
 * section, and only then copies the surviving rows and rewrites their path text.
 */
#include "App/Library/DisplayedRows.h"

#include "Scan/Road/ProjectBundle.h"

#include <algorithm>
#include <string_view>

NearestImportFolder::NearestImportFolder (const std::vector<juce::String>& paths)
{
    for (const auto& path : paths)
    {
        const auto& inserted = *folders.insert (path.toStdString()).first;
        // Index is a byte length: a first folder "/a/b" has 4 bytes, so the vector grows to 5 and
        // entry 4 becomes true. The table lets look-ups skip lengths that no folder has.
        if (inserted.size() >= folderLengths.size())
            folderLengths.resize (inserted.size() + 1, false);
        folderLengths[inserted.size()] = true;
    }
}

juce::String NearestImportFolder::of (const juce::String& projectPath) const
{
    const auto found = nearest (projectPath.toRawUTF8());
    return juce::String::fromUTF8 (found.data(), (int) found.size());
}

std::string_view NearestImportFolder::nearest (std::string_view path) const
{
    if (folders.empty() || path.empty())
        return {};

    // Only a text as long as some folder's can be one: the rest are never hashed.
    if (const auto own = someFolderIsLong (path.size()) ? folders.find (path) : folders.end(); own != folders.end()
        && ProjectScan::isProjectBundle (juce::File (juce::String::fromUTF8 (path.data(), (int) path.size()))))
        return *own;
    return enclosing (path);
}

std::string_view NearestImportFolder::enclosing (std::string_view path) const
{
    // The first containing folder met walking up is the longest one; the path's own
    // parents are its prefixes up to each "/".
    std::string_view rest (path);
    // For "/m/live/a.als" this tries "/m/live", "/m" and then "/", after which rest is empty and
    // the loop ends. The path itself is not tried, so a folder never encloses itself.
    while (! rest.empty())
    {
        const auto slash = rest.find_last_of ('/');
        if (slash == std::string_view::npos)
            break;
        rest = rest.substr (0, slash);
        // Cutting at the leading slash leaves nothing, which stands for the root folder.
        const auto parent = rest.empty() ? std::string_view ("/") : rest;
        if (! someFolderIsLong (parent.size()))
            continue;
        if (const auto found = folders.find (parent); found != folders.end())
            return *found;
    }
    return {};
}

namespace
{
/** The path below `base`, or nothing when the path does not lie inside it. */
std::optional<std::string_view> below (std::string_view path, std::string_view base)
{
    if (base.empty())
        return std::nullopt;
    if (base == "/")
        return path.size() > 1 && path.front() == '/' ? std::optional (path.substr (1)) : std::nullopt;
    // The byte after the base must be a slash, so "/m/live2/a" is not below "/m/live", while
    // "/m/live/x/a" gives "x/a". A path equal to the base, or with only a slash after it, gives
    // nothing.
    if (path.size() <= base.size() + 1 || path.compare (0, base.size(), base) != 0 || path[base.size()] != '/')
        return std::nullopt;
    return path.substr (base.size() + 1);
}

struct Candidate
{
    // Points into the list, which must stay unchanged until the rows are copied at the end of
    // displayedRows.
    const ProjectRowView* row;
    std::string path;
    std::string nearest;
};

// `nearest` is read only for Earlier and Folder; for other sections callers may pass it empty.
bool passes (const ProjectRowView& row, const RowChoice& choice, const std::string& nearest, const std::string& current)
{
    if (! choice.dawFilter.empty() && choice.dawFilter.count (row.sourceFormat) == 0)
        return false;
    switch (choice.section)
    {
        case LibrarySection::Recent: return ! row.removed && row.lastOpenedAt != 0;
        case LibrarySection::Favorites: return row.favorite;
        case LibrarySection::Earlier: return nearest.empty();
        // Equality, not containment: with "/m" and "/m/live" both added, "/m/live/a.als" is listed
        // under "/m/live" and not under "/m".
        case LibrarySection::Folder: return nearest == current;
        case LibrarySection::All: break;
    }
    return true;
}

/** Only the sections that depend on it need the nearest folder of every row. */
bool needsNearest (LibrarySection section)
{
    return section == LibrarySection::Earlier || section == LibrarySection::Folder;
}

bool newerOpened (const ProjectRowView& a, const ProjectRowView& b)
{
    return a.lastOpenedAt > b.lastOpenedAt;
}
} // namespace

std::vector<ProjectRowView> displayedRows (const ProjectListModel& list, const RowChoice& choice,
                                           const NearestImportFolder& folders)
{
    const auto current = choice.currentFolder.getFullPathName().toStdString();

    std::vector<Candidate> kept;
    for (int i = 0; i < list.size(); ++i)
    {
        const auto& row = list.row (i);
        auto path = row.path.toStdString();
        auto nearest = needsNearest (choice.section) ? std::string (folders.nearest (path)) : std::string();
        if (passes (row, choice, nearest, current))
            kept.push_back ({ &row, std::move (path), std::move (nearest) });
    }

    if (choice.section == LibrarySection::Recent)
    {
        // A search narrows the newest opened projects; it never reaches older ones.
        std::vector<const ProjectRowView*> recent;
        // Walks the unfiltered rows, so the newest are picked before the search counts, though the
        // DAW filter already applies.
        for (int i = 0; i < list.unfilteredSize(); ++i)
            if (const auto& row = list.unfilteredRow (i); passes (row, choice, {}, current))
                recent.push_back (&row);
        std::stable_sort (recent.begin(), recent.end(), [] (auto* a, auto* b) { return newerOpened (*a, *b); });
        if (recent.size() > (size_t) recentSectionSize)
            recent.resize ((size_t) recentSectionSize);

        std::set<juce::String> newest;
        for (const auto* row : recent)
            newest.insert (row->uid);
        // What remains is in both sets: found by the search and among the newest. If the search
        // matches 20 projects and 2 of them are among the newest 8, the table shows 2.
        kept.erase (std::remove_if (kept.begin(), kept.end(),
                                    [&] (const Candidate& c) { return newest.count (c.row->uid) == 0; }),
                    kept.end());
        std::stable_sort (kept.begin(), kept.end(),
                          [] (const Candidate& a, const Candidate& b) { return newerOpened (*a.row, *b.row); });
    }

    std::vector<ProjectRowView> rows;
    rows.reserve (kept.size());
    for (auto& candidate : kept)
    {
        rows.push_back (*candidate.row);
        // With no current folder, the nearest folder was not needed for filtering, so it is looked
        // up here for surviving rows only. In Earlier it is known to be empty.
        if (current.empty() && ! needsNearest (choice.section))
            candidate.nearest = std::string (folders.nearest (candidate.path));
        const auto& base = current.empty() ? candidate.nearest : current;
        // When no folder contains the path, as in Earlier, the row keeps the path text it came
        // with.
        if (const auto relative = below (candidate.path, base))
            rows.back().pathText = juce::String::fromUTF8 (relative->data(), (int) relative->size());
    }
    return rows;
}
