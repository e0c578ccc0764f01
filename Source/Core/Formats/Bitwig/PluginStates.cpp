/*
 * Lists the plugin states of a Bitwig project from one buffer that holds the object stream and,
 * behind it, a zip archive. The entry point at the end goes through the track entries and their
 * device chains, and hands a Place and one shared Archive down to the helpers. A device first
 * yields refused states for the plugins nested in it, then its own. Trouble with one plugin is
 * written to that state's reason and the walk goes on, while an unreadable stream or archive gives
 * an empty list.
 */
#include "Core/Formats/Bitwig/PluginStates.h"

#include "Core/DawTree/DawProjectPluginStates.h"
#include "Core/Formats/Bitwig/BitwigIds.h"
#include "Core/Formats/Bitwig/BitwigReader.h"
#include "Core/Formats/Bitwig/Devices.h"
#include "Core/Formats/Bitwig/ObjectNavigation.h"
#include "Core/Formats/Bitwig/TrackStructure.h"
#include "Core/PluginStates/ClapPreset.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/Bytes/ZipReader.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace tonvik
{
namespace
{
using namespace bitwig;

// The context for a walkOwned that passes nothing down to the objects below.
struct Unused
{
};

// One instance serves the whole project, so that acceptedBytes counts across all tracks. It
// borrows the reader, which must outlive it.
struct Archive
{
    const ZipArchiveReader& reader;
    const ZipDirectory& directory;
    std::uint64_t acceptedBytes = 0;
};

// Where a state belongs. The key refers into a track entry, so a Place must not outlive the entry
// list.
struct Place
{
    const std::string& trackKey;
    std::int32_t deviceIndex = 0;
};

/** The plugin class a device wraps, with the format and state kind of both; 0 for no plugin. */
struct PluginKind
{
    std::int32_t pluginClass = 0;
    const char* format = "";
    const char* stateKind = "";
};

// Gives a device wrapper and the plugin object inside it the same kind, so that pluginState can
// compare the class a wrapper calls for with the class it finds.
PluginKind kindOf (std::int32_t classId) noexcept
{
    switch (classId)
    {
        case cls::vst2Device:
        case cls::vst2Plugin:
            return { cls::vst2Plugin, "vst2", "fxb" };
        case cls::vst3Device:
        case cls::vst3Plugin:
            return { cls::vst3Plugin, "vst3", "vstpreset" };
        case cls::clapDevice:
        case cls::clapPlugin:
            return { cls::clapPlugin, "clap", "clap-preset" };
        default:
            return {};
    }
}

bool isDeviceWrapper (std::int32_t classId) noexcept
{
    return classId == cls::vst2Device || classId == cls::vst3Device || classId == cls::clapDevice;
}

std::string nameOf (const BwDocument& document, const BwObject* object)
{
    if (object == nullptr)
        return {};

    return std::string (textOf (document, *object, key::deviceName).value_or (std::string_view {}));
}

ExportPluginState stateAt (const Place& place, const char* format, const char* stateKind)
{
    ExportPluginState state;
    state.trackKey = place.trackKey;
    // trackIndex takes the device's place in the chain, not the track's place among the tracks.
    state.trackIndex = place.deviceIndex;
    state.format = format;
    state.stateKind = stateKind;
    return state;
}

/** A refused state for every plugin found inside the device, before the device's own. */
void appendNestedPlugins (const BwDocument& document, const BwObject& device, const Place& place,
                          std::vector<ExportPluginState>& states)
{
    std::vector<bool> seen;
    walkOwned (document, device, Unused {}, seen,
               [&] (const BwObject& object, std::int32_t fieldKey, Unused&)
               {
                   // Skipped and reported objects alike return true: false would end the whole
                   // walk and lose the plugins further down.
                   const auto kind = kindOf (object.classId);
                   const bool wrapper = isDeviceWrapper (object.classId);

                   // A plugin object reached from its own device wrapper belongs to that wrapper.
                   if (&object == &device || kind.pluginClass == 0 || (! wrapper && fieldKey == key::plugin))
                       return true;

                   auto state = stateAt (place, kind.format, kind.stateKind);
                   state.reason = "Nested devices are not supported";
                   state.deviceName = nameOf (document, wrapper ? referenceOf (document, object, key::plugin) : &object);
                   states.push_back (std::move (state));
                   return true;
               });
}

// Compares the file with the id already in the state, so pluginId must be set before this is
// called. For vst2 the header alone decides.
bool stateMatches (const ExportPluginState& state, const std::vector<std::uint8_t>& bytes)
{
    // A VST3 preset has its magic at 0 and a class id of 32 characters at 8, and 8 + 32 = 40. The
    // minimum keeps the view inside a shorter file.
    const std::string_view head (reinterpret_cast<const char*> (bytes.data()), std::min<std::size_t> (bytes.size(), 40));

    if (state.format == "clap")
    {
        std::string pluginId;
        std::size_t offset = 0;
        return readClapPreset (bytes.data(), bytes.size(), pluginId, offset) && "clap:" + pluginId == state.pluginId;
    }

    // substr throws when its start lies past the end, so short files must leave before offset 8 is
    // read.
    if (bytes.size() < 40)
        return false;

    // Both ids pass through upperHexLetters, so a difference in letter case does not count as a
    // mismatch.
    if (state.format == "vst3")
        return head.starts_with ("VST3") && "vst3:" + upperHexLetters (head.substr (8, 32)) == state.pluginId;

    // Both kinds are banks, with an opaque chunk or with plain programs; a single-program file
    // (FxCk or FPCh) is refused.
    return head.starts_with ("CcnK") && (head.substr (8, 4) == "FBCh" || head.substr (8, 4) == "FxBk");
}

bool safeStateFileName (std::string_view name) noexcept
{
    return name.find_first_of ("/\\") == std::string_view::npos && name.find ("..") == std::string_view::npos;
}

void readSettings (ExportPluginState& state, const std::string& fileName, Archive& archive)
{
    // Set before the checks, so that a refused state still tells which entry was looked for.
    state.statePath = "plugin-states/" + fileName;
    const auto* entry = archive.directory.find (state.statePath);

    if (entry == nullptr)
    {
        state.reason = settingsMissingReason;
        return;
    }

    // The directory's size is tested before the entry is read. The first test also bounds the size
    // before it goes into the sum.
    if (entry->size > maxPluginStateBytes || entry->size + archive.acceptedBytes > maxPluginStatesTotalBytes)
    {
        state.reason = "Plugin settings exceed the size limit";
        return;
    }

    auto content = archive.reader.read (state.statePath);

    if (! content.bytes)
    {
        state.reason = "Plugin settings cannot be read";
        return;
    }

    if (! stateMatches (state, *content.bytes))
    {
        state.reason = settingsMismatchReason;
        return;
    }

    // Only accepted settings use up the total, and their size must be taken before the bytes are
    // moved away.
    archive.acceptedBytes += content.bytes->size();
    state.stateBytes = std::move (*content.bytes);
}

// Expects a wrapper device. The state is filled step by step, so an early return keeps what is
// known by then.
ExportPluginState pluginState (const BwDocument& document, const BwObject& device, const Place& place, Archive& archive)
{
    const auto kind = kindOf (device.classId);
    auto state = stateAt (place, kind.format, kind.stateKind);
    const auto* plugin = referenceOf (document, device, key::plugin);

    if (plugin == nullptr || plugin->classId != kind.pluginClass)
    {
        state.reason = settingsMissingReason;
        return state;
    }

    state.deviceName = nameOf (document, plugin);

    // The category is asked only when there is no role number. A number other than 0, 1 or 2
    // leaves the role empty without that fallback.
    if (const auto role = integerOf (document, *plugin, key::role))
        state.role = *role == 2 ? "instrument" : *role == 1 ? "noteFX" : *role == 0 ? "audioFX" : "";
    else if (const auto category = textOf (document, *plugin, key::category); category == "EQ" || category == "Delay")
        state.role = "audioFX";

    if (const auto* enabled = firstValue (document, *plugin, key::enabled); enabled != nullptr && enabled->kind == BwKind::boolean)
        state.enabled = enabled->integer() != 0;

    if (kind.pluginClass == cls::vst3Plugin)
    {
        if (const auto id = textOf (document, *plugin, key::pluginId))
            state.pluginId = "vst3:" + upperHexLetters (*id);
    }
    else if (kind.pluginClass == cls::clapPlugin)
    {
        // textOf gives nothing for an empty text, so a missing and an empty id both end here,
        // before any settings are read.
        const auto id = textOf (document, *plugin, key::clapId);

        if (! id)
        {
            state.reason = "Plugin identifier is invalid";
            return state;
        }

        state.pluginId = "clap:" + std::string (*id);
    }
    else if (const auto id = integerOf (document, *plugin, key::pluginId))
    {
        state.pluginId = "vst2:" + std::to_string (*id);
    }

    const auto fileName = std::string (textOf (document, *plugin, key::stateFile).value_or (std::string_view {}));

    // A plugin that names no file gets a note and not a reason, as it is not refused.
    if (fileName.empty())
        state.settingsNote = noSettingsNote;
    else if (! safeStateFileName (fileName))
        state.reason = "Plugin state file name is invalid";
    else
        readSettings (state, fileName, archive);

    return state;
}
} // namespace

std::vector<ExportPluginState> readBitwigPluginStates (const std::uint8_t* bytes, std::size_t length)
{
    std::vector<ExportPluginState> states;
    const auto read = readBitwig (bytes, length);

    // The archive starts at dataEnd; 0, or a place at or past the end of the buffer, leaves no
    // archive to read.
    if (! read.error.empty() || ! read.document || read.dataEnd == 0 || read.dataEnd >= length)
        return states;

    const ZipArchiveReader reader (bytes + read.dataEnd, static_cast<std::size_t> (length - read.dataEnd));
    Archive archive { reader, reader.directory(), 0 };

    if (! archive.directory.error.empty())
        return states;

    const auto& document = *read.document;
    const auto* root = document.object (document.root);
    const auto* topGroup = hasFields (document, root) ? childWithClass (document, root, cls::trackGroup) : nullptr;

    if (topGroup == nullptr)
        return states;

    // The import's own track list, so that the keys are the ids its tracks get.
    std::vector<TrackEntry> entries;
    // Filled by buildStructure and then dropped: findings about the tracks are not part of this
    // result.
    std::vector<ImportFinding> unused;
    buildStructure (document, *topGroup, entries, unused);

    for (const auto& entry : entries)
    {
        const auto* carrier = entry.track != nullptr ? entry.track : entry.object;
        const auto* chain = referenceOf (document, *carrier, key::deviceChain);

        if (chain == nullptr)
            continue;

        // Made anew for each entry, so the device index starts at 0 in every chain.
        Place place { entry.id, 0 };

        for (const auto* device : document.childList (*chain, key::chainDevices))
        {
            if (device == nullptr)
                continue;

            appendNestedPlugins (document, *device, place, states);

            if (device->classId == cls::builtinDevice)
            {
                auto state = stateAt (place, "builtin", "");
                state.reason = "Built-in Bitwig devices are not supported";
                const auto* details = referenceOf (document, *device, key::plugin);
                state.deviceName = hasFields (document, details) ? nameOf (document, details) : std::string {};
                states.push_back (std::move (state));
            }
            else if (isDeviceWrapper (device->classId))
            {
                states.push_back (pluginState (document, *device, place, archive));
            }

            // Devices that yield no state of their own count too: in a chain of a built-in device,
            // one of an unhandled class and a VST3 device, the last gets index 2. Null entries are
            // skipped above and take no index.
            ++place.deviceIndex;
        }
    }

    return states;
}
} // namespace tonvik
