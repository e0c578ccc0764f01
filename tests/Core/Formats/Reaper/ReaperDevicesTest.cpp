/*
 * Checks how the effect blocks of REAPER tracks and of the master become one flat list of devices.
 * The project texts go through the whole document reader, so a device is checked together with the
 * track, channel and slot it gets from its place in the text. A block can become a device, use up
 * a slot without becoming one, or be of a kind that is not read and merely counted. That count and
 * the test for instruments work on the token tree instead of the devices, and the last two tests
 * call them directly.
 */
#include "Core/Formats/Reaper/ReaperDevices.h"
#include "ReaperFixtures.h"

#include <gtest/gtest.h>

#include <tuple>

namespace
{
using namespace tonvik::reaper;
using tonvik::ProjectDevice;
using tonvik::test::reaperProject;
using tonvik::test::reaperTrack;

std::vector<ProjectDevice> devicesOf (const std::string& body)
{
    return tonvik::test::reaperDocument (reaperProject (body)).devices;
}

// Wraps blocks in a track's effect chain. They must end with a line break, or the closing bracket
// would land on their last line.
std::string chain (const std::string& blocks)
{
    return "<FXCHAIN\n" + blocks + ">\n";
}

TEST (ReaperDevices, PluginBlocksGiveFormatRoleNameVendorFileAndIdentity)
{
    // Small letters on purpose: the identity is expected in capitals, so the spelling in the
    // project does not make a different id.
    const std::string digits = "0123456789abcdef0123456789abcdef";
    // An identity that cannot be read leaves pluginId empty but keeps the device. AU codes are
    // numbers whose four bytes are letters: 1635085685 is 0x61756D75, "aumu", and the blank that
    // fills "sys " up to four stays. A VST2 number is taken from before the "<" or from plain
    // digits. A JS block without a text is named after the last part of its path, so
    // utility/volume gives "volume".
    const struct
    {
        const char* label;
        std::string block;
        std::string format, role, name, vendor, fileName, pluginId;
    } cases[] = {
        { "VST3 instrument", "<VST \"VST3i: Big Synth 2 (Some Maker)\" \"Big Synth 2.vst3\" 0 \"\" 1{" + digits + "}\n>\n",
          "vst3", "instrument", "Big Synth 2", "Some Maker", "Big Synth 2.vst3", "vst3:0123456789ABCDEF0123456789ABCDEF" },
        { "VST2 with digits before <", "<VST \"VST: Equalizer (Some Maker)\" eq.dll 0 \"\" 1919247729<565354> \"\"\n>\n",
          "vst2", "audioFX", "Equalizer", "Some Maker", "eq.dll", "vst2:1919247729" },
        { "VST2 with plain digits in the fifth value", "<VST \"VST: ReaComp (Cockos)\" reacomp.dll 0 \"\" 1919247213\n>\n",
          "vst2", "audioFX", "ReaComp", "Cockos", "reacomp.dll", "vst2:1919247213" },
        { "VST without identity", "<VST \"VST: Plain\" plain.dll 0 name\n>\n", "vst2", "audioFX", "Plain", "", "plain.dll", "" },
        { "a quoted name and two parentheses", "<VST 'VSTi: \"A (x) (B)\"'\n>\n", "vst2", "instrument", "A (x)", "B", "", "" },
        { "parentheses not at the end stay", "<VST \"VST: A (x) y\"\n>\n", "vst2", "audioFX", "A (x) y", "", "", "" },
        { "AU with its codes", "<AU \"AUi: Synth (Maker)\" x y 1635085685 1937339168 1835100267\n>\n", "au", "instrument", "Synth",
          "Maker", "", "au:aumu:sys :mahk" },
        { "AU with a code that is no number", "<AU \"AU: Delay\" x y 1635085685 abc 1835100267\n>\n", "au", "audioFX", "Delay", "", "",
          "" },
        { "AU with too few values", "<AU \"AU: Delay\" x y 1635085685\n>\n", "au", "audioFX", "Delay", "", "", "" },
        { "CLAP", "<CLAP \"CLAPi: Surge (Surge Team)\" org.surge.xt\n>\n", "clap", "instrument", "Surge", "Surge Team", "",
          "clap:org.surge.xt" },
        { "JS with an empty text", "<JS utility/volume \"\"\n>\n", "builtin", "audioFX", "volume", "", "utility/volume",
          "builtin:reaper:utility/volume" },
        { "JS with a display text", "<JS loser/eq \"JS: Three Band (loser)\"\n>\n", "builtin", "audioFX", "Three Band", "",
          "loser/eq", "builtin:reaper:loser/eq" },
    };
    for (const auto& c : cases)
    {
        const auto devices = devicesOf (reaperTrack (chain (c.block)));
        // Ends the test here, since front() on an empty list would be undefined.
        ASSERT_EQ (devices.size(), 1u) << c.label;
        const auto& d = devices.front();
        EXPECT_EQ (d.format, c.format) << c.label;
        EXPECT_EQ (d.role, c.role) << c.label;
        EXPECT_EQ (d.name, c.name) << c.label;
        EXPECT_EQ (d.vendor, c.vendor) << c.label;
        EXPECT_EQ (d.fileName, c.fileName) << c.label;
        EXPECT_EQ (d.pluginId, c.pluginId) << c.label;
        EXPECT_EQ (d.trackDawId, "reaper_track_0") << c.label;
        EXPECT_EQ (d.channel, "") << c.label;
        EXPECT_EQ (d.slot, 0) << c.label;
        EXPECT_FALSE (d.enabled) << c.label;
    }
}

// REAPER writes a plug-in's channels after its maker; the maker is the last parenthesis before
// them and the name what stands before it, without the blanks that pad it.
TEST (ReaperDevices, ChannelsAfterTheMakerAndBlanksStayOutOfNameAndMaker)
{
    // A parenthesis is taken for channels only if its whole text reads that way: a number alone
    // (64), a unit alone (out) or a longer name (Stereo Tools) is a maker. Several are taken off
    // one after the other, so "(8 out) (mono)" still leads to Some Maker, while "(mono)" alone
    // leaves the maker empty. This works from the end, so "(ch)" before a maker stays in the name.
    const std::tuple<const char*, const char*, const char*> cases[] {
        { "VST3i: Kontakt (Native Instruments) (64 out)", "Kontakt", "Native Instruments" },
        { "VSTi: Battery 4 (Native Instruments GmbH) (32 out)", "Battery 4", "Native Instruments GmbH" },
        { "VST3: SoundID Reference Plugin (Sonarworks) (16ch)", "SoundID Reference Plugin", "Sonarworks" },
        { "VST3: Upmix (Some Maker) (2->6ch)", "Upmix", "Some Maker" },
        { "VST: Channel Strip (SSL) (mono)", "Channel Strip", "SSL" },
        { "VST: Gate (Some Maker) (8 out) (mono)", "Gate", "Some Maker" },
        { "VST: Tuner (mono)", "Tuner", "" },
        { "VST: sinetst          (CabbageAudio)", "sinetst", "CabbageAudio" },
        { "VSTi: Pad   (Maker)   (64 out)", "Pad", "Maker" },
        { "VST:   Spaced", "Spaced", "" },
        // Not channels: a maker or a part of the name.
        { "VST: Delay (Stereo Tools)", "Delay", "Stereo Tools" },
        { "VST: A (x) (B)", "A (x)", "B" },
        { "VST: Mixer (64)", "Mixer", "64" },
        { "VST: Rack (ch) (Maker)", "Rack (ch)", "Maker" },
        { "VST: Out (out)", "Out", "out" },
    };
    for (const auto& [text, name, vendor] : cases)
    {
        const auto devices = devicesOf (reaperTrack (chain (std::string ("<VST \"") + text + "\" x.dll 0 \"\"\n>\n")));
        ASSERT_EQ (devices.size(), 1u) << text;
        EXPECT_EQ (devices.front().name, name) << text;
        EXPECT_EQ (devices.front().vendor, vendor) << text;
    }
}

TEST (ReaperDevices, SlotsCountEveryPluginBlockOfTheChain)
{
    // In the second track A takes slot 0, the JS block 1 and B 2. BYPASS and FXID are plain lines
    // of the chain, not blocks, and take none. The master's chain starts again at 0.
    const auto devices = devicesOf (reaperTrack ("NAME a\n") + reaperTrack (chain ("<VST \"VST: A\"\n>\nBYPASS 0 0 0\n<JS \"\" \"\"\n>\n"
                                                                                 "<VST\n>\nFXID x\n<AU \"AU: B\"\n>\n"))
                                    + "<MASTERFXLIST\n<VST \"VST: M\"\n>\n>\n");
    ASSERT_EQ (devices.size(), 3u);
    EXPECT_EQ (devices[0].name, "A");
    EXPECT_EQ (devices[0].slot, 0);
    EXPECT_EQ (devices[0].trackDawId, "reaper_track_1") << "the track without effects still counts";
    EXPECT_EQ (devices[1].name, "B");
    EXPECT_EQ (devices[1].slot, 2) << "a JS block without a usable name uses up its slot; a block without values does not";
    EXPECT_EQ (devices[2].name, "M");
    // The master is no track of the list, so it has no track id, and the channel says where the
    // device belongs.
    EXPECT_EQ (devices[2].trackDawId, std::nullopt);
    EXPECT_EQ (devices[2].channel, "Master");
    EXPECT_EQ (devices[2].slot, 0);
}

TEST (ReaperDevices, OnlyTheTrackChainIsRead)
{
    // The chain inside the item is called FXCHAIN just like that of a track, so the name alone
    // does not decide: the chain must stand directly in the track. The recording chain does stand
    // there, but under another name.
    const auto devices = devicesOf (reaperTrack ("<FXCHAIN_REC\n<VST \"VST: In\"\n>\n>\n<ITEM\n" + chain ("<VST \"VST: Take\"\n>\n") + ">\n"));
    EXPECT_TRUE (devices.empty());
}

TEST (ReaperDevices, EffectsOfKindsNotReadAreCountedNotListed)
{
    const std::string lv2 = "<LV2 \"LV2: Calf Reverb (Calf Studio Gear)\" \"Calf Reverb\" 0 \"\" urn:calf:Reverb\n>\n";
    // The LV2 block stands in four places and counts twice, for the track's chain and the
    // master's. PARMENV is a block inside the chain too, but no effect, so it must not turn up in
    // the map.
    const auto project = reaperProject (
        reaperTrack (chain (lv2 + "BYPASS 0 0 0\n<VST \"VST: A\"\n>\n<DX \"DX: Old Delay\"\n>\n<VIDEO_EFFECT \"Video processor\" \"\"\n>\n"
                            + "<PARMENV 1 0 1\n>\n")
                     // Chains that are not read at all are not counted either.
                     + "<FXCHAIN_REC\n" + lv2 + ">\n<ITEM\n" + chain (lv2) + ">\n")
        + "<MASTERFXLIST\n" + lv2 + ">\n");
    const auto document = tonvik::test::reaperDocument (project);
    ASSERT_EQ (document.devices.size(), 1u);
    EXPECT_EQ (document.devices.front().name, "A");
    EXPECT_EQ (document.devices.front().slot, 0) << "as ever, only the blocks read are counted for slots";
    const std::map<std::string, std::int32_t, std::less<>> counted { { "DX", 1 }, { "LV2", 2 }, { "VIDEO_EFFECT", 1 } };
    // The count comes from the token tree, because the kinds not read have left no trace in the
    // device list.
    EXPECT_EQ (unreadPluginBlocks (document.root), counted);
}

TEST (ReaperDevices, InstrumentsByThePrefixOfTheirText)
{
    // Plain lines stand in for blocks here, as name and values are enough for the check. VST and
    // AU are judged by their first value, JS by its second, because its first is the path. The i
    // has to follow a format's prefix: "AUi" passes even without a colon, a bare "i" does not.
    const auto tokens = tokenize ("<REAPER_PROJECT\nVST \"VSTi: a\"\nVST \"VST3i: a\"\nAU AUi\nVST \"VST: a\"\nVST i\nJS \"x\" \"JSi: y\"\nVST\n>\n");
    ASSERT_TRUE (tokens.token);
    std::vector<bool> instruments;
    for (const auto& block : tokens.token->children)
        instruments.push_back (isInstrumentBlock (block));
    // The last entry is a VST without values: it counts as no instrument, and the missing text
    // must not be read.
    EXPECT_EQ (instruments, (std::vector<bool> { true, true, true, false, false, true, false }));
}
} // namespace
