/*
 * Unpacks project.xml from a zipped project, walks its tracks depth first and makes a record for
 * each plugin device it keeps. For a record with a usable identifier, readState finds the state
 * file named in the XML, checks its name, listed size and header, and moves the bytes into the
 * record. One Archive goes by reference through the whole walk, so the byte budget is shared by
 * all tracks. Trouble with one device becomes the reason in its record and the walk goes on;
 * trouble with the archive or project.xml sets the result's error instead.
 */
#include "Core/DawTree/DawProjectPluginStates.h"

#include "Core/PluginIds/PluginIdText.h"
#include "Core/PluginIds/SteinbergDeviceIds.h"
#include "Core/Data/XmlReader.h"
#include "Core/Bytes/ZipReader.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace tonvik
{
namespace
{
struct Archive
{
    const ZipArchiveReader& reader;
    const ZipDirectory& directory;
    bool cubase = false;
    // Grows only after a state has passed every check in readState, so refused files use up none
    // of the shared budget.
    std::uint64_t acceptedBytes = 0;
};

// An element of class none takes no place in the device chain, a builtin takes a place but gets no
// record, and a plugin takes a place and can get a record.
enum class DeviceClass
{
    none,
    builtin,
    plugin
};

// Writes `format` only for plugins; for the other classes it stays as the caller set it.
DeviceClass classify (std::string_view element, std::string& format)
{
    if (element == "Vst2Plugin") { format = "vst2"; return DeviceClass::plugin; }
    if (element == "Vst3Plugin") { format = "vst3"; return DeviceClass::plugin; }
    if (element == "ClapPlugin") { format = "clap"; return DeviceClass::plugin; }
    if (element == "AuPlugin")   { format = "au";   return DeviceClass::plugin; }

    if (element == "Equalizer" || element == "Compressor" || element == "NoiseGate" || element == "Limiter"
        || element == "BuiltinDevice")
        return DeviceClass::builtin;

    return DeviceClass::none;
}

// A missing attribute and an empty one look the same to callers: without an "id" the track key is
// empty, and without a "path" safeArchivePath refuses the state.
std::string attribute (const XmlNode& node, std::string_view name)
{
    const auto* value = node.findAttribute (name);
    return value != nullptr ? *value : std::string {};
}

std::string defaultStateKind (std::string_view format)
{
    if (format == "au")   return "aupreset";
    if (format == "vst3") return "vstpreset";
    if (format == "vst2") return "fxb";
    return "clap-preset";
}

// Takes the extension only from the last path part. "plugins/a.fxp" gives "fxp"; in
// "plug.ins/state" the dot at 4 lies before the slash at 8, so the format's default is used, as it
// is for "state.".
std::string stateKindOf (const std::string& path, std::string_view format)
{
    const auto dot = path.rfind ('.');
    const auto slash = path.rfind ('/');

    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 == path.size())
        return defaultStateKind (format);

    return path.substr (dot + 1);
}

// Only plain relative names inside the archive; the name is looked up, never opened as a file.
bool safeArchivePath (std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find ('\\') != std::string_view::npos)
        return false;

    std::size_t start = 0;

    for (;;)
    {
        const auto end = path.find ('/', start);
        const auto part = path.substr (start, end == std::string_view::npos ? std::string_view::npos : end - start);

        // The empty part covers "a//b" and also "a/": there `start` equals the length, and substr
        // gives an empty view.
        if (part.empty() || part == "." || part == "..")
            return false;

        if (end == std::string_view::npos)
            return true;

        start = end + 1;
    }
}

std::optional<std::uint32_t> vst2UniqueId (std::string_view deviceId)
{
    if (! isDecimalDigits (deviceId))
        return std::nullopt;

    std::uint64_t value = 0;

    for (char c : deviceId)
    {
        value = value * 10 + (std::uint64_t) (c - '0');

        // Testing after each digit keeps `value` within 32 bits before the next multiplication, so
        // the 64-bit sum cannot wrap. 4294967295 is accepted, 4294967296 is not.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }

    return (std::uint32_t) value;
}

bool stateMatchesPlugin (std::string_view format, std::string_view deviceId, std::string_view stateKind,
                         const std::vector<std::uint8_t>& state)
{
    const auto startsWith = [&state] (std::string_view magic)
    {
        return state.size() >= magic.size() && std::equal (magic.begin(), magic.end(), state.begin());
    };

    if (format == "vst3")
    {
        if (stateKind != "vstpreset")
            return true;

        // A VST3 preset names its class id as 32 characters from offset 8.
        if (state.size() < 48 || ! startsWith ("VST3"))
            return false;

        // Bytes 8 to 39 lie within the 48 required above. Both ids are upper-cased, so a
        // difference in letter case alone does not reject a preset.
        const std::string_view classId (reinterpret_cast<const char*> (state.data()) + 8, 32);
        return upperHexLetters (classId) == upperHexLetters (deviceId);
    }

    if (format == "vst2")
    {
        if (stateKind != "fxp" && stateKind != "fxb")
            return true;

        // fxp and fxb headers hold the plugin's unique id big-endian at offset 16.
        if (state.size() < 20 || ! startsWith ("CcnK"))
            return false;

        const auto wanted = vst2UniqueId (deviceId);
        // Each byte is widened before the shift; a plain uint8_t would become a signed int, and
        // shifting by 24 could reach its sign bit. Bytes 0, 0, 1, 2 give 258, which matches the
        // deviceID "258".
        const auto stored = (std::uint32_t (state[16]) << 24) | (std::uint32_t (state[17]) << 16)
                          | (std::uint32_t (state[18]) << 8) | std::uint32_t (state[19]);
        return wanted && *wanted == stored;
    }

    return format == "clap" || format == "au";
}

// The prefix keeps equal ids of different formats apart. An id of the wrong form gives nullopt,
// and walkTracks then records a reason without looking for a state.
std::optional<std::string> pluginIdOf (std::string_view format, const std::string& deviceId)
{
    if (format == "vst2" && isDecimalDigits (deviceId))
        return "vst2:" + deviceId;

    if (format == "vst3" && isHexClassId (deviceId))
        return "vst3:" + upperHexLetters (deviceId);

    if (format == "au")
        return auGuidPluginId (deviceId);

    if (format == "clap" && ! deviceId.empty())
        return "clap:" + deviceId;

    return std::nullopt;
}

// Runs the checks that need no unpacking first. Each early return leaves the record without state
// bytes and with either a reason or, for a missing State element, a note.
void readState (Archive& archive, const XmlNode& device, ExportPluginState& record)
{
    const auto* state = firstChild (device, "State");

    if (state == nullptr)
    {
        record.settingsNote = "Plugin has no settings";
        return;
    }

    if (attribute (*state, "external") == "true")
    {
        record.reason = "External plugin state is not supported";
        return;
    }

    // Set before the checks, so that a refused record still names the file it was about.
    record.statePath = attribute (*state, "path");
    record.stateKind = stateKindOf (record.statePath, record.format);

    if (! safeArchivePath (record.statePath))
    {
        record.reason = "Plugin state file name is invalid";
        return;
    }

    const auto* entry = archive.directory.find (record.statePath);

    if (entry == nullptr)
    {
        record.reason = "Plugin state file is missing";
        return;
    }

    // Compares with what is left of the budget rather than adding first. With a total of 100 and
    // 90 accepted, a size of 10 passes and 11 does not. The subtraction cannot wrap, since
    // accepted sizes never exceed the total.
    if (entry->size > maxPluginStateBytes || entry->size > maxPluginStatesTotalBytes - archive.acceptedBytes)
    {
        record.reason = "Plugin settings exceed the size limit";
        return;
    }

    auto content = archive.reader.read (record.statePath);

    if (! content.bytes)
    {
        record.reason = "Plugin state file cannot be read";
        return;
    }

    // The zip reader holds the extracted size to the listed one checked above.
    record.stateBytes = std::move (*content.bytes);

    // Compares with the raw deviceID, because record.pluginId already carries a prefix such as
    // "vst3:".
    if (! stateMatchesPlugin (record.format, attribute (device, "deviceID"), record.stateKind, record.stateBytes))
    {
        record.stateBytes.clear();
        record.reason = "Plugin settings do not match the plugin";
        return;
    }

    archive.acceptedBytes += record.stateBytes.size();
}

// Adds a track's own devices before those of its child tracks. A track without an id gives no
// records, as nothing could tie them to it, but its children are still walked.
void walkTracks (Archive& archive, const XmlNode& track, std::vector<ExportPluginState>& out)
{
    const auto trackKey = attribute (track, "id");
    const auto* channel = firstChild (track, "Channel");
    const auto* devices = channel != nullptr && ! trackKey.empty() ? firstChild (*channel, "Devices") : nullptr;

    if (devices != nullptr)
    {
        std::int32_t counter = 0;

        for (const auto& device : devices->children)
        {
            std::string format;
            const auto kind = classify (device.name, format);

            if (kind == DeviceClass::none)
                continue;

            // Advances before any of the later skips, so a device left out leaves a gap instead of
            // shifting the others. Equalizer, Vst3Plugin, ClapPlugin take 0, 1 and 2, and the two
            // plugins are recorded with 1 and 2.
            const auto index = counter++;

            if (kind == DeviceClass::builtin)
                continue;

            const auto deviceId = attribute (device, "deviceID");

            // Cubase's own plugins are part of Cubase; their settings mean nothing elsewhere.
            if (archive.cubase && format == "vst3" && isSteinbergDeviceId (upperHexLetters (deviceId)))
                continue;

            ExportPluginState record;
            record.trackKey = trackKey;
            record.trackIndex = index;
            record.format = format;
            // A placeholder that remains when readState finds no State element or an external one;
            // otherwise the kind taken from the path replaces it.
            record.stateKind = format;
            record.deviceName = attribute (device, "deviceName");
            // The raw id stays in the record when pluginIdOf refuses it, so the record still shows
            // what the project holds.
            record.pluginId = deviceId;

            if (const auto role = attribute (device, "deviceRole"); role == "instrument" || role == "noteFX" || role == "audioFX")
                record.role = role;

            if (const auto* enabled = firstChild (device, "Enabled"))
            {
                const auto value = attribute (*enabled, "value");

                // Other text leaves `enabled` as the record was created, just as a missing Enabled
                // element does.
                if (value == "true" || value == "1")
                    record.enabled = true;
                else if (value == "false" || value == "0")
                    record.enabled = false;
            }

            if (auto pluginId = pluginIdOf (format, deviceId))
            {
                record.pluginId = std::move (*pluginId);
                readState (archive, device, record);
            }
            else
            {
                record.reason = "Plugin identifier is invalid";
            }

            out.push_back (std::move (record));
        }
    }

    for (const auto& child : track.children)
        if (child.name == "Track")
            walkTracks (archive, child, out);
}
} // namespace

DawProjectPluginStates readDawProjectPluginStates (const std::uint8_t* bytes, std::size_t length)
{
    DawProjectPluginStates result;

    if (bytes == nullptr || length == 0)
    {
        result.error = "The project file is empty";
        return result;
    }

    const ZipArchiveReader reader (bytes, length);
    const auto& directory = reader.directory();

    if (! directory.error.empty())
    {
        result.error = "The project archive cannot be read: " + directory.error;
        return result;
    }

    const auto project = reader.read ("project.xml");

    if (! project.bytes)
    {
        result.error = "The project archive has no readable project.xml: " + project.error;
        return result;
    }

    const auto document = readXml (project.bytes->data(), project.bytes->size());

    if (! document.root)
    {
        // The error list is tested first, because front() on an empty vector is undefined.
        result.error = "project.xml cannot be read: " + (document.errors.empty() ? std::string {} : document.errors.front());
        return result;
    }

    const auto* structure = firstChild (*document.root, "Structure");

    // A project without a Structure counts as read: no states and no error.
    if (structure == nullptr)
        return result;

    Archive archive { reader, directory };

    // Must be settled before the walk, as walkTracks consults the flag for each VST3 device.
    if (const auto* application = firstChild (*document.root, "Application"))
    {
        const auto name = attribute (*application, "name");
        archive.cubase = name.find ("Cubase") != std::string::npos || name.find ("Nuendo") != std::string::npos;
    }

    for (const auto& child : structure->children)
        if (child.name == "Track")
            walkTracks (archive, child, result.states);

    return result;
}
} // namespace tonvik
