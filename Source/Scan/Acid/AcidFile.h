#pragma once

#include "Scan/Road/ProjectFile.h"

namespace ProjectScan
{
/** Reads an ACID project (".acd", or the one ".acd" of an ".acd-zip"): the reader and the
    conversion, the audio of its clips found inside the archive, beside the project, through
    the user's choices or the sample folders (each header read once), the project check and the
    model conversion, then the devices, the findings and the missing samples. The arguments are
    those of readAnyProjectFile. */
FileResult readAcidFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                         const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr);
} // namespace ProjectScan
