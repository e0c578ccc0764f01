/*
 * Spreads the rings over the lanes of the mix by the cost of their sections. mixLaneOfRings asks
 * playsStretched about each section, sums a weight per ring, derives the number of lanes from the
 * rings that stretch, and deals the rings out by weight. Nothing is kept between calls, so equal
 * input gives equal lanes.
 */
#include "Audio/Arrangement/ArrangementMixLanes.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tonvikAudio
{
namespace
{
    /** A stretcher costs about as much as eight sections decoded and repitched. */
    constexpr std::uint64_t stretchedWeight = 8;
} // namespace

bool playsStretched (const ArrangementAudioSourceSection& section)
{
    // A section that plays 4.1 source seconds in 4 timeline seconds has a ratio of 1.025, which is
    // 0.025 off and over the threshold.
    const double ratio = (section.sourceEnd - section.sourceStart) / (section.end - section.start);
    return std::abs (ratio - 1.0) > arrangementStretchThreshold && ! section.repitch;
}

std::vector<std::size_t> mixLaneOfRings (const std::vector<ArrangementAudioSourceSection>& sections,
                                         const std::vector<std::size_t>& sectionRing, std::size_t ringCount)
{
    std::vector<std::uint64_t> weight (ringCount, 0);
    std::vector<bool> stretched (ringCount, false);
    for (std::size_t i = 0; i < sections.size() && i < sectionRing.size(); ++i)
    {
        const auto ring = sectionRing[i];
        if (ring >= ringCount)
            continue;
        const bool slow = playsStretched (sections[i]);
        weight[ring] += slow ? stretchedWeight : 1;
        stretched[ring] = stretched[ring] || slow;
    }

    const auto stretchedRings = static_cast<std::size_t> (std::count (stretched.begin(), stretched.end(), true));
    // The division rounds up: 9 stretching rings give (9 + 7) / 8 = 2 lanes, and no such ring
    // gives 0, which the clamp lifts to 1.
    const auto lanes = std::clamp<std::size_t> ((stretchedRings + arrangementStretchedTracksPerLane - 1) / arrangementStretchedTracksPerLane,
                                                1, arrangementMaxMixLanes);
    std::vector<std::size_t> laneOf (ringCount, 0);
    if (lanes == 1)
        return laneOf;

    std::vector<std::size_t> order (ringCount);
    std::iota (order.begin(), order.end(), 0);
    // Rings of equal weight keep their index order.
    std::stable_sort (order.begin(), order.end(), [&] (std::size_t a, std::size_t b) { return weight[a] > weight[b]; });
    std::vector<std::uint64_t> load (lanes, 0);
    for (const auto ring : order)
    {
        const auto lane = static_cast<std::size_t> (std::min_element (load.begin(), load.end()) - load.begin());
        laneOf[ring] = lane;
        load[lane] += weight[ring];
    }
    return laneOf;
}
} // namespace tonvikAudio
