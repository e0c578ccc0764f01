/*
 * Lists the plugins of an edit as devices, each with its place, format and, where it can be
 * derived, an id and a role. DeviceWalk first indexes the racks, then walks tracks and folders in
 * document order, and the master list comes last. All lists end in addAtPlace, which replaces a
 * rack by its contents, leaves out mixer and utility plugins and fills in the device. Track keys
 * come from a running count, so the tracks have to be walked once and in order.
 */
#include "Core/Formats/Tracktion/TracktionDevices.h"

#include "Core/Formats/Tracktion/TracktionStructure.h"
#include "Core/Bytes/HexDigit.h"
#include "Core/PluginStates/Base64Text.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tonvik
{
namespace
{
/** Where the plugins of one list go. */
struct Place
{
    // Set for plugins on a track; folders and the master leave it empty and give a channel name
    // instead.
    std::optional<std::string> track;
    std::string channel;
};

std::string textOrEmpty (const XmlNode& element, std::string_view name)
{
    const auto* text = element.findAttribute (name);
    return text != nullptr ? *text : std::string();
}

bool isPlugin (const XmlNode& element)
{
    return element.name == "PLUGIN" || element.name == "FILTER";
}

std::string lowerCase (std::string text)
{
    // Changes only A to Z and leaves other bytes alone, so the result does not depend on the
    // locale and UTF-8 text stays intact.
    std::transform (text.begin(), text.end(), text.begin(), [] (unsigned char c) { return static_cast<char> (c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

/** "AudioUnit:" then a path whose last part is type, subtype and maker joined by commas. */
void audioUnitFields (ProjectDevice& device)
{
    const std::string_view file (device.fileName);
    const auto slash = file.rfind ('/');
    // Without a slash the fields start right after "AudioUnit:", which is 10 characters long; the
    // caller has checked that prefix. "AudioUnit:Synths/aumu,abcd,Wxyz" gives "au:aumu:abcd:Wxyz"
    // and the role "instrument".
    const auto fields = slash == std::string_view::npos ? file.substr (10) : file.substr (slash + 1);
    if (std::count (fields.begin(), fields.end(), ',') != 2)
        return;
    const auto first = fields.find (',');
    const auto second = fields.find (',', first + 1);
    const auto type = fields.substr (0, first);
    const auto subtype = fields.substr (first + 1, second - first - 1);
    const auto maker = fields.substr (second + 1);
    if (type.size() != 4 || subtype.size() != 4 || maker.size() != 4)
        return;
    device.pluginId = "au:" + std::string (type) + ":" + std::string (subtype) + ":" + std::string (maker);
    if (type == "aumu")
        device.role = "instrument";
    else if (type == "aufx" || type == "aumf")
        device.role = "audioFX";
}

/** "vst2:" and the unique id in decimal, for 1 to 8 hexadecimal digits of a positive 32-bit id. */
std::string vst2PluginId (const std::string& uid)
{
    // Eight hexadecimal digits fill 32 bits exactly, so this limit keeps the sum below from
    // overflowing.
    if (uid.empty() || uid.size() > 8)
        return {};
    std::uint32_t value = 0;
    for (const char c : uid)
    {
        const auto digit = hexDigitValue (c);
        if (digit < 0)
            return {};
        value = value * 16 + static_cast<std::uint32_t> (digit);
    }
    // Read as signed, so ids from 80000000 upwards turn negative and give no id, as does 0. "1F"
    // becomes 1 * 16 + 15 and so "vst2:31".
    const auto id = static_cast<std::int32_t> (value);
    return id > 0 ? "vst2:" + std::to_string (id) : std::string();
}

// Holds pointers into the edit's tree and references to the caller's lists, so all of them must
// outlive the walk and the tree must not change during it.
class DeviceWalk
{
public:
    DeviceWalk (const XmlNode& edit, std::vector<ProjectDevice>& devicesToFill, std::vector<const XmlNode*>* elementsToFill)
        : devices (devicesToFill), elements (elementsToFill)
    {
        // Racks are gathered up front so that a track can name one wherever it stands in the edit.
        // If two share an id, the later one replaces the earlier.
        for (const auto& child : edit.children)
            if (child.name == "RACKS" || child.name == "RACKFILTERS")
                for (const auto& rack : child.children)
                    if (rack.name == "RACK" || rack.name == "RACKFILTER")
                        if (const auto* id = rack.findAttribute ("id"); id != nullptr && ! id->empty())
                            racks[*id] = &rack;
    }

    void tracks (const XmlNode& element)
    {
        for (const auto& child : element.children)
        {
            if (child.name == "TRACK")
            {
                // The count rises for each track, even one without plugins, and folders take no
                // number. A track, a folder holding two tracks and another track get 0, then 1 and
                // 2, then 3. These keys have to agree with the lane indices used when clips are
                // converted.
                const Place place { tracktionTrackKey (trackCount++), {} };
                for (const auto& clip : child.children)
                    if (clip.name == "CLIP" || clip.name == "MIDICLIP" || clip.name == "STEPCLIP" || clip.name == "AUDIOCLIP")
                        for (const auto& plugin : clip.children)
                            if (isPlugin (plugin))
                                addAtPlace (plugin, place, std::nullopt, false);
                chain (child, place);
            }
            else if (child.name == "FOLDERTRACK")
            {
                chain (child, { std::nullopt, textOrEmpty (child, "name") });
                tracks (child);
            }
        }
    }

    void chain (const XmlNode& list, const Place& place)
    {
        std::int32_t slot = 0;
        // The slot advances for every plugin element, including those addAtPlace leaves out. A
        // chain of vst, volume and vst therefore yields slots 0 and 2, which keeps the position in
        // the saved chain.
        for (const auto& plugin : list.children)
            if (isPlugin (plugin))
                addAtPlace (plugin, place, slot++, false);
    }

private:
    void addAtPlace (const XmlNode& plugin, const Place& place, std::optional<std::int32_t> slot, bool inRack)
    {
        const auto type = textOrEmpty (plugin, "type");
        if (type == "rack")
        {
            // One level only, so a rack that names itself cannot recurse.
            if (inRack)
                return;
            const auto rack = racks.find (textOrEmpty (plugin, "rackType"));
            if (rack == racks.end())
                return;
            // Everything inside a rack takes over the slot of the rack itself, so several devices
            // can share one slot number.
            for (const auto& instance : rack->second->children)
                if (instance.name == "PLUGININSTANCE" || instance.name == "FILTERINSTANCE")
                    for (const auto& inner : instance.children)
                        if (isPlugin (inner))
                            addAtPlace (inner, place, slot, true);
            return;
        }
        if (type == "vca" || type == "text" || type == "level" || type == "volume" || type == "auxsend" || type == "auxreturn")
            return;

        ProjectDevice device;
        device.trackDawId = place.track;
        device.channel = place.channel;
        device.slot = slot;
        device.format = "unknown";
        // Any other text leaves the field at its default instead of being taken as off.
        if (const auto* enabled = plugin.findAttribute ("enabled"); enabled != nullptr && (*enabled == "1" || *enabled == "0"))
            device.enabled = *enabled == "1";

        if (type == "vst")
        {
            device.name = textOrEmpty (plugin, "name");
            if (device.name.empty())
                return;
            device.vendor = textOrEmpty (plugin, "manufacturer");
            device.fileName = textOrEmpty (plugin, "filename");
            // The lowered copy serves only to match the extension, so "Synth.DLL" is found as
            // well; the device keeps the file name as written.
            const auto file = lowerCase (device.fileName);
            if (device.fileName.starts_with ("AudioUnit:"))
            {
                device.format = "au";
                audioUnitFields (device);
            }
            else if (file.ends_with (".vst3"))
                device.format = "vst3";
            else if (file.ends_with (".dll") || file.ends_with (".vst") || file.ends_with (".so"))
                device.format = "vst2";
            if (device.format == "vst2")
                device.pluginId = vst2PluginId (textOrEmpty (plugin, "uid"));
            // The XML form reaches us with the name rewritten; the binary form keeps it as saved.
            const auto* layout = plugin.findAttribute ("base64_layout");
            if (layout == nullptr)
                layout = plugin.findAttribute ("base64:layout");
            if ((device.format == "vst2" || device.format == "vst3") && layout != nullptr && layoutHasNoAudioInput (*layout))
                device.role = "instrument";
        }
        else
        {
            device.format = "builtin";
            device.name = type;
            device.pluginId = "builtin:tracktion:" + type;
        }
        // Both lists grow together, so entry i of one belongs to entry i of the other, provided
        // they started at the same length. An element reached through a rack that is used twice
        // appears twice.
        devices.push_back (std::move (device));
        if (elements != nullptr)
            elements->push_back (&plugin);
    }

    std::vector<ProjectDevice>& devices;
    std::vector<const XmlNode*>* elements;
    std::map<std::string, const XmlNode*> racks;
    // Lives in the object rather than in tracks(), so the numbering runs on through nested
    // folders.
    std::size_t trackCount = 0;
};
} // namespace

void readTracktionDevices (const XmlNode& edit, std::vector<ProjectDevice>& devices, std::vector<const XmlNode*>* elements)
{
    DeviceWalk walk (edit, devices, elements);
    walk.tracks (edit);
    for (const auto& child : edit.children)
        if (child.name == "MASTERPLUGINS" || child.name == "MASTERFILTERS")
            walk.chain (child, { std::nullopt, "Master" });
}
} // namespace tonvik
