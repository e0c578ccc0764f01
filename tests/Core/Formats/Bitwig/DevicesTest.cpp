/*
 * Tests which device records projectDevices draws from the device chains of tracks and groups.
 * Each test builds objects in a DocumentBuilder, lists the top-level device ids in a Chain, and
 * calls read(), which hangs that chain on tracks and a group, runs the conversion and turns each
 * record into one line of text. Comparing whole lines checks the presence, order, slot and fields
 * of the records at once.
 */
#include "Core/Formats/Bitwig/Devices.h"

#include "Core/Formats/Bitwig/BitwigIds.h"
#include "Core/Formats/Bitwig/DocumentBuilder.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::bitwig;
using namespace tonvik::bitwig;
using tonvik::ProjectDevice;


// Objects are added owners first, as a stream numbers them: the walk goes down to higher ids only.
struct Chain
{
    // Must stay declared before `chain`, whose initializer already reserves an id in it.
    DocumentBuilder b;
    std::int32_t chain = b.reserve();
    std::vector<std::int32_t> devices;

    // Fills the reserved chain only now, when the ids in `devices` are known. All tracks and the
    // group share this one chain, so a device that was counted twice would show up as an extra
    // line. A line reads track/slot, format, role, enabled state, then name, plugin id, vendor and
    // file name in brackets; "-" stands for a value that is not set, while an empty string leaves
    // empty brackets.
    std::vector<std::string> read (int tracks = 1)
    {
        b.fill (chain, 300, { { key::chainDevices, list (devices) } });
        std::vector<TrackEntry> entries;
        for (int i = 0; i < tracks; ++i)
        {
            const auto t = b.add (cls::track, { { key::deviceChain, object (chain) } });
            entries.push_back ({ &b[t], &b[t], "bw_track_" + std::to_string (i), false });
        }
        const auto group = b.add (cls::trackGroup, { { key::deviceChain, object (chain) } });
        entries.push_back ({ &b[group], nullptr, "bw_track_9", true });

        std::vector<ProjectDevice> out;
        projectDevices (b.document, entries, out);
        std::vector<std::string> lines;
        for (const auto& d : out)
            lines.push_back (d.trackDawId.value_or ("-") + "/" + (d.slot ? std::to_string (*d.slot) : "-") + " " + d.format + " "
                             + d.role.value_or ("-") + " " + (d.enabled ? (*d.enabled ? "on" : "off") : "-") + " [" + d.name + "] ["
                             + d.pluginId + "] [" + d.vendor + "] [" + d.fileName + "]" + d.channel + d.container);
        return lines;
    }
};

TEST (BitwigDevices, EachDeviceClassGivesItsRecord)
{
    Chain c;
    auto& b = c.b;
    // Reserved before its parts are added, so that the device gets a lower id than the plugin and
    // location it refers to.
    const auto vst3Device = b.reserve();
    const auto vst3 = b.add (cls::vst3Plugin, { { key::deviceName, text ("Pad") }, { key::vendor, text ("Maker") },
                                                { key::pluginId, text ("abcdef0123456789abcdef0123456789") }, { key::role, integer (2) },
                                                { key::enabled, boolean (true) } });
    const auto location = b.add (cls::location, { { key::absolutePath, text ("/Plugins/Pad.vst3") } });
    b.fill (vst3Device, cls::vst3Device, { { key::plugin, object (vst3) }, { 2, object (location) } });

    const auto builtin = b.reserve();
    b.fill (builtin, cls::builtinDevice, { { key::plugin, object (b.add (700, { { key::deviceName, text ("EQ+") }, { key::builtinId, text ("x") },
                                                                                 { key::category, text ("EQ") } })) } });
    // Both values are deliberately unusable: a plugin id stored as a number leaves the id empty,
    // and role 7 gives no role, yet the device is still listed.
    const auto clapDevice = b.reserve();
    b.fill (clapDevice, cls::clapDevice, { { key::plugin, object (b.add (cls::clapPlugin, { { key::deviceName, text ("Synth") },
                                                                                            { key::clapId, number (3) }, { key::role, integer (7) } })) } });
    c.devices = {
        vst3Device,
        builtin,
        b.add (cls::builtinDevice, { { key::deviceName, text ("own name") } }),
        clapDevice,
        b.add (cls::vst2Device, { { key::deviceName, text ("Reverb") }, { key::category, text ("Delay") }, { key::enabled, integer (1) } }),
        b.add (cls::vst2Plugin, { { key::deviceName, text ("Old") }, { key::pluginId, integer (1234) }, { key::category, text ("Delay") },
                                  { key::enabled, boolean (false) } }),
    };

    // Slots follow the position in the chain, so the jump from 1 to 3 is the unnamed built-in
    // device, which uses up slot 2 without a record. The plugin id gets a format prefix, with the
    // hex digits of a VST3 id in upper case. On the Reverb device an enabled state stored as
    // integer 1 is not taken, whereas the boolean on Old reads as off.
    EXPECT_EQ (c.read(), (std::vector<std::string> {
                             "bw_track_0/0 vst3 instrument on [Pad] [vst3:ABCDEF0123456789ABCDEF0123456789] [Maker] [/Plugins/Pad.vst3]",
                             "bw_track_0/1 builtin audioFX - [EQ+] [builtin:bitwig:x] [] []",
                             "bw_track_0/3 clap - - [Synth] [] [] []",
                             "bw_track_0/4 vst2 - - [Reverb] [] [] []",
                             "bw_track_0/5 vst2 audioFX off [Old] [vst2:1234] [] []",
                         }))
        << "a built-in device without details has no name; a wrapper without details reads no category";
}

TEST (BitwigDevices, NestedDevicesAreFoundOnceAndNamelessOnesKeepTheirSlot)
{
    // Nested devices take slots of the same count, in the order of the walk: Container 0, Inner 1,
    // the nameless device 2, Last 3. The ids are reserved from the outside in, so each reference
    // leads to a higher id.
    Chain c;
    auto& b = c.b;
    const auto container = b.reserve();
    const auto details = b.reserve();
    const auto innerChain = b.reserve();
    const auto innerDevice = b.reserve();
    const auto inner = b.add (cls::clapPlugin, { { key::deviceName, text ("Inner") }, { key::clapId, text ("com.inner") } });
    b.fill (innerDevice, cls::clapDevice, { { key::plugin, object (inner) } });
    b.fill (innerChain, 300, { { key::chainDevices, list ({ innerDevice }) } });
    b.fill (details, 700, { { key::deviceName, text ("Container") }, { 1, object (innerChain) } });
    b.fill (container, cls::builtinDevice, { { key::plugin, object (details) } });

    const auto namelessDevice = b.reserve();
    b.fill (namelessDevice, cls::vst3Device, { { key::plugin, object (b.add (cls::vst3Plugin, { { key::pluginId, text ("00") } })) } });
    const auto lastDevice = b.reserve();
    const auto last = b.add (cls::vst3Plugin, { { key::deviceName, text ("Last") } });
    // The plugin below this object has a name and would be listed if the walk entered the class;
    // no line for Hidden may appear.
    const auto ignored = b.reserve();
    b.fill (ignored, cls::neverEntered, { { 1, object (b.add (cls::vst3Plugin, { { key::deviceName, text ("Hidden") } })) } });
    b.fill (lastDevice, cls::vst3Device, { { key::plugin, object (last) }, { 2, object (ignored) } });
    c.devices = { container, namelessDevice, lastDevice };

    EXPECT_EQ (c.read (2), (std::vector<std::string> { "bw_track_0/0 builtin - - [Container] [] [] []",
                                                       "bw_track_0/1 clap - - [Inner] [clap:com.inner] [] []",
                                                       "bw_track_0/3 vst3 - - [Last] [] [] []" }))
        << "a device reachable from two tracks counts for the first; a group without master has none";
}
} // namespace
