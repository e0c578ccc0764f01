#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Export/Ableton/AbletonPack.h"
#include "Export/Ableton/AbletonSetWriter.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

/** Replaces the set template's prototype audio and MIDI tracks by the plan's tracks (a track
    with audio and notes becomes an audio and a MIDI track), ahead of the template's return
    tracks: ids, names, groups, routing, mixer, clips and devices, with fresh automation ids.
    Writes the master's mixer from the plan's master track or channel. False when the
    template lacks a part it needs; every other problem is an entry in `result`. `file` is the
    set file, whose folder sample paths are made relative to. The clips' notes go to
    `noteEvents`, for the set's text. */
bool writeAbletonTracks (juce::XmlElement& liveSet, const tonvikExport::Plan& plan, const juce::File& file,
                         const juce::String& groupTemplateText, AbletonNoteEvents& noteEvents, AbletonSetWriteResult& result);

/** Writes a track's volume (limited to -70 dB .. +6 dB, listing either limit it hit) and pan
    (0..1 as -1..1) into its "DeviceChain/Mixer"; nothing without a mixer. */
void writeMixer (juce::XmlElement& trackElement, const std::string& name, std::optional<double> volume, std::optional<double> pan,
                 AbletonSetWriteResult& result);
