#pragma once

#include "Core/Formats/Ableton/Samples/SampleResolution.h"

#include <string>
#include <vector>

namespace ProjectScan
{
/** Every regular file at any depth below `folder` (a slash path), hidden ones included, each
    as its slash path and size: a folder's files in name order, then its subfolders in turn. Symbolic links are followed,
    but each folder is listed once, however many links lead to it, so a link loop ends.
    Nothing for a path that is not a folder; unreadable folders are passed over. */
std::vector<tonvik::SampleFileEntry> filesBelow (const std::string& folder);
} // namespace ProjectScan
