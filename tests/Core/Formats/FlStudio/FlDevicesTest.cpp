/*
 * Checks how instruments and effects are found in the event stream of an FL Studio project, using
 * small projects built in memory by the Flp builder. Each test chains events in file order, reads
 * the bytes back with the real reader and compares the devices that come out. Order matters: an
 * event 64 opens a channel, an event 236 opens a mixer insert, and the plugin events that follow
 * belong to it until the next one opens. For effects, helpers turn the devices into short strings,
 * so that a failed comparison shows name, place and role at once.
 */
#include "Core/Formats/FlStudio/FlDevices.h"
#include "FlpBytes.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using tonvik::ProjectDevice;

using tonvik::flstudio::FlDeviceLosses;

// A file that cannot be read fails the test here and gives an empty list, so the missing document
// is never touched. `indexes` and `losses` may stay null when a test does not look at them.
std::vector<ProjectDevice> devicesOf (const Bytes& bytes, std::vector<std::size_t>* indexes = nullptr, FlDeviceLosses* losses = nullptr)
{
    const auto read = tonvik::readFlStudio (bytes.data(), bytes.size());
    EXPECT_TRUE (read.document) << read.error;
    if (! read.document)
        return {};
    return tonvik::flstudio::readFlStudioDevices (*read.document, bytes.data(), bytes.size(), indexes, losses);
}

std::vector<ProjectDevice> devicesOf (const Flp& file, std::vector<std::size_t>* indexes = nullptr, FlDeviceLosses* losses = nullptr)
{
    return devicesOf (file.bytes(), indexes, losses);
}

/** Wrapper data as the wrapper keeps it: a few binary bytes around the texts. */
Bytes wrapperData (const std::vector<std::string_view>& texts)
{
    // Four leading bytes, then each text closed by the bytes 0 and 1. Neither is a printable
    // character, so neighbouring texts stay apart: "aumu" and "Alchemy" must be found as two
    // texts.
    Bytes data { 1, 0, 0, 0 };
    for (const auto text : texts)
    {
        appendBytes (data, bytesOf (text));
        data.insert (data.end(), { 0, 0x01 });
    }
    return data;
}

Flp fl20()
{
    return std::move (Flp().version ("20.8.4"));
}

// Fills the expected device by position, so the arguments must keep the order in which
// ProjectDevice declares its members. The sixth and the last member have no argument and stay
// empty in every expectation.
ProjectDevice device (std::optional<std::string> track, std::string channel, std::optional<std::int32_t> slot, std::string format,
                      std::string role, std::string name, std::string pluginId, std::string vendor, std::string fileName = {})
{
    return { std::move (track), std::move (channel), slot, std::move (format), std::move (role), std::nullopt,
             std::move (name), std::move (pluginId), std::move (vendor), std::move (fileName), {} };
}

// Four channels give three devices. An empty name in event 201 stands for the built-in Sampler, a
// plain name for a built-in plugin, and "Fruity Wrapper" means that the real plugin must be found
// in the event 213 behind it. The last wrapper holds a text that tells neither file nor format, so
// its channel is left out.
TEST (FlDevices, ChannelInstruments)
{
    std::vector<std::size_t> indexes;
    const auto devices = devicesOf (fl20()
                                        .event (64, 0)
                                        .event (21, 0)
                                        .utf16 (201, "")
                                        .event (64, 1)
                                        .event (21, 2)
                                        .utf16 (201, "Sytrus")
                                        .event (64, 2)
                                        .event (21, 2)
                                        .utf16 (201, "Fruity Wrapper")
                                        .data (213, wrapperData ({ "VSTW", "Example", "/Library/Audio/Plug-Ins/VST3/Example.vst3" }))
                                        .event (64, 3)
                                        .event (21, 2)
                                        .utf16 (201, "Fruity Wrapper")
                                        .data (213, wrapperData ({ "Nothing here" })),
                                    &indexes);
    const std::vector<ProjectDevice> expected {
        device ("fl_track_0", "", {}, "builtin", "instrument", "Sampler", "builtin:fl:Sampler", "Image-Line"),
        device ("fl_track_1", "", {}, "builtin", "instrument", "Sytrus", "builtin:fl:Sytrus", "Image-Line"),
        device ("fl_track_2", "", {}, "vst3", "instrument", "Example", "", "", "/Library/Audio/Plug-Ins/VST3/Example.vst3"),
    };
    EXPECT_EQ (devices, expected);
    // The version event has index 0, so the first channel has its events 64, 21 and 201 at 1, 2
    // and 3. The event 201 of the fourth channel, at 13, is absent because it gave no device:
    // entry i of `indexes` belongs to entry i of `devices`.
    EXPECT_EQ (indexes, (std::vector<std::size_t> { 3, 6, 9 })) << "the event 201 of each device";
}

TEST (FlDevices, ChannelCopiesOfAPluginThatNamesNothingShareItsName)
{
    // FL 10 wraps a plugin without naming its file; each channel shows the plugin's name, a
    // copy with " #2" after it.
    auto file = std::move (Flp().version ("10.0.9"));
    // Both channels carry the value 0 in event 64 and still become fl_track_0 and fl_track_1, as
    // the track number counts channels in file order. The five bytes of event 213 hold no readable
    // name, which leaves the format unknown and the name to event 192.
    for (const char* shown : { "Kontakt 5", "Kontakt 5 #2" })
        file.event (64, 0).event (21, 2).text (201, "Fruity Wrapper").text (192, shown).data (213, Bytes { 1, 0, 0, 0, 0x80 });
    std::vector<std::string> names;
    for (const auto& d : devicesOf (file))
        names.push_back (d.name + " " + d.format + " " + *d.trackDawId);
    EXPECT_EQ (names, (std::vector<std::string> { "Kontakt 5 unknown fl_track_0", "Kontakt 5 unknown fl_track_1" }));
}

TEST (FlDevices, NoSamplerOnLayerAudioOrAutomationChannels)
{
    auto file = fl20();
    // With an empty name, types 0 and 2 give a Sampler and types 3, 4 and 5 give nothing.
    for (const std::uint32_t type : { 0u, 2u, 3u, 4u, 5u })
        file.event (64, 0).event (21, type).utf16 (201, "");
    // Here the type comes after the name. A device settled at event 201 with the type seen so far
    // would take this channel for a Sampler and list it as fl_track_5.
    file.event (64, 0).utf16 (201, "").event (21, 4);
    const auto devices = devicesOf (file);
    std::vector<std::string> tracks;
    for (const auto& d : devices)
        tracks.push_back (*d.trackDawId);
    EXPECT_EQ (tracks, (std::vector<std::string> { "fl_track_0", "fl_track_1" }));
    // Before the first channel the track has no number yet.
    EXPECT_EQ (devicesOf (fl20().utf16 (201, "")).at (0).trackDawId, "fl_track_-1");
}

TEST (FlDevices, WrappedPluginNamesFormatsAndMakers)
{
    struct Case
    {
        const char* what;
        std::vector<std::string_view> texts;
        std::string name, format, pluginId, vendor, fileName;
    };
    // The texts are listed in the order in which they stand in the data. A digit behind a text is
    // not part of it: "Diva1" gives Diva, and "audio.vital.synth3" loses its 3 before it becomes
    // the plugin id. In the last case the texts from "bplist00" on are no names, so "Later" is not
    // taken.
    const Case cases[] {
        { "the last name before the file, without its counter digit",
          { "VSTPlugin", "Diva", "u-he", "Diva1", "C:\\VST\\Diva.dll" }, "Diva", "vst2", "", "u-he", "C:\\VST\\Diva.dll" },
        { "a quoted path with a counter digit", { "'/Library/Audio/Plug-Ins/Components/Synth.component'2" }, "Synth", "au", "", "",
          "/Library/Audio/Plug-Ins/Components/Synth.component" },
        { "a CLAP identifier", { "Vital Audio", "Vital", "audio.vital.synth3" }, "Vital", "clap", "clap:audio.vital.synth", "Vital Audio", "" },
        { "an Audio Unit by its type", { "aumu", "Alchemy", "bplist00", "Later" }, "Alchemy", "au", "", "", "" },
    };
    for (const auto& c : cases)
    {
        auto file = fl20().event (64, 0).utf16 (201, "Fruity Wrapper");
        const auto devices = devicesOf (file.data (213, wrapperData (c.texts)));
        ASSERT_EQ (devices.size(), 1u) << c.what;
        const auto& d = devices[0];
        EXPECT_EQ (d.name, c.name) << c.what;
        EXPECT_EQ (d.format, c.format) << c.what;
        EXPECT_EQ (d.pluginId, c.pluginId) << c.what;
        EXPECT_EQ (d.vendor, c.vendor) << c.what;
        EXPECT_EQ (d.fileName, c.fileName) << c.what;
    }

    // A wrapper that names no file and no kind of plugin, and shows no name, tells nothing worth listing.
    EXPECT_TRUE (devicesOf (fl20().event (64, 0).utf16 (201, "Fruity Wrapper").data (213, wrapperData ({ "Serum", "Serum.dll" }))).empty());
}

// The stretch "Qx7z" inside the state must never come out as a plugin name. Where the records name
// no file, the name has to come from the slot's name event or from record 54, not from a search
// through the whole data.
TEST (FlDevices, WrappedEffectsByTheirPluginFile)
{
    // The plugin's own state: binary, with a stretch that reads as text.
    const Bytes state = Bytes { 0xf7, 0xff, 0xff, 0xff, 0x0c } + bytesOf ("Qx7z") + Bytes (40, 0x80);
    struct Case
    {
        const char* what;
        const char* version;
        std::string shown; // the name event of the slot; none when empty
        // Record number and content, written in this order. The cases use 54 for the plugin's
        // name, 55 for its file, 56 for its maker and 53 for its state.
        std::vector<std::pair<std::uint32_t, Bytes>> records;
        std::string name, format, vendor, fileName; // no device when name is empty
    };
    // A shown name loses its end only when that is "#" and digits with a name before it: "Kontakt
    // 5 #2" becomes "Kontakt 5", while "Take #5a" and "#3" stay whole.
    const Case cases[] {
        { "an absolute path", "20.8.4", "Diva",
          { { 54, bytesOf ("Diva") }, { 55, bytesOf ("C:\\VST\\Diva.dll") }, { 56, bytesOf ("u-he") }, { 53, state } },
          "Diva", "vst2", "u-he", "C:\\VST\\Diva.dll" },
        { "a path under FL's plug-in folder", "20.8.4", "Disperser",
          { { 54, bytesOf ("Disperser") }, { 55, bytesOf ("\\kiloHearts\\Disperser.dll") }, { 56, bytesOf ("Kilohearts") }, { 53, state } },
          "Disperser", "vst2", "Kilohearts", "\\kiloHearts\\Disperser.dll" },
        { "a maker that is no text", "20.8.4", "Disperser",
          { { 55, bytesOf ("\\kiloHearts\\Disperser.dll") }, { 56, Bytes { 'k', 'H', 0x01 } }, { 53, state } },
          "Disperser", "vst2", "", "\\kiloHearts\\Disperser.dll" },
        { "no path: FL 9 wrapping its own effect, whose state texts are no name", "9.1.0", "Fruity Compressor", { { 53, state } },
          "Fruity Compressor", "unknown", "", "" },
        // A copy's name tells no other plugin.
        { "no path: a copy's number", "20.8.4", "Kontakt 5 #2", { { 53, state } }, "Kontakt 5", "unknown", "", "" },
        { "no path: a name with a number of its own", "20.8.4", "Take #5a", { { 53, state } }, "Take #5a", "unknown", "", "" },
        { "no path: a name that is only a number", "20.8.4", "#3", { { 53, state } }, "#3", "unknown", "", "" },
        { "no path, only the wrapper's name record", "20.8.4", "", { { 54, bytesOf ("Fruity Reeverb") }, { 53, state } },
          "Fruity Reeverb", "unknown", "", "" },
        { "no path, no name", "20.8.4", "", { { 53, state } }, "", "", "", "" },
    };
    for (const auto& c : cases)
    {
        // Event 236 opens an insert, and the first insert of a file is the Master that the
        // expectation names.
        auto file = std::move (Flp().version (c.version).data (236, Bytes (12, 0)));
        // FL 9 stores texts with one byte a character, FL 20 as UTF-16. The builder does not have
        // to agree with the version, so the test picks the matching call itself.
        const bool ascii = std::string_view (c.version).starts_with ("9.");
        ascii ? file.text (201, "Fruity Wrapper") : file.utf16 (201, "Fruity Wrapper");
        // This placement of 52 zero bytes names slot 0, the same slot as the event 98 that closes
        // it below.
        file.data (212, Bytes (52, 0));
        if (! c.shown.empty())
            ascii ? file.text (203, c.shown) : file.utf16 (203, c.shown);
        file.data (213, flWrapperRecords (c.records)).event (98, 0);

        const auto devices = devicesOf (file);
        if (c.name.empty())
        {
            EXPECT_TRUE (devices.empty()) << c.what;
            continue;
        }
        ASSERT_EQ (devices.size(), 1u) << c.what;
        EXPECT_EQ (devices[0], device ({}, "Master", 0, c.format, "audioFX", c.name, "", c.vendor, c.fileName)) << c.what;
    }
}

// Content of event 212: insert and slot as two 32-bit numbers, then zeros up to `size`. With 48
// bytes both numbers are still there, so a test can show that the length alone makes a placement
// unusable.
Bytes placement (std::uint32_t insert, std::uint32_t slot, std::size_t size = 52)
{
    Bytes out;
    put32 (out, insert);
    put32 (out, slot);
    out.resize (size, 0);
    return out;
}

// Gives one line for each device, with "-" for a missing slot or role. An instrument has no
// channel text, which leaves two spaces in "Sytrus @  - instrument fl_track_0".
std::vector<std::string> effectsOf (const Flp& file, FlDeviceLosses* losses = nullptr)
{
    std::vector<std::string> seen;
    for (const auto& d : devicesOf (file, nullptr, losses))
        seen.push_back (d.name + " @ " + d.channel + " " + (d.slot ? std::to_string (*d.slot) : "-") + " " + d.role.value_or ("-")
                        + (d.trackDawId ? " " + *d.trackDawId : ""));
    return seen;
}

/** One mixer insert as FL Studio saves it: its name, its start, then each of its ten slots
    as the slot's effect (if any) followed by the slot's index. `effects` maps a slot to an
    effect name and its placement. */
struct SlotEffect
{
    std::uint32_t slot;
    std::string name;
    Bytes placement;
};

// The slot `oddIndexAt` closes with `oddIndex` instead of its own number. The default 99 lies past
// the ten slots and changes nothing.
void addInsert (Flp& file, std::string_view name, const std::vector<SlotEffect>& effects, std::uint32_t oddIndexAt = 99,
                std::uint32_t oddIndex = 0)
{
    // The name must stand before event 236, as it belongs to the insert which that event opens.
    if (! name.empty())
        file.utf16 (204, name);
    file.data (236, Bytes (12, 0));
    for (std::uint32_t slot = 0; slot < 10; ++slot)
    {
        // The effect goes before event 98, because the index speaks for the effect ahead of it.
        for (const auto& effect : effects)
            if (effect.slot == slot)
                file.utf16 (201, effect.name).data (212, effect.placement).data (213, Bytes { 0, 0, 0, 0 });
        file.event (98, slot == oddIndexAt ? oddIndex : slot);
    }
    file.event (154, 0xffffffff).event (147, 0);
}

TEST (FlDevices, InsertEffectsStayOnTheInsertTheyStandIn)
{
    auto file = fl20().event (64, 0).event (21, 0).utf16 (201, "Sytrus");
    // Inserts are numbered from 0 by their place in the file. The first is Master, the third has
    // no name and becomes Insert 2, the fifth becomes Insert 4. The insert number inside a
    // placement has no say in this.
    addInsert (file, "", { { 9, "Fruity Limiter", placement (0, 9) } });
    addInsert (file, "Drums", { { 0, "Fruity Reverb 2", placement (1, 0) } });
    // As a real project saves it: this insert's last slot index reads 256, and the placements
    // of every insert from here on name the insert before.
    addInsert (file, "", { { 2, "Fruity Delay", placement (1, 2) }, { 9, "Fruity Chorus", placement (1, 9) } }, 9, 256);
    addInsert (file, "Bass", { { 1, "Fruity Compressor", placement (2, 1) } });
    addInsert (file, "", { { 0, "Too short", placement (4, 0, 48) }, { 3, "Placed past the slots", placement (4, 40) } });
    FlDeviceLosses losses;
    // Fruity Chorus closes with index 256, which is no slot, so the 9 in its placement is taken.
    // "Too short" is missing because its placement has 48 bytes.
    EXPECT_EQ (effectsOf (file, &losses),
               (std::vector<std::string> { "Sytrus @  - instrument fl_track_0", "Fruity Limiter @ Master 9 audioFX",
                                           "Fruity Reverb 2 @ Drums 0 audioFX", "Fruity Delay @ Insert 2 2 audioFX",
                                           "Fruity Chorus @ Insert 2 9 audioFX", "Fruity Compressor @ Bass 1 audioFX",
                                           "Placed past the slots @ Insert 4 3 audioFX" }));
    EXPECT_EQ (losses.unusableSlots, 1) << "the slot index 256 is counted; the placement's slot 40 is overruled by the index";

    // Without slot indexes the placement's slot is taken, and one out of range is counted.
    auto bare = fl20();
    bare.data (236, {}).utf16 (201, "Fruity Delay").data (212, placement (7, 2));
    // A second name arrives before the first has a placement, so the first is dropped. Slot 32 is
    // out of range and becomes slot 0 in the list.
    bare.utf16 (201, "Ended by the next").utf16 (201, "Fruity Chorus").data (212, placement (0, 32));
    bare.data (236, {}).utf16 (201, "Fruity Flanger").data (212, placement (0, 4));
    EXPECT_EQ (effectsOf (bare, &losses), (std::vector<std::string> { "Fruity Delay @ Master 2 audioFX", "Fruity Chorus @ Master 0 audioFX",
                                                                       "Fruity Flanger @ Insert 1 4 audioFX" }));
    // The same object was passed before and already held 1, so 1 and not 2 shows that each call
    // starts its count afresh.
    EXPECT_EQ (losses.unusableSlots, 1);
}
} // namespace
