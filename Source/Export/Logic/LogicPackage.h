#pragma once

#include "Library/Places/ExportFile.h"

#include <juce_core/juce_core.h>

/** The fixed part of a Logic Pro package: its folders and the property lists every export
    carries unchanged. The project data and MetaData.plist are the writer's own. */
namespace logicPackage
{
juce::File alternativeFolder (const juce::File& package);
juce::File audioFolder (const juce::File& package);
} // namespace logicPackage

/** Makes "Alternatives/000", "Resources" and "Media/Audio Files" below the package folder and
    writes DisplayState.plist, DisplayStateArchive and ProjectInformation.plist, each whole,
    replacing a file of that name. At the first folder or file that cannot be made it stops
    with the error, which names a file that could not be written; what was made before stays.
    Empty on success. */
juce::String writeLogicPackageShell (const juce::File& package);

/** Writes `bytes` as the whole file, replacing one of that name; on failure (a full disk among
    others) no file is left and the error names the file by its path from the package's folder. */
juce::String replaceFileWith (const juce::File& file, const void* bytes, std::size_t size, const juce::File& package);
