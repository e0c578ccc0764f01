/*
 * Finds plug-ins in two kinds of chunk by pattern matching rather than by a fixed layout.
 * trackDevices walks the effect chains below one track byte by byte and lets isRecordAt decide
 * where a record starts, while instrumentDevices scans bus records for a name stored twice in a
 * row. Both append to the caller's list and pass over data that does not match. Offsets count from
 * the start of a block's data, and each size check has to come before the reads it covers.
 */
#include "Core/Formats/Acid/AcidDevices.h"

#include "Core/Formats/Acid/AcidReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace tonvik::acid
{
namespace
{
constexpr std::array<std::uint8_t, 16> kChainHead { 0x31, 0xd1, 0x73, 0x38, 0x0f, 0x2d, 0xd3, 0x11,
                                                    0x87, 0xc0, 0x00, 0xc0, 0x4f, 0x8e, 0xf3, 0x5f };

bool endsWith (const std::string& text, std::string_view ending)
{
    return text.size() >= ending.size() && text.compare (text.size() - ending.size(), ending.size(), ending) == 0;
}

// A record is a 4-byte value at p, a 4-byte text length l, l bytes of UTF-16 text ending in a zero
// unit, and 16 marker bytes equal to the 16 bytes before p. The caller must keep p at 16 or more,
// or the marker read would start before the data.
bool isRecordAt (const std::uint8_t* data, std::uint64_t size, std::uint64_t p, std::uint64_t l)
{
    if (l < 4 || l > 400 || l % 2 != 0 || p + 8 + l + 16 > size)
        return false;
    const auto* marker = data + p - 16;
    if (std::memcmp (marker, data + p + 8 + l, 16) != 0 || std::memcmp (marker, kChainHead.data(), 16) == 0
        || std::all_of (marker, marker + 16, [] (std::uint8_t b) { return b == 0; }))
        return false;
    const auto unitAt = [data] (std::uint64_t at) { return static_cast<std::uint32_t> (data[at] | (data[at + 1] << 8)); };
    if (unitAt (p + 6 + l) != 0)
        return false;
    for (std::uint64_t at = p + 8; at < p + 6 + l; at += 2)
        if (unitAt (at) < 0x20)
            return false;
    return true;
}

bool printable (std::uint16_t unit)
{
    return unit >= 0x20 && unit <= 0x7e;
}

bool contains (const std::uint8_t* data, std::uint64_t size, std::string_view text, std::uint64_t from)
{
    return from + text.size() <= size && std::memcmp (data + from, text.data(), text.size()) == 0;
}
} // namespace

void trackDevices (const AcidDocument& document, std::size_t track, const std::string& trackId, std::vector<ProjectDevice>& devices,
                   std::int64_t& unreadable)
{
    for (const auto index : descendants (document, track, names::effectChain))
    {
        const auto& block = document.blocks[index];
        if (block.isList || block.dataSize < 24)
            continue;
        const auto* data = document.bytes.data() + block.dataOffset;
        const auto size = block.dataSize;
        // Slots restart at 0 in each chain, so two chains on one track can yield equal slot
        // numbers.
        std::int32_t slot = 0;
        // Records are not assumed to be aligned, so a miss moves on by a single byte. Starting at
        // 16 leaves room for the leading marker.
        for (std::uint64_t p = 16; p + 8 <= size;)
        {
            const std::uint64_t l = u32 (document, block, p + 4);
            if (! isRecordAt (data, size, p, l))
            {
                ++p;
                continue;
            }
            const auto name = blockText (document, block, p + 8, l);
            if (name && ! name->empty())
            {
                ProjectDevice device;
                device.trackDawId = trackId;
                device.slot = slot;
                device.format = endsWith (*name, "(VST3)") ? "vst3" : "unknown";
                device.role = "audioFX";
                const auto bypass = u32 (document, block, p);
                // For values other than 0 and 1, `enabled` keeps the default that ProjectDevice
                // gives it.
                if (bypass == 0 || bypass == 1)
                    device.enabled = bypass == 0;
                device.name = *name;
                devices.push_back (std::move (device));
            }
            else
                ++unreadable;
            ++slot;
            // The step ends just behind the trailing marker, which then serves as the leading
            // marker of the next record. With p = 16 and l = 20 the text fills 24 to 43, the
            // marker 44 to 59, and the next p is 60.
            p += l + 24;
        }
    }
}

void instrumentDevices (const AcidDocument& document, std::vector<ProjectDevice>& devices)
{
    for (const auto top : document.topLevel)
    {
        if (document.blocks[top].id != names::busList)
            continue;
        for (const auto child : document.blocks[top].children)
        {
            const auto& block = document.blocks[child];
            if (block.isList || block.id != names::bus || block.dataSize < 104 || u32 (document, block, 8) != 5)
                continue;
            const auto size = block.dataSize;
            const auto unit = [&] (std::uint64_t at) { return u16 (document, block, at); };
            std::uint64_t k = 104;
            // Looks for the first two adjacent printable units from offset 100 on. k points just
            // behind the pair, so k <= size keeps both reads inside the data.
            while (k + 0 <= size && ! (printable (unit (k - 4)) && printable (unit (k - 2))))
            {
                k += 2;
                if (k > size)
                    break;
            }
            // The pair must follow a zero unit, so that a name is not picked up from its middle.
            if (k > size || unit (k - 6) != 0)
                continue;

            // A run of non-zero units from `at`, ending at a zero unit or the end of the data.
            const auto runFrom = [&] (std::uint64_t at) {
                auto end = at;
                while (end + 2 <= size && unit (end) != 0)
                    end += 2;
                return end;
            };
            const auto zerosFrom = [&] (std::uint64_t at) {
                while (at + 2 <= size && unit (at) == 0)
                    at += 2;
                return at;
            };
            const auto start1 = k - 4, end1 = runFrom (start1);
            const auto start2 = zerosFrom (end1), end2 = runFrom (start2);
            const auto start3 = zerosFrom (end2), end3 = runFrom (start3);
            const auto text1 = blockText (document, block, start1, end1 - start1);
            const auto text2 = blockText (document, block, start2, end2 - start2);
            if (! text1 || text1->empty() || ! text2 || *text1 != *text2)
                continue;

            ProjectDevice device;
            device.role = "instrument";
            device.name = *text1;
            // The third text becomes the channel only if at most 8 bytes, that is four zero units,
            // separate it from the second name.
            if (start3 - end2 <= 8 && end3 > start3)
                if (const auto text3 = blockText (document, block, start3, end3 - start3); text3 && ! text3->empty())
                    device.channel = *text3;
            const auto* data = document.bytes.data() + block.dataOffset;
            device.format = "unknown";
            // The two texts together span 9 + 15 = 24 bytes, which sets the loop limit.
            for (std::uint64_t l = 0; l + 24 <= size; ++l)
            {
                if (contains (data, size, "VC2!", l) && contains (data, size, "VST3PluginState", l + 9))
                {
                    device.format = "vst3";
                    break;
                }
            }
            devices.push_back (std::move (device));
        }
    }
}
} // namespace tonvik::acid
