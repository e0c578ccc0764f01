#pragma once

#include "Core/Formats/Maschine/MaschineDocument.h"
#include "Core/Formats/Maschine/MaschinePatterns.h"
#include "Core/Formats/Maschine/MaschineSounds.h"

#include <optional>
#include <vector>

namespace tonvik::maschine
{
struct GroupLevels
{
    std::optional<double> volume;
    std::optional<double> pan;
};

/** One group per distinct set of slot sounds, in the order of their first patterns; none
    at all when two sets share a sound. */
std::vector<MaschineGroup> readGroups (Bytes bytes, int archiveVersion, const std::vector<PatternRead>& patterns,
                                       const SoundRead& soundRead);

/** Adds the fader and pan of each sound found in its span (archives of version 20). */
void addSoundLevels (Bytes bytes, int archiveVersion, const SoundRead& soundRead, std::map<std::int64_t, MaschineSound>& sounds);

/** A group's levels, keyed on its last sound's reference, inside [from, to). */
GroupLevels groupLevels (Bytes bytes, int archiveVersion, std::int64_t base, std::uint64_t from, std::uint64_t to);

/** A raw fader position as linear gain, rounded to six decimals; none outside the curve. */
std::optional<double> faderGain (double position);
} // namespace tonvik::maschine
