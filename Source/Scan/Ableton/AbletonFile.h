#pragma once

#include "Scan/Road/ProjectFile.h"

namespace ProjectScan
{
/** Reads an Ableton Live set (".als", XML packed with gzip or kept unpacked) through the Live set conversion, the
    resolution of its samples on disk, the project check and the model conversion, with the
    set's devices, declared key, sample rows, instrument samples, missing samples and import
    findings. Sets in Live's old binary format are refused with their own text. The arguments
    are those of readAnyProjectFile. */
FileResult readAbletonFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                            const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr);
} // namespace ProjectScan
