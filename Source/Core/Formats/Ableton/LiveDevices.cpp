/*
 * Flattens the nested device chains of each track into a numbered list and turns the entries into
 * project records. readAbletonDevices goes through the tracks; for each, trackDevices finds the
 * chain, walkDevices opens the racks and assigns slots, and addDevice derives name, format, id and
 * role. The intermediate ChainDevice entries point into the parsed tree, which has to outlive
 * them. Slots are fixed during the walk, before unnamed devices are dropped, so gaps in the final
 * records are normal.
 */
#include "Core/Formats/Ableton/LiveDevices.h"

#include "Core/Formats/Ableton/LiveDeviceNames.h"
#include "Core/Formats/Ableton/LiveSetTree.h"
#include "Core/Formats/Ableton/LiveTracks.h"

#include <array>
#include <cstdio>

namespace tonvik::ableton
{
namespace
{
/** The "Devices" of a track's or rack branch's outer chain; Live nests a second chain inside
    the first in some versions. */
const XmlNode* devicesIn (const XmlNode* outerChain)
{
    if (outerChain == nullptr)
        return nullptr;

    const auto* chain = firstChild (outerChain, "DeviceChain");
    // When there is no nested chain, the outer element is itself the chain.
    return chainDevices (chain != nullptr ? chain : outerChain);
}

const XmlNode* devicesOf (const XmlNode* owner)
{
    return devicesIn (firstChild (owner, "DeviceChain"));
}

// "MidiEffectGroupDevice" is left out, so such a rack takes one slot and its contents stay
// unlisted. Adding it here would shift the slots of devices that follow it.
bool isRack (std::string_view name)
{
    return name == "InstrumentGroupDevice" || name == "DrumGroupDevice" || name == "AudioEffectGroupDevice";
}

// Goes depth first and shares `slot` by reference across the recursion, so numbering runs on
// through racks. A device, a rack holding two devices and another device get slots 0, 1, 2 and 3.
// Path and switch state are passed down by value or const reference, so one branch cannot affect
// its siblings.
void walk (const XmlNode* devices, const std::string& containerPath, bool switchedOff, std::int32_t& slot,
           std::vector<ChainDevice>& out)
{
    for (const auto* child : children (devices, ""))
    {
        if (! isRack (child->name))
        {
            out.push_back ({ child, slot++, containerPath, switchedOff });
            continue;
        }

        auto inside = switchedOff;

        // Once an outer rack is off, an inner rack that is on cannot switch its contents back on.
        // A missing switch, or a text other than "false", counts as on.
        if (const auto* on = valueOf (firstChild (child, "On"), "Manual"); on != nullptr && ! switchedOff)
            inside = *on == "false";

        const auto rackName = abletonDeviceName (child->name);

        for (const auto* branch : children (firstChild (child, "Branches"), ""))
        {
            const auto label = rackName + ": " + valueText (firstChild (branch, "Name"), "EffectiveName");
            const auto branchPath = containerPath.empty() ? label : containerPath + " > " + label;

            if (const auto* branchDevices = devicesOf (branch))
                walk (branchDevices, branchPath, inside, slot, out);
        }
    }
}
} // namespace

const XmlNode* chainDevices (const XmlNode* chain)
{
    if (const auto* devices = firstChild (chain, "Devices"))
        return devices;

    // Just one level of children is searched, and the first with a "Devices" element wins.
    for (const auto* child : children (chain, ""))
        if (const auto* devices = firstChild (child, "Devices"))
            return devices;

    return nullptr;
}

const XmlNode* trackDevices (const XmlNode& track)
{
    if (const auto* chain = firstChild (&track, "DeviceChain"))
        return devicesIn (chain);

    // Live 8 names the main track's chain "MasterChain".
    return devicesIn (firstChild (&track, "MasterChain"));
}

// Three outcomes are kept apart: on, off and not known. Unlike the clip flags, "1" and "0" are not
// accepted here.
std::optional<bool> deviceSwitch (const XmlNode& device)
{
    if (const auto* on = valueOf (firstChild (&device, "On"), "Manual"))
    {
        if (*on == "true")
            return true;

        if (*on == "false")
            return false;
    }

    return std::nullopt;
}

std::vector<ChainDevice> walkDevices (const XmlNode* devices)
{
    std::vector<ChainDevice> out;
    // The counter starts afresh with each call, so slots are unique within a track, not across the
    // set.
    std::int32_t slot = 0;
    walk (devices, {}, false, slot, out);
    return out;
}
} // namespace tonvik::ableton

namespace tonvik
{
using namespace ableton;

namespace
{
/** Reads a number the way C's strtoull does (leading blanks, one sign, digits up to the first
    other character, a minus negating modulo 2^64): Live's own writer is the reference for these
    descriptor fields. Nothing without digits or beyond 64 bits. */
std::optional<std::uint64_t> readUnsigned64 (std::string_view text)
{
    std::size_t i = 0;

    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;

    bool negative = false;

    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    std::uint64_t value = 0;
    bool digits = false;

    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        const auto digit = static_cast<std::uint64_t> (text[i] - '0');

        // The test comes before the multiplication, which would wrap silently.
        // 18446744073709551615 still passes; with a final 6 the value so far exceeds (UINT64_MAX -
        // 6) / 10 and the text is rejected.
        if (value > (UINT64_MAX - digit) / 10)
            return std::nullopt;

        value = value * 10 + digit;
        digits = true;
    }

    if (! digits)
        return std::nullopt;

    // "-1" becomes 2^64 - 1, whose low 32 bits are FFFFFFFF, so fields written as signed 32-bit
    // numbers keep their bit pattern.
    return negative ? std::uint64_t (0) - value : value;
}

// Joins four 32-bit fields into "vst3:" and 32 hex digits. One missing or unreadable field empties
// the whole id, since a partial one could match the wrong plugin.
std::string vst3Id (const XmlNode* uid)
{
    if (uid == nullptr)
        return {};

    std::string id = "vst3:";

    for (const auto* field : { "Fields.0", "Fields.1", "Fields.2", "Fields.3" })
    {
        const auto* text = valueOf (uid, field);
        const auto value = text != nullptr ? readUnsigned64 (*text) : std::nullopt;

        if (! value)
            return {};

        std::array<char, 9> hex {};
        // The mask keeps the low 32 bits, so eight digits and the terminator fill the buffer
        // exactly. "255" becomes "000000FF".
        std::snprintf (hex.data(), hex.size(), "%08X", static_cast<unsigned> (*value & 0xffffffffu));
        id += hex.data();
    }

    return id;
}

std::string fourCharCode (const XmlNode* info, std::string_view name)
{
    const auto* text = valueOf (info, name);
    const auto value = text != nullptr ? readUnsigned64 (*text) : std::nullopt;

    if (! value)
        return {};

    std::string code;

    // The highest byte comes first: 1635085685 is 0x61756D75 and yields "aumu". A readable number
    // gives four characters, so an empty result means that the field could not be read.
    for (int shift = 24; shift >= 0; shift -= 8)
        code += static_cast<char> ((*value >> shift) & 0xff);

    return code;
}

// The order of the tests matters. MIDI effects and instruments often have a shown name that
// differs from their class, such as "UltraAnalog" and "Analog", and the name comparison at the end
// would label them "audioFX".
std::optional<std::string> builtinRole (const std::string& className, const std::string& name)
{
    static constexpr std::string_view instruments[] {
        "Drift", "InstrumentImpulse", "InstrumentMeld", "InstrumentVector", "LoungeLizard", "MultiSampler",
        "Operator", "OriginalSimpler", "ProxyInstrumentDevice", "StringStudio", "UltraAnalog", "DrumCell",
    };

    if (className.starts_with ("Midi"))
        return "noteFX";

    for (const auto instrument : instruments)
        if (className == instrument)
            return "instrument";

    if (name != className)
        return "audioFX";

    return std::nullopt;
}

// Tries the sources from most to least direct and ends with the class name, so a device without
// patch details is still listed.
std::string maxPatchName (const XmlNode& device)
{
    const auto* fileRef = path (&device, { "PatchSlot", "Value", "MxDPatchRef", "FileRef" });

    if (auto name = valueText (fileRef, "Name"); ! name.empty())
        return name;

    if (auto name = valueText (firstChild (fileRef, "RelativePath"), "Name"); ! name.empty())
        return name;

    if (auto stored = valueText (firstChild (&device, "PatchSlot"), "Path"); ! stored.empty())
    {
        // Both separators are searched, because the path may come from either Windows or macOS. A
        // path that ends in a separator leaves an empty name and falls through to the class name.
        const auto cut = stored.find_last_of ("/\\");
        auto name = cut == std::string::npos ? stored : stored.substr (cut + 1);

        if (! name.empty())
            return name;
    }

    return device.name;
}

void addDevice (const ChainDevice& chainDevice, const std::string& trackKey, std::vector<ProjectDevice>& out)
{
    const auto& device = *chainDevice.device;
    ProjectDevice record;
    record.trackDawId = trackKey;
    record.slot = chainDevice.slot;
    record.container = chainDevice.container;
    record.format = "unknown";

    record.enabled = deviceSwitch (device);

    // A switched-off rack silences its contents, so it overrides the device's own switch, even an
    // unknown one.
    if (chainDevice.switchedOff)
        record.enabled = false;

    if (device.name == "PluginDevice")
    {
        const auto* desc = firstChild (&device, "PluginDesc");

        // The VST2 description wins if both are present. With neither, the format stays "unknown"
        // and the name empty, so the record is dropped at the end.
        if (const auto* vst2 = firstChild (desc, "VstPluginInfo"))
        {
            record.format = "vst2";
            record.name = valueText (vst2, "PlugName");

            if (auto uniqueId = valueText (vst2, "UniqueId"); ! uniqueId.empty())
                record.pluginId = "vst2:" + uniqueId;

            record.fileName = valueText (vst2, "FileName");
            record.role = roleFromVst2Category (valueText (vst2, "Category"));
        }
        else if (const auto* vst3 = firstChild (desc, "Vst3PluginInfo"))
        {
            record.format = "vst3";
            record.name = valueText (vst3, "Name");
            const auto type = valueText (vst3, "DeviceType");

            // These codes differ from the VST2 categories: here "1" is the instrument, there "2"
            // is. Other values leave the role unset.
            if (type == "1")
                record.role = "instrument";
            else if (type == "2")
                record.role = "audioFX";

            record.pluginId = vst3Id (firstChild (vst3, "Uid"));
        }
    }
    else if (device.name == "AuPluginDevice")
    {
        const auto* info = firstChild (firstChild (&device, "PluginDesc"), "AuPluginInfo");
        record.format = "au";
        record.name = valueText (info, "Name");
        record.vendor = valueText (info, "Manufacturer");
        const auto type = fourCharCode (info, "ComponentType");
        const auto subtype = fourCharCode (info, "ComponentSubType");
        const auto manufacturer = fourCharCode (info, "ComponentManufacturer");

        // The id needs all three codes, but the role below depends on the type alone, so a device
        // can have a role without an id.
        if (! type.empty() && ! subtype.empty() && ! manufacturer.empty())
            record.pluginId = "au:" + type + ":" + subtype + ":" + manufacturer;

        if (type == "aumu")
            record.role = "instrument";
        else if (type == "aufx" || type == "aumf")
            record.role = "audioFX";
    }
    else if (device.name.starts_with ("MxDevice"))
    {
        // This branch has to precede the general one, whose name table also knows these classes
        // and would give patches of one class the same name and id.
        record.format = "builtin";
        record.name = maxPatchName (device);
        record.pluginId = "builtin:ableton:max:" + record.name;

        if (device.name == "MxDeviceInstrument")
            record.role = "instrument";
        else if (device.name == "MxDeviceMidiEffect")
            record.role = "noteFX";
        else
            record.role = "audioFX";
    }
    else
    {
        record.format = "builtin";
        record.name = abletonDeviceName (device.name);
        record.pluginId = "builtin:ableton:" + record.name;
        record.role = builtinRole (device.name, record.name);
    }

    // A device without a name keeps its slot: the plugin states of an export count the same way.
    if (! record.name.empty())
        out.push_back (std::move (record));
}

void readDevices (const XmlNode& track, const std::string& trackKey, std::vector<ProjectDevice>& out)
{
    for (const auto& chainDevice : walkDevices (trackDevices (track)))
        addDevice (chainDevice, trackKey, out);
}
} // namespace

void readAbletonDevices (const XmlNode& root, AbletonConversion& conversion)
{
    const auto* liveSet = firstChild (&root, "LiveSet");

    // The key is built from the position that numberedTracks supplies, so position 3 gives
    // "als_track_3". Records refer to their track by this text, so it must match the key used
    // wherever the tracks themselves are recorded.
    for (const auto& numbered : numberedTracks (liveSet))
        readDevices (*numbered.track, "als_track_" + std::to_string (numbered.position), conversion.devices);

    if (const auto* main = mainTrackOf (liveSet))
        readDevices (*main, "als_main_track", conversion.devices);
}
} // namespace tonvik
