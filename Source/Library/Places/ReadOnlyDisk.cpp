/*
 * Climbs to the nearest existing folder, at most to the root, and asks statvfs there; a failed
 * query counts as writable.
 */
#include "Library/Places/ReadOnlyDisk.h"

#include <sys/statvfs.h>

bool onReadOnlyDisk (const juce::File& place)
{
    auto existing = place;
    while (! existing.exists() && existing.getParentDirectory() != existing)
        existing = existing.getParentDirectory();
    struct statvfs facts {};
    return ::statvfs (existing.getFullPathName().toRawUTF8(), &facts) == 0 && (facts.f_flag & ST_RDONLY) != 0;
}
