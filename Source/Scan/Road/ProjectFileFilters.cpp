/*
 * Decides which paths found under a scan root count as projects. The verdict joins two parts: the
 * folders between the root and the candidate, and the candidate's own name and path. Single checks
 * climb those folders each time, while the walking variant remembers the last parent's verdict.
 */
#include "Scan/Road/ProjectFileFilters.h"

#include "Core/Music/ProjectKeys.h"
#include "Scan/Road/FileExtension.h"
#include "Scan/Road/ProjectBundle.h"

namespace ProjectFileFilters
{
namespace
{
bool isBackupFolderName (const juce::String& name)
{
    return name.equalsIgnoreCase ("auto-backups") || name.equalsIgnoreCase ("Backup") || name.equalsIgnoreCase ("Session File Backups");
}
} // namespace

bool importedTracktionEdit (const juce::File& file)
{
    const auto extension = ProjectScan::lowerExtension (file);
    return (extension == "tracktionedit" || extension == "trkedit") && file.getParentDirectory().getFileName().equalsIgnoreCase ("Imported");
}

bool macHelperFile (const juce::File& file)
{
    return file.getFileName().startsWith ("._");
}

bool passedOver (const juce::File& file)
{
    return importedTracktionEdit (file) || macHelperFile (file);
}

bool keepsCandidate (const juce::File& candidate, const juce::File& root)
{
    // The extension is tested first, so a bundle folder passes without a disk query; any other
    // folder is refused.
    if (! ProjectScan::hasBundleExtension (candidate) && candidate.isDirectory())
        return false;
    return keepsWalkedCandidate (candidate, root);
}

namespace
{
/** No folder between the root and `parent` (itself included) is a backup folder or a bundle. */
bool foldersAboveKeep (const juce::File& parent, const juce::File& root)
{
    // The climb stops before the root, which is itself never judged. With root "/Music",
    // "/Music/Song/Backup/a.als" is refused; with root "/Music/Song/Backup" the loop does not run
    // and the file passes this test.
    for (auto folder = parent; folder.isAChildOf (root); folder = folder.getParentDirectory())
        if (isBackupFolderName (folder.getFileName()) || ProjectScan::isProjectBundle (folder))
            return false;
    return true;
}

bool keepsBesideFolders (const juce::File& candidate, const juce::File& parent, const juce::File& root, bool foldersKeep)
{
    const auto path = candidate.getFullPathName().toStdString();
    // The last condition lets such an auto-save through this test when its folder is the root
    // itself.
    if (tonvik::isInStudioOneHistory (path) && tonvik::isStudioOneAutoSave (path) && parent.isAChildOf (root))
        return false;
    return foldersKeep && ! passedOver (candidate);
}
} // namespace

bool keepsWalkedCandidate (const juce::File& candidate, const juce::File& root)
{
    const auto parent = candidate.getParentDirectory();
    return keepsBesideFolders (candidate, parent, root, foldersAboveKeep (parent, root));
}

bool WalkedCandidates::keeps (const juce::File& candidate)
{
    const auto parent = candidate.getParentDirectory();
    // Siblings arriving in a row share one climb, so a hundred files in one folder cost one check
    // of the folders above. Returning to an earlier folder computes it again.
    if (parent.getFullPathName() != lastParent)
    {
        lastParent = parent.getFullPathName();
        lastParentKept = foldersAboveKeep (parent, root);
    }
    return keepsBesideFolders (candidate, parent, root, lastParentKept);
}
} // namespace ProjectFileFilters
