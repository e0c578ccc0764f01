#pragma once

#include "Scan/Road/ProjectFile.h"

namespace ProjectScan
{
/** Reads an Audition session: ".ses" in any letter case through the binary reader, every
    other name through the XML reader; then the conversion, the search for each audio file the
    clips play (the session's relative path, its absolute path, every file below the session's
    folder, the user's choice, the sample folders; a file too short for what its clips play is
    passed over), the project check, the model conversion, devices, findings, headers and
    missing samples. The arguments are those of readAnyProjectFile. */
FileResult readAuditionFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                             const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr);
} // namespace ProjectScan
