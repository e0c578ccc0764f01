#pragma once

#include "Plugins/ExportInstrumentChoice.h"
#include "Plugins/SoundSources.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace tonvik
{
/** The saved settings of one track's instrument, or why there are none. */
struct ExportSound
{
    /** A whole settings file of the state's own kind; empty when `reason` is set, and for a
        plugin that keeps no settings. */
    std::vector<std::uint8_t> state;
    /** Translated; empty when the settings were found, and when the read was cancelled. */
    juce::String reason;
};

/** Reads the track's instrument settings from the project's source file, as an export gathers
    them (the file must still be the one the library read), when they belong to `choice`.
    Stops early, with neither settings nor reason, once `cancel` is set. Blocking; background
    threads only. */
ExportSound readExportSound (const SoundSourceProject& project, const SoundSourceTrack& track, const ExportInstrumentChoice& choice,
                             const std::atomic<bool>& cancel);
} // namespace tonvik
