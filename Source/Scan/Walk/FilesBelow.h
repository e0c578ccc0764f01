#pragma once

#include "Core/Formats/Ableton/Samples/SampleResolution.h"

#include <string>
#include <vector>

namespace ProjectScan
{
/** Every regular file at any depth below `folder` (a slash path), hidden ones included, each
    as its slash path and size: a folder's files in name order, then its subfolders in turn.

    Symbolic links are followed, but one walk never enters a folder twice by its real path (so
    a link loop ends), never a folder that holds `folder` itself (a link to "/" or to a parent
    would walk the whole machine from there), and never the kernel's own file systems at
    "/proc", "/sys" and "/dev", whose files are no samples and whose links lead everywhere.
    Nothing for a path that is not a folder; unreadable folders are passed over. */
std::vector<tonvik::SampleFileEntry> filesBelow (const std::string& folder);
} // namespace ProjectScan
