/*
 * Finds the channel strips behind the tracks and edits their payloads. logicTrackStrips returns
 * block indexes in track order, which setLogicTrackLevels uses to turn a 1-based track number into
 * a strip. The indexes hold only while no block is inserted or removed. growLogicStrip works on a
 * single payload and gives a short strip the record it needs for slots.
 */
#include "Core/Encoders/Logic/LogicStrips.h"

#include "Core/Formats/Logic/LogicObjects.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tonvik
{
namespace
{
    constexpr std::uint32_t lowestTrackObject = 0x57FFFF;
    constexpr std::size_t replacedAt = 132;
    // Twenty bytes make way for a record of 56, so a grown payload gains 36 bytes. The replaced
    // range ends at 152, just before the byte that growLogicStrip tests.
    constexpr std::size_t replacedBytes = 20;
    constexpr std::size_t slotRecordBytes = 56;
} // namespace

std::vector<std::uint64_t> logicTrackStrips (const LogicFile& file, bool instrument)
{
    const auto& blocks = file.blocks;
    const auto kind = instrument ? logic::StripKind::instrument : logic::StripKind::audio;

    // Strips are grouped by the id at the end of their payload, so one object can find several
    // strips with the same link.
    std::map<LogicId, std::vector<std::size_t>> stripsByLink;
    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        const auto& strip = blocks[i];
        if (strip.tag == logic::stripTag && strip.payload.size() >= 114 && logic::stripKindIs (strip, kind))
            stripsByLink[*logic::lastId (strip.payload)].push_back (i);
    }

    std::vector<std::pair<std::uint32_t, std::size_t>> pairs;
    for (const auto& object : blocks)
    {
        if (object.tag != logic::objectTag)
            continue;
        const auto number = logic::objectNumber (object);
        const auto link = logic::objectLink (object);
        // The comparison is signed, so numbers from 0x80000000 up count as negative and are left
        // out along with the low ones. An all-zero link joins nothing.
        if (! number || static_cast<std::int32_t> (*number) <= static_cast<std::int32_t> (lowestTrackObject) || ! link
            || logic::isZeroId (*link))
            continue;
        const auto found = stripsByLink.find (*link);
        if (found != stripsByLink.end())
            for (const auto strip : found->second)
                pairs.emplace_back (*number, strip);
    }
    // Sorts by object number, then by block index, which fixes the order that track numbers refer
    // to.
    std::sort (pairs.begin(), pairs.end());

    std::vector<std::uint64_t> indexes;
    for (const auto& [number, strip] : pairs)
        indexes.push_back (strip);
    return indexes;
}

// A strip that already has the slot size is at most marked for its instrument slot. Any other
// unexpected size, or a short strip without 0xFF at byte 152, is refused with the payload
// unchanged.
bool growLogicStrip (std::vector<std::uint8_t>& payload, bool instrumentStrip, bool instrumentSlot)
{
    if (payload.size() == logic::slotStripSize)
    {
        if (instrumentSlot)
            payload[86] = 1;
        return true;
    }
    if (payload.size() != logic::shortStripSize || payload[152] != 0xFF)
        return false;

    payload[26] = 9;
    payload[42] = 3;
    payload[80] = 8;
    if (instrumentStrip)
    {
        // Sets one bit and keeps the others in this byte.
        payload[78] |= 4;
        payload[123] = 2;
    }
    if (instrumentSlot)
        payload[86] = 1;
    std::vector<std::uint8_t> record (slotRecordBytes, 0);
    record[8] = 1;
    record[32] = 1;
    const auto at = payload.begin() + static_cast<std::ptrdiff_t> (replacedAt);
    payload.erase (at, at + static_cast<std::ptrdiff_t> (replacedBytes));
    // The position is computed again because the erase has invalidated `at`.
    payload.insert (payload.begin() + static_cast<std::ptrdiff_t> (replacedAt), record.begin(), record.end());
    return true;
}

void setLogicTrackLevels (LogicFile& file, const std::vector<LogicTrackLevel>& levels, std::vector<const LogicTrackLevel*>& clamped)
{
    const auto instrumentStrips = logicTrackStrips (file, true);
    const auto audioStrips = logicTrackStrips (file, false);
    for (const auto& level : levels)
    {
        const auto& strips = level.instrument ? instrumentStrips : audioStrips;
        // Levels for tracks without a strip are skipped without a report.
        if (level.track < 1 || static_cast<std::size_t> (level.track) > strips.size())
            continue;
        auto& payload = file.blocks[strips[static_cast<std::size_t> (level.track - 1)]].payload;
        if (payload.size() < 120)
            continue;
        if (level.volume)
        {
            // The fader follows the square root of the gain, so four times the gain doubles its
            // position. The list keeps pointers into `levels`, which must outlive it.
            if (logicUnityFader * std::sqrt (*level.volume) > 127)
                clamped.push_back (&level);
            const auto fine = logicVolumeFine (*level.volume);
            logic::write32 (payload, 116, fine);
            // Repeats the top byte of the fine value: 0x5A000000 gives 0x5A. Both must change
            // together.
            payload[85] = static_cast<std::uint8_t> (fine >> 24);
        }
        if (level.pan)
            payload[89] = logicPanByte (*level.pan);
    }
}
} // namespace tonvik
