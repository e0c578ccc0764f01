#pragma once

#include "Scan/Road/ProjectFile.h"

namespace ProjectScan
{
/** Reads a Sonar project (".cwp"): the file through the Sonar reader and conversion, the audio
    of its clips found in its Audio folder, below its folder, through the user's choices or the
    sample folders (each taken header kept for the header step), the project check and the model
    conversion, then the project's devices, the findings and the missing samples. The arguments
    are those of readAnyProjectFile. */
FileResult readSonarFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                          const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr);
} // namespace ProjectScan
