#pragma once

#include "Core/Formats/Ableton/LiveAudioClip.h"

#include <vector>

namespace tonvik
{
/** Adds the audio clips the pass never reads: those on the first take lane of every audio
    track and those in the freeze sequencer of any track. `liveSet` may be null. */
void countExcludedAudio (const XmlNode* liveSet, AudioCounts& counts);

/** The closing findings of a successful audio pass, in their fixed order; most are written
    also when their count is zero, so a reader can tell "none" from "not looked at". */
void addAudioFindings (const AudioCounts& counts, std::vector<ImportFinding>& findings);
} // namespace tonvik
