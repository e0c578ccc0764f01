/*
 * Turns the device elements of the first Structure into entries of the project's device list.
 * addDevices settles the source application's short name once, then sends track elements through
 * addTrackDevices and mixer channels straight to addChannelDevices. That method walks one
 * channel's device chain, numbers the slots and asks pluginIdFor for each identifier. The format
 * read from the element name and the format stored on the device are kept apart, because a plugin
 * element can end up as a built-in device.
 */
#include "Core/Conversion/DeviceConversion.h"

#include "Core/DawTree/DawNodeLookup.h"
#include "Core/PluginIds/PluginIdText.h"
#include "Core/PluginIds/SteinbergDeviceIds.h"

namespace tonvik::tomodel
{
namespace
{
/** Where a channel's devices belong. */
struct Place
{
    // Absent for a mixer channel, which is then told apart by the channel text; a track's device
    // has an empty channel text instead.
    std::optional<std::string> trackDawId;
    std::string channel;
};

struct DeviceContext
{
    Project& project;
    std::string daw;
    bool cubase = false;
};

// An empty result means the element is no device: the caller passes over it without using up a
// slot.
std::optional<std::string> deviceFormat (std::string_view element)
{
    if (element == "AuPlugin")      return "au";
    if (element == "Vst2Plugin")    return "vst2";
    if (element == "Vst3Plugin")    return "vst3";
    if (element == "ClapPlugin")    return "clap";
    if (element == "BuiltinDevice") return "builtin";
    if (genericDevice (element))    return "builtin";
    return std::nullopt;
}

// Cubase writes some of its own devices' names framed as "!!! name !!!".
std::string cubaseName (std::string name)
{
    constexpr std::string_view open = "!!! ", close = " !!!";

    // The frame is four characters on each side, so "!!! EQ !!!" (10 characters) becomes "EQ". The
    // length test matters because "!!! !!!" (7 characters) passes both other tests with its spaces
    // overlapping, and 7 - 8 would wrap around.
    if (name.size() > 8 && name.starts_with (open) && name.ends_with (close))
        return name.substr (4, name.size() - 8);

    return name;
}

// The tests run from the most specific to the general one, and an id that does not have the shape
// its format asks for falls through. A plugin left without a match gets an empty identifier.
std::string pluginIdFor (std::string_view elementFormat, std::string_view format, const std::string& deviceId,
                         const std::string& name, const DeviceContext& context)
{
    const auto upper = upperHexLetters (deviceId);

    // Both formats differ only after addChannelDevices has turned a VST3 element into a built-in
    // device. This must come before the VST3 test below, which would otherwise return "vst3:" for
    // the same class id.
    if (format == "builtin" && elementFormat == "vst3")
        return "builtin:cubase:" + upper;

    if (elementFormat == "vst2" && isDecimalDigits (deviceId))
        return "vst2:" + deviceId;

    if (elementFormat == "vst3" && isHexClassId (deviceId))
        return "vst3:" + upper;

    if (elementFormat == "au")
        if (auto id = auGuidPluginId (deviceId))
            return *id;

    if (elementFormat == "clap" && ! deviceId.empty())
        return "clap:" + deviceId;

    // Reached by elements that were built-in from the start. With the application "bitwig", no
    // device id and the name "Delay", the result is "builtin:bitwig:Delay".
    if (format == "builtin")
        return "builtin:" + context.daw + ":" + (deviceId.empty() ? name : deviceId);

    return {};
}

void addChannelDevices (DeviceContext& context, const DawNode& channel, const Place& place)
{
    const auto* devices = firstChild (channel, "Devices");

    if (devices == nullptr)
        return;

    std::int32_t slot = 0;

    for (const auto& element : devices->children)
    {
        const auto elementFormat = deviceFormat (element.name);

        if (! elementFormat)
            continue;

        // Cubase's own processors are stored as its built-in plugins already; the generic
        // elements only mark their place in the chain.
        if (context.cubase && genericDevice (element.name))
        {
            // The slot is counted although no device is stored, so later devices keep their real
            // position: for Equalizer followed by Vst3Plugin, the plugin gets slot 1.
            ++slot;
            continue;
        }

        ProjectDevice device;
        device.trackDawId = place.trackDawId;
        device.channel = place.channel;
        device.slot = slot;
        device.format = *elementFormat;

        const auto deviceId = text (element, "deviceID").value_or ("");

        // Has to happen before pluginIdFor is called, which compares this changed format with the
        // unchanged elementFormat.
        if (context.cubase && device.format == "vst3" && isHexClassId (deviceId)
            && isSteinbergDeviceId (upperHexLetters (deviceId)))
            device.format = "builtin";

        device.name = text (element, "deviceName").value_or ("");

        if (context.cubase)
            device.name = cubaseName (std::move (device.name));

        device.vendor = text (element, "deviceVendor").value_or ("");
        device.pluginId = pluginIdFor (*elementFormat, device.format, deviceId, device.name, context);

        // Other role texts are dropped, so the device's role stays as it was constructed.
        if (const auto role = text (element, "deviceRole"); role && (*role == "instrument" || *role == "audioFX" || *role == "noteFX"))
            device.role = role;

        if (const auto* enabled = firstChild (element, "Enabled"))
        {
            // A missing value or another text matches neither branch and leaves `enabled` unset by
            // this step.
            const auto value = text (*enabled, "value");

            if (value == "true" || value == "1")
                device.enabled = true;
            else if (value == "false" || value == "0")
                device.enabled = false;
        }

        context.project.devices.push_back (std::move (device));
        ++slot;
    }
}

void addTrackDevices (DeviceContext& context, const DawNode& track)
{
    if (const auto* channel = firstChild (track, "Channel"))
        addChannelDevices (context, *channel, Place { text (track, "id"), {} });

    for (const auto& child : track.children)
        if (child.name == "Track")
            addTrackDevices (context, child);
}
} // namespace

std::string dawText (const std::optional<std::string>& applicationName)
{
    const std::string_view name = applicationName ? std::string_view (*applicationName) : std::string_view {};
    const auto contains = [name] (std::string_view word) { return name.find (word) != std::string_view::npos; };

    // The known names are searched anywhere in the text and with exact case, so a version or
    // edition after the name does no harm.
    if (contains ("Bitwig"))
        return "bitwig";
    if (contains ("Studio One") || contains ("Studio Pro"))
        return "studioone";
    if (contains ("Cubase") || contains ("Nuendo"))
        return "cubase";

    std::string reduced;

    for (char c : name)
    {
        // Plain range tests keep the result independent of the locale. Spaces, punctuation and
        // non-ASCII bytes drop out: "My Daw 2" becomes "mydaw2".
        if (c >= 'A' && c <= 'Z')
            reduced += (char) (c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            reduced += c;
    }

    return reduced.empty() ? "dawproject" : reduced;
}

bool genericDevice (std::string_view elementName) noexcept
{
    return elementName == "Equalizer" || elementName == "Compressor" || elementName == "NoiseGate"
        || elementName == "Limiter";
}

void addDevices (Project& project, const DawNode& root)
{
    const auto* structure = firstChild (root, "Structure");

    if (structure == nullptr)
        return;

    DeviceContext context { project, dawText (project.applicationName) };
    context.cubase = context.daw == "cubase";

    for (const auto& child : structure->children)
    {
        if (child.name == "Track")
        {
            addTrackDevices (context, child);
        }
        else if (child.name == "Channel")
        {
            // The role stands in only when the name is absent; with neither, the device's channel
            // text is empty.
            auto channelName = text (child, "name");

            if (! channelName)
                channelName = text (child, "role");

            addChannelDevices (context, child, Place { std::nullopt, channelName.value_or ("") });
        }
    }
}
} // namespace tonvik::tomodel
