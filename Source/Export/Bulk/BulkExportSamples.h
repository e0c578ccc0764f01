#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>

namespace tonvik
{
/** Deletes the stamps that staging writes beside unpacked samples (".quelle" files) in the
    folder and below it: only staging reads them, and an export folder is for other programs. */
void removeSampleStamps (const juce::File& folder);

/** Copies the sample files the plan's audio sections play, the files their clips keep beside
    them (and, for FL Studio, the samples of its instruments) into exportFolder / "Samples" and
    points the plan at the copies. Each source file is copied once, under its Windows-safe name,
    bracket-numbered when taken; files already in that folder stay where they are. A missing or
    uncopyable file loses its section (or its kept place) with an omitted entry, and a section
    left out leaves its kept file uncopied; a folder that cannot be made loses every section.
    Returns true when `shouldStop` (required) said yes: the current track and all later ones
    keep their sections as they were. A full disk ends the staging as a stop does, without the
    stop: false, and `diskFullAt` (when given) names the copy the disk could not take, which is
    removed. */
bool stageBulkExportSamples (tonvikExport::Plan& plan, const juce::File& exportFolder, bool forFlStudio,
                             const std::function<bool()>& shouldStop, const std::function<void()>& afterSampleCopy,
                             const std::function<void (std::int32_t done, std::int32_t total)>& progress,
                             juce::File* diskFullAt = nullptr);
} // namespace tonvik
