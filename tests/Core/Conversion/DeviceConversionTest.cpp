/*
 * Checks how the devices of tracks and channels become model records with a slot, a format, a
 * plugin id and a name. The plugin id depends on the element, the id text and the application that
 * wrote the project, so the helpers build small projects around a chosen application and device
 * chain. The helpers that this relies on are also tested alone: the text for the application,
 * channel volume and pan, the table of Steinberg ids, and the decoding of Audio Unit GUIDs.
 */
#include "Core/DawTree/ChannelLevels.h"
#include "Core/Conversion/DeviceConversion.h"
#include "Core/Bytes/NumberText.h"
#include "Core/PluginIds/SteinbergDeviceIds.h"
#include "Core/PluginIds/StudioOneAuPluginId.h"

#include "Core/ConversionFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tonvik
{
namespace
{
// A Steinberg VST3 class id from the built-in table, and the same in lower case.
constexpr const char* steinbergId = "77BBA7CA90F14C9BB298BA9010D6DD78";
// Conversion must accept this spelling although the table lookup itself refuses it, so the id has
// to be put in upper case before it is looked up.
constexpr const char* steinbergIdLower = "77bba7ca90f14c9bb298ba9010d6dd78";

// The Audio Unit aumu / abcd / Wxyz as Studio One writes its class GUID.
constexpr const char* auGuid = "61756D75636461627A79785742414C4B";

Project devicesOf (const std::string& application, const std::string& devices, const std::string& more = {})
{
    // The project head is written out here because the application name decides how built-in
    // devices are named. The texts are inserted as they are, so callers must pass well-formed XML.
    const auto text = R"(<Project version="1.0"><Application name=")" + application + R"(" version="1"/>)"
                    + R"(<Structure><Track id="t1"><Channel><Devices>)" + devices + "</Devices></Channel>" + more
                    + "</Track></Structure></Project>";
    return test::converted (text);
}

std::vector<std::string> summary (const Project& project)
{
    std::vector<std::string> lines;

    // An absent slot shows as -1. A device without a usable id leaves two blanks in a row, as in
    // "1 vst2  Bad two".
    for (const auto& device : project.devices)
        lines.push_back (std::to_string (device.slot.value_or (-1)) + " " + device.format + " " + device.pluginId + " "
                         + device.name);

    return lines;
}

DawNode channelWith (const std::string& levels)
{
    const auto tree = test::checked (test::projectXml ("<Structure><Channel id=\"c\">" + levels + "</Channel></Structure>"));
    const auto* channel = test::findFirst (tree, "Channel");
    // Returns a copy, since the tree that owns the channel ends with this function.
    return channel != nullptr ? *channel : DawNode {};
}
} // namespace

TEST (DeviceConversion, DawTextFromTheApplicationName)
{
    // Known families get a fixed word, whatever their version: Studio Pro counts as studioone,
    // Nuendo as cubase. Other names keep their letters and digits in lower case, so "Ableton Live
    // 12.1" gives "abletonlive121". When nothing is left, as with "---", or no name is given, the
    // result is "dawproject".
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        { "Bitwig Studio", "bitwig" },
        { "Studio One 6", "studioone" },
        { "Studio Pro 7", "studioone" },
        { "Cubase Pro 13", "cubase" },
        { "Nuendo 12", "cubase" },
        { "FL Studio 21", "flstudio21" },
        { "Ableton Live 12.1", "abletonlive121" },
        { "bitwig", "bitwig" },
        { "---", "dawproject" },
        { std::nullopt, "dawproject" },
    };

    for (const auto& [name, expected] : cases)
        EXPECT_EQ (tomodel::dawText (name), expected) << name.value_or ("(absent)");
}

TEST (DeviceConversion, PluginIdentifiersByFormat)
{
    // The devices come in pairs or so for each format, mostly one with a usable id and one
    // without, to show what becomes of either.
    const auto project = devicesOf ("REAPER",
        R"(<Vst2Plugin deviceID="1234" deviceName="Two"/>)"
        R"(<Vst2Plugin deviceID="12a4" deviceName="Bad two"/>)"
        R"(<Vst3Plugin deviceID="0123456789abcdef0123456789ABCDEF" deviceName="Three"/>)"
        R"(<Vst3Plugin deviceID="0123" deviceName="Short"/>)"
        R"(<AuPlugin deviceID=")" + std::string (auGuid) + R"(" deviceName="Studio One AU"/>)"
        R"(<AuPlugin deviceID="0123456789abcdef0123456789abcdef" deviceName="Other AU"/>)"
        R"(<ClapPlugin deviceID="com.maker.synth" deviceName="Clap"/>)"
        R"(<ClapPlugin deviceName="No id"/>)"
        R"(<BuiltinDevice deviceName="Sampler"/>)"
        R"(<Equalizer deviceID="eq1" deviceName="EQ"/>)");

    // A device with an unusable id stays in the list with an empty id and keeps its slot, so the
    // numbers run from 0 to 9 without a gap. VST3 ids need 32 hex digits and come out in upper
    // case. An AU id that does not decode into three codes is kept as hex. A built-in device uses
    // its deviceID, or its name when that is absent: eq1 against Sampler.
    EXPECT_EQ (summary (project), (std::vector<std::string> {
        "0 vst2 vst2:1234 Two",
        "1 vst2  Bad two",
        "2 vst3 vst3:0123456789ABCDEF0123456789ABCDEF Three",
        "3 vst3  Short",
        "4 au au:aumu:abcd:Wxyz Studio One AU",
        "5 au au:0123456789ABCDEF0123456789ABCDEF Other AU",
        "6 clap clap:com.maker.synth Clap",
        "7 clap  No id",
        "8 builtin builtin:reaper:Sampler Sampler",
        "9 builtin builtin:reaper:eq1 EQ",
    }));

    ASSERT_FALSE (project.devices.empty());
    EXPECT_EQ (project.devices[0].trackDawId, "t1");
    EXPECT_EQ (project.devices[0].channel, "");
}

TEST (DeviceConversion, CubaseBuiltInsAndFramedNames)
{
    // The same chain is converted for two applications, so every difference between the two
    // results comes from the application name.
    const std::string chain = R"(<Equalizer deviceName="EQ"/>)"
                              R"(<Vst3Plugin deviceID=")" + std::string (steinbergIdLower) + R"(" deviceName="!!! Frame !!!"/>)"
                              R"(<Vst3Plugin deviceID="0123456789ABCDEF0123456789ABCDEF" deviceName="!!! !!!"/>)";

    // For Cubase the Equalizer is left out but still uses up slot 0, so the list starts at 1. The
    // Steinberg id makes the second device a built-in one, and the marks around its name go.
    // Between the marks of the third name there is nothing, so it stays whole.
    EXPECT_EQ (summary (devicesOf ("Cubase Pro 13", chain)), (std::vector<std::string> {
        "1 builtin builtin:cubase:" + std::string (steinbergId) + " Frame",
        "2 vst3 vst3:0123456789ABCDEF0123456789ABCDEF !!! !!!",
    }));

    // With another application nothing is special: the Equalizer is listed, the Steinberg id is an
    // ordinary VST3 id, and the marks stay in the name.
    EXPECT_EQ (summary (devicesOf ("REAPER", chain)), (std::vector<std::string> {
        "0 builtin builtin:reaper:EQ EQ",
        "1 vst3 vst3:" + std::string (steinbergId) + " !!! Frame !!!",
        "2 vst3 vst3:0123456789ABCDEF0123456789ABCDEF !!! !!!",
    }));
}

TEST (DeviceConversion, RolesEnabledAndPlaces)
{
    // Covers four places for devices: a group track, a track nested in it, and two channels that
    // belong to no track.
    const auto text = test::projectXml (
        R"(<Structure>)"
        R"(<Track id="g"><Channel><Devices>)"
        R"(<ClapPlugin deviceID="a" deviceRole="instrument"><Enabled value="false"/></ClapPlugin>)"
        R"(<ClapPlugin deviceID="b" deviceRole="effect"><Enabled value="1"/></ClapPlugin>)"
        R"(<ClapPlugin deviceID="c" deviceRole="noteFX"><Enabled value="maybe"/></ClapPlugin>)"
        R"(</Devices></Channel><Track id="inner"><Channel><Devices><ClapPlugin deviceID="d" deviceRole="audioFX"/></Devices></Channel></Track></Track>)"
        R"(<Channel id="fx" role="effect"><Devices><ClapPlugin deviceID="e"/></Devices></Channel>)"
        R"(<Channel id="bus" name="Bus" role="submix"><Devices><ClapPlugin deviceID="f"/></Devices></Channel>)"
        R"(</Structure>)");

    const auto project = test::converted (text);
    ASSERT_EQ (project.devices.size(), 6u);

    EXPECT_EQ (project.devices[0].role, "instrument");
    EXPECT_EQ (project.devices[0].enabled, false);
    // The general role "effect" is not stored, whereas instrument, noteFX and audioFX are.
    EXPECT_EQ (project.devices[1].role, std::nullopt);
    EXPECT_EQ (project.devices[1].enabled, true);
    EXPECT_EQ (project.devices[2].role, "noteFX");
    // An unreadable value such as "maybe" leaves the state unknown; it must not be taken for off.
    EXPECT_EQ (project.devices[2].enabled, std::nullopt);

    EXPECT_EQ (project.devices[3].trackDawId, "inner");
    // Slots count within one chain, so the nested track starts again at 0 after the three devices
    // of its group.
    EXPECT_EQ (project.devices[3].slot, 0);
    EXPECT_EQ (project.devices[3].role, "audioFX");

    // Devices of a channel outside the tracks have no track id, and the channel text says where
    // they are. The bus gives its name although it has a role too; the other channel has no name,
    // so its role stands in.
    EXPECT_EQ (project.devices[4].trackDawId, std::nullopt);
    EXPECT_EQ (project.devices[4].channel, "effect");
    EXPECT_EQ (project.devices[5].channel, "Bus");
}

TEST (ChannelLevels, VolumeAndPanTexts)
{
    struct Case
    {
        std::string levels;
        std::optional<std::string> volume, pan;
    };

    // Decibels become a factor: -6 gives 10^(-6/20) = 10^-0.3, about 0.501. A linear volume may
    // not be negative, and a pan has to lie from 0 to 1, both ends included. A missing or
    // different unit gives no value, nor does a text that is no number. 1e300 decibels are refused
    // as well, because the factor overflows to infinity.
    const Case cases[] = {
        { R"(<Volume unit="decibel" value="-6"/>)", plainNumberText (std::pow (10.0, -0.3)), std::nullopt },
        { R"(<Volume unit="linear" value="0.8"/><Pan unit="normalized" value="0.5"/>)", "0.8", "0.5" },
        { R"(<Volume unit="linear" value="0"/><Pan unit="normalized" value="1"/>)", "0", "1" },
        { R"(<Volume unit="linear" value="-0.1"/><Pan unit="normalized" value="1.2"/>)", std::nullopt, std::nullopt },
        { R"(<Volume unit="percent" value="50"/><Pan unit="linear" value="0.5"/>)", std::nullopt, std::nullopt },
        { R"(<Volume value="1"/><Pan value="0.5"/>)", std::nullopt, std::nullopt },
        { R"(<Volume unit="linear" value="loud"/>)", std::nullopt, std::nullopt },
        { R"(<Volume unit="decibel" value="1e300"/>)", std::nullopt, std::nullopt },
        { R"(<Volume unit="decibel"/>)", std::nullopt, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.levels);
        const auto channel = channelWith (c.levels);
        EXPECT_EQ (tomodel::channelVolume (channel), c.volume);
        EXPECT_EQ (tomodel::channelPan (channel), c.pan);
    }
}

TEST (ChannelLevels, AutomatedLevelsHaveNoFixedValue)
{
    auto channel = channelWith (R"(<Volume unit="linear" value="0.8"/><Pan unit="normalized" value="0.5"/>)");

    // Puts the automation text on both levels by hand, so the values 0.8 and 0.5 are still there
    // and must be ignored because of the finding.
    for (auto& level : channel.children)
        level.findings.push_back ("Automation " + level.name);

    EXPECT_EQ (tomodel::channelVolume (channel), std::nullopt);
    EXPECT_EQ (tomodel::channelPan (channel), std::nullopt);
}

TEST (SteinbergDeviceIds, WholeUpperCaseIdsOnly)
{
    EXPECT_TRUE (isSteinbergDeviceId ("001DCD3345D14A13B59DAECF75A37536"));
    EXPECT_TRUE (isSteinbergDeviceId ("FF1104702CCB4099A9B8D1B7AF0D2C02"));
    EXPECT_TRUE (isSteinbergDeviceId (steinbergId));
    EXPECT_FALSE (isSteinbergDeviceId (steinbergIdLower));
    // One digit short of the known id: a match on the beginning is not enough.
    EXPECT_FALSE (isSteinbergDeviceId ("77BBA7CA90F14C9BB298BA9010D6DD7"));
    EXPECT_FALSE (isSteinbergDeviceId ("00000000000000000000000000000000"));
    EXPECT_FALSE (isSteinbergDeviceId ("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"));
    EXPECT_FALSE (isSteinbergDeviceId (""));
}

TEST (StudioOneAuPluginId, ReadsTheThreeCodesBack)
{
    // Lower case, and braces with hyphens, read like the plain form, but a blank as separator does
    // not. 31 or 33 digits and the non-hex letter G are refused, as are codes with a 00 or 7F
    // byte. The last eight digits are checked too, although they add nothing to the result.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        { auGuid, "au:aumu:abcd:Wxyz" },
        { "61756d75636461627a79785742414c4b", "au:aumu:abcd:Wxyz" },
        { "{61756D75-6364-6162-7A79-785742414C4B}", "au:aumu:abcd:Wxyz" },
        { "61756D75636461627A79785742414C4", std::nullopt },
        { "61756D75636461627A79785742414C4B0", std::nullopt },
        { "61756D75636461627A79785742414C4G", std::nullopt },
        { "61756D75 636461627A79785742414C4B", std::nullopt },
        { "61756D75636461627A79785700000000", std::nullopt },
        { "00756D75636461627A79785742414C4B", std::nullopt },
        { "61756D7F636461627A79785742414C4B", std::nullopt },
        { "61756D75636461627A79780042414C4B", std::nullopt },
        { "", std::nullopt },
    };

    for (const auto& [guid, expected] : cases)
        EXPECT_EQ (studioOneAuPluginId (guid), expected) << guid;
}
} // namespace tonvik
