#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

struct FlStudioProjectWriteResult
{
    /** Translated; empty on success. */
    std::string error;

    std::int32_t notesWritten = 0;
    std::int32_t audioClipsWritten = 0;
    std::int32_t pluginsWritten = 0;
    std::int32_t pluginsOmitted = 0;

    /** The writer's own entries, then the encoder's (which start with the plan's). */
    std::vector<tonvikExport::Omitted> omitted;

    /** The encoder's notices, the plan's first. */
    tonvikExport::Notices notes;
};

/** The path a file will have once the export folder is published as `finalFolder`: absolute
    paths inside `exportFolder` move along, every other path stays as it is. */
juce::String nativePath (const juce::String& path, const juce::File& exportFolder, const juce::File& finalFolder);

/** Writes the plan as the FL Studio project `projectFile` inside the temporary export folder.
    FL Studio keeps absolute sample paths, so files inside the export folder are referred to
    where they will be after it is moved to `finalFolder`. Instrument samples that are missing
    are left out and listed first. Replaces the file; runs on the calling thread. */
FlStudioProjectWriteResult writeFlStudioProject (const tonvikExport::Plan& plan, const juce::File& projectFile, const juce::File& finalFolder);
