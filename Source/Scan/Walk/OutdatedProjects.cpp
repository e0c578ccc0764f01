/*
 * Picks the projects due for another read from the scan index and compares what is still outdated
 * with what failed.
 */
#include "Scan/Walk/OutdatedProjects.h"

#include "Library/Database/ScanIndex.h"

namespace OutdatedProjects
{
juce::String load (TonvikDatabase& database, juce::StringArray& paths)
{
    paths.clear();
    juce::String error;
    const auto projects = ScanIndex::allProjects (database, error);
    if (error.isNotEmpty())
        return error;
    // Reached only when the query succeeded, so after an error the list stays empty.
    for (const auto& project : projects)
        if (project.available && ! project.removed && ! project.calcsCurrent && project.path != juce::File())
            paths.add (project.path.getFullPathName());
    paths.sort (false);
    return {};
}

bool libraryUpdateComplete (const juce::StringArray& outdated, const juce::StringArray& failed)
{
    for (const auto& path : outdated)
        if (! failed.contains (path))
            return false;
    // An empty outdated list also ends here.
    return true;
}
} // namespace OutdatedProjects
