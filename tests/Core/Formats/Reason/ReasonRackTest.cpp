/*
 * Checks what is read from the rack: the volume and pan that belong to a track, and the devices
 * with their identifier, place in an effect chain and on/off state. Both depend on the cables,
 * which link a track's instrument to its mixer channel and a channel to its effects. Each test
 * builds a small rack as a document and compares the result as text. Where the wiring is ambiguous
 * or does not lead back to the channel, the expected result is that nothing is recorded.
 */
#include "Core/Formats/Reason/ReasonDevices.h"
#include "Core/Formats/Reason/ReasonLevels.h"
#include "ReasonTestSongs.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::reason;
using namespace tonvik::reason;

constexpr const char* mix = "X15 Main Mixer Mix Channel";
constexpr const char* disk = "X15 Main Mixer Disk Channel";

Bytes levelParameters (std::int32_t volume, std::int32_t pan)
{
    // Parameter 6 is the volume and parameter 7 the pan of a channel.
    return chunk ("PARM", numberedParameters ({ { 6, volume }, { 7, pan } }));
}

/** "Volume=…" and "Pan=…" of the levels, in order. */
std::vector<std::string> levelTexts (const std::vector<tonvik::XmlNode>& levels)
{
    std::vector<std::string> texts;
    for (const auto& level : levels)
        texts.push_back (level.name + "=" + attribute (level, "value") + " " + attribute (level, "unit"));
    return texts;
}

TEST (ReasonLevels, VolumeAndPanOfADiskChannel)
{
    // The expected volumes fit the cube of volume / 734: 734 gives 1, and 1000 gives 1.362398
    // cubed, or 2.528784. At 8 the result is still 0.000001, while 7 falls below that and is left
    // out, as are 0 and 1001. Pan is (pan + 100) / 200, so 50 gives 0.75, and values beyond 100
    // either way are left out. The two are judged separately, so one can be missing while the
    // other stays.
    const struct
    {
        std::int32_t volume;
        std::int32_t pan;
        std::vector<std::string> levels;
    } cases[] = {
        { 734, 0, { "Volume=1 linear", "Pan=0.5 normalized" } },
        { 1000, -100, { "Volume=2.528784 linear", "Pan=0 normalized" } },
        { 100, 100, { "Volume=0.002529 linear", "Pan=1 normalized" } },
        { 7, 101, {} },
        { 8, -101, { "Volume=0.000001 linear" } },
        { 0, 50, { "Pan=0.75 normalized" } },
        { 1001, 0, { "Pan=0.5 normalized" } },
    };
    for (const auto& c : cases)
    {
        const auto document = documentOf ({ device (3, "Ch", disk, { levelParameters (c.volume, c.pan) }) });
        EXPECT_EQ (levelTexts (trackLevels (document, 3)), c.levels) << c.volume << " " << c.pan;
    }
}

TEST (ReasonLevels, ParameterBlockLayout)
{
    // A parameter number that occurs twice is dropped even if both values agree, but the pan
    // beside it is still read.
    const auto twice = chunk ("PARM", numberedParameters ({ { 6, 734 }, { 6, 734 }, { 7, 0 } }));
    EXPECT_EQ (levelTexts (trackLevels (documentOf ({ device (3, "Ch", disk, { twice }) }), 3)), std::vector<std::string> { "Pan=0.5 normalized" });
    // One byte too many at the end makes the whole block unusable, including the volume that would
    // be readable on its own.
    auto longer = numberedParameters ({ { 6, 734 } });
    longer.push_back (0);
    EXPECT_TRUE (trackLevels (documentOf ({ device (3, "Ch", disk, { chunk ("PARM", longer) }) }), 3).empty());
    // Changing this one byte of the entry is enough for the volume not to be read.
    auto otherKind = numberedParameters ({ { 6, 734 } });
    otherKind[5] = 61;
    EXPECT_TRUE (trackLevels (documentOf ({ device (3, "Ch", disk, { chunk ("PARM", otherKind) }) }), 3).empty());
}

TEST (ReasonLevels, AnInstrumentTakesTheLevelsOfTheOneMixChannelItFeeds)
{
    // The instrument has levels of its own, 100 and 100, which must not show up in the result. The
    // expected volume of 1 comes from the 734 of the channel.
    const auto instrument = device (5, "Synth", "Subtractor", { levelParameters (100, 100) });
    const auto channel = device (6, "Ch 1", mix, { levelParameters (734, 0) });
    const auto other = device (7, "Ch 2", mix, { levelParameters (1000, 0) });
    // A cable names the receiving device and its socket first, then the sending device and its
    // socket. The instrument feeds sockets 4 and 5 of a mix channel from its outputs 0 and 1.
    const auto fed = [] (std::uint32_t to, std::uint32_t from) { return std::vector<Bytes> { chunk ("CNCT", cable (to, 4, from, 0)), chunk ("CNCT", cable (to, 5, from, 1)) }; };

    auto plain = fed (6, 5);
    // The devices go in front so that the cable to socket 5 stays last, which the replacement
    // through back() below relies on.
    plain.insert (plain.begin(), { instrument, channel, other });
    EXPECT_EQ (levelTexts (trackLevels (documentOf (plain), 5)), (std::vector<std::string> { "Volume=1 linear", "Pan=0.5 normalized" }));

    auto mixedInputs = plain;
    mixedInputs.back() = chunk ("CNCT", cable (6, 5, 9, 1));
    EXPECT_TRUE (trackLevels (documentOf (mixedInputs), 5).empty()) << "socket 5 fed by another device";

    // Now the instrument feeds channels 6 and 7 alike. Neither can be called its channel, so no
    // levels are taken.
    auto twoChannels = plain;
    for (auto& extra : fed (7, 5))
        twoChannels.push_back (extra);
    EXPECT_TRUE (trackLevels (documentOf (twoChannels), 5).empty());

    // Device 5 is a disk channel here and has levels of its own, 8 and 0. They are used although
    // it is also cabled to a mix channel.
    auto diskToo = fed (8, 5);
    diskToo.insert (diskToo.begin(), { device (5, "Rec", disk, { levelParameters (8, 0) }), channel, device (8, "Ch 3", mix) });
    EXPECT_EQ (levelTexts (trackLevels (documentOf (diskToo), 5)), (std::vector<std::string> { "Volume=0.000001 linear", "Pan=0.5 normalized" }));

    // A device number that is not in the document gives no levels.
    EXPECT_TRUE (trackLevels (documentOf (plain), 99).empty());
}

/** Devices by name, as "format|pluginId|track|channel|slot|role|enabled". */
std::map<std::string, std::string> devicesOf (const std::vector<Bytes>& tree, const std::map<std::uint32_t, std::string>& tracks = {})
{
    const auto document = documentOf (tree);
    std::vector<std::uint64_t> places;
    // The places must match the devices one to one, which the size check below covers for every
    // tree passed in.
    const auto devices = readDevices (document, tracks, &places);
    EXPECT_EQ (places.size(), devices.size());
    std::map<std::string, std::string> byName;
    // The key is the name, so two devices of the same name would overwrite each other and the
    // trees here need distinct ones. The vendor is added as the last field.
    for (const auto& d : devices)
        byName[d.name] = d.format + "|" + d.pluginId + "|" + d.trackDawId.value_or ("-") + "|" + d.channel + "|"
                       + (d.slot ? std::to_string (*d.slot) : "-") + "|" + d.role.value_or ("-") + "|"
                       + (d.enabled ? (*d.enabled ? "on" : "off") : "-") + "|" + d.vendor;
    return byName;
}

TEST (ReasonDevices, FormatsIdentifiersAndNames)
{
    const std::string vst2Type = std::string ("vst.") + std::string ("\0\0\1\0", 4) + ".Synth";
    const std::string vst3Type = "vst3.0123456789abcdef0123456789ABCDEF.Verb";
    const std::string badVst3 = "vst3.0123456789abcdef0123456789ABCDEX.Bad";
    // The name comes from the plugin entry if it has one, otherwise from the end of the type, as
    // with "Synth". A VST3 identifier is put in upper case, and one with a character that is not a
    // hex digit leaves the identifier empty but keeps the device. A VST3 type without an entry is
    // not listed, while the unlisted Matrix passes as built-in. The mixer channel and the last two
    // devices are left out.
    const auto listed = devicesOf ({ chunk ("45Pr", pluginEntry (1, vst2Type, "", "Maker")), chunk ("45Pr", pluginEntry (2, vst3Type, "", "V")),
                                     chunk ("45Pr", pluginEntry (2, badVst3, "Named", "")), chunk ("45Pr", pluginEntry (0, "Kong", "Kong Drum Designer", "RS")),
                                     device (1, "a", vst2Type), device (2, "b", vst3Type), device (3, "c", badVst3), device (4, "d", "Kong"),
                                     device (5, "e", "vst3.unlisted"), device (6, "f", "Matrix"), device (7, "g", mix),
                                     device (8, "h", "RBI Device"), device (9, "i", "Reason Hardware Interface Device") });
    EXPECT_EQ (listed, (std::map<std::string, std::string> {
                           { "Synth", "vst2|vst2:256|-||-|-|-|Maker" },
                           { "Verb", "vst3|vst3:0123456789ABCDEF0123456789ABCDEF|-||-|-|-|V" },
                           { "Named", "vst3||-||-|-|-|" },
                           { "Kong Drum Designer", "builtin|builtin:reason:Kong|-||-|-|-|RS" },
                           { "Matrix", "builtin|builtin:reason:Matrix|-||-|-|-|" },
                       }));
}

TEST (ReasonDevices, ChainsRolesAndSwitches)
{
    // The channel's chain runs from 10 through 11 and 12 and back to socket 9 of 10. The master
    // section has two more loops, 16 to 17 through device 15 and 2 to 3 through device 17. Device
    // 16 is fed from socket 4 but sends its output into itself, so that walk has to end without
    // finding the way back.
    const auto chain = std::vector<Bytes> {
        device (10, "Ch 1", mix), device (11, "D1", "Comp", { chunk ("PARM", switchBlock (1, 0)) }),
        device (12, "D2", "Verb", { chunk ("PARM", switchBlock (1, 1)) }), device (13, "Inst", "Synth", { chunk ("PARM", switchBlock (1, 2)) }),
        device (14, "Master", "X15 Main Mixer Master Section 1"), device (15, "M1", "Limiter", { chunk ("PARM", switchBlock (4, 2)) }),
        device (16, "Loop", "Echo"), device (17, "S2", "Delay"),
        chunk ("CNCT", cable (11, 0, 10, 0)), chunk ("CNCT", cable (12, 0, 11, 0)), chunk ("CNCT", cable (10, 9, 12, 0)),
        chunk ("CNCT", cable (10, 4, 13, 0)), chunk ("CNCT", cable (10, 5, 13, 1)),
        chunk ("CNCT", cable (15, 0, 14, 16)), chunk ("CNCT", cable (14, 17, 15, 0)),
        chunk ("CNCT", cable (17, 0, 14, 2)), chunk ("CNCT", cable (14, 3, 17, 0)),
        chunk ("CNCT", cable (16, 0, 14, 4)), chunk ("CNCT", cable (16, 1, 16, 0)),
    };
    // Device 13 feeds the channel and has a track, so the effects take the same track id. The
    // instrument has slot 0 and the effects follow as 1 and 2. Switch value 1 reads as on, 0 and 2
    // as off, and the instrument's own switch is not reported.
    EXPECT_EQ (devicesOf (chain, { { 13, "reason_track_0" } }), (std::map<std::string, std::string> {
                                                                   { "Comp", "builtin|builtin:reason:Comp|reason_track_0||1|audioFX|off|" },
                                                                   { "Verb", "builtin|builtin:reason:Verb|reason_track_0||2|audioFX|on|" },
                                                                   { "Synth", "builtin|builtin:reason:Synth|reason_track_0||0|instrument|-|" },
                                                                   { "Limiter", "builtin|builtin:reason:Limiter|-|Master|0|audioFX|off|" },
                                                                   { "Delay", "builtin|builtin:reason:Delay|-|Send 2|0|audioFX|-|" },
                                                                   { "Echo", "builtin|builtin:reason:Echo|-||-|-|-|" },
                                                               }));
    // Without a track the chain's devices name their channel, and the instrument keeps its role only.
    const auto alone = devicesOf (chain);
    EXPECT_EQ (alone.at ("Comp"), "builtin|builtin:reason:Comp|-|Ch 1|1|audioFX|off|");
    EXPECT_EQ (alone.at ("Synth"), "builtin|builtin:reason:Synth|-||-|instrument|-|");
}

TEST (ReasonDevices, ChainsThatDoNotCloseRecordNothing)
{
    std::vector<Bytes> longChain { device (1, "Ch", mix) };
    // Builds a row of 65 devices numbered 100 to 164. The first is fed by the channel, device 1,
    // and each later one by its predecessor: for i = 1, device 101 is fed by device 100.
    for (std::uint32_t i = 0; i < 65; ++i)
    {
        longChain.push_back (device (100 + i, "D", "Fx" + std::to_string (i)));
        longChain.push_back (chunk ("CNCT", cable (100 + i, 0, i == 0 ? 1 : 99 + i, 0)));
    }
    // This cable leads from the last device back to the channel, yet the expected result is that a
    // row this long gets no slots or roles.
    longChain.push_back (chunk ("CNCT", cable (1, 2, 164, 0)));
    EXPECT_EQ (devicesOf (longChain).at ("Fx0"), "builtin|builtin:reason:Fx0|-||-|-|-|");

    // The output of the only effect goes nowhere, so it is still listed but has no channel, slot
    // or role.
    const auto open = devicesOf ({ device (1, "Ch", mix), device (2, "D", "Fx"), chunk ("CNCT", cable (2, 0, 1, 0)) });
    EXPECT_EQ (open.at ("Fx"), "builtin|builtin:reason:Fx|-||-|-|-|");
    // Devices 2 and 3 feed each other, so following the cables comes back to device 2 and not to
    // the channel. The walk must stop there, and nothing is recorded.
    const auto twice = devicesOf ({ device (1, "Ch", mix), device (2, "D", "Fx"), device (3, "E", "Other"), chunk ("CNCT", cable (2, 0, 1, 0)),
                                    chunk ("CNCT", cable (3, 0, 2, 0)), chunk ("CNCT", cable (2, 0, 3, 0)) });
    EXPECT_EQ (twice.at ("Fx"), "builtin|builtin:reason:Fx|-||-|-|-|");
}
} // namespace
