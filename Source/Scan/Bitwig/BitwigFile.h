#pragma once

#include "Scan/Road/ProjectFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ProjectScan
{
/** Reads a Bitwig Studio project (".bwproject"): the object stream, its conversion with the
    project folder, a sample lookup and the user's Bitwig packages, the search for the samples
    it did not find (the project's "samples" folder, then the user's choices and sample folders,
    converting once more when any was found), the check and the model, with devices, findings,
    instrument samples and their headers (from inside multisample files too) and missing
    samples. The arguments are those of readAnyProjectFile. */
FileResult readBitwigFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                           const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr);

/** The folder of Bitwig's preferences: $TONVIK_BITWIG_PREFS, else ~/.BitwigStudio/prefs. */
juce::File bitwigPreferencesFolder();

/** The package folders of the user's Bitwig, read once per process from the preferences folder. */
const std::vector<std::string>& bitwigPackageRoots();

/** The package folders named in the newest ".prefs" file of the folder: the absolute paths
    written in it that hold a folder "5.0". */
std::vector<std::string> bitwigPackageRootsIn (const juce::File& preferencesFolder);

/** The distinct file paths written in a Bitwig preferences file, in order of first appearance:
    in each run of printable ASCII, a Windows path from a drive letter, else everything from the
    first "/"; one closing ")" is dropped. */
std::vector<std::string> bitwigPathsIn (const std::uint8_t* bytes, std::size_t length);

/** The name numbered copies of a file share: "Kick-01.wav" and "Kick.wav" both give "Kick.wav";
    only digits after the last "-" of the stem count as a number. */
std::string sampleNameFamily (const std::string& name);
} // namespace ProjectScan
