#pragma once

#include "Scan/Road/ProjectFile.h"

namespace ProjectScan
{
/** Reads a LUNA package (a ".luna" folder): its chosen session database, the conversion, the
    audio files inside the package (never elsewhere), the project check, a checksum over the
    database and its "-wal", the model conversion with the package's sample references,
    devices, sampler files, findings, headers and missing samples. Only the package is used of
    the arguments of readAnyProjectFile: no sample folder or choice applies. */
FileResult readLunaFile (const juce::File& package, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                         const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr);
} // namespace ProjectScan
