#pragma once

#include "Scan/Road/ProjectFile.h"

namespace ProjectScan
{
/** Reads a Cubase or Nuendo project (".cpr", ".npr"): the archive, its conversion, the audio
    files (the project's "Audio" folder, the user's choices, the folder stored for a file, the
    sample folders), the check and the model with devices, bar offset, findings, headers and
    missing samples. The arguments are those of readAnyProjectFile. */
FileResult readCubaseFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                           const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr);
} // namespace ProjectScan
