#include "Core/Formats/Cubase/CubaseDevices.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/Cubase/CubaseBytes.h"
#include "Core/Formats/Cubase/CubaseMixer.h"
#include "Core/Formats/Cubase/CubaseReader.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/PluginStates/VstPreset.h"
#include "Core/PluginIds/SteinbergDeviceIds.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace tonvik
{
namespace
{
using cubase::findBytes;

constexpr auto pluginUid = cubaseDevicePatterns[0];
constexpr std::string_view guidKey = "GUID";
constexpr std::string_view nameKey = "Plugin Name";
constexpr std::string_view originalNameKey = "Original Plugin Name";
constexpr std::string_view componentKey = "audioComponent";
constexpr std::string_view controllerKey = "editController";
constexpr auto activeKey = cubaseDevicePatterns[3];

/** How far after a run's "Plugin UID" its identifier and its name may stand. */
constexpr std::size_t guidWindow = 70;
constexpr std::size_t nameWindow = 210;

/** A run that starts this close to the end of the file is the last one looked at. */
constexpr std::size_t lastRunMargin = 20;

/** A second one of these in a channel starts the channel's hidden devices. */
constexpr std::string_view channelBoundaryId = "D56B9C6CA4F946018EED73EB83A74B58";

/** Components of the mixer itself, never devices of their own. */
constexpr std::string_view mixerComponentIds[] { "297BA567D83144E1AE921DEF07B41156", "44E1149EDB3E4387BDD827FEA3A39EE7",
                                                 channelBoundaryId };

/** VST3 identifiers of this prefix wrap a VST2 plugin. */
constexpr std::string_view wrappedVst2Prefix = "565354";

std::string guidText (std::string_view text)
{
    text = text.substr (0, text.find ('\0'));
    if (text.starts_with ('$'))
        text.remove_prefix (1);
    std::string upper (text);
    for (auto& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char> (c - 'a' + 'A');
    return upper;
}

std::string fieldText (const std::uint8_t* bytes, std::size_t length, std::size_t position, std::string_view key, std::size_t end)
{
    const auto k = key.size();
    const auto h = position + k + 7;
    if (h > length || h > end || bytes[position + k] != 0 || bytes[position + k + 1] != 0 || bytes[position + k + 2] != 8)
        return {};
    const auto n = readBe32 (bytes + position + k + 3);
    if (n > length - h || h + n > end)
        return {};

    std::string_view text (reinterpret_cast<const char*> (bytes + h), n);
    text = text.substr (0, text.find ('\0'));
    for (;;)
    {
        if (! text.empty() && text.back() == '\0')
            text.remove_suffix (1);
        else if (text.size() >= 3 && text.ends_with ("\xEF\xBB\xBF"))
            text.remove_suffix (3);
        else
            break;
    }
    return std::string (text);
}

/** The keyed text whose key is the first `key` in [from, limit). */
std::string keyedText (const std::uint8_t* bytes, std::size_t length, std::size_t from, std::size_t limit, std::string_view key)
{
    const auto at = findBytes (bytes, from, limit, key);
    return at ? fieldText (bytes, length, *at, key, limit) : std::string {};
}

bool field (const std::uint8_t* bytes, std::size_t length, std::size_t position, std::string_view key, std::size_t& start,
            std::size_t& size)
{
    static constexpr auto kind = cubase::sequence ("\0" "\0\x02" "\0\x07");
    const auto k = key.size();
    if (position > length || length - position < k + 13 || readBe32 (bytes + position) != k + 1
        || ! cubase::bytesAt (bytes, position + 4, length, key) || ! cubase::bytesAt (bytes, position + 4 + k, length, kind))
        return false;
    start = position + k + 13;
    size = readBe32 (bytes + position + k + 9);
    return size <= length - start;
}

/** Every offset at which `text` ends, ascending. */
std::vector<std::size_t> endsOf (const cubase::ByteMarks& marks, std::size_t length, std::string_view text)
{
    std::vector<std::size_t> ends;
    for (auto i = marks.find (0, length, text); i; i = marks.find (*i + 1, length, text))
        ends.push_back (*i + text.size());
    return ends;
}

/** The last end at or before `c`, if any. */
std::optional<std::size_t> lastEndBefore (const std::vector<std::size_t>& ends, std::size_t c)
{
    const auto after = std::upper_bound (ends.begin(), ends.end(), c);
    if (after == ends.begin())
        return std::nullopt;
    return *(after - 1);
}

bool hexDigits (std::string_view text)
{
    return std::all_of (text.begin(), text.end(), [] (char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); });
}

int hexValue (char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

/** A wrapped VST2 plugin's identifier carries its four-character code and name as printable
    bytes. */
bool wrappedVst2Printable (std::string_view id)
{
    if (id.size() != 37 || ! id.starts_with ("vst3:565354") || ! hexDigits (id.substr (11)))
        return false;
    for (std::size_t i = 11; i < 37; i += 2)
    {
        const auto byte = hexValue (id[i]) * 16 + hexValue (id[i + 1]);
        if (byte < 32 || byte > 126)
            return false;
    }
    return true;
}

/** The identifier and format of a device by the GUID of its run. */
void identify (ProjectDevice& device, const std::string& uid)
{
    if (uid.size() != 32 || ! hexDigits (uid))
    {
        device.format = "unknown";
        return;
    }
    device.pluginId = "vst3:" + uid;
    if (isSteinbergDeviceId (uid))
    {
        device.format = "builtin";
        device.pluginId = "builtin:cubase:" + uid;
        return;
    }
    // A wrapped VST 2 plugin whose identifier spells its code and name is carried as the VST 3
    // it is loaded as, which is what its exported settings say too.
    device.format = ! uid.starts_with (wrappedVst2Prefix) || wrappedVst2Printable (device.pluginId) ? "vst3" : "unknown";
}

/** The name a wrapped VST 2 plugin's identifier spells after "VST" and its four-character code,
    up to a zero byte, in the lower case it is kept in; empty for any other identifier. */
std::string wrappedVst2Name (const std::string& pluginId)
{
    if (pluginId.size() != 37 || ! pluginId.starts_with ("vst3:565354") || ! hexDigits (pluginId.substr (5)))
        return {};
    std::string name;
    for (std::size_t i = 5 + 14; i < pluginId.size(); i += 2)
    {
        const auto byte = hexValue (pluginId[i]) * 16 + hexValue (pluginId[i + 1]);
        if (byte == 0)
            break;
        if (byte < 32 || byte > 126)
            return {};
        name += static_cast<char> (byte);
    }
    return name;
}

/** Each device run ends in its controller's fields, where "IDString" repeats the run's GUID
    followed by "-" and a number. Such a text in a run of another GUID is the tail of a device
    whose own run lost its start, as a stretch of zeros takes it: the GUIDs of those, in order. */
constexpr std::string_view idStringKey = "IDString";
constexpr std::size_t guidLength = 32;

std::vector<std::pair<std::size_t, std::string>> devicesWithoutTheirRun (const std::uint8_t* bytes, std::size_t length, std::size_t from,
                                                                         std::size_t end, const std::string& runUid)
{
    std::vector<std::pair<std::size_t, std::string>> found;
    for (auto at = findBytes (bytes, from, end, idStringKey); at; at = findBytes (bytes, *at + idStringKey.size(), end, idStringKey))
    {
        const auto text = fieldText (bytes, length, *at, idStringKey, end);
        if (text.size() < guidLength + 2 || text[guidLength] != '-' || ! hexDigits (std::string_view (text).substr (0, guidLength))
            || text.find_first_not_of ("0123456789", guidLength + 1) != std::string::npos)
            continue;
        auto uid = guidText (text.substr (0, guidLength));
        if (uid == runUid || std::find (std::begin (mixerComponentIds), std::end (mixerComponentIds), uid) != std::end (mixerComponentIds))
            continue;
        found.emplace_back (*at, std::move (uid));
    }
    return found;
}

/** VST 2 states are kept as banks or programs under this header. */
constexpr std::string_view bankHeader = "CcnK";
constexpr std::string_view bankKinds[] { "FBCh", "FxBk", "FPCh", "FxCk" };

/** From the end of a stored state's name record to its bank header. */
constexpr std::size_t recordToBank = 16;

/** The name record: ten characters of code, blanks, then the name. */
constexpr std::size_t recordCodeLength = 10;
constexpr std::size_t longestRecord = 255;

/** One step of a device path: "CONT", u32 length, the step's name. */
constexpr std::string_view pathStep = "CONT";
constexpr std::size_t longestStep = 255;

/** The roles of the plugins the device paths of the file name: "...\VST Instruments\<slot>\<name>"
    is an instrument of the rack, "...\Inserts\<slot>\<name>" an insert, in file order. */
std::vector<std::pair<std::string, std::string>> pathRoles (const std::uint8_t* bytes, std::size_t length)
{
    std::vector<std::pair<std::string, std::string>> roles;
    auto at = findBytes (bytes, 0, length, pathStep);
    while (at)
    {
        std::vector<std::string> path;
        auto p = *at;
        while (cubase::bytesAt (bytes, p, length, pathStep) && length - p >= pathStep.size() + 4)
        {
            const auto n = readBe32 (bytes + p + pathStep.size());
            const auto text = p + pathStep.size() + 4;
            if (n > longestStep || n > length - text)
                break;
            std::string_view step (reinterpret_cast<const char*> (bytes + text), n);
            path.emplace_back (step.substr (0, step.find ('\0')));
            p = text + n;
        }
        for (std::size_t i = 0; i + 2 < path.size(); ++i)
            if (path[i] == "VST Instruments" || path[i] == "Inserts")
                roles.emplace_back (path[i + 2], path[i] == "Inserts" ? "audioFX" : "instrument");
        at = findBytes (bytes, std::max (p, *at + pathStep.size()), length, pathStep);
    }
    return roles;
}

/** The name in the record that ends `recordToBank` bytes before the bank at `bank`; empty when
    no counted text ends there. */
std::string recordName (const std::uint8_t* bytes, std::size_t bank)
{
    if (bank < recordToBank)
        return {};
    const auto end = bank - recordToBank;
    for (std::size_t n = recordCodeLength + 1; n <= longestRecord && n + 4 <= end; ++n)
    {
        if (readBe32 (bytes + end - n - 4) != n)
            continue;
        std::string_view text (reinterpret_cast<const char*> (bytes + end - n), n);
        text = text.substr (0, text.find ('\0'));
        if (text.size() <= recordCodeLength)
            return {};
        text.remove_prefix (recordCodeLength);
        text.remove_prefix (std::min (text.find_first_not_of (' '), text.size()));
        return std::string (text);
    }
    return {};
}

/** What makes two runs one device: its plugin's id, else its name. */
std::string deviceKey (const std::string& pluginId, const std::string& name)
{
    return pluginId.empty() ? "name:" + name : pluginId;
}

/** Saves from before the keyed device runs name their plugins by device paths and keep each
    VST 2 plugin's state as a bank after a record of its name; the bank's header carries the
    plugin's four-character identifier. */
std::vector<ProjectDevice> storedBankDevices (const std::uint8_t* bytes, std::size_t length, std::vector<CubaseDeviceBlob>* blobs)
{
    std::vector<ProjectDevice> devices;
    const auto roles = pathRoles (bytes, length);
    const auto roleOf = [&] (const std::string& name) -> std::optional<std::string>
    {
        for (const auto& [named, role] : roles)
            if (named == name)
                return role;
        return std::nullopt;
    };
    std::set<std::string> keys;
    const auto add = [&] (ProjectDevice device)
    {
        if (! keys.insert (deviceKey (device.pluginId, device.name)).second)
            return;
        device.role = roleOf (device.name);
        if (blobs != nullptr)
            blobs->push_back ({});
        devices.push_back (std::move (device));
    };

    for (auto bank = findBytes (bytes, 0, length, bankHeader); bank; bank = findBytes (bytes, *bank + bankHeader.size(), length, bankHeader))
    {
        const auto q = *bank;
        if (length - q < 20
            || std::none_of (std::begin (bankKinds), std::end (bankKinds), [&] (std::string_view kind) { return cubase::bytesAt (bytes, q + 8, length, kind); }))
            continue;
        ProjectDevice device;
        device.name = recordName (bytes, q);
        if (device.name.empty())
            continue;
        device.format = "vst2";
        device.pluginId = "vst2:" + std::to_string (readBe32 (bytes + q + 16));
        add (std::move (device));
    }

    // A path whose plugin left no bank behind still names it.
    for (const auto& role : roles)
    {
        // clang before 16 cannot capture a structured binding in a lambda
        const auto& name = role.first;
        if (std::any_of (devices.begin(), devices.end(), [&] (const ProjectDevice& d) { return d.name == name; }))
            continue;
        ProjectDevice device;
        device.name = name;
        device.format = "unknown";
        add (std::move (device));
    }
    return devices;
}
} // namespace

std::vector<ProjectDevice> readCubaseDevices (const std::uint8_t* bytes, std::size_t length, bool measured,
                                              std::vector<CubaseDeviceBlob>* blobs)
{
    return readCubaseDevices (bytes, length, measured, blobs, findCubaseChannelStarts (bytes, length), cubase::ByteMarks (bytes, length));
}

std::vector<ProjectDevice> readCubaseDevices (const std::uint8_t* bytes, std::size_t length, bool measured,
                                              std::vector<CubaseDeviceBlob>* blobs, const std::vector<CubaseChannelStart>& starts,
                                              const cubase::ByteMarks& marks)
{
    std::vector<ProjectDevice> devices;
    if (bytes == nullptr || length <= pluginUid.size() - 1)
        return devices;

    std::vector<int> boundaryCounts (starts.size(), 0);
    std::vector<bool> marked (starts.size(), false);
    std::set<std::string> keys;
    std::size_t channel = 0;
    // Whether a position lies in a channel's range; positions only grow, so the cursor only moves on.
    const auto inChannelAt = [&] (std::size_t position)
    {
        while (channel + 1 < starts.size() && starts[channel + 1].position < position)
            ++channel;
        return measured && ! starts.empty() && starts[channel].position < position;
    };

    std::vector<std::size_t> synthSlots;
    std::vector<std::size_t> synthRacks;
    std::vector<std::size_t> insertFolders;
    if (measured)
    {
        // One pass finds both keys of the instruments' places.
        for (const auto end : endsOf (marks, length, cubaseDevicePatterns[1]))
        {
            if (cubase::bytesAt (bytes, end, length, "Slot"))
                synthSlots.push_back (end + 4);
            else if (cubase::bytesAt (bytes, end, length, "Rack"))
                synthRacks.push_back (end + 4);
        }
        insertFolders = endsOf (marks, length, cubaseDevicePatterns[2]);
    }

    const auto firstRun = marks.find (0, length, pluginUid);
    if (! firstRun)
        return storedBankDevices (bytes, length, blobs);

    // Each run ends where the next begins, so the search for its end also finds the next run.
    std::optional<std::size_t> rangeEndFound;
    for (auto run = firstRun; run; run = rangeEndFound)
    {
        const auto c = *run;
        const auto afterKey = c + pluginUid.size();

        const bool inChannel = inChannelAt (c);

        const auto guid = keyedText (bytes, length, afterKey, std::min (c + guidWindow, length), guidKey);
        const auto nameLimit = std::min (c + nameWindow, length);
        std::string name;
        if (const auto at = findBytes (bytes, afterKey, nameLimit, nameKey))
        {
            name = fieldText (bytes, length, *at, nameKey, nameLimit);
            if (! name.empty())
                if (auto original = keyedText (bytes, length, *at + nameKey.size(), nameLimit, originalNameKey); ! original.empty())
                    name = std::move (original);
        }

        rangeEndFound = marks.find (afterKey, length, pluginUid);
        const auto rangeEnd = rangeEndFound.value_or (length);
        const auto uid = guidText (guid);
        const bool last = length - c < lastRunMargin;

        bool skip = false;
        if (inChannel && uid == channelBoundaryId && ++boundaryCounts[channel] == 2)
            marked[channel] = true;
        if (inChannel && marked[channel])
            skip = true;
        if (guid.empty() || name.empty()
            || std::find (std::begin (mixerComponentIds), std::end (mixerComponentIds), uid) != std::end (mixerComponentIds))
            skip = true;

        ProjectDevice device;
        device.name = name;
        if (! skip)
        {
            identify (device, uid);

            if (measured)
            {
                const auto synth = lastEndBefore (synthSlots, c);
                const auto rack = lastEndBefore (synthRacks, c);
                const auto insert = lastEndBefore (insertFolders, c);
                const auto later = [] (std::optional<std::size_t> a, std::optional<std::size_t> b) { return a && (! b || *a > *b); };

                // The rack's instruments are stored after the last channel, which they do not belong to.
                const bool inRack = later (rack, insert) && later (rack, synth);
                if (inChannel && ! inRack)
                    device.channel = starts[channel].name;
                device.role = inRack || later (synth, insert) ? "instrument" : "audioFX";

                if (const auto active = marks.find (afterKey, rangeEnd, activeKey); active && *active + 20 < rangeEnd)
                {
                    const auto flag = bytes[*active + 20];
                    if (flag <= 1)
                        device.enabled = flag == 1;
                }
            }
            else
            {
                skip = ! keys.insert (deviceKey (device.pluginId, name)).second;
            }
        }

        if (! skip)
        {
            if (blobs != nullptr)
            {
                auto blob = locateCubaseDeviceState (bytes, length, afterKey, rangeEnd);
                // Every saved run whose component is there parses; one that does not is damaged.
                blob.damaged = ! blob.found && findBytes (bytes, afterKey, rangeEnd, componentKey).has_value();
                blobs->push_back (blob);
            }
            devices.push_back (std::move (device));
        }

        // A device is kept, without its settings or its place, where only its end survives.
        for (auto& [at, lostUid] : devicesWithoutTheirRun (bytes, length, afterKey, rangeEnd, uid))
        {
            ProjectDevice lost;
            identify (lost, lostUid);
            lost.name = wrappedVst2Name (lost.pluginId);
            if (lost.name.empty())
                lost.name = lostUid;
            if (inChannelAt (at))
                lost.channel = starts[channel].name;
            if (! measured && ! keys.insert (deviceKey (lost.pluginId, lost.name)).second)
                continue;
            if (blobs != nullptr)
            {
                CubaseDeviceBlob blob;
                blob.damaged = true;
                blobs->push_back (blob);
            }
            devices.push_back (std::move (lost));
        }

        if (last)
            break;
    }

    return devices;
}

CubaseDeviceBlob locateCubaseDeviceState (const std::uint8_t* bytes, std::size_t length, std::size_t from, std::size_t end)
{
    end = std::min (length, end);
    if (bytes == nullptr || from >= end || end - from < componentKey.size())
        return {};

    const auto q = findBytes (bytes, from, end, componentKey);
    if (! q || *q < from + 4)
        return {};

    std::size_t componentStart = 0;
    std::size_t componentSize = 0;
    std::size_t controllerStart = 0;
    std::size_t controllerSize = 0;
    if (! field (bytes, length, *q - 4, componentKey, componentStart, componentSize)
        || ! field (bytes, length, componentStart + componentSize, controllerKey, controllerStart, controllerSize))
        return {};

    return { true, componentStart, componentSize, controllerStart, controllerSize };
}

std::vector<ExportPluginState> cubaseStatesOf (const std::vector<ProjectDevice>& devices,
                                               const std::vector<CubaseDeviceBlob>& blobs, const std::uint8_t* bytes)
{
    std::vector<ExportPluginState> states;
    if (devices.size() != blobs.size())
        return states;

    TrackCounters counters;

    for (std::size_t i = 0; i < devices.size(); ++i)
    {
        auto state = exportStateFor (devices[i], counters);
        if (! state.reason.empty())
        {
            states.push_back (std::move (state));
            continue;
        }

        const auto& device = devices[i];
        const auto& blob = blobs[i];
        std::string reason;

        if (device.format != "vst3")
            reason = formatNotSupportedReason;
        else if (device.pluginId.size() != 37)
            reason = invalidIdentifierReason;
        else if (! blob.found || bytes == nullptr || blob.componentLength < 1 || blob.componentLength > maxPluginStateBytes
                 || blob.controllerLength > maxPluginStateBytes)
            reason = settingsMissingReason;
        else
        {
            VstPreset preset;
            preset.classId = device.pluginId.substr (5);
            preset.component.assign (bytes + blob.componentStart, bytes + blob.componentStart + blob.componentLength);
            preset.controller.assign (bytes + blob.controllerStart, bytes + blob.controllerStart + blob.controllerLength);
            preset.hasController = ! preset.controller.empty();

            std::vector<std::uint8_t> presetBytes;
            if (! writeVstPreset (preset, presetBytes))
                reason = settingsMissingReason;
            else
                fillVst3ExportState (presetBytes, preset.classId, state, reason);
        }

        state.reason = reason;
        states.push_back (std::move (state));
    }

    return states;
}

std::vector<ExportPluginState> readCubasePluginStates (const std::uint8_t* bytes, std::size_t length)
{
    const auto read = readCubase (bytes, length);
    if (! read.document)
        return {};
    return cubaseStatesOf (read.document->devices, read.document->deviceBlobs, bytes);
}
} // namespace tonvik
