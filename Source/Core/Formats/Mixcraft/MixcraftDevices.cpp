#include "Core/Formats/Mixcraft/MixcraftDevices.h"

#include "Core/Formats/Mixcraft/MixcraftBlocks.h"
#include "Core/Formats/Mixcraft/MixcraftDocument.h"
#include "Core/Text/Cp1252.h"

#include <algorithm>

namespace tonvik
{
namespace
{
constexpr std::size_t fixedPart = 464;
constexpr std::size_t switchAt = 24;
constexpr std::size_t nameAt = 88;
constexpr std::size_t nameWidth = 68;
constexpr std::size_t dataLengthAt = 460;
} // namespace

void readMixcraftDevices (const std::uint8_t* payload, std::size_t size, std::optional<std::size_t> track,
                          const std::string& channel, std::vector<ProjectDevice>& devices)
{
    if (payload == nullptr || size < 4)
        return;
    const std::string_view type (reinterpret_cast<const char*> (payload), 4);
    const bool effects = type == mixcraft::names::effectList;
    const bool instruments = type == mixcraft::names::instrumentList;

    std::vector<ProjectDevice> found;
    std::int32_t position = 0;
    for (std::size_t at = 4; at < size;)
    {
        mixcraft::Block block;
        if (! mixcraft::blockAt (payload, at, size, block))
            return;
        at = block.next;
        if (block.id != mixcraft::names::effectData)
            continue;
        const auto* data = payload + block.payload;
        if (block.size < fixedPart || block.size - fixedPart != readLe32 (data + dataLengthAt))
            return;

        const auto* name = data + nameAt;
        const auto nameLength = static_cast<std::size_t> (std::find (name, name + nameWidth, 0) - name);
        const auto slot = position++;
        if (nameLength == 0)
            continue;

        ProjectDevice device;
        if (track)
            device.trackDawId = "mixcraft_track_" + std::to_string (*track);
        device.channel = channel;
        if (effects)
            device.slot = slot;
        device.format = "unknown";
        device.role = instruments ? "instrument" : "audioFX";
        if (const auto state = readLe32 (data + switchAt); state <= 1)
            device.enabled = state == 1;
        device.name = cp1252ToUtf8 (name, nameLength);
        found.push_back (std::move (device));
    }
    devices.insert (devices.end(), std::make_move_iterator (found.begin()), std::make_move_iterator (found.end()));
}
} // namespace tonvik
