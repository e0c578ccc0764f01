#pragma once

#include "Core/Model/Project.h"
#include "Scan/Samples/MissingSamples.h"
#include "Scan/Samples/SampleHead.h"

#include <juce_core/juce_core.h>

#include <string>

namespace ProjectScan
{
/** The last steps of a reader whose own sample search found, probed and missed files: what it
    found, the headers it read, and the samples still missing, looked for from `projectFolder`. */
template <typename Search>
void addSearchResults (tonvik::Project& project, Search& search, const juce::File& projectFolder)
{
    search.addFinds (project);
    addSampleHeaders (project, [&search] (const std::string& path, tonvik::AudioHeader& header) { return search.headerFor (path, header); });
    addMissingSamples (project, search.missing(), projectFolder);
}
} // namespace ProjectScan
