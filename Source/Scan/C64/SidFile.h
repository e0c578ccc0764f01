#pragma once

#include "Scan/Road/ProjectFile.h"

namespace ProjectScan
{
/** Reads a PSID or RSID tune (".sid"): its header, every song run on the emulated C64 and traced
    into notes, the conversion, the project check and the model conversion, then the tune's name,
    author and release text as metadata and the findings. The arguments are those of
    readAnyProjectFile; only the file is used. */
FileResult readSidFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                        const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr);
} // namespace ProjectScan
