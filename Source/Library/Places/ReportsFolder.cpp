/*
 * Prepares a private folder for reports and writes each report into a file newly made there.
 * ensure() checks what stands at the path before handing it out, and writeNewFile() returns its
 * file only when every byte went in and the close succeeded.
 */
#include "Library/Places/ReportsFolder.h"

#include "Library/Places/FirstFreeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ReportsFolder
{
juce::File ensure (const TonvikPaths& paths)
{
    const auto folder = paths.dataFolder.getChildFile ("reports");
    if (! paths.dataFolder.createDirectory())
        return {};
    const auto fullPath = folder.getFullPathName();
    const char* path = fullPath.toRawUTF8();
    if (::mkdir (path, 0700) != 0 && errno != EEXIST)
        return {};

    struct stat info {};
    // lstat looks at the entry itself, so a link that made mkdir answer EEXIST is refused here.
    if (::lstat (path, &info) != 0 || ! S_ISDIR (info.st_mode) || info.st_uid != ::geteuid())
        return {};
    if ((info.st_mode & 0777) != 0700 && ::chmod (path, 0700) != 0)
        return {};
    return folder;
}

juce::File writeNewFile (const juce::File& folder, const juce::String& base, const juce::String& extension,
                         const juce::String& text, const juce::String& lineEnd)
{
    // CR LF is reduced first, or such a pair would count as two line ends.
    const auto bytes = text.replace ("\r\n", "\n").replace ("\r", "\n").replace ("\n", lineEnd).toStdString();
    const auto made = createFirstFreeFile (
        folder, [&] (int number) { return base + (number == 1 ? juce::String() : juce::String (number)) + extension; }, maxNumberedNames,
        0600);
    if (made.descriptor < 0)
        return {};
    const int fd = made.descriptor;
    const auto& file = made.file;
    std::size_t written = 0;
    while (written < bytes.size())
    {
        const auto n = ::write (fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // write may take just part of the bytes; the next round goes on from there.
        written += (std::size_t) n;
    }
    const bool closed = ::close (fd) == 0;
    if (written == bytes.size() && closed)
        return file;
    file.deleteFile();
    return {};
}
} // namespace ReportsFolder
