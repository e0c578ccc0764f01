#pragma once

#include "Core/Formats/Sonar/SonarBlocks.h"
#include "Core/Formats/Sonar/SonarDocument.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tonvik
{
/** The effect plugins of the mixer strips (index entries of kind 0x2007, in the order given)
    and every instrument plugin found in the file, with one blob per device appended to `blobs`
    that says where its saved settings lie. A strip's devices name its track when exactly one
    track has the strip's name, else the strip as channel. Never fails: what it cannot read is
    left out. Stops early once `budget` (may be null) is spent; the caller decides then. */
std::vector<ProjectDevice> readSonarDevices (const std::vector<std::uint8_t>& bytes, const std::vector<SonarIndexEntry>& indexEntries,
                                             const std::vector<SonarTrack>& tracks, bool versionIs32,
                                             std::vector<SonarDeviceBlob>* blobs = nullptr, sonar::ScanBudget* budget = nullptr);

/** Sets `floatsOffset` and `floatCount` of the blob when the bytes [start, start + length) hold
    plain VST2 parameter values, all from 0 to 1: in program mode a saved program list whose
    first program's values are taken, in chunk mode a count followed by the values. Leaves the
    blob unchanged otherwise. */
void findSonarVst2Floats (const std::vector<std::uint8_t>& bytes, std::uint64_t start, std::uint64_t length, bool chunkMode,
                          SonarDeviceBlob& blob);

namespace sonar
{
/** "vst2", "vst3" or "unknown" from the first bytes of a stored class identifier. */
std::string pluginFormat (const std::array<std::uint8_t, 16>& classId);

/** "vst2:" and the plugin's unique number for a "vst2" class identifier; empty otherwise. */
std::string pluginId (const std::array<std::uint8_t, 16>& classId);
} // namespace sonar
} // namespace tonvik
