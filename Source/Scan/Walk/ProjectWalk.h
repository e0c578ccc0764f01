#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace ProjectScan
{
class FormatTable;
}

/** Finds the project files below a folder without reading any of them. */
namespace ProjectWalk
{
/** The file's extension, in lower case, is one a project of some supported format carries.
    A name without extension gives false. Thread-safe. */
bool hasProjectExtension (const juce::File& file);

/** The same for the families of `formats`. */
bool hasProjectExtension (const ProjectScan::FormatTable& formats, const juce::File& file);

/** A folder the walk never enters: system, trash, cache, package-manager and version-control
    folders, by name (any case) or as whole paths, and application bundles ("*.app"). */
bool skipsFolder (const juce::File& folder);

/** Walks the tree below `root` depth first, one folder level at a time, without following
    links to folders. `onFolder` hears of every folder entered (the root first), `onProject` of
    every file with a project extension and every project bundle, which is not entered. Other
    folders are entered unless skipsFolder holds; the root is always entered. `shouldStop` is
    asked before each folder and each entry; a yes ends the walk at once. `onPassedOver` hears
    of what the walk cannot take, with its path (invalid UTF-8 escaped as "\xNN") and the reason:
    a folder that cannot be opened (the system's reason), and a folder or project file whose
    name is not valid UTF-8 or whose path is longer than the system allows. All four run on
    the calling thread and must be set. The walk itself never fails. */
void walk (const juce::File& root, const std::function<bool()>& shouldStop,
           const std::function<void (const juce::File&)>& onFolder,
           const std::function<void (const juce::File&)>& onProject,
           const std::function<void (const juce::String& path, const juce::String& reason)>& onPassedOver);

/** juce::File (path), without its parsing where the parsing would leave the path as it is:
    an absolute path with no "//", no "./" and no separator at its end. The walk and the scan
    make one for every path they take. */
juce::File fileAt (const juce::String& path);

/** The reasons onPassedOver gives besides an unopenable folder's. */
inline constexpr const char* nameNotUtf8Reason = "The name is not valid UTF-8";
inline constexpr const char* pathTooLongReason = "The path is longer than the system allows";
inline constexpr const char* folderNotOpenedReason = "The folder cannot be opened: ";

/** The same walk, taking the files that the families of `formats` read. */
void walk (const ProjectScan::FormatTable& formats, const juce::File& root, const std::function<bool()>& shouldStop,
           const std::function<void (const juce::File&)>& onFolder,
           const std::function<void (const juce::File&)>& onProject,
           const std::function<void (const juce::String& path, const juce::String& reason)>& onPassedOver);
} // namespace ProjectWalk
