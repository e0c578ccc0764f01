#pragma once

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
    replacing a file of that name. False at the first folder or file that cannot be made; what
    was made before stays. */
bool writeLogicPackageShell (const juce::File& package);

/** Writes `bytes` as the whole file, replacing one of that name; false, and no file, when not
    all of it was written (a full disk among others). */
bool replaceFileWith (const juce::File& file, const void* bytes, std::size_t size);
