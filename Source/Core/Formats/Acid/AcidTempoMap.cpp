/*
 * Collects the tempo changes of a parsed document into a list and uses that list to turn a
 * duration in seconds into beats. The list has to be in ascending order before it is used, because
 * beatsFor walks it forward once and stops at the first change the duration does not get past.
 */
#include "Core/Formats/Acid/AcidTempoMap.h"

#include "Core/Formats/Acid/AcidReader.h"

#include <algorithm>
#include <cmath>

namespace tonvik::acid
{
TempoMap readTempoMap (const AcidDocument& document, std::optional<std::uint32_t> baseTempo)
{
    TempoMap map;
    map.baseTempo = baseTempo;
    for (const auto top : document.topLevel)
    {
        if (document.blocks[top].id != names::tempoChange)
            continue;
        for (const auto child : document.blocks[top].children)
        {
            const auto& block = document.blocks[child];
            // The size test has to come first, since u32 and u64 leave bounds to the caller; 40
            // bytes cover the reads at 16 and 24.
            if (block.id != names::tempoChange || block.dataSize < 40 || u32 (document, block, 0) != 40)
                continue;
            const auto tempo = u32 (document, block, 24);
            if (tempo != 0)
                map.changes.push_back ({ u64 (document, block, 16), tempo });
        }
    }
    std::stable_sort (map.changes.begin(), map.changes.end(),
                      [] (const TempoMap::Change& a, const TempoMap::Change& b) { return a.position < b.position; });
    return map;
}

bool TempoMap::hasChange() const
{
    if (changes.empty())
        return false;
    if (! baseTempo)
        return true;
    // A change that repeats the base tempo does not count.
    return std::any_of (changes.begin(), changes.end(), [this] (const Change& change) { return change.tempo != *baseTempo; });
}

std::optional<double> TempoMap::beatsFor (std::uint64_t start, double seconds) const
{
    std::optional<std::uint32_t> tempo = baseTempo;
    std::size_t next = 0;
    // Among changes at the same position the last one wins.
    while (next < changes.size() && changes[next].position <= start)
        tempo = changes[next++].tempo;
    if (! tempo)
        return std::nullopt;
    if (! std::isfinite (seconds) || ! (seconds > 0))
        return std::nullopt;

    auto secondsPerBeat = *tempo * 0.000001;
    auto here = static_cast<double> (start) / kTicksPerBeat;
    double beats = 0;
    // With base 500000, a change to 1000000 at tick 24576, start 0 and 1.5 seconds, the first beat
    // uses 0.5 seconds and the remaining 1.0 gives one more, so 2 beats.
    for (; next < changes.size(); ++next)
    {
        const auto span = static_cast<double> (changes[next].position) / kTicksPerBeat - here;
        if (secondsPerBeat * span >= seconds)
            break;
        seconds -= secondsPerBeat * span;
        beats += span;
        here += span;
        secondsPerBeat = changes[next].tempo * 0.000001;
    }
    const auto result = beats + seconds / secondsPerBeat;
    if (! std::isfinite (result) || ! (result > 0))
        return std::nullopt;
    return result;
}
} // namespace tonvik::acid
