/*
 * Tries the names in turn and lets open() itself decide whether one is free, so that nothing can
 * slip in between a check and the creation.
 */
#include "Library/Places/FirstFreeFile.h"

#include <cerrno>
#include <fcntl.h>

NewFile createFirstFreeFile (const juce::File& folder, const std::function<juce::String (int number)>& nameFor, int tries, int mode)
{
    for (int number = 1; number <= tries; ++number)
    {
        const auto file = folder.getChildFile (nameFor (number));
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0)
            return { file, fd };
        // Only a taken name leads on to the next number; another error ends the search at once.
        if (errno != EEXIST)
            return { file, -1 };
    }
    return { folder.getChildFile (nameFor (1)), -1 };
}
