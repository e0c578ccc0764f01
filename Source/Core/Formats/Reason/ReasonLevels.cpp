/*
 * Derives a track's volume and pan from the mixer channel its device plays into. levelDevice
 * follows the cables to one channel, parameter reads numbered values from that channel's PARM
 * block, and trackLevels checks their range and converts them to XML elements. Unclear wiring or
 * an unexpected block layout yields fewer elements, not an error.
 */
#include "Core/Formats/Reason/ReasonLevels.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/Reason/ReasonChunks.h"
#include "Core/Bytes/NumberText.h"

#include <cmath>
#include <set>
#include <string>

namespace tonvik::reason
{
namespace
{
XmlNode levelNode (std::string name, std::string unit, std::string value)
{
    return xmlElement (std::move (name), { { "unit", std::move (unit) }, { "value", std::move (value) } });
}

/** The DEVI chunk whose parameters give the levels, or nothing. Only the channels the
    device's outputs reach are looked at: any other channel has no cable from it. */
std::optional<std::uint64_t> levelDevice (const Rack& rack, std::uint32_t deviceId)
{
    const auto same = rack.devicesById.find (deviceId);
    if (same == rack.devicesById.end())
        return std::nullopt;
    const auto& device = rack.devices[same->second.front()];
    if (device.diskChannel)
        return device.place;

    // A set, so a stereo pair into one channel counts once.
    std::set<std::uint32_t> reached;
    for (const auto c : rack.from (deviceId))
    {
        const auto& cable = rack.cables[c];
        if ((cable.toSocket == 4 || cable.toSocket == 5) && cable.fromSocket == cable.toSocket - 4)
            reached.insert (cable.toDevice);
    }

    std::optional<std::uint64_t> chosen;
    for (const auto channelId : reached)
    {
        const auto entries = rack.devicesById.find (channelId);
        if (entries == rack.devicesById.end())
            continue;
        for (const auto entry : entries->second)
        {
            const auto& channel = rack.devices[entry];
            if (! channel.mixChannel)
                continue;
            for (const auto c : rack.to (channelId))
            {
                const auto& cable = rack.cables[c];
                const bool input = cable.toSocket == 4 || cable.toSocket == 5;
                // Every cable on inputs 4 and 5 must come straight from this device. If another
                // device shares the channel, or left and right are crossed, the levels are not
                // attributed to this track.
                if (input && (cable.fromDevice != deviceId || cable.fromSocket != cable.toSocket - 4))
                    return std::nullopt;
            }
            // A second mix channel, even one sharing the same id, makes the choice ambiguous.
            if (chosen)
                return std::nullopt;
            chosen = channel.place;
        }
    }
    return chosen;
}
} // namespace

std::optional<std::int32_t> parameter (const ReasonDocument& document, std::uint64_t chunk, std::uint8_t number)
{
    const auto block = childWithId (document, chunk, "PARM");
    if (! block)
        return std::nullopt;
    const auto* payload = document.payload (*block);
    const auto size = document.payloadSize (*block);
    if (size < 127 || payload[0] != 0xBC || payload[1] != 0x03 || payload[5] != 60)
        return std::nullopt;
    const std::uint64_t records = payload[126];
    // Each record is one number byte and a four-byte big-endian value, and the records must fill
    // the block exactly: 10 records need 177 bytes. This also keeps the loop below within the
    // payload.
    if (records == 0 || size != 127 + 5 * records)
        return std::nullopt;
    std::optional<std::int32_t> value;
    for (std::uint64_t r = 0; r < records; ++r)
    {
        const auto* record = payload + 127 + 5 * r;
        if (record[0] != number)
            continue;
        if (value)
            return std::nullopt;
        // The cast restores negative values; the bytes FF FF FF 9C become -100.
        value = static_cast<std::int32_t> (readBe32 (record + 1));
    }
    return value;
}

std::vector<XmlNode> trackLevels (const ReasonDocument& document, const Rack& rack, std::uint32_t deviceId)
{
    std::vector<XmlNode> levels;
    const auto device = levelDevice (rack, deviceId);
    if (! device)
        return levels;

    if (const auto volume = parameter (document, *device, 6); volume && *volume >= 1 && *volume <= 1000)
    {
        // The fader follows a cube law with 734 as unity: 734 gives 1, 367 gives 0.125 and 1000
        // about 2.53. Values 1 to 7 fall below one millionth and add no Volume.
        const auto ratio = *volume / 734.0;
        const auto x = ratio * ratio * ratio;
        if (x >= 0.000001)
            if (const auto text = shortestNumberText (std::round (x * 1e6) / 1e6, false))
                levels.push_back (levelNode ("Volume", "linear", *text));
    }
    // Maps -100 to 0, the centre to 0.5 and 100 to 1.
    if (const auto pan = parameter (document, *device, 7); pan && *pan >= -100 && *pan <= 100)
        if (const auto text = shortestNumberText (*pan / 200.0 + 0.5, false))
            levels.push_back (levelNode ("Pan", "normalized", *text));
    return levels;
}

// Reads the rack on each call; for many tracks, read it once and use the overload above.
std::vector<XmlNode> trackLevels (const ReasonDocument& document, std::uint32_t deviceId)
{
    return trackLevels (document, readRack (document), deviceId);
}
} // namespace tonvik::reason
