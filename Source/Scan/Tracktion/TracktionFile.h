#pragma once

#include "Scan/Road/ProjectFile.h"

namespace ProjectScan
{
/** Reads a Tracktion edit (".tracktionedit", ".trkedit", XML or binary value tree): the edit
    through the Tracktion conversion, the audio of its clips found through the project catalogues
    beside it, its paths, its folder, the user's choices and the sample folders (each taken
    header kept for the header step), the project check and the model conversion, then the
    edit's devices, the findings and the missing samples. The arguments are those of
    readAnyProjectFile. */
FileResult readTracktionFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                              const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr);
} // namespace ProjectScan
