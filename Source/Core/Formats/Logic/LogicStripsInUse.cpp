/*
 * Moves tracks from strips that are out of use to those in use, one kind at a time. It first maps
 * the strips in use by kind and place, then groups the choices by kind, and rewrites a group only
 * when its numbers fit the places by a single offset.
 */
#include "Core/Formats/Logic/LogicStripsInUse.h"

#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Formats/Logic/LogicObjects.h"

#include <algorithm>
#include <map>
#include <set>

namespace tonvik::logic
{
namespace
{
constexpr std::size_t kindAt = 4;
constexpr std::size_t placeAt = 6;
constexpr std::size_t inUseAt = 24;
constexpr std::uint16_t prelistenPlace = 255;

bool inUse (const LogicBlock& strip)
{
    // Both bytes must be 1; a payload too short to hold them counts as out of use.
    return byteAt (strip.payload, inUseAt) == 1 && byteAt (strip.payload, inUseAt + 1) == 1;
}

/** The strips in use by kind and place, the first strip of each number. */
std::map<std::uint8_t, std::map<std::uint16_t, std::size_t>> stripsInUse (const std::vector<LogicBlock>& blocks)
{
    std::map<std::uint8_t, std::map<std::uint16_t, std::size_t>> strips;
    std::set<std::uint32_t> numbers;
    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        const auto& block = blocks[i];
        if (block.tag != stripTag || block.payload.size() < shortStripSize || ! fits (block.head, 14, 4))
            continue;
        // The number is claimed before the use test, so a first strip out of use still hides later
        // strips of the same number.
        if (! numbers.insert (*read32 (block.head, 14)).second || ! inUse (block))
            continue;
        if (const auto place = read16 (block.payload, placeAt); place && *place != prelistenPlace)
            strips[block.payload[kindAt]].try_emplace (*place, i);
    }
    return strips;
}
} // namespace

void chooseStripsInUse (const std::vector<LogicBlock>& blocks, std::vector<StripChoice>& choices)
{
    const auto used = stripsInUse (blocks);
    std::map<std::uint8_t, std::vector<StripChoice*>> byKind;
    std::set<std::uint8_t> missed;
    for (auto& choice : choices)
    {
        // Each choice must come in with a valid index into blocks.
        const auto& strip = blocks[choice.strip];
        if (strip.payload.size() <= kindAt)
            continue;
        const auto kind = strip.payload[kindAt];
        if (! inUse (strip))
            missed.insert (kind);
        byKind[kind].push_back (&choice);
    }
    for (auto& [kind, group] : byKind)
    {
        const auto places = used.find (kind);
        if (missed.count (kind) == 0 || places == used.end() || places->second.size() < group.size())
            continue;
        // Only the pointers are sorted; the caller's choices keep their order.
        std::sort (group.begin(), group.end(), [] (const StripChoice* a, const StripChoice* b) { return a->number < b->number; });
        const auto& byPlace = places->second;
        // Numbers 5, 6 and 8 on places 0 to 3 give offset 5, and 8 - 3 confirms it; they take
        // places 0, 1 and 3, leaving 2 without a track.
        const int offset = int { group.front()->number } - int { byPlace.begin()->first };
        const bool sameSpan = int { group.back()->number } - int { byPlace.rbegin()->first } == offset;
        std::set<std::uint16_t> taken;
        bool oneToOne = sameSpan;
        for (const auto* choice : group)
        {
            const auto place = int { choice->number } - offset;
            // A number that occurs twice fails at the second insert, so two tracks never move to
            // one strip.
            oneToOne = oneToOne && place >= 0 && byPlace.count (static_cast<std::uint16_t> (place)) != 0
                    && taken.insert (static_cast<std::uint16_t> (place)).second;
        }
        if (! oneToOne)
            continue;
        // Runs only after the whole group has passed, so no group is left half moved.
        for (auto* choice : group)
            choice->strip = byPlace.at (static_cast<std::uint16_t> (choice->number - offset));
    }
}
} // namespace tonvik::logic
