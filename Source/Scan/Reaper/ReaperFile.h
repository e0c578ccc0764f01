#pragma once

#include "Scan/Road/ProjectFile.h"

namespace ProjectScan
{
/** Reads a REAPER project (".rpp"): the project text through the REAPER conversion, its audio
    files found at the paths the project names or through the user's choices and sample
    folders (each header read once), the project check and the model conversion, then the
    project's own tempo course, devices, save date, findings and missing samples. The
    arguments are those of readAnyProjectFile. */
FileResult readReaperFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                           const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr);
} // namespace ProjectScan
