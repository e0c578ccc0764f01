/*
 * Walks three XML documents of the song archive and appends the instruments and effects it finds
 * to the caller's two parallel lists. The order of the passes matters: the music track document
 * fills the maps that tie instrument channels to tracks, and the synth folder and mixer passes
 * then look their tracks up there. Both device passes end in the same recursive class search,
 * which appends a device and its preset path together. A last pass reads the CLAP presets, because
 * the identity of those plugins is taken from there.
 */
#include "Core/Formats/StudioOne/StudioOneDevices.h"

#include "Core/Formats/StudioOne/StudioOneXml.h"
#include "Core/Data/JsonReader.h"
#include "Core/PluginIds/StudioOneAuPluginId.h"
#include "Core/Bytes/ZipReader.h"

#include <cctype>
#include <map>
#include <set>

namespace tonvik
{
namespace
{
using namespace studioone_internal;

// Cuts at the first slash, so "abc/Input" gives "abc". Without a slash, find returns npos and the
// whole text is kept.
std::string connectionKey (const std::string& objectId)
{
    return objectId.substr (0, objectId.find ('/'));
}

// substr clamps to the text's length, so a text shorter than the prefix simply compares unequal.
bool startsWith (std::string_view text, std::string_view prefix)
{
    return text.substr (0, prefix.size()) == prefix;
}

const std::string* ownUid (const XmlNode& element)
{
    return childUid (element, "uniqueID");
}

struct DeviceCollector
{
    std::map<std::string, std::string> trackKeys;
    // From the uid an "instrumentOut" connection points at to the track key; if two tracks name
    // the same uid, the later one wins.
    std::map<std::string, std::string> instrumentOutputs;
    // Tracks whose slot 0 belongs to an instrument, so their mixer effects move up by one.
    std::set<std::string> tracksWithInstrument;
    // From destination uid to track key. An empty value means that different tracks feed the
    // destination, so none of them is taken as the owner.
    std::map<std::string, std::string> synthDestinations;
    std::vector<ProjectDevice>& devices;
    std::vector<std::string>& presetPaths;

    void collectTrackChannels (const XmlNode& element)
    {
        if (element.name == "MusicTrackChannel")
            if (const auto* uid = ownUid (element))
                if (const auto track = trackKeys.find (*uid); track != trackKeys.end())
                    for (const auto& child : element.children)
                    {
                        const auto* xid = child.findAttribute ("xid");
                        const auto* objectId = child.findAttribute ("objectID");
                        if (xid == nullptr || objectId == nullptr)
                            continue;
                        const auto key = connectionKey (*objectId);
                        if (*xid == "instrumentOut")
                        {
                            instrumentOutputs[key] = track->second;
                            tracksWithInstrument.insert (track->second);
                        }
                        else if (*xid == "destination")
                        {
                            // emplace keeps the first track. If tracks 0 and 1 both feed "abc",
                            // the entry is cleared, and a third track cannot claim it because the
                            // key still exists.
                            const auto [at, added] = synthDestinations.emplace (key, track->second);
                            if (! added && at->second != track->second)
                                at->second.clear();
                        }
                    }
        for (const auto& child : element.children)
            collectTrackChannels (child);
    }

    static void allUniqueIds (const XmlNode& element, std::vector<std::string>& uids)
    {
        if (const auto* uid = ownUid (element))
            uids.push_back (*uid);
        for (const auto& child : element.children)
            allUniqueIds (child, uids);
    }

    void collectInstrumentInfos (const XmlNode& element)
    {
        // The walk does not go below a matching element: findClassInfo already covers its whole
        // subtree, and descending further would list nested instruments twice.
        if (element.name == "Attributes" && startsWith (attrText (element, "name"), "Inst"))
        {
            std::vector<std::string> uids;
            allUniqueIds (element, uids);
            std::string trackKey;
            // The first uid in document order that is a known destination decides, even if its
            // entry was cleared; the instrument is then added without a track.
            for (const auto& uid : uids)
                if (const auto found = synthDestinations.find (uid); found != synthDestinations.end())
                {
                    trackKey = found->second;
                    break;
                }
            findClassInfo (element, element, trackKey);
            return;
        }
        for (const auto& child : element.children)
            collectInstrumentInfos (child);
    }

    // Key and label are passed by value, so what a channel finds reaches its descendants but not
    // its siblings.
    void collectChannel (const XmlNode& element, std::string trackKey, std::string label)
    {
        if (const auto* uid = ownUid (element))
        {
            // A track's own channel is tried before the instrument outputs. A uid found in neither
            // map leaves the inherited key in place.
            if (const auto track = trackKeys.find (*uid); track != trackKeys.end())
                trackKey = track->second;
            else if (const auto output = instrumentOutputs.find (*uid); output != instrumentOutputs.end())
                trackKey = output->second;
        }
        if (trackKey.empty() && element.name.find ("Channel") != std::string::npos)
            if (const auto* channelLabel = element.findAttribute ("label"))
                label = *channelLabel;
        for (const auto& child : element.children)
        {
            if (! startsWith (attrText (child, "name"), "FX"))
                continue;
            // One FX element can yield no device or several, so the old size marks where the new
            // ones begin.
            const auto before = devices.size();
            findClassInfo (child, child, trackKey);
            for (auto i = before; i < devices.size(); ++i)
            {
                // An effect is placed either by its bus label or by its track. On a track with an
                // instrument, "FX01" moves from slot 0 to slot 1.
                if (trackKey.empty())
                    devices[i].channel = label;
                else if (devices[i].slot && tracksWithInstrument.count (trackKey) > 0)
                    *devices[i].slot += 1;
            }
        }
        for (const auto& child : element.children)
            collectChannel (child, trackKey, label);
    }

    // Effect names count from 1 and slots from 0, so "FX12" gives 1 * 10 + 2 - 1 = 11. "FX1" has
    // the wrong length and gives no slot.
    static std::optional<std::int32_t> slotOf (const XmlNode& deviceElement)
    {
        const auto* named = deviceElement.findAttribute ("name");
        const std::string name = named != nullptr ? *named : deviceElement.name;
        if (name.size() == 4 && startsWith (name, "FX") && std::isdigit (static_cast<unsigned char> (name[2]))
            && std::isdigit (static_cast<unsigned char> (name[3])))
            return (name[2] - '0') * 10 + (name[3] - '0') - 1;
        if (startsWith (name, "Inst"))
            return 0;
        return std::nullopt;
    }

    // Normalises the spelling so that equal ids compare equal: "{ab12-cd}" becomes "AB12CD".
    static std::string classIdText (const std::string& classId)
    {
        std::string text;
        for (const auto c : classId)
        {
            if (c == '-' || c == '{' || c == '}')
                continue;
            text.push_back (c >= 'a' && c <= 'f' ? static_cast<char> (c - 'a' + 'A') : c);
        }
        return text;
    }

    // deviceElement stays fixed during the recursion, because slot, bypass and preset are read
    // from it and not from the nested class node. Panners carry class data too and are filtered
    // out here.
    void findClassInfo (const XmlNode& node, const XmlNode& deviceElement, const std::string& trackKey)
    {
        const auto* xid = node.findAttribute ("xid");
        const auto* classId = node.findAttribute ("classID");
        const auto* name = node.findAttribute ("name");
        const auto* category = node.findAttribute ("category");
        const auto* subCategory = node.findAttribute ("subCategory");
        if (xid != nullptr && *xid == "classInfo" && classId != nullptr && name != nullptr && category != nullptr
            && subCategory != nullptr && *category != "AudioPanner" && *category != "SpatialObjectPanner")
            addDevice (deviceElement, trackKey, *classId, *name, *category, *subCategory);
        for (const auto& child : node.children)
            findClassInfo (child, deviceElement, trackKey);
    }

    // An unknown subCategory returns before anything is appended, which keeps both lists the same
    // length. CLAP devices leave here without an id; readStudioOneDevices fills it in later.
    void addDevice (const XmlNode& deviceElement, const std::string& trackKey, const std::string& classId, const std::string& name,
                    const std::string& category, const std::string& subCategory)
    {
        ProjectDevice device;
        const auto idText = classIdText (classId);
        if (startsWith (subCategory, "VST3"))
        {
            device.format = "vst3";
            if (idText.size() == 32)
                device.pluginId = "vst3:" + idText;
        }
        else if (subCategory == "AudioUnit")
        {
            device.format = "au";
            device.pluginId = studioOneAuPluginId (classId).value_or ("");
        }
        else if (startsWith (subCategory, "(Native)"))
        {
            device.format = "builtin";
            device.pluginId = "builtin:studioone:" + idText;
        }
        else if (subCategory == "CLAP")
            device.format = "clap";
        else
            return;
        if (! trackKey.empty())
            device.trackDawId = trackKey;
        if (category == "AudioEffect")
            device.role = "audioFX";
        else if (category == "AudioSynth")
            device.role = "instrument";
        device.enabled = ! attrIsOne (deviceElement, "bypass");
        device.name = name;
        device.slot = slotOf (deviceElement);
        const auto* preset = findChildByXid (deviceElement, "presetPath");
        // A missing preset still appends an empty text, since the paths are matched to devices by
        // position.
        presetPaths.push_back (preset != nullptr ? attrText (*preset, "text") : std::string());
        devices.push_back (std::move (device));
    }
};

// Assembles the value byte by byte, independent of alignment and host byte order: 10 01 00 00 in
// hex gives 16 + 256 = 272. The caller guarantees four readable bytes.
std::uint32_t littleEndian32 (const std::uint8_t* at)
{
    return static_cast<std::uint32_t> (at[0]) | static_cast<std::uint32_t> (at[1]) << 8 | static_cast<std::uint32_t> (at[2]) << 16
         | static_cast<std::uint32_t> (at[3]) << 24;
}
} // namespace

bool readStudioOneClapPreset (const std::uint8_t* bytes, std::size_t length, std::string& clapId, std::size_t& dataOffset)
{
    // The length test comes first, so the twelve fixed bytes are present before any of them is
    // read.
    if (bytes == nullptr || length <= 11 || std::string_view (reinterpret_cast<const char*> (bytes), 4) != "ClPr"
        || littleEndian32 (bytes + 4) != 1)
        return false;
    const std::size_t headerLength = littleEndian32 (bytes + 8);
    // Subtracting from length, already known to be at least 12, cannot wrap. With 40 bytes the
    // header may take at most 27, leaving one byte of state.
    if (headerLength == 0 || headerLength >= length - 12)
        return false;
    const auto json = readJson (reinterpret_cast<const char*> (bytes + 12), headerLength);
    const auto* id = json.value ? jsonString (json.value->member ("clapId")) : nullptr;
    if (id == nullptr || id->empty())
        return false;
    // The outputs are written only after every check has passed, so a false result leaves them
    // untouched.
    clapId = *id;
    dataOffset = 12 + headerLength;
    return true;
}

void readStudioOneDevices (const std::uint8_t* bytes, std::size_t length, const std::vector<StudioOneTrack>& tracks,
                           std::vector<ProjectDevice>& devices, std::vector<std::string>& presetPaths)
{
    readStudioOneDevices (ZipArchiveReader (bytes, length), tracks, devices, presetPaths);
}

void readStudioOneDevices (const ZipArchiveReader& archive, const std::vector<StudioOneTrack>& tracks, std::vector<ProjectDevice>& devices,
                           std::vector<std::string>& presetPaths)
{
    DeviceCollector collector { {}, {}, {}, {}, devices, presetPaths };
    // The caller's lists may already hold entries, and not necessarily equally many, so each start
    // is remembered separately.
    const auto firstDevice = devices.size();
    const auto firstPreset = presetPaths.size();
    for (std::size_t i = 0; i < tracks.size(); ++i)
        if (! tracks[i].channelId.empty())
            collector.trackKeys[tracks[i].channelId] = "studioone_track_" + std::to_string (i);

    const auto& directory = archive.directory();
    if (! directory.error.empty())
        return;
    const auto document = [&] (std::string_view name) -> std::optional<XmlNode>
    {
        if (directory.find (name) == nullptr)
            return std::nullopt;
        return readEntryXml (archive, name);
    };
    if (const auto trackDevices = document ("Devices/musictrackdevice.xml"))
        collector.collectTrackChannels (*trackDevices);
    if (const auto synths = document ("Devices/audiosynthfolder.xml"))
        collector.collectInstrumentInfos (*synths);
    if (const auto mixer = document ("Devices/audiomixer.xml"))
        collector.collectChannel (*mixer, {}, {});

    for (auto i = firstDevice; i < devices.size(); ++i)
    {
        // Maps a device to its path through both starts: with firstDevice 3 and firstPreset 5,
        // device 4 uses path 6.
        const auto& path = presetPaths[firstPreset + (i - firstDevice)];
        if (devices[i].format != "clap" || path.empty() || directory.find (path) == nullptr)
            continue;
        const auto preset = archive.read (path);
        std::string clapId;
        std::size_t offset = 0;
        // If the preset cannot be read or parsed, the device stays in the list with the id it had.
        if (preset.bytes && readStudioOneClapPreset (preset.bytes->data(), preset.bytes->size(), clapId, offset))
            devices[i].pluginId = "clap:" + clapId;
    }
}
} // namespace tonvik
