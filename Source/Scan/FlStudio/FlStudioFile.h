#pragma once

#include "Core/Formats/FlStudio/FlAudio.h"
#include "Scan/Road/ProjectFile.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace ProjectScan
{
/** Reads an FL Studio project (".flp") through the event-stream reader and the conversion,
    whose sample lookup probes each path once per read and follows the user's choices and
    sample folders; a search that finds something converts the project a second time. The
    project keeps the file's creation date, its devices, sampler samples, missing samples and
    findings. The arguments are those of readAnyProjectFile. */
FileResult readFlStudioFile (const juce::File& file, SampleFolders* sampleFolders, const SampleChoiceTable* sampleChoices,
                             const std::string& projectUid, tonvik::XmlNode* convertedTree = nullptr);

/** The folders of the installed FL Studio that its path placeholders stand for, looked for
    once per process in "/Applications" (bundles "FL Studio*.app", inner path
    "Contents/Resources/FL"); empty when there is none. */
const tonvik::flstudio::PlaceholderRoots& flStudioPlaceholderRoots();

/** The placeholder roots of the newest FL Studio bundle in the folders: the one with the
    highest number at the end of its name whose inner path (the bundle itself when empty)
    holds a "Data" folder, the earlier one on a tie. "%FLStudioData%" is that "Data" folder,
    "%FLStudioFactoryData%" the inner path. Empty when no bundle fits. */
tonvik::flstudio::PlaceholderRoots flStudioRootsIn (const std::vector<juce::File>& folders, const juce::String& bundlePattern,
                                                    const juce::String& innerPath);
} // namespace ProjectScan
