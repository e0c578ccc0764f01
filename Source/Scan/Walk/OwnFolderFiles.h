#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace ProjectScan
{
/** One file in a project's own audio folder. */
struct OwnFolderFile
{
    /** The file name with its extension (UTF-8). */
    std::string name;
    std::string path;
};

/** The regular files directly in `parent`/`folderName`, in the order of the listing, hidden
    ones included. A folder that is a link elsewhere gives none, and a file that links out of
    it is passed over: only the project's own files belong to it. Only reads. */
std::vector<OwnFolderFile> ownFolderFiles (const juce::File& parent, const std::string& folderName);
} // namespace ProjectScan
