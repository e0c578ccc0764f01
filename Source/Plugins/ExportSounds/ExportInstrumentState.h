#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Plugins/ExportSounds/ExportInstrumentChoice.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace tonvik
{
/** Gives every MIDI track of the plan that has notes, a track key and no instrument of its own
    from the source (and is no group whose members follow it) one state of the chosen
    instrument, marked `chosen`. A choice of no known form (and an empty one) adds nothing. */
void injectExportInstrumentChoice (tonvikExport::Plan& plan, const ExportInstrumentChoice& choice);

/** Gives the chosen VST3 and CLAP instrument states that have no settings a copy of `bytes`;
    states from the source project are never touched. Empty bytes change nothing. */
void injectExportInstrumentState (tonvikExport::Plan& plan, const std::vector<std::uint8_t>& bytes);

/** "export_instrument_state.vstpreset" in the folder: where the default-state child leaves the
    chosen instrument's default settings (a CLAP preset for a CLAP instrument, whatever the name). */
juce::File exportInstrumentStateFile (const juce::File& folder);

/** The whole state file when it is a preset of exactly this plugin ("clap:" id, or "vst3:" and
    32 hexadecimal digits in either letter case) with settings; empty otherwise. */
std::vector<std::uint8_t> readExportInstrumentState (const juce::File& file, std::string_view pluginId);
} // namespace tonvik
