#pragma once

#include "Scan/Road/ProjectFile.h"

namespace ProjectScan
{
/** Reads a GoatTracker song (".sng" that starts with a GoatTracker signature) through the
    GoatTracker conversion, the project check and the model conversion. Failures start with
    "GoatTracker file could not be read: ". */
FileResult readGoatTrackerFile (const juce::File& file, tonvik::XmlNode* convertedTree = nullptr);
} // namespace ProjectScan
