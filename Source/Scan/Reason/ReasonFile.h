#pragma once

#include "Core/AudioFiles/AudioHeader.h"
#include "Core/Formats/Reason/ReasonDocument.h"
#include "Scan/Road/ProjectFile.h"

#include <juce_core/juce_core.h>

#include <string>

namespace ProjectScan
{
/** Reads a Reason song: the song's container and body, the conversion, the check, the model,
    the devices, the findings and, for every sample, the header facts of the recording the song
    keeps inside itself. Reason audio clips play only such recordings, so no folder is searched
    and no sample is missing; the arguments are those of readAnyProjectFile and only the file is
    used. A song whose body is stored encrypted but whose properties can be read comes in with
    those alone and a finding that says so. */
FileResult readReasonFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                           const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr);

/** The header of the recording a sample path names in the song ("audio/", its stream number, a
    blank and a name): a 32-bit float WAV with the stream's frames, channels and rate. Returns
    "kein Audiostrom im Song fuer diesen Pfad" and leaves `header` alone when the song keeps no
    such recording. */
std::string reasonSampleHeader (const tonvik::ReasonDocument& document, const std::string& path, tonvik::AudioHeader& header);
} // namespace ProjectScan
