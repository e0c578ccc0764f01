#pragma once

#include "Scan/Road/ProjectFile.h"

namespace ProjectScan
{
/** Reads a Renoise song (".xrns", a zip archive of "Song.xml" and its sample data) through the
    Renoise conversion, the project check and the model conversion, with the song's devices,
    the samples its archive holds (their headers read from the archive) and import findings.
    The arguments are those of readAnyProjectFile; only the file is used. */
FileResult readRenoiseFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                            const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr);
} // namespace ProjectScan
