#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Export/Ableton/AbletonSetWriter.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

/** Places the plan's plugin states of the track on the Live track's device chain, instrument
    first and then in slot order, as copies of the embedded device templates with the
    plugin's identity and settings and fresh automation ids from `nextId`. Every state that
    cannot be placed is counted and listed with its reason. */
void writeAbletonPlugins (juce::XmlElement& trackElement, const tonvikExport::Track& track, const tonvikExport::Plan& plan,
                          std::int64_t& nextId, AbletonSetWriteResult& result);

/** Sets "Fields.0" to "Fields.3" of a device's "Uid" to the class id's four words, written as
    signed 32-bit numbers the way Live stores them. */
void writeUid (juce::XmlElement& uid, const std::array<std::uint32_t, 4>& words);

/** Two upper-case hexadecimal digits per byte, nothing between them. */
juce::String upperHex (const std::vector<std::uint8_t>& bytes);
