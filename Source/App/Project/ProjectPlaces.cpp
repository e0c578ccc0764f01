/*
 * Answers two questions about stored project paths: which projects belong to a stored folder, and
 * how many would be found if their root folder had moved. Both work on lists handed in by the
 * caller and change nothing; only presentAt, which presenceBelow uses for each moved path, looks
 * at the disk.
 */
#include "App/Project/ProjectPlaces.h"

#include "Library/Writing/ProjectRelocate.h"
#include "Scan/Road/ProjectBundle.h"

#include <unordered_set>

namespace ProjectPlaces
{
std::vector<juce::String> ownedBy (const juce::String& folder, const std::vector<ImportFolders::Row>& folders,
                                   const std::vector<ProjectRowView>& rows)
{
    // The innermost stored folder that holds a file is the first stored one met on the way
    // up from it, which is the longest of those that hold it.
    std::unordered_set<juce::String> stored;
    for (const auto& row : folders)
        stored.insert (row.path);
    if (! stored.contains (folder))
        return {};

    std::vector<juce::String> owned;
    for (const auto& row : rows)
    {
        if (! juce::File::isAbsolutePath (row.path))
            continue;
        for (auto up = juce::File (row.path).getParentDirectory();; up = up.getParentDirectory())
        {
            if (const auto path = up.getFullPathName(); stored.contains (path))
            {
                // With /a and /a/b stored, /a/b/x stops at /a/b, so asking for /a leaves it out.
                // The walk ends at the first stored folder whether or not it is the one asked for.
                if (path == folder)
                    owned.push_back (row.uid);
                break;
            }
            // Tested after the look-up, so a stored root folder can own projects too; without it
            // the endless loop would not stop.
            if (up.isRoot())
                break;
        }
    }
    return owned;
}

bool presentAt (const juce::File& file)
{
    return ProjectScan::hasBundleExtension (file) ? ProjectScan::isProjectBundle (file) : file.existsAsFile();
}

Presence presenceBelow (const std::map<juce::String, juce::String>& pathByUid,
                        const ProjectIdsByUid& listedIdByUid, const juce::String& uid,
                        const juce::String& oldRoot, const juce::String& newRoot)
{
    Presence presence;
    const auto from = oldRoot.toStdString(), to = newRoot.toStdString();
    for (const auto& [entryUid, path] : pathByUid)
    {
        if ((uid.isNotEmpty() && entryUid != uid) || ! listedIdByUid.contains (entryUid))
            continue;
        const auto moved = ProjectRelocate::relocatedPath (path.toStdString(), from, to);
        if (! moved)
            continue;
        // Counted before the disk is asked, so total minus found is the number of projects not
        // there.
        ++presence.total;
        const auto movedPath = juce::String::fromUTF8 (moved->c_str());
        if (juce::File::isAbsolutePath (movedPath) && presentAt (juce::File (movedPath)))
            ++presence.found;
    }
    return presence;
}
} // namespace ProjectPlaces
