#pragma once

#include "Core/Formats/DigitalPerformer/DpImporter.h"
#include "Scan/Road/ProjectFile.h"

namespace ProjectScan
{
/** Whether a file's first bytes (at most ten are read) make it a Digital Performer document;
    false for a file that cannot be opened. The folder scan skips what this refuses. */
bool looksLikeDigitalPerformerFile (const juce::File& file);

/** Reads a Digital Performer document (".perf", ".dpdoc", ".dp") through the importer, with
    its audio found in its own "Audio Files" (or that of the project folder above an
    "Autosaves" folder) or where the document stored it; the sample folders and the user's
    choices are not asked, and no missing samples are recorded. `convertedTree` as in
    readAnyProjectFile. */
FileResult readDigitalPerformerFile (const juce::File& file, tonvik::XmlNode* convertedTree = nullptr,
                                     const tonvik::DpImporter& importer = {});
} // namespace ProjectScan
