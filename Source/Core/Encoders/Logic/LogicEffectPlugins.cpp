/*
 * Adds effect slots to channel strips in two passes. The first pass checks each effect, gives it a
 * slot number on its strip and builds its block while the file stays unchanged; the second grows
 * the strips and inserts the finished blocks. Since the strip indices are gathered before any
 * insertion, the second pass works from the last strip to the first. An effect that cannot be
 * placed adds one error and leaves the others unaffected.
 */
#include "Core/Encoders/Logic/LogicPlugins.h"

#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Formats/Logic/LogicObjects.h"
#include "Core/Encoders/Logic/LogicStrips.h"

#include <algorithm>
#include <map>
#include <set>

namespace tonvik
{
namespace
{
    // Slot numbers stay below this. It bounds both what counts as a slot and what new effects may
    // get, so an audio strip without slots takes six effects, numbers 2 to 7.
    constexpr std::uint8_t firstFreeSlot = 8;

    bool isSlotOf (const LogicBlock& block, const LogicBlock& strip)
    {
        return block.tag == logic::slotTag && block.head.size() > 18 && strip.head.size() >= 16
            && std::equal (strip.head.begin() + 12, strip.head.begin() + 16, block.head.begin() + 12) && block.head[18] < firstFreeSlot;
    }

    /** Index of the strip's last slot, or of the strip itself when it has none. */
    std::size_t lastSlot (const std::vector<LogicBlock>& blocks, std::size_t strip)
    {
        // Relies on a strip's slots standing directly behind it; the walk ends at the first block
        // that belongs elsewhere.
        auto last = strip;
        while (last + 1 < blocks.size() && isSlotOf (blocks[last + 1], blocks[strip]))
            ++last;
        return last;
    }

    /** Slots can only go behind a strip that is or can be grown to its slot form. */
    bool takesSlots (const std::vector<std::uint8_t>& payload)
    {
        return payload.size() == logic::slotStripSize || (payload.size() == logic::shortStripSize && payload[152] == 0xFF);
    }
} // namespace

void addLogicEffectPlugins (LogicFile& file, const LogicFile& donors, const std::vector<LogicEffectPlugin>& effects,
                            std::vector<std::string>& errors)
{
    const auto donor = logic::effectDonor (donors);
    const auto instrumentStrips = logicTrackStrips (file, true);
    const auto audioStrips = logicTrackStrips (file, false);
    const std::set<std::size_t> onInstruments (instrumentStrips.begin(), instrumentStrips.end());

    std::map<std::size_t, std::uint8_t> nextSlot;
    std::vector<std::pair<std::size_t, LogicBlock>> placed;
    std::uint32_t count = 0;
    for (const auto& effect : effects)
    {
        if (! donor)
        {
            errors.emplace_back ("effect slot donor is missing");
            continue;
        }
        const auto& strips = effect.instrumentTrack ? instrumentStrips : audioStrips;
        if (effect.track < 1 || static_cast<std::size_t> (effect.track) > strips.size())
        {
            errors.emplace_back ("effect track is missing");
            continue;
        }
        const auto strip = static_cast<std::size_t> (strips[static_cast<std::size_t> (effect.track - 1)]);
        if (! takesSlots (file.blocks[strip].payload))
        {
            errors.emplace_back ("effect channel strip has an unknown layout");
            continue;
        }
        // The file is looked at once per strip, because effects accepted earlier in this loop are
        // not in it yet; after that the map does the counting.
        if (nextSlot.find (strip) == nextSlot.end())
        {
            const auto last = lastSlot (file.blocks, strip);
            nextSlot[strip] = last == strip ? (effect.instrumentTrack ? 3 : 2) : static_cast<std::uint8_t> (file.blocks[last].head[18] + 1);
        }
        if (nextSlot[strip] >= firstFreeSlot)
        {
            errors.emplace_back ("channel strip has no free effect slot");
            continue;
        }

        std::vector<std::uint8_t> payload;
        std::string error;
        if (! buildLogicAuSlot (donors.blocks[*donor].payload, effect.name, effect.plist, payload, error))
        {
            errors.push_back (error);
            continue;
        }
        payload[112] = effect.enabled ? 0 : 1;
        // Counted after the build has succeeded, so a refused effect uses up neither a slot number
        // nor an id.
        const auto n = nextSlot[strip]++;
        payload[6] = static_cast<std::uint8_t> (n - 2);
        auto slot = logic::slotBlock (donors.blocks[*donor], file.blocks[strip], std::move (payload), logic::slotId (true, ++count));
        logic::writeByte (slot.head, 18, n);
        placed.emplace_back (strip, std::move (slot));
    }

    // With strips 40 and 12, inserting behind 40 first leaves index 12 valid. The stable sort
    // keeps effects of one strip in input order, matching their slot numbers.
    std::stable_sort (placed.begin(), placed.end(), [] (const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t run = 0; run < placed.size();)
    {
        const auto strip = placed[run].first;
        auto end = run;
        while (end < placed.size() && placed[end].first == strip)
            ++end;
        growLogicStrip (file.blocks[strip].payload, onInstruments.count (strip) != 0, false);
        logic::refreshLength (file.blocks[strip]);
        auto at = lastSlot (file.blocks, strip) + 1;
        for (auto i = run; i < end; ++i)
            file.blocks.insert (file.blocks.begin() + static_cast<std::ptrdiff_t> (at++), std::move (placed[i].second));
        run = end;
    }
}
} // namespace tonvik
