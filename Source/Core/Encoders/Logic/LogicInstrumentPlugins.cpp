/*
 * Builds plugin slot blocks and places instruments behind their channel strips. A slot's head
 * comes from a donor block, its payload from a stored stock payload or from donor bytes joined
 * with a plist, and its strip link from the strip. Instruments are checked and built first, with
 * one error per refused one, and inserted afterwards from the last strip to the first. The donor
 * search, id and block helpers serve effects as well.
 */
#include "Core/Encoders/Logic/LogicPlugins.h"

#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Formats/Logic/LogicObjects.h"
#include "Core/Encoders/Logic/LogicStrips.h"
#include "Core/PluginStates/AuPresetCodes.h"
#include "Core/PluginStates/StockInstruments.h"

#include <algorithm>
#include <limits>
#include <set>

namespace tonvik
{
namespace logic
{
    namespace
    {
        // The 172 bytes copied from the front plus the 16 from the end, so a donor that passes
        // this check covers both reads in buildLogicAuSlot.
        constexpr std::size_t shortestDonor = 188;
        constexpr std::size_t presetAt = 172;

        std::optional<std::size_t> firstDonor (const LogicFile& donors, bool effect)
        {
            for (std::size_t i = 0; i < donors.blocks.size(); ++i)
            {
                const auto& p = donors.blocks[i].payload;
                if (donors.blocks[i].tag != slotTag || p.size() < shortestDonor)
                    continue;
                if (effect ? p[151] == 0 && p[118] == 2 : p[151] == 8)
                    return i;
            }
            return std::nullopt;
        }
    } // namespace

    std::optional<std::size_t> instrumentDonor (const LogicFile& donors)
    {
        return firstDonor (donors, false);
    }

    std::optional<std::size_t> effectDonor (const LogicFile& donors)
    {
        return firstDonor (donors, true);
    }

    LogicId slotId (bool effect, std::uint32_t count)
    {
        LogicId id {};
        id[0] = 0xDA;
        id[1] = effect ? 0xB1 : 0xB0;
        // The count ends up with its highest byte first: 258 puts 1 in byte 14 and 2 in byte 15.
        // Effects and instruments can both count from 1, as byte 1 keeps their ids apart.
        for (int i = 0; i < 4; ++i)
            id[static_cast<std::size_t> (15 - i)] = static_cast<std::uint8_t> (count >> (8 * i));
        return id;
    }

    LogicBlock slotBlock (const LogicBlock& donor, const LogicBlock& strip, std::vector<std::uint8_t> payload, const LogicId& id)
    {
        LogicBlock slot { std::string (slotTag), donor.head, std::move (payload) };
        // These four bytes tie the slot to its strip; the effect code compares them to find where
        // a strip's slots end.
        for (std::size_t i = 12; i < 16 && i < slot.head.size() && i < strip.head.size(); ++i)
            slot.head[i] = strip.head[i];
        // The payload must hold at least 16 bytes, or the subtraction wraps.
        writeId (slot.payload, slot.payload.size() - 16, id);
        refreshLength (slot);
        return slot;
    }
} // namespace logic

bool buildLogicAuSlot (const std::vector<std::uint8_t>& donorPayload, std::string_view name, std::string_view plist,
                       std::vector<std::uint8_t>& slot, std::string& error)
{
    error.clear();
    slot.clear();
    if (donorPayload.size() < logic::shortestDonor)
        error = "Donor payload is too short";
    else if (name.empty())
        error = "Plugin name is empty";

    std::uint32_t type = 0, subtype = 0, manufacturer = 0;
    if (error.empty() && ! readAuPluginCodes (plist, type, subtype, manufacturer))
        error = "Audio Unit plist is missing plugin codes";

    // Rounds down to a multiple of 4 and adds 4, which leaves one to four zero bytes behind the
    // plist: 100 and 103 bytes both give 104.
    const std::uint64_t area = plist.size() / 4 * 4 + 4;
    if (error.empty() && area > std::numeric_limits<std::uint32_t>::max())
        error = "Audio Unit plist is too long";
    if (! error.empty())
        return false;

    slot.assign (donorPayload.begin(), donorPayload.begin() + logic::presetAt);
    std::fill (slot.begin() + 120, slot.begin() + 144, 0);
    // Eleven bytes fill 120 to 130 and leave 131 as a zero before the codes at 132. A longer name
    // is cut.
    std::copy_n (name.begin(), std::min<std::size_t> (name.size(), 11), slot.begin() + 120);
    logic::write32 (slot, 132, manufacturer);
    logic::write32 (slot, 136, type);
    logic::write32 (slot, 140, subtype);
    logic::write32 (slot, 152, static_cast<std::uint32_t> (area));
    slot.insert (slot.end(), plist.begin(), plist.end());
    slot.resize (logic::presetAt + area, 0);
    slot.insert (slot.end(), donorPayload.end() - 16, donorPayload.end());
    return true;
}

void addLogicInstrumentPlugins (LogicFile& file, const LogicFile& donors, const std::vector<LogicInstrumentPlugin>& plugins,
                                std::vector<std::string>& errors)
{
    const auto donor = logic::instrumentDonor (donors);
    const auto strips = logicTrackStrips (file, true);

    std::vector<std::pair<std::size_t, LogicBlock>> placed;
    std::set<std::size_t> taken;
    std::uint32_t count = 0;
    for (const auto& plugin : plugins)
    {
        if (! donor)
        {
            errors.emplace_back ("instrument slot donor is missing");
            continue;
        }
        if (plugin.track < 1 || static_cast<std::size_t> (plugin.track) > strips.size())
        {
            errors.emplace_back ("instrument track is missing");
            continue;
        }

        std::vector<std::uint8_t> payload;
        // A stock name that is not verified, or whose payload is missing or under 16 bytes, falls
        // back to building from the plist.
        const auto* stored = plugin.stock.empty() || ! logicStockSlotPayloadVerified (plugin.stock) ? nullptr
                                                                                                   : logicStockSlotPayload (plugin.stock);
        if (stored != nullptr && stored->size() >= 16)
            payload = *stored;
        else
        {
            std::string error;
            if (! buildLogicAuSlot (donors.blocks[*donor].payload, plugin.name, plugin.plist, payload, error))
            {
                errors.push_back (error);
                continue;
            }
        }
        logic::writeByte (payload, 112, plugin.enabled ? 0 : 1);

        const auto strip = static_cast<std::size_t> (strips[static_cast<std::size_t> (plugin.track - 1)]);
        const auto& stripPayload = file.blocks[strip].payload;
        // Takes the short form alone, so instruments have to go in before effects grow the same
        // strip.
        if (stripPayload.size() != logic::shortStripSize || stripPayload[152] != 0xFF)
        {
            errors.emplace_back ("instrument channel strip has an unknown layout");
            continue;
        }
        // Strips stay as they are until the last loop, so the layout check above cannot notice a
        // second instrument for the same one; the set does.
        if (! taken.insert (strip).second)
        {
            errors.emplace_back ("instrument track already has an instrument");
            continue;
        }
        placed.emplace_back (strip, logic::slotBlock (donors.blocks[*donor], file.blocks[strip], std::move (payload),
                                                      logic::slotId (false, ++count)));
    }

    // No strip occurs twice here, so a plain sort is enough. Going downwards keeps the smaller
    // indices valid while blocks are inserted.
    std::sort (placed.begin(), placed.end(), [] (const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [strip, slot] : placed)
    {
        growLogicStrip (file.blocks[strip].payload, true, true);
        logic::refreshLength (file.blocks[strip]);
        file.blocks.insert (file.blocks.begin() + static_cast<std::ptrdiff_t> (strip + 1), std::move (slot));
    }
}
} // namespace tonvik
