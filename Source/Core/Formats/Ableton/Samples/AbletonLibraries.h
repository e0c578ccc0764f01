#pragma once

#include "Core/Formats/Ableton/Samples/SampleReference.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** The Ableton library folders of the Live version that wrote a set, in slash form; each
    empty when it was not found. */
struct AbletonLibraries
{
    /** The User Library as the Live preferences name it. */
    std::string userLibrary;

    /** The Core Library inside the installed Live application. */
    std::string coreLibrary;

    bool operator== (const AbletonLibraries&) const = default;
};

/** The pack identifier Live gives the samples of its Core Library. */
inline constexpr std::string_view abletonCoreLibraryPackId = "www.ableton.com/0";

/** The folder a set's relative sample paths count from: the folder that holds the "Backup"
    part nearest to the file (a backup counts from its project), else the set's own folder.
    Empty for a bare file name or a file in the file system's root. */
std::string abletonProjectRoot (const std::string& setPath);

/** True when the reference's relative path counts from an Ableton library (path types 5 and 6). */
bool abletonRelativeToLibrary (const SampleReference& reference);

/** The reference's full path inside the library its path type names, or empty: also for an
    absolute relative path, one with ".." anywhere (it could leave the library), a Core Library
    type from another pack, and a library not found here. */
std::string abletonLibraryPath (const SampleReference& reference, const AbletonLibraries& libraries);
} // namespace tonvik

namespace tonvik::ableton
{
/** The parts between "/" separators, empty ones kept; at least one part. */
std::vector<std::string> splitPath (std::string_view path);

/** The first `n` parts joined by "/"; empty for n = 0. */
std::string joinPath (const std::vector<std::string>& parts, std::size_t n);
} // namespace tonvik::ableton
