/*
 * Walks the objects below each track's device chain and turns device wrappers and plugin objects
 * into device records. A wrapper's data is read from the plugin object it refers to, and that
 * object is marked as counted so that the walk does not report it again. One DeviceWalk serves all
 * tracks in turn: its visited and counted lists carry over from track to track, while the track id
 * and the slot are set anew for each.
 */
#include "Core/Formats/Bitwig/Devices.h"

#include "Core/Formats/Bitwig/BitwigIds.h"
#include "Core/Formats/Bitwig/ObjectNavigation.h"

#include <optional>
#include <string>

namespace tonvik::bitwig
{
namespace
{
// Fills the place walkOwned has for a value passed along the walk; the walks here carry none.
struct Unused
{
};

bool isDeviceWrapper (std::int32_t classId) noexcept
{
    return classId == cls::builtinDevice || classId == cls::vst2Device || classId == cls::vst3Device || classId == cls::clapDevice;
}

bool isPluginObject (std::int32_t classId) noexcept
{
    return classId == cls::vst2Plugin || classId == cls::vst3Plugin || classId == cls::clapPlugin;
}

/** The first file path below the object, by the walk the devices are found with. */
std::string filePath (const BwDocument& document, const BwObject& object)
{
    std::string path;
    // A list of its own, so that this search leaves the visited list of the running device walk
    // untouched.
    std::vector<bool> visited;
    walkOwned (document, object, Unused {}, visited,
               [&] (const BwObject& below, std::int32_t, Unused&)
               {
                   if (below.classId == cls::location)
                       if (const auto text = textOf (document, below, key::absolutePath))
                           path = *text;

                   return path.empty();
               });
    return path;
}

// A stored role decides alone: a number other than 0, 1 or 2 gives no role, even if the category
// would have named one. The category is a fallback for objects without a role, and only where the
// caller allows it.
std::optional<std::string> roleOf (const BwDocument& document, const BwObject& source, bool readCategory)
{
    if (const auto role = integerOf (document, source, key::role))
    {
        if (*role == 2)
            return "instrument";
        if (*role == 1)
            return "noteFX";
        if (*role == 0)
            return "audioFX";
        return std::nullopt;
    }

    if (readCategory)
        if (const auto category = textOf (document, source, key::category); category == "EQ" || category == "Delay")
            return "audioFX";

    return std::nullopt;
}

std::string textOrEmpty (const BwDocument& document, const BwObject& object, std::int32_t key)
{
    return std::string (textOf (document, object, key).value_or (std::string_view {}));
}

struct DeviceWalk
{
    const BwDocument& document;
    std::vector<ProjectDevice>& devices;
    std::vector<bool> visited;
    // Indexed by idOf: plugin objects already reported through their wrapper.
    std::vector<bool> counted;
    std::string trackId;
    std::int32_t slot = 0;

    void add (const BwObject& device)
    {
        ProjectDevice record;
        record.trackDawId = trackId;
        // Taken before the device can still be dropped. If the second of three devices has no
        // name, the other two get slots 0 and 2.
        record.slot = slot++;

        // Without a plugin reference a wrapper is described by its own fields, and ownDetails
        // stays false.
        const BwObject* details = &device;
        bool ownDetails = isPluginObject (device.classId);

        if (isDeviceWrapper (device.classId))
        {
            if (const auto* plugin = referenceOf (document, device, key::plugin))
            {
                details = plugin;
                ownDetails = true;

                if (device.classId != cls::builtinDevice)
                    counted[static_cast<std::size_t> (idOf (document, *plugin))] = true;
            }
        }

        // A built-in device names itself only through its details.
        if (device.classId == cls::builtinDevice && ! ownDetails)
            return;

        // The category is read only from a plugin's own object, not from a wrapper that stands in
        // for it.
        record.role = roleOf (document, *details, ownDetails);

        switch (device.classId)
        {
            case cls::builtinDevice:
                record.format = "builtin";
                if (const auto id = textOf (document, *details, key::builtinId))
                    record.pluginId = "builtin:bitwig:" + std::string (*id);
                break;
            case cls::vst2Plugin:
            case cls::vst2Device:
                record.format = "vst2";
                if (const auto id = integerOf (document, *details, key::pluginId))
                    record.pluginId = "vst2:" + std::to_string (*id);
                break;
            case cls::clapPlugin:
            case cls::clapDevice:
                record.format = "clap";
                if (const auto id = textOf (document, *details, key::clapId))
                    record.pluginId = "clap:" + std::string (*id);
                break;
            // Only the two VST3 classes get here, since walkTrack calls add for no classes but the
            // wrappers and plugin objects.
            default:
                record.format = "vst3";
                if (const auto id = textOf (document, *details, key::pluginId))
                    record.pluginId = "vst3:" + upperHexLetters (*id);
                break;
        }

        record.name = textOrEmpty (document, *details, key::deviceName);
        record.vendor = textOrEmpty (document, *details, key::vendor);
        // Searched from the device, not from details, so that a path held below the wrapper is
        // found too.
        record.fileName = filePath (document, device);

        // A missing value, or one of another kind, leaves the record's default in place.
        if (const auto* enabled = firstValue (document, *details, key::enabled); enabled != nullptr && enabled->kind == BwKind::boolean)
            record.enabled = enabled->integer() != 0;

        if (! record.name.empty())
            devices.push_back (std::move (record));
    }

    void walkTrack (const BwObject& chain)
    {
        // Must come before the walk, which indexes this list by object id. For later tracks the
        // size is already right and the earlier marks stay.
        counted.resize (document.objects.size(), false);
        walkOwned (document, chain, Unused {}, visited,
                   [&] (const BwObject& object, std::int32_t, Unused&)
                   {
                       if (isDeviceWrapper (object.classId)
                           || (isPluginObject (object.classId) && ! counted[static_cast<std::size_t> (idOf (document, object))]))
                           add (object);

                       return true;
                   });
    }
};
} // namespace

void projectDevices (const BwDocument& document, const std::vector<TrackEntry>& entries, std::vector<ProjectDevice>& devices)
{
    // Initialised by position, so the values must follow the order of the members.
    DeviceWalk walk { document, devices, {}, {}, {}, 0 };

    for (const auto& entry : entries)
    {
        // Also rules out a null track, which is dereferenced just below.
        if (! hasFields (document, entry.track))
            continue;

        if (const auto* chain = referenceOf (document, *entry.track, key::deviceChain))
        {
            walk.trackId = entry.id;
            walk.slot = 0;
            walk.walkTrack (*chain);
        }
    }
}

std::string upperHexLetters (std::string_view text)
{
    std::string upper (text);

    for (auto& c : upper)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char> (c - 'a' + 'A');

    return upper;
}
} // namespace tonvik::bitwig
