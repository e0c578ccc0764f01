#pragma once

#include "Scan/Road/ProjectFile.h"

namespace ProjectScan
{
/** Reads a tracker module (".mod", ".xm", ".it", ".s3m" and the other tracker extensions)
    through the module library and the tracker conversion, the project check and the model
    conversion, with the module's samples as instrument samples whose length, channels and
    rate come from the module's own sample table. The arguments are those of
    readAnyProjectFile; only the file is used. */
FileResult readTrackerFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                            const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr);
} // namespace ProjectScan
