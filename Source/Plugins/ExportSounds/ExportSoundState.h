#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Library/Database/TonvikDatabase.h"
#include "Plugins/ExportSounds/ExportInstrumentChoice.h"
#include "Plugins/ExportSounds/SoundSources.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace tonvik
{
/** The saved settings of one track's instrument, or why there are none. */
struct TrackSound
{
    /** A whole settings file of the state's own kind; empty when `reason` is set, and for a
        plugin that keeps no settings. */
    std::vector<std::uint8_t> state;
    /** Translated, or the state reader's own English text; empty when the settings were found,
        and when the read was cancelled. */
    juce::String reason;
};

/** Reads the track's instrument settings from the project's source file, as an export gathers
    them (the file must still be the one the library read), when they belong to `instrument`.
    Stops early, with neither settings nor reason, once `cancel` is set. Blocking; background
    threads only. */
TrackSound readExportSound (const SoundSourceProject& project, const SoundSourceTrack& track, const ExportInstrumentChoice& instrument,
                            const std::atomic<bool>* cancel = nullptr);

/** Whether settings bytes belong to the instrument's plugin: an Audio Unit preset of its three
    codes, a VST3 preset of its class id (letter case ignored) or a CLAP preset of its id with
    some state after the head. */
bool exportSoundStateMatchesPlugin (const std::vector<std::uint8_t>& state, const ExportInstrumentChoice& instrument);

/** Whether the export window offers a library track's sound for this instrument: VST3 and CLAP. */
bool exportWindowSupportsSoundChoice (const ExportInstrumentChoice& instrument);

/** Gives the chosen export instrument's VST3 and CLAP instrument states of the plan these
    settings, where they belong to that state's plugin. Empty settings change nothing. */
void injectExportSoundState (tonvikExport::Plan& plan, const std::vector<std::uint8_t>& state);

/** The project's tempo and time signature texts as stored (empty for NULL). False when the
    project row is missing or cannot be read. */
bool readExportSoundProjectTiming (TonvikDatabase& database, std::int64_t projectId, std::string& tempo, std::string& numerator,
                                   std::string& denominator);
} // namespace tonvik
