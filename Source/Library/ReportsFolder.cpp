/*
 * Makes the reports folder, then checks what stands at its path, so an entry that was already
 * there must pass the same tests as a new one.
 */
#include "Library/ReportsFolder.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace ReportsFolder
{
juce::File ensure (const TonvikPaths& paths)
{
    const auto folder = paths.dataFolder.getChildFile ("reports");
    if (! paths.dataFolder.createDirectory())
        return {};
    // Keeps the text alive for as long as path points into it.
    const auto fullPath = folder.getFullPathName();
    const char* path = fullPath.toRawUTF8();
    if (::mkdir (path, 0700) != 0 && errno != EEXIST)
        return {};

    struct stat info {};
    // lstat describes a link itself and not its target, so a link fails S_ISDIR.
    if (::lstat (path, &info) != 0 || ! S_ISDIR (info.st_mode) || info.st_uid != ::geteuid())
        return {};
    if ((info.st_mode & 0777) != 0700 && ::chmod (path, 0700) != 0)
        return {};
    return folder;
}
} // namespace ReportsFolder
