#include "Scan/ProjectWalk.h"

#include "Scan/FormatTable.h"
#include "Scan/ProjectBundle.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace ProjectWalk
{
namespace
{
constexpr std::array skippedNames { "$Recycle.Bin", "System Volume Information", "node_modules", ".git", ".Trash",
                                    ".Trashes", ".Spotlight-V100", ".fseventsd", ".DocumentRevisions-V100" };

// The last three are the kernel's and the runtime's own trees on Linux: walking them reads
// endless pseudo-files or can hang on devices.
constexpr std::array skippedPaths { "/System", "/private", "/dev", "/Volumes", "/cores", "/proc", "/sys", "/run" };

/** The user's cache folders: the macOS one and the desktop one of this system. */
std::vector<juce::File> userCacheFolders()
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    std::vector<juce::File> folders { home.getChildFile ("Library/Caches"), home.getChildFile (".cache") };
    const auto xdgCache = juce::SystemStats::getEnvironmentVariable ("XDG_CACHE_HOME", {});
    if (juce::File::isAbsolutePath (xdgCache))
        folders.emplace_back (xdgCache);
    return folders;
}
} // namespace

bool hasProjectExtension (const juce::File& file)
{
    return hasProjectExtension (ProjectScan::FormatTable::program(), file);
}

bool hasProjectExtension (const ProjectScan::FormatTable& formats, const juce::File& file)
{
    const auto extension = file.getFileExtension();
    if (extension.length() < 2)
        return false;
    return formats.isProjectExtension (extension.substring (1).toLowerCase().toStdString());
}

bool skipsFolder (const juce::File& folder)
{
    const auto name = folder.getFileName();
    if (std::any_of (skippedNames.begin(), skippedNames.end(), [&name] (const char* skipped) { return name.equalsIgnoreCase (skipped); }))
        return true;
    if (name.endsWithIgnoreCase (".app"))
        return true;
    if (std::any_of (skippedPaths.begin(), skippedPaths.end(), [&folder] (const char* path) { return folder == juce::File (path); }))
        return true;
    const auto caches = userCacheFolders();
    return std::find (caches.begin(), caches.end(), folder) != caches.end();
}

void walk (const juce::File& root, const std::function<bool()>& shouldStop,
           const std::function<void (const juce::File&)>& onFolder,
           const std::function<void (const juce::File&)>& onProject)
{
    walk (ProjectScan::FormatTable::program(), root, shouldStop, onFolder, onProject);
}

void walk (const ProjectScan::FormatTable& formats, const juce::File& root, const std::function<bool()>& shouldStop,
           const std::function<void (const juce::File&)>& onFolder,
           const std::function<void (const juce::File&)>& onProject)
{
    std::vector<juce::File> pending { root };
    while (! pending.empty())
    {
        if (shouldStop())
            return;
        const auto folder = pending.back();
        pending.pop_back();
        onFolder (folder);

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories,
                                                                juce::File::FollowSymlinks::no))
        {
            if (shouldStop())
                return;
            const auto& file = entry.getFile();
            if (! entry.isDirectory())
            {
                if (hasProjectExtension (formats, file))
                    onProject (file);
            }
            else if (ProjectScan::isProjectBundle (file))
                onProject (file);
            else if (! file.isSymbolicLink() && ! skipsFolder (file))
                pending.push_back (file);
        }
    }
}
} // namespace ProjectWalk
