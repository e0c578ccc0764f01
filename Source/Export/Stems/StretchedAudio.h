#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Export/Run/StopCheck.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>

namespace tonvik
{
struct StretchedAudioResult
{
    /** The stop check said stop. */
    bool cancelled = false;

    /** Sections rendered and pointed at their new file. */
    std::int32_t rendered = 0;
};

/** Timeline and source lengths closer than this many seconds count as equal. */
inline constexpr double stretchTolerance = 1e-9;

/** Receives the sections done and the sections to render. */
using StretchProgress = std::function<void (std::int32_t done, std::int32_t total)>;

/** Makes the plan playable without stretching: every audio section whose length at the base
    tempo differs from its source length is rendered at that tempo into exportFolder /
    "Samples" / "NAME stretched.wav" (then "NAME stretched(2).wav") and pointed at it, with
    source span 0 to its new length. A section that cannot be rendered is dropped and listed as
    omitted with the render's reason. Copied samples that only rendered sections used are
    deleted from "Samples" at the end. On a stop the current track keeps its sections, and
    nothing is cleaned up. `stopCheck` must be given. */
StretchedAudioResult renderStretchedAudio (tonvikExport::Plan& plan, const juce::File& exportFolder,
                                           const juce::File& projectFile, const StopCheck& stopCheck,
                                           const StretchProgress& progress);
} // namespace tonvik
