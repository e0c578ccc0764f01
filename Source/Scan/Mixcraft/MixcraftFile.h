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
} // namespace ProjectScan
