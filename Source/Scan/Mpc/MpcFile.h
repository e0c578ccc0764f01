#pragma once

#include "Scan/Road/ProjectFile.h"

namespace ProjectScan
{
/** Reads an MPC project: an MPC 2 ".xpj" with the "_[ProjectData]" folder beside it, an
    ".xpa" archive that holds one, or an MPC 3 ".xpj" (a gzip stream) whose samples are
    expected in that folder. Samples are looked for in the project folder, through the
    user's choices and in the sample folders (each header read once); an archive that carries
    its own WAV files asks the disk for none. Then the check, the model, the findings, the
    devices, the instrument samples, the headers and the missing samples. The arguments are
    those of readAnyProjectFile. */
FileResult readMpcFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                        const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr);
} // namespace ProjectScan
