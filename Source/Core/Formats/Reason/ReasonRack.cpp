/*
 * Collects the devices and cables of a song in one walk over the flat chunk list and indexes both
 * by device id on the way. The indexes hold positions in the vectors, not pointers, so they stay
 * right while the vectors grow and when the rack is copied; erasing or reordering entries would
 * break them. The lookups by device read these same indexes.
 */
#include "Core/Formats/Reason/ReasonRack.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/Reason/ReasonChunks.h"

#include <algorithm>
#include <string_view>

namespace tonvik::reason
{
namespace
{
bool contains (const std::uint8_t* payload, std::uint64_t size, std::string_view text)
{
    const auto* end = payload + size;
    return std::search (payload, end, text.begin(), text.end()) != end;
}

const std::vector<std::size_t>& cablesOf (const std::map<std::uint32_t, std::vector<std::size_t>>& index, std::uint32_t device)
{
    // Shared by all failed lookups, so the returned reference outlives the call and asking for an
    // unknown device adds no key to the index.
    static const std::vector<std::size_t> none;
    const auto found = index.find (device);
    return found == index.end() ? none : found->second;
}
} // namespace

const std::vector<std::size_t>& Rack::from (std::uint32_t device) const
{
    return cablesOf (cablesFrom, device);
}

const std::vector<std::size_t>& Rack::to (std::uint32_t device) const
{
    return cablesOf (cablesTo, device);
}

Rack readRack (const ReasonDocument& document)
{
    Rack rack;
    // Chunk 0 is the body as a whole, so the devices and cables begin at 1.
    for (std::uint64_t i = 1; i < document.chunks.size(); ++i)
    {
        if (document.is (i, "DEVI"))
        {
            const auto description = childWithId (document, i, "DESC");
            if (! description || document.payloadSize (*description) < 10)
                continue;
            const auto* payload = document.payload (*description);
            const auto size = document.payloadSize (*description);
            // The position is taken before the push below, so it is the one the device is about to
            // get. An id used twice keeps both positions.
            rack.devicesById[readBe32 (payload + 6)].push_back (rack.devices.size());
            rack.devices.push_back ({ readBe32 (payload + 6), i, contains (payload, size, "X15 Main Mixer Mix Channel"),
                                      contains (payload, size, "X15 Main Mixer Disk Channel") });
        }
        else if (document.is (i, "CNCT") && document.payloadSize (i) >= 26)
        {
            const auto* payload = document.payload (i);
            const Cable cable { readBe32 (payload + 6), readBe32 (payload + 10), readBe32 (payload + 14), readBe32 (payload + 18) };
            rack.cablesFrom[cable.fromDevice].push_back (rack.cables.size());
            rack.cablesTo[cable.toDevice].push_back (rack.cables.size());
            rack.cables.push_back (cable);
        }
    }
    return rack;
}
} // namespace tonvik::reason
