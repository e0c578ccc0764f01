#pragma once

#include "Core/Encoders/FlStudio/FlStudioEvents.h"
#include "Core/PluginIds/ExportPluginState.h"

#include <cstdint>
#include <string>
#include <vector>

/*  A wrapped VST3, CLAP or Audio Unit plugin keeps its settings in one event 213: a u32 12, then
    records of a u32 number, a u64 payload length and the payload:

        1   20 bytes: eight FF, 0C, eleven 00
        2   25 bytes of fixed wrapper settings
       30   16 bytes: byte 0 = 1 for an audio effect; byte 4 = 1
       31   12 bytes: byte 4 = 1 (VST3 and Audio Unit effects only)
       32   12 bytes: byte 4 = 1 for VST3 and CLAP, all zero for an Audio Unit
       50   16 bytes: byte 0 the plugin kind (VST3 instrument 8, effect 7; CLAP 12; Audio Unit
            instrument 10, effect 9)
       51   4 zero bytes (Audio Unit only)
       52   16 bytes: the VST3 class id in its stored order, or the Audio Unit's manufacturer,
            type and subtype codes and a zero (not for CLAP)
       58   the CLAP id text (CLAP only)
       54   the device name as UTF-8
       53   the plugin's settings (left out for a chosen VST3 instrument without settings) */
namespace tonvikExport
{
/** The wrapper settings of one carried plugin state, by its format: "clap", "vst3", and every
    other format as an Audio Unit. Empty bytes refuse the state; `error` then says why. */
std::vector<std::uint8_t> buildFlWrapperState (const tonvik::ExportPluginState& state, std::string& error);

std::vector<std::uint8_t> buildFlVst3WrapperState (const tonvik::ExportPluginState& state, std::string& error);
std::vector<std::uint8_t> buildFlClapWrapperState (const tonvik::ExportPluginState& state, std::string& error);
std::vector<std::uint8_t> buildFlAuWrapperState (const tonvik::ExportPluginState& state, std::string& error);

/** A synth template channel turned into a wrapper channel that holds `wrapperState`. */
std::vector<FlEvent> makeFlWrapperChannelBlock (const std::vector<FlEvent>& synthBlock, int channelIndex,
                                                const std::string& name, const std::vector<std::uint8_t>& wrapperState);
} // namespace tonvikExport
