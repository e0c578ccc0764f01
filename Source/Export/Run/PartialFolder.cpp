#include "Export/Run/PartialFolder.h"

#include "Library/Places/ProcessRuns.h"

#include <cstring>
#include <unistd.h>

namespace tonvikExportRun
{
namespace
{
constexpr const char* partialStem = "Tonvik Export.partial.";

/** The process that wrote a temporary folder, from its name; 0 when the name holds none. */
int writerOf (const juce::String& name)
{
    if (! name.startsWith (partialStem))
        return 0;
    const auto digits = name.substring ((int) std::strlen (partialStem)).initialSectionContainingOnly ("0123456789");
    const auto rest = name.substring ((int) std::strlen (partialStem) + digits.length());
    // Only the bracketed number of a taken name may follow.
    if (digits.isEmpty() || (rest.isNotEmpty() && ! (rest.startsWithChar ('(') && rest.endsWithChar (')'))))
        return 0;
    return digits.getIntValue();
}
} // namespace

juce::String partialFolderName()
{
    return partialStem + juce::String (::getpid());
}

int removeLeftoverPartialFolders (const juce::File& target)
{
    if (! target.isDirectory())
        return 0;

    int removed = 0;
    for (const auto& folder : target.findChildFiles (juce::File::findDirectories, false, juce::String (partialStem) + "*",
                                                     juce::File::FollowSymlinks::no))
    {
        const int writer = writerOf (folder.getFileName());
        // A link of that name leads to a folder that is not the export's to delete.
        if (writer == 0 || folder.isSymbolicLink() || processStillRuns (writer))
            continue;
        if (folder.deleteRecursively (false))
        {
            juce::Logger::writeToLog ("Export | unfinished export removed | " + folder.getFullPathName());
            ++removed;
        }
        else
        {
            juce::Logger::writeToLog ("Export | unfinished export not deleted | " + folder.getFullPathName());
        }
    }
    return removed;
}
} // namespace tonvikExportRun
