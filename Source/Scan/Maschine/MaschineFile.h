#pragma once

#include "Scan/Road/ProjectFile.h"

#include <juce_core/juce_core.h>

#include <string>

namespace ProjectScan
{
/** Reads a Maschine project (".mxprj"). Each sample reference is looked for at its absolute
    path, below the folder above the project's folder (references beginning "//" are relative
    to it) and in the "<project> Samples" folder beside the project; a reference that leads to
    two different files counts as ambiguous and stays missing unless the user chose a file for
    it. A choice or a sample-folder find converts the project a second time. The arguments
    are those of readAnyProjectFile. */
FileResult readMaschineFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                             const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr);

/** The part of a sample reference below the Maschine library folder: the rest after a
    leading "//", nothing for a drive or absolute path, else the reference itself. */
std::string maschineRelativePart (const std::string& reference);
} // namespace ProjectScan
