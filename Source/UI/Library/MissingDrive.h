#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Where removable and fixed drives are mounted on this computer. */
struct MountPlaces
{
    /** Folders whose subfolders are mount points made on demand: /media, /media/USER,
        /run/media/USER and /mnt. */
    std::vector<juce::File> roots;
    /** The mount points /etc/fstab lists. */
    std::vector<juce::File> fixedPoints;

    static MountPlaces ofThisSystem();
    /** The mount points of an fstab text (second field, octal escapes decoded). */
    static std::vector<juce::File> mountPointsIn (const juce::String& fstabText);
};

/** Whether a folder that is gone most likely lies on a drive that is not connected: the
    nearest existing folder above it is the file system root, a mount root, or an empty
    fixed mount point (an unmounted drive leaves its empty folder behind). Otherwise the
    folder itself was removed or renamed. Reads the file system. */
bool isOnMissingDrive (const juce::File& folder, const MountPlaces&);
