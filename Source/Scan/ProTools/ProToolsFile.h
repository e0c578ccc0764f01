#pragma once

#include "Core/Formats/ProTools/ProToolsImporter.h"
#include "Scan/Road/ProjectFile.h"

namespace ProjectScan
{
/** Reads a Pro Tools session (".ptx", ".ptxt") through the importer: its audio files found in
    the session's own "Audio Files" folder (never through a link out of it), the others through
    the user's choices or the sample folders, each header read once; then the project check,
    the model, the devices, the findings, the headers and the missing samples. The other
    arguments are those of readAnyProjectFile. */
FileResult readProToolsFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                             const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr,
                             const tonvik::ProToolsImporter& importer = {});
} // namespace ProjectScan
