#pragma once

#include "Core/Formats/Sonar/SonarBlocks.h"
#include "Core/Formats/Sonar/SonarDocument.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** Fills `volume` and `pan` of the tracks from the mixer parameters of their strips. A strip
    ties to a track only when its name is on exactly one strip and one track and its strip number
    on one strip, and a value counts only when it is recorded once. Stops early once `budget`
    (may be null) is spent; the caller decides then. */
void readSonarLevels (const std::vector<std::uint8_t>& bytes, const std::vector<SonarIndexEntry>& indexEntries,
                      std::vector<SonarTrack>& tracks, sonar::ScanBudget* budget = nullptr);

/** The linear gain of a raw fader position (0 to 1; 101/127 is unity, 0 is silence), rounded to
    6 decimals; none outside 0 to 1 and below the fader's lowest marked position. */
std::optional<std::string> sonarFaderLinear (double position);

/** The raw pan position itself (0 left, 1 right); none outside 0 to 1. */
std::optional<std::string> sonarPanNormalized (double position);
} // namespace tonvik
