#pragma once

#include "Scan/ProjectFile.h"

#include <juce_core/juce_core.h>

#include <string>

namespace ProjectScan
{
/** Reads a Reason song: the song's container and body, the conversion, the check, the model,
    the devices, the findings and, for every sample, the header facts of the recording the song
    keeps inside itself. Reason audio clips play only such recordings, so no folder is searched
    and no sample is missing; the arguments are those of readAnyProjectFile and only the file is
    used. */
FileResult readReasonFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                           const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr);
} // namespace ProjectScan
