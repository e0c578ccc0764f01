/*
 * Turns a song's chunks and rack cabling into a flat list of project devices. Two tables come
 * first: the plugin list keyed by device type, and one description per readable device. From these
 * the mixer channel ids are collected, the effect chains are walked from the mixer devices, and
 * the tracks are assigned to the channels they feed. Only when those maps are complete does the
 * last loop build the devices, joining them by type and device id. Damaged records are skipped one
 * at a time, and ambiguous cabling leaves a field unset instead of failing the call.
 */
#include "Core/Formats/Reason/ReasonDevices.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/Reason/ReasonChunks.h"
#include "Core/Formats/Reason/ReasonLimits.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>

namespace tonvik::reason
{
namespace
{
constexpr std::string_view mixChannelType = "X15 Main Mixer Mix Channel";
constexpr std::string_view diskChannelType = "X15 Main Mixer Disk Channel";

/** One entry of the song's plugin list. */
struct ListEntry
{
    /** 0 built-in device, 1 VST2, 2 VST3. */
    std::uint8_t kind = 0;
    std::string name;
    std::string vendor;
};

/** One device description. */
struct Desc
{
    std::uint32_t id = 0;
    std::string name;
    // Matches the key of the plugin list. For a VST device it also carries the plugin's identifier
    // and name, which vst2Id, vst3Id and identify cut out by position.
    std::string type;
    // Index of the device's chunk in the document, under which its DESC and PARM children are
    // looked up.
    std::uint64_t place = 0;
};

/** Where a device sits in an effect chain. */
struct Place
{
    /** 0 for the master section's chains. */
    std::uint32_t channelId = 0;
    std::string channelName;
    // Counted from 0 at the first device after the send.
    std::size_t index = 0;
};

/** Reads length-prefixed texts one after another, failing for good at the first that does not fit. */
struct TextCursor
{
    const std::uint8_t* payload;
    std::uint64_t size;
    // Must never exceed `size`: the checks below subtract it in unsigned arithmetic, which would
    // wrap to a huge remainder.
    std::uint64_t at;
    bool ok = true;

    std::string next()
    {
        if (! ok || size - at < 4)
        {
            ok = false;
            return {};
        }
        const std::uint64_t length = readBe32 (payload + at);
        // Compared with what remains after the four length bytes, so an oversized length fails
        // before any text is read. With `size` 20 and `at` 5, at most 11 bytes of text fit.
        if (length > size - at - 4)
        {
            ok = false;
            return {};
        }
        std::string text (reinterpret_cast<const char*> (payload + at + 4), length);
        at += 4 + length;
        return text;
    }

    void skip (std::uint64_t bytes)
    {
        if (! ok || size - at < bytes)
            ok = false;
        else
            at += bytes;
    }
};

// Walks the flat chunk list from 1, because entry 0 is the root, and so finds the records at any
// depth of the tree.
std::map<std::string, ListEntry> readPluginList (const ReasonDocument& document)
{
    std::map<std::string, ListEntry> list;
    for (std::uint64_t i = 1; i < document.chunks.size(); ++i)
    {
        // Nine bytes are the five before the first text plus that text's length, so the cursor can
        // start at 5 within the payload.
        if (! document.is (i, "45Pr") || document.payloadSize (i) < 9)
            continue;
        const auto* payload = document.payload (i);
        if (payload[0] != 0xBC || payload[2] > 2)
            continue;
        TextCursor cursor { payload, document.payloadSize (i), 5 };
        ListEntry entry;
        entry.kind = payload[2];
        auto key = cursor.next();
        // A built-in entry has five fixed bytes where a plugin entry has a second text. Passing
        // over either one brings the cursor to the five texts that both kinds share.
        if (entry.kind == 0)
            cursor.skip (5);
        else
            cursor.next();
        std::string texts[5];
        for (auto& text : texts)
            text = cursor.next();
        // One check covers every read above, since a failed cursor stays failed. An entry cut
        // short anywhere is dropped whole.
        if (! cursor.ok)
            continue;
        entry.name = std::move (texts[1]);
        entry.vendor = std::move (entry.kind == 0 ? texts[4] : texts[2]);
        // The first entry for a type wins; later duplicates are ignored.
        list.try_emplace (std::move (key), std::move (entry));
    }
    return list;
}

// The name length is at byte 10 and the name at 14. Nine bytes after the name comes the type
// length, then the type. With a 4-byte name, the type length is at 27 and the type at 31. A device
// whose record does not fit is left out, so it also gets no entry in the final list.
std::vector<Desc> readDescriptions (const ReasonDocument& document, const Rack& rack)
{
    std::vector<Desc> descriptions;
    for (const auto& device : rack.devices)
    {
        const auto chunk = childWithId (document, device.place, "DESC");
        const auto* payload = document.payload (*chunk);
        const auto size = document.payloadSize (*chunk);
        if (size < 14)
            continue;
        const std::uint64_t nameLength = readBe32 (payload + 10);
        // The 13 bytes are the nine between name and type length plus the length itself. Testing
        // the name first keeps the second subtraction from wrapping.
        if (nameLength > size - 14 || size - 14 - nameLength < 13)
            continue;
        const std::uint64_t typeLength = readBe32 (payload + 23 + nameLength);
        if (typeLength == 0 || typeLength > size - 27 - nameLength)
            continue;
        descriptions.push_back ({ device.id, std::string (reinterpret_cast<const char*> (payload + 14), nameLength),
                                  std::string (reinterpret_cast<const char*> (payload + 27 + nameLength), typeLength), device.place });
    }
    return descriptions;
}

/** The one cable a device sends from `socket`, or nothing when there is none or more than one. */
std::optional<Cable> onlyCableFrom (const Rack& rack, std::uint32_t device, std::uint32_t socket)
{
    std::optional<Cable> found;
    for (const auto c : rack.from (device))
    {
        if (rack.cables[c].fromSocket != socket)
            continue;
        if (found)
            return std::nullopt;
        found = rack.cables[c];
    }
    return found;
}

/** Follows a channel's send from `socket` through each device's output 0 until it comes back,
    and records each device's place on it; a chain that does not close records nothing. */
void chainPlaces (const Rack& rack, std::uint32_t device, std::uint32_t socket, std::uint32_t channelId, const std::string& channelName,
                  std::map<std::uint32_t, Place>& places)
{
    const auto first = onlyCableFrom (rack, device, socket);
    if (! first)
        return;
    // Collected here and recorded only once the loop has closed, so an open, branching or circular
    // path leaves no partial entries in `places`.
    std::vector<std::uint32_t> chain;
    for (auto g = first->toDevice; g != device;)
    {
        // A device met twice means the cables circle without reaching the start, and the walk
        // would never end. The length limit bounds it as well.
        if (chain.size() == maxChainDevices || std::find (chain.begin(), chain.end(), g) != chain.end())
            return;
        chain.push_back (g);
        const auto next = onlyCableFrom (rack, g, 0);
        if (! next)
            return;
        g = next->toDevice;
    }
    // try_emplace keeps an earlier place, so a device reached from two chains belongs to the one
    // walked first.
    for (std::size_t i = 0; i < chain.size(); ++i)
        places.try_emplace (chain[i], Place { channelId, channelName, i });
}

/** The one mixer channel that a device's outputs 0 and 1 feed as inputs 4 and 5; nothing for
    none or for several. */
std::optional<std::uint32_t> fedChannel (const Rack& rack, std::uint32_t device, const std::set<std::uint32_t>& channels)
{
    std::optional<std::uint32_t> channel;
    for (const auto c : rack.from (device))
    {
        const auto& cable = rack.cables[c];
        // Only straight wiring counts: output 0 into input 4, or output 1 into input 5. One such
        // cable is enough, and two into the same channel still give that channel.
        if ((cable.fromSocket != 0 && cable.fromSocket != 1) || cable.toSocket != cable.fromSocket + 4 || ! channels.count (cable.toDevice))
            continue;
        if (channel && *channel != cable.toDevice)
            return std::nullopt;
        channel = cable.toDevice;
    }
    return channel;
}

bool startsWith (std::string_view text, std::string_view start)
{
    return text.substr (0, start.size()) == start;
}

bool isHex (char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects "vst.", four identifier bytes, a dot and at least one name byte, hence the minimum of
// 10. The four bytes are read as one big-endian number: "vst.ABCD.X" gives "vst2:1094861636". Any
// other shape gives an empty text.
std::string vst2Id (const std::string& type)
{
    if (! startsWith (type, "vst.") || type.size() < 10 || type[8] != '.')
        return {};
    return "vst2:" + std::to_string (readBe32 (reinterpret_cast<const std::uint8_t*> (type.data() + 4)));
}

// Expects "vst3.", 32 hex digits, a dot at position 37 and a name from 38. The digits are raised
// to upper case so that the same class written in either case yields one identifier.
std::string vst3Id (const std::string& type)
{
    if (! startsWith (type, "vst3.") || type.size() < 39 || type[37] != '.')
        return {};
    auto id = type.substr (5, 32);
    if (! std::all_of (id.begin(), id.end(), isHex))
        return {};
    std::transform (id.begin(), id.end(), id.begin(), [] (char c) { return c >= 'a' && c <= 'f' ? static_cast<char> (c - 'a' + 'A') : c; });
    return "vst3:" + id;
}

/** The switch of a device's "VRTG" parameter block: nothing when it is not stored plainly once. */
std::optional<bool> enabledOf (const ReasonDocument& document, std::uint64_t place)
{
    const auto block = childWithId (document, place, "PARM");
    if (! block)
        return std::nullopt;
    const auto* payload = document.payload (*block);
    const auto size = document.payloadSize (*block);
    if (size < 4 || std::memcmp (payload, "VRTG", 4) != 0)
        return std::nullopt;
    static constexpr std::uint8_t name[] { 0x07, 'E', 'n', 'a', 'b', 'l', 'e', 'd' };
    const auto* end = payload + size;
    const auto* found = std::search (payload, end, std::begin (name), std::end (name));
    // The name is searched with its leading length byte anywhere in the block. A second match
    // makes it unclear which value belongs to the switch, so the state stays unknown.
    if (found == end || std::search (found + 1, end, std::begin (name), std::end (name)) != end)
        return std::nullopt;
    const auto o = static_cast<std::uint64_t> (found - payload);
    // The longer of the two value forms below ends at `o + 12`; both are held to that size.
    if (size < o + 13)
        return std::nullopt;
    std::uint32_t value = 0;
    // The value follows the 8-byte name in one of two forms. Bytes 1, 0, 0, 0, 1 mean on; 4, 0, 2
    // means a stored value of 2, which is reported as off because only 1 counts as on.
    if (payload[o + 8] == 1 && payload[o + 9] == 0 && payload[o + 10] == 0 && payload[o + 11] == 0 && payload[o + 12] < 2)
        value = payload[o + 12];
    else if (payload[o + 8] == 4 && payload[o + 9] == 0 && payload[o + 10] < 3)
        value = payload[o + 10];
    else
        return std::nullopt;
    return value == 1;
}

/** The format, identifier, name and vendor of a description; false for a device left out. */
bool identify (const Desc& description, const std::map<std::string, ListEntry>& list, ProjectDevice& device)
{
    const auto& type = description.type;
    const auto entry = list.find (type);
    if (entry == list.end())
    {
        // A VST type that the plugin list does not name is left out, while any other unlisted type
        // is kept as a built-in device under its raw type.
        if (startsWith (type, "vst3.") || startsWith (type, "vst."))
            return false;
        device.format = "builtin";
        device.pluginId = "builtin:reason:" + type;
        device.name = type;
        return true;
    }
    const auto& listed = entry->second;
    device.vendor = listed.vendor;
    if (listed.kind == 0)
    {
        device.format = "builtin";
        device.pluginId = "builtin:reason:" + type;
        device.name = listed.name.empty() ? type : listed.name;
        return true;
    }
    const bool vst2 = listed.kind == 1;
    device.format = vst2 ? "vst2" : "vst3";
    device.pluginId = vst2 ? vst2Id (type) : vst3Id (type);
    const std::size_t nameStart = vst2 ? 9 : 38;
    // Without a listed name, the part of the type after the identifier and its dot is used: from 9
    // for VST2, from 38 for VST3. A plugin with no name from either source is left out. A
    // malformed type can still pass with a listed name and then has an empty pluginId.
    device.name = ! listed.name.empty() ? listed.name : type.size() > nameStart ? type.substr (nameStart) : std::string();
    return ! device.name.empty();
}
} // namespace

std::vector<ProjectDevice> readDevices (const ReasonDocument& document, const Rack& rack,
                                        const std::map<std::uint32_t, std::string>& trackByDevice, std::vector<std::uint64_t>* places)
{
    const auto list = readPluginList (document);
    const auto descriptions = readDescriptions (document, rack);

    // Disk channels are in both sets. `channelSet` holds the possible targets of a cable,
    // `diskSet` the devices that are their own channel.
    std::set<std::uint32_t> channelSet, diskSet;
    for (const auto& description : descriptions)
    {
        if (description.type == mixChannelType || description.type == diskChannelType)
            channelSet.insert (description.id);
        if (description.type == diskChannelType)
            diskSet.insert (description.id);
    }

    std::map<std::uint32_t, Place> chainPlace;
    for (const auto& description : descriptions)
    {
        if (description.type == mixChannelType || description.type == diskChannelType)
        {
            chainPlaces (rack, description.id, 0, description.id, description.name, chainPlace);
        }
        else if (startsWith (description.type, "X15 Main Mixer Master Section"))
        {
            // The order matters for a device on more than one of these paths, since the first
            // recorded place stays. The id 0 marks them as belonging to no mixer channel.
            chainPlaces (rack, description.id, 16, 0, "Master", chainPlace);
            chainPlaces (rack, description.id, 0, 0, "Send 1", chainPlace);
            chainPlaces (rack, description.id, 2, 0, "Send 2", chainPlace);
            chainPlaces (rack, description.id, 4, 0, "Send 3", chainPlace);
        }
    }

    // Several tracks may feed one channel, so all are kept; the effects on that channel get a
    // track only if there is exactly one.
    std::map<std::uint32_t, std::vector<std::string>> channelTracks;
    for (const auto& [deviceId, trackId] : trackByDevice)
    {
        const auto channel = diskSet.count (deviceId) ? std::optional<std::uint32_t> (deviceId) : fedChannel (rack, deviceId, channelSet);
        if (channel)
            channelTracks[*channel].push_back (trackId);
    }

    std::vector<ProjectDevice> devices;
    for (const auto& description : descriptions)
    {
        const auto& type = description.type;
        if (startsWith (type, "X15 Main Mixer") || type == "RBI Device" || type == "Reason Hardware Interface Device")
            continue;
        ProjectDevice device;
        device.format = "unknown";
        if (! identify (description, list, device))
            continue;
        // A track given for the device itself takes precedence over one derived from its effect
        // chain.
        if (const auto track = trackByDevice.find (description.id); track != trackByDevice.end())
            device.trackDawId = track->second;

        if (const auto place = chainPlace.find (description.id); place != chainPlace.end())
        {
            const auto& at = place->second;
            device.role = "audioFX";
            if (! device.trackDawId)
            {
                // With one track on channel "Bus", its effects go to that track; with two tracks
                // or none, they carry the channel name "Bus" instead.
                const auto tracks = channelTracks.find (at.channelId);
                if (at.channelId != 0 && tracks != channelTracks.end() && tracks->second.size() == 1)
                    device.trackDawId = tracks->second.front();
                else if (! at.channelName.empty())
                    device.channel = at.channelName;
            }
            // On a mixer channel slot 0 is left for the instrument, so the first effect gets slot
            // 1. Chains of the master section have no instrument and start at 0. A device with
            // neither track nor channel gets no slot.
            if (device.trackDawId || ! device.channel.empty())
                device.slot = static_cast<std::int32_t> (at.channelId != 0 ? at.index + 1 : at.index);
        }
        else
        {
            // Reached only by devices outside every chain, so a device on a chain stays an effect
            // even if it also feeds a channel.
            if (fedChannel (rack, description.id, channelSet))
            {
                device.role = "instrument";
                if (device.trackDawId)
                    device.slot = 0;
            }
        }
        device.enabled = enabledOf (document, description.place);
        devices.push_back (std::move (device));
        // Added in the same pass as the device, after all skips, so both lists grow together and
        // matching entries describe the same device.
        if (places != nullptr)
            places->push_back (description.place);
    }
    return devices;
}

std::vector<ProjectDevice> readDevices (const ReasonDocument& document, const std::map<std::uint32_t, std::string>& trackByDevice,
                                        std::vector<std::uint64_t>* places)
{
    return readDevices (document, readRack (document), trackByDevice, places);
}
} // namespace tonvik::reason
