/*
 * Walks a folder tree with an explicit stack of byte paths and sorts what it meets into projects,
 * folders to enter, entries passed over and entries ignored. walk() takes a path off the stack,
 * listFolder() fills a reused list through the POSIX directory calls, and an entry becomes a
 * juce::File only after its name and length are checked. Results reach the caller only through the
 * callbacks.
 */
#include "Scan/Walk/ProjectWalk.h"

#include "Core/Bytes/Utf8Sequence.h"
#include "Scan/Road/FormatTable.h"
#include "Scan/Road/ProjectBundle.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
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
    // The variable may be unset or relative; only an absolute path names a folder to compare with.
    if (juce::File::isAbsolutePath (xdgCache))
        folders.emplace_back (xdgCache);
    return folders;
}
} // namespace

juce::File fileAt (const juce::String& path)
{
    const std::string_view text (path.toRawUTF8(), path.getNumBytesAsUTF8());
    // The search for "./" also catches "../", and names such as "/a./b" that merely take the
    // slower parsing. A lone "/" fails the size test and is parsed too.
    const bool plain = text.size() > 1 && text.front() == '/' && text.back() != '/' && text.find ("//") == std::string_view::npos
                       && text.find ("./") == std::string_view::npos;
    return plain ? juce::File::createFileWithoutCheckingPath (path) : juce::File (path);
}

bool hasProjectExtension (const juce::File& file)
{
    return hasProjectExtension (ProjectScan::FormatTable::program(), file);
}

bool hasProjectExtension (const ProjectScan::FormatTable& formats, const juce::File& file)
{
    const auto extension = file.getFileExtension();
    // The extension includes its dot, so a length below 2 means there is none or nothing follows
    // the dot.
    if (extension.length() < 2)
        return false;
    return formats.isProjectExtension (extension.substring (1).toLowerCase().toStdString());
}

namespace
{
/** The same test on a name's raw bytes, which need not be UTF-8. */
bool hasProjectExtension (const ProjectScan::FormatTable& formats, const std::string& name)
{
    const auto dot = name.rfind ('.');
    if (dot == std::string::npos || dot + 1 >= name.size())
        return false;
    auto extension = name.substr (dot + 1);
    // std::tolower is undefined for negative values, which bytes above 127 are where char is
    // signed; hence the cast to unsigned char.
    for (auto& c : extension)
        c = static_cast<char> (std::tolower (static_cast<unsigned char> (c)));
    return formats.isProjectExtension (extension);
}

struct Listed
{
    std::string name;
    bool folder = false;
    bool link = false;
};

/** The folder's entries, "." and ".." left out; the error number when it cannot be opened. */
int listFolder (const std::string& folder, std::vector<Listed>& entries)
{
    DIR* listing = ::opendir (folder.c_str());
    // 0 means success to the caller, so EIO stands in should errno hold 0.
    if (listing == nullptr)
        return errno != 0 ? errno : EIO;
    while (const auto* entry = ::readdir (listing))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const auto path = folder + "/" + name;
        Listed listed { name, false, entry->d_type == DT_LNK };
        struct stat status {};
        // Some file systems report no entry type. lstat then looks at the entry itself, where stat
        // would already follow a link.
        if (entry->d_type == DT_UNKNOWN)
        {
            if (::lstat (path.c_str(), &status) == 0)
                listed.link = S_ISLNK (status.st_mode);
        }
        // A link counts as what it leads to, as a file browser shows it.
        if (entry->d_type == DT_DIR)
            listed.folder = true;
        else if ((listed.link || entry->d_type == DT_UNKNOWN) && ::stat (path.c_str(), &status) == 0)
            listed.folder = S_ISDIR (status.st_mode);
        // When stat fails, as for a link whose target is gone, the entry is still listed, as a
        // non-folder.
        entries.push_back (std::move (listed));
    }
    ::closedir (listing);
    return 0;
}

juce::String shown (const std::string& path)
{
    // Escaping comes first because fromUTF8 needs valid UTF-8 and this path may hold other bytes.
    return juce::String::fromUTF8 (tonvik::escapeInvalidUtf8 (path).c_str());
}
} // namespace

bool skipsFolder (const juce::File& folder)
{
    const auto name = folder.getFileName();
    if (std::any_of (skippedNames.begin(), skippedNames.end(), [&name] (const char* skipped) { return name.equalsIgnoreCase (skipped); }))
        return true;
    if (name.endsWithIgnoreCase (".app"))
        return true;
    // These match as whole paths only: /run is skipped, but a folder named run elsewhere is
    // entered. The names above match at any depth.
    if (std::any_of (skippedPaths.begin(), skippedPaths.end(), [&folder] (const char* path) { return folder == juce::File (path); }))
        return true;
    const auto caches = userCacheFolders();
    return std::find (caches.begin(), caches.end(), folder) != caches.end();
}

void walk (const juce::File& root, const std::function<bool()>& shouldStop,
           const std::function<void (const juce::File&)>& onFolder,
           const std::function<void (const juce::File&)>& onProject,
           const std::function<void (const juce::String& path, const juce::String& reason)>& onPassedOver)
{
    walk (ProjectScan::FormatTable::program(), root, shouldStop, onFolder, onProject, onPassedOver);
}

void walk (const ProjectScan::FormatTable& formats, const juce::File& root, const std::function<bool()>& shouldStop,
           const std::function<void (const juce::File&)>& onFolder,
           const std::function<void (const juce::File&)>& onProject,
           const std::function<void (const juce::String& path, const juce::String& reason)>& onPassedOver)
{
    // Paths stay bytes until they are known to be UTF-8: a name converted first could no
    // longer be opened, and would vanish without a word.
    std::vector<std::string> pending { root.getFullPathName().toStdString() };
    std::vector<Listed> entries;
    while (! pending.empty())
    {
        if (shouldStop())
            return;
        // Copied before the pop, which destroys the element. Taking from the back makes the folder
        // found last the next one walked, ahead of its waiting siblings.
        const auto folderPath = pending.back();
        pending.pop_back();
        const juce::File folder (juce::String::fromUTF8 (folderPath.c_str()));
        onFolder (folder);

        entries.clear();
        if (const auto error = listFolder (folderPath, entries); error != 0)
        {
            onPassedOver (shown (folderPath), folderNotOpenedReason + juce::String (std::strerror (error)));
            continue;
        }

        for (const auto& entry : entries)
        {
            if (shouldStop())
                return;
            // For the root "/" the prefix is dropped, so that a child becomes "/name" and not
            // "//name".
            const auto path = (folderPath == "/" ? std::string() : folderPath) + "/" + entry.name;
            const bool isProjectName = hasProjectExtension (formats, entry.name);
            // Ordinary files leave before the name and length checks, so onPassedOver hears only
            // of folders and project files.
            if (! entry.folder && ! isProjectName)
                continue;
            if (! tonvik::isValidUtf8 (entry.name))
            {
                onPassedOver (shown (path), nameNotUtf8Reason);
                continue;
            }
            // PATH_MAX counts the terminating zero: where it is 4096, a path of 4095 bytes passes
            // and one of 4096 does not.
            if (path.size() >= PATH_MAX)
            {
                onPassedOver (shown (path), pathTooLongReason);
                continue;
            }

            const auto file = fileAt (juce::String::fromUTF8 (path.c_str()));
            // The bundle test comes before the link test, so a linked bundle is still reported as
            // a project. A linked ordinary folder is not entered, which keeps a link back to a
            // parent folder from sending the walk round in circles.
            if (! entry.folder)
                onProject (file);
            else if (ProjectScan::isProjectBundle (file))
                onProject (file);
            else if (! entry.link && ! skipsFolder (file))
                pending.push_back (path);
        }
    }
}
} // namespace ProjectWalk
