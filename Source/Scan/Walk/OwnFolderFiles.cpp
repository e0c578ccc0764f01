/*
 * Lists a project's own audio folder, comparing canonical paths so that links leading out of it
 * are left out.
 */
#include "Scan/Walk/OwnFolderFiles.h"

#include "Scan/Samples/SampleHead.h"

#include <filesystem>

namespace ProjectScan
{
namespace
{
namespace fs = std::filesystem;

fs::path fsPath (const juce::File& file)
{
    return fs::path (file.getFullPathName().toStdString());
}
} // namespace

std::vector<OwnFolderFile> ownFolderFiles (const juce::File& parent, const std::string& folderName)
{
    std::vector<OwnFolderFile> files;
    const auto folder = parent.getChildFile (juce::String::fromUTF8 (folderName.c_str()));
    if (! folder.isDirectory())
        return files;
    std::error_code error;
    const auto canonicalParent = fs::canonical (fsPath (parent), error);
    if (error)
        return files;
    const auto canonicalFolder = fs::canonical (fsPath (folder), error);
    // Resolving the parent first lets links above the folder pass: with /a leading to /b, both
    // sides are /b/Samples. If Samples itself leads to /c, the left side is /c and the list stays
    // empty.
    if (error || canonicalFolder != canonicalParent / folderName)
        return files;
    for (fs::directory_iterator entry (fsPath (folder), error), end; ! error && entry != end; entry.increment (error))
    {
        // A separate error code keeps one unreadable file from ending the loop, which stops when
        // `error` is set.
        std::error_code fileError;
        if (! fs::is_regular_file (entry->path(), fileError))
            continue;
        const auto canonicalFile = fs::canonical (entry->path(), fileError);
        if (fileError || canonicalFile.parent_path() != canonicalFolder)
            continue;
        const auto listed = juce::File (juce::String (entry->path().string()));
        files.push_back ({ listed.getFileName().toStdString(), slashPath (listed) });
    }
    return files;
}
} // namespace ProjectScan
