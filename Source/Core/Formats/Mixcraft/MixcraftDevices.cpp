#include "Core/Formats/Mixcraft/MixcraftDevices.h"

#include "Core/Formats/Mixcraft/MixcraftBlocks.h"
#include "Core/Formats/Mixcraft/MixcraftDocument.h"
#include "Core/Text/Cp1252.h"

#include <algorithm>
#include <string_view>

namespace tonvik
{
namespace
{
constexpr std::size_t fixedPart = 464;
constexpr std::size_t switchAt = 24;
constexpr std::size_t nameAt = 88;
constexpr std::size_t nameWidth = 68;
constexpr std::size_t dataLengthAt = 460;

/** Whether a whole device block stands at `at`: its fixed part, and the length of the data
    after it that the fixed part states. */
bool deviceBlockAt (const std::uint8_t* payload, std::size_t at, std::size_t size, mixcraft::Block& block)
{
    return mixcraft::blockAt (payload, at, size, block) && block.id == mixcraft::names::effectData && block.size >= fixedPart
           && block.size - fixedPart == readLe32 (payload + block.payload + dataLengthAt);
}

/** The next whole device block that begins at or after `from`; false when none does. */
bool nextDeviceBlock (const std::uint8_t* payload, std::size_t from, std::size_t size, mixcraft::Block& block)
{
    const std::string_view id (mixcraft::names::effectData);
    for (auto at = from; at + 8 <= size; ++at)
        if (std::equal (id.begin(), id.end(), payload + at) && deviceBlockAt (payload, at, size, block))
            return true;
    return false;
}
} // namespace

void readMixcraftDevices (const std::uint8_t* payload, std::size_t size, std::optional<std::size_t> track,
                          const std::string& channel, std::vector<ProjectDevice>& devices, MixcraftDeviceDamage& damage)
{
    if (payload == nullptr || size < 4)
        return;
    const std::string_view type (reinterpret_cast<const char*> (payload), 4);
    const bool effects = type == mixcraft::names::effectList;
    const bool instruments = type == mixcraft::names::instrumentList;

    std::int32_t position = 0;
    // A wrong length is met only blocks after it, which may have been read as blocks of junk:
    // the search for the next whole device begins after the last one read whole, and after
    // the one the last search found, so that it always moves on.
    std::size_t searchFrom = 4;
    std::size_t lastDevice = 0;
    for (std::size_t at = 4; at < size;)
    {
        mixcraft::Block block;
        if (! mixcraft::blockAt (payload, at, size, block) || ! mixcraft::blockName (block.id))
        {
            ++damage.listStretches;
            if (! nextDeviceBlock (payload, searchFrom, size, block))
                return;
            searchFrom = block.payload - 7;
        }
        at = block.next;
        if (block.id != mixcraft::names::effectData || (lastDevice != 0 && block.payload <= lastDevice))
            continue;
        lastDevice = block.payload;

        // A device whose settings do not fit their stated length still names itself.
        const auto* data = payload + block.payload;
        const bool whole = block.size >= fixedPart && block.size - fixedPart == readLe32 (data + dataLengthAt);
        if (whole)
            searchFrom = std::max (searchFrom, block.payload);
        if (! whole && block.size < nameAt + nameWidth)
        {
            ++damage.listStretches;
            continue;
        }

        const auto* name = data + nameAt;
        const auto nameLength = static_cast<std::size_t> (std::find (name, name + nameWidth, 0) - name);
        const auto slot = position++;
        if (nameLength == 0)
        {
            if (! whole)
                ++damage.listStretches;
            continue;
        }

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
        if (! whole)
            damage.devices.push_back (device.name);
        devices.push_back (std::move (device));
    }
}
} // namespace tonvik
