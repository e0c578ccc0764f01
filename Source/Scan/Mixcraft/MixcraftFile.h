#pragma once

#include "Scan/Road/ProjectFile.h"

namespace ProjectScan
{
/** Reads a Mixcraft project (".mx8", ".mx9", ".mx10"): the file through the Mixcraft reader
    and conversion, the audio of its clips found by name and recorded length in its folder,
    through the user's choices, at the stored path or in the sample folders (each taken header
    kept for the header step), the project check and the model conversion, then the project's
    devices, the findings and the missing samples. The arguments are those of
    readAnyProjectFile. */
FileResult readMixcraftFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                             const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr);

/** Why a Mixcraft 7 project (".mx7") gives no project. */
inline constexpr const char* olderMixcraftProjects = "Mixcraft 7 projects are not read";

/** Names such a project among the files not read, without looking into it: its layout is not
    the one of the later projects. */
FileResult readOlderMixcraftFile (const juce::File& file, tonvik::XmlNode* convertedTree);
} // namespace ProjectScan
