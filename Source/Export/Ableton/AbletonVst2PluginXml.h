#pragma once

#include "Core/PluginIds/ExportPluginState.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** Live's preset type of a bank that carries one opaque chunk ("FBCh" read big-endian). */
inline constexpr std::uint32_t liveVst2ChunkBankType = 1178747752;

/** Live's preset type of a bank of parameter programs ("FxBk" read big-endian). */
inline constexpr std::uint32_t liveVst2ParameterBankType = 1182286443;

/** Most programs a parameter bank may hold here. */
inline constexpr std::uint32_t maxVst2BankPrograms = 4096;

/** Fills a copied VST2 plugin device from the state's fxp or fxb file: Live keeps a chunk
    plugin as a whole chunk bank and a parameter plugin as its programs' names and values,
    with the values little-endian. False when the identifier is not a 32-bit decimal unique
    id, the file does not belong to it or is damaged, or the device lacks its preset. */
bool buildAbletonVst2Plugin (const tonvik::ExportPluginState& state, juce::XmlElement& device);

/** Live's buffer of a parameter bank ("FxBk", version 2, 1 to maxVst2BankPrograms programs of
    the same number of values, filling the file exactly): each program's 28-byte name and then
    its values as little-endian floats. The outputs are set only on success. */
bool buildFxBkFromParameters (const std::vector<std::uint8_t>& bank, std::uint32_t uniqueId, std::uint32_t& programCount,
                              std::uint32_t& parameterCount, std::uint32_t& programNumber, std::vector<std::uint8_t>& buffer);
