#pragma once

#include "Core/Formats/MorningDaw/MorningDawConversion.h"
#include "Scan/Road/ProjectFile.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace ProjectScan
{
/** Loads the whole file and asks whether it is a MorningDAW project; false when it cannot be
    loaded. */
bool looksLikeMorningDawFile (const juce::File& file);

/** The MorningDAW application's own sample folder, where its factory samples lie. */
const std::string& morningDawSamplesFolder();

/** Reads a MorningDAW project: the chosen song converted, each audio file it plays looked for
    next to the project and in `samplesFolder` (its header read here), then the project check,
    the model conversion, devices, the song's title, author and description, and findings. No
    sample folders, choices or missing-sample records: an audio file not found is a finding. */
FileResult readMorningDawFile (const juce::File& file, tonvik::XmlNode* convertedTree = nullptr,
                               const std::string& samplesFolder = morningDawSamplesFolder());

/** The steps of readMorningDawFile after the conversion of the file's bytes, whose checksum is
    given: the audio, the check and the project. */
FileResult morningDawProject (const juce::File& file, const std::string& checksum, tonvik::MdConversion conversion,
                              tonvik::XmlNode* convertedTree, const std::string& samplesFolder);
} // namespace ProjectScan
