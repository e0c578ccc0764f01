#pragma once

#include "Audio/Arrangement/ArrangementAudioSourceSection.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tonvikAudio
{
/** Tracks with stretched sections one lane (one thread) of the mix renders at most. A thread
    runs about twenty stretchers of 44.1 kHz audio on a 48 kHz device in real time; eight
    leave room for a busy machine. */
inline constexpr std::size_t arrangementStretchedTracksPerLane = 8;

/** Lanes of the mix at most: enough for every stretcher that may run at once. */
inline constexpr std::size_t arrangementMaxMixLanes = 4;

/** Above this speed difference a section is time-stretched unless it repitches. */
inline constexpr double arrangementStretchThreshold = 0.005;

/** The section plays time-stretched: its speed differs from 1 by more than the threshold and
    it does not repitch. */
bool playsStretched (const ArrangementAudioSourceSection& section);

/** Which lane renders each ring, for rings `sectionRing` gives the sections of (every ring has
    one at least). One lane, unless more than arrangementStretchedTracksPerLane rings hold
    stretched sections; then as many as they need, up to arrangementMaxMixLanes, and the rings
    go to the least busy lane, the busiest ring first (a stretched section weighs as much as
    eight that are not). */
std::vector<std::size_t> mixLaneOfRings (const std::vector<ArrangementAudioSourceSection>& sections,
                                         const std::vector<std::size_t>& sectionRing, std::size_t ringCount);
} // namespace tonvikAudio
