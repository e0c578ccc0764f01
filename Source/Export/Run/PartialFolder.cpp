#include "Export/Run/PartialFolder.h"

#include "Library/Places/ProcessRuns.h"

#include <cerrno>
#include <cstring>
#include <regex>

#include <sys/stat.h>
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

/** A batch's dated folder, bracket-numbered when it was taken. */
bool isBatchFolderName (const juce::String& name)
{
    static const std::regex dated (R"(Tonvik Export \d{4}-\d{2}-\d{2}(\(\d+\))?)");
    return std::regex_match (name.toStdString(), dated);
}

int removeEndedPartialFolders (const juce::File& folder)
{
    int removed = 0;
    for (const auto& child : folder.findChildFiles (juce::File::findDirectories, false, juce::String (partialStem) + "*",
                                                    juce::File::FollowSymlinks::no))
    {
        const int writer = writerOf (child.getFileName());
        // A link of that name leads to a folder that is not the export's to delete.
        if (writer == 0 || child.isSymbolicLink() || processStillRuns (writer))
            continue;
        if (child.deleteRecursively (false))
        {
            juce::Logger::writeToLog ("Export | unfinished export removed | " + child.getFullPathName());
            ++removed;
        }
        else
        {
            juce::Logger::writeToLog ("Export | unfinished export not deleted | " + child.getFullPathName());
        }
    }
    return removed;
}
} // namespace

juce::String partialFolderName()
{
    return partialStem + juce::String (::getpid());
}

juce::File makePartialFolder (const juce::File& target, int& failure)
{
    failure = 0;
    // mkdir fails on a name that exists, so an old partial folder is never taken over.
    for (int attempt = 0; attempt < freeNameAttempts; ++attempt)
    {
        const auto candidate = target.getNonexistentChildFile (partialFolderName(), {}, true);
        if (::mkdir (candidate.getFullPathName().toRawUTF8(), 0777) == 0)
            return candidate;
        // Another name is tried only when this one was taken meanwhile.
        if (errno != EEXIST)
        {
            failure = errno;
            return {};
        }
    }
    failure = EEXIST;
    return {};
}

int removeLeftoverPartialFolders (const juce::File& target)
{
    if (! target.isDirectory())
        return 0;

    int removed = removeEndedPartialFolders (target);
    for (const auto& folder : target.findChildFiles (juce::File::findDirectories, false, "Tonvik Export *", juce::File::FollowSymlinks::no))
    {
        if (folder.isSymbolicLink() || ! isBatchFolderName (folder.getFileName()) || folder.getChildFile ("Export report.txt").exists())
            continue;
        const auto inside = removeEndedPartialFolders (folder);
        removed += inside;
        // Only a folder that held a killed batch's work, and holds nothing now.
        if (inside > 0 && folder.findChildFiles (juce::File::findFilesAndDirectories, false).isEmpty() && folder.deleteFile())
            juce::Logger::writeToLog ("Export | unfinished batch folder removed | " + folder.getFullPathName());
    }
    return removed;
}
} // namespace tonvikExportRun
