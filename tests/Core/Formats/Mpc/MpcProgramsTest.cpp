/*
 * Tests what the programs of an MPC project contribute: track levels, instrument samples and
 * devices, each through the function that adds them. Program texts are placed in an input under
 * their file names, and a ProgramTracks map tells which tracks play which program name. A program
 * reaches its tracks when its file is named after it, no other program shares its name and a track
 * plays it; several tests break one of these conditions. The functions add to a structure or
 * conversion passed in, so a test that expects exact counts starts with a fresh one.
 */
#include "Core/Formats/Mpc/MpcDevice.h"
#include "Core/Formats/Mpc/MpcDevices.h"
#include "Core/Formats/Mpc/MpcInstrumentSamples.h"
#include "Core/Formats/Mpc/MpcTrackLevels.h"
#include "../FindingPrinter.h"
#include "../TreeXml.h"
#include "MpcInputs.h"

#include <gtest/gtest.h>

namespace
{
namespace mpc = tonvik::mpc;
using namespace tonvik::test::mpc;
using tonvik::test::xml;

// The keys are file names and the values program texts, which need not be valid XML. The project
// names submix 1 and no other, so a route to submix 1 is the one that can lead somewhere.
tonvik::MpcInput programsInput (std::map<std::string, std::string> programs, std::vector<std::string> files = { "Samples\\Kick.wav" })
{
    tonvik::MpcInput input;
    input.folder = "/music";
    input.project.files = std::move (files);
    input.project.submixNames[1] = "Drums Bus";
    for (const auto& [name, text] : programs)
        input.programs[name] = bytesOf (text);
    return input;
}

// One program on two tracks, so that whatever it contributes has to arrive at both. Track 1 is
// left out on purpose of the ids: they need not follow one another.
const mpc::ProgramTracks kitOnTwoTracks { { "Kit", { "mpc_track_0", "mpc_track_2" } } };

// Starts with two bare tracks and returns the whole structure as text, so a submix channel added
// behind them shows up as well.
std::string levelsOf (const tonvik::MpcInput& input, const mpc::ProgramTracks& tracks = kitOnTwoTracks)
{
    std::vector<tonvik::XmlNode> structure { tonvik::xmlElement ("Track", { { "id", "mpc_track_0" } }),
                                             tonvik::xmlElement ("Track", { { "id", "mpc_track_2" } }) };
    mpc::addMpcTrackLevels (input, tracks, structure);
    std::string out;
    for (const auto& element : structure)
        out += xml (element);
    return out;
}

std::string drum (const std::string& levels)
{
    return programXml ("Drum", "Kit", levels);
}

// The volume is squared and scaled so that 0.707946 becomes 1: the gain is value * value *
// 1.995261, and 0.5 gives 0.25 * 1.995261 = 0.498815. The value 0.0005 gives about 0.0000005,
// below a millionth, and no volume is written. Values outside 0 to 1 and words are left out as
// well, and a track with nothing to write gets no Channel.
TEST (MpcTrackLevels, VolumePanAndSubmix)
{
    const auto route = [] (const char* target, const char* subIndex)
    {
        return std::string ("<AudioRoute><AudioRoute>") + target + "</AudioRoute><AudioRouteSubIndex>" + subIndex
               + "</AudioRouteSubIndex></AudioRoute>";
    };
    const struct
    {
        const char* what;
        std::string levels;
        std::string channel;
    } cases[] = {
        { "unity", "<Volume>0.707946</Volume>", R"(<Channel><Volume unit="linear" value="1"/></Channel>)" },
        { "full", "<Volume>1</Volume>", R"(<Channel><Volume unit="linear" value="1.995261"/></Channel>)" },
        { "half", "<Volume>0.5</Volume><Pan>0.5</Pan>",
          R"(<Channel><Volume unit="linear" value="0.498815"/><Pan unit="normalized" value="0.5"/></Channel>)" },
        { "below a millionth", "<Volume>0.0005</Volume>", "" },
        { "silent, above 1, a word", "<Volume>0</Volume><Pan>1.2</Pan>", "" },
        { "above 1", "<Volume>1.01</Volume><Pan>abc</Pan>", "" },
        { "to submix 1", route ("1", "0"), R"(<Channel destination="mpc_submix_1"/>)" },
        { "sub-index 1", route ("1", "1"), "" },
        { "route 2", route ("2", "0"), "" },
    };
    for (const auto& c : cases)
    {
        // Both tracks lead to the submix, but its channel is expected once, after the tracks. It
        // appears when something leads to it.
        const auto submix = c.channel.find ("destination") != std::string::npos
                                ? std::string (R"(<Channel id="mpc_submix_1" role="submix" name="Drums Bus"/>)")
                                : std::string();
        const auto track = [&] (const char* id) { return std::string ("<Track id=\"") + id + "\"" + (c.channel.empty() ? "/>" : ">" + c.channel + "</Track>"); };
        EXPECT_EQ (levelsOf (programsInput ({ { "Kit.xpm", drum (c.levels) } })), track ("mpc_track_0") + track ("mpc_track_2") + submix) << c.what;
    }

    // Without a submix 1 in the project there is no destination.
    auto noSubmix = programsInput ({ { "Kit.xpm", drum (route ("1", "0")) } });
    noSubmix.project.submixNames.clear();
    EXPECT_EQ (levelsOf (noSubmix), R"(<Track id="mpc_track_0"/><Track id="mpc_track_2"/>)");
}

// A program is matched by name, so a doubtful match must leave the tracks as they were. Wrong
// levels on a track would be harder to notice than none.
TEST (MpcTrackLevels, OnlyProgramsThatNameTheirTracks)
{
    const auto levels = std::string ("<Volume>1</Volume>");
    const std::string untouched = R"(<Track id="mpc_track_0"/><Track id="mpc_track_2"/>)";
    EXPECT_EQ (levelsOf (programsInput ({ { "Kit.xpm", drum (levels) }, { "Kit copy.xpm", drum (levels) } })), untouched)
        << "two programs of one name";
    EXPECT_EQ (levelsOf (programsInput ({ { "Kit 2.xpm", drum (levels) } })), untouched) << "a file not named after its program";
    EXPECT_EQ (levelsOf (programsInput ({ { "Kit.xpm", programXml ("Plugin", "Kit", levels) } })), untouched) << "a plugin program";
    EXPECT_EQ (levelsOf (programsInput ({ { "Kit.xpm", drum (levels) } }), {}), untouched) << "no track plays it";
}

// Returns a copy of the samples gathered so far. The conversion is passed in so that the caller
// can look at its findings and missing samples as well.
std::vector<tonvik::InstrumentSample> samplesOf (const tonvik::MpcInput& input, Disk& disk, tonvik::MpcConversion& conversion,
                                                 const mpc::ProgramTracks& tracks = kitOnTwoTracks)
{
    mpc::addMpcInstrumentSamples (input, tracks, disk.lookup(), conversion);
    return conversion.instrumentSamples;
}

// The key range comes from the pad's note in a drum program and from the low and high note in a
// keygroup program. A range that makes no sense, such as 60 to 48, or a number of four digits
// leaves both ends empty, but the sample itself is still recorded and no finding is raised.
TEST (MpcInstrumentSamples, PadsAndKeygroups)
{
    const auto keygroup = [] (const std::string& name, const char* low, const char* high)
    {
        return programXml ("Keygroup", name, "<Instruments>"
                                                 + instrumentXml ("4", { "Kick" }, std::string ("<LowNote>") + low + "</LowNote><HighNote>" + high + "</HighNote>")
                                                 + "</Instruments>");
    };
    Disk disk { { "/music/Samples/Kick.wav" }, {} };
    const struct
    {
        const char* what;
        std::string program;
        std::optional<int> low, high;
    } cases[] = {
        { "drum pad 1 on note 37", kitXml(), 37, 37 },
        { "keygroup 36 to 36", keygroup ("Kit", "36", "36"), 36, 36 },
        { "keygroup 60 to 48", keygroup ("Kit", "60", "48"), {}, {} },
        { "keygroup of four digits", keygroup ("Kit", "0128", "0128"), {}, {} },
        { "pad without a note", programXml ("Drum", "Kit", "<Instruments>" + instrumentXml ("5", { "Kick" }) + "</Instruments>"), {}, {} },
    };
    for (const auto& c : cases)
    {
        tonvik::MpcConversion conversion;
        const auto samples = samplesOf (programsInput ({ { "Kit.xpm", c.program } }), disk, conversion);
        // There is one sample in the program and two tracks that play it, so it is listed once for
        // each, in the order of the tracks.
        ASSERT_EQ (samples.size(), 2u) << c.what;
        EXPECT_EQ (samples[0].trackDawId, "mpc_track_0") << c.what;
        EXPECT_EQ (samples[1].trackDawId, "mpc_track_2") << c.what;
        EXPECT_EQ (samples[0].path, "/music/Samples/Kick.wav");
        EXPECT_EQ (samples[0].keyLow, c.low) << c.what;
        EXPECT_EQ (samples[0].keyHigh, c.high) << c.what;
        EXPECT_TRUE (conversion.findings.empty()) << c.what;
    }

    tonvik::MpcConversion pad5;
    // The note is found by the pad number and not by position: pad 5 is the second entry of the
    // map and has note 37.
    const auto five = programXml ("Drum", "Kit", "<Instruments>" + instrumentXml ("5", { "Kick", "Kick" })
                                                     + "</Instruments><PadNoteMap><PadNote number=\"1\"><Note>36</Note></PadNote>"
                                                       "<PadNote number=\"5\"><Note>37</Note></PadNote></PadNoteMap>");
    const auto samples = samplesOf (programsInput ({ { "Kit.xpm", five } }), disk, pad5);
    ASSERT_EQ (samples.size(), 2u) << "one sample used by two layers counts once per track";
    EXPECT_EQ (samples[0].device, "mpc_pad");
    EXPECT_EQ (samples[0].part, "5");
    EXPECT_EQ (samples[0].keyLow, 37);
}

TEST (MpcInstrumentSamples, TracksMissingFilesAndFindings)
{
    Disk disk;
    // Kick is used by two instruments. Snare fits no file and Hat fits two, so neither name leads
    // to a path, while the empty name is an unused layer and is not counted.
    const auto tenLayers = programXml ("Drum", "Kit", "<Instruments>" + instrumentXml ("1", { "Kick" }) + instrumentXml ("2", { "Kick" })
                                                          + instrumentXml ("3", { "Snare", "Hat", "" }) + "</Instruments>");
    tonvik::MpcConversion conversion;
    // Three programs cannot be read: one is not XML, one has no name and one has no type. Other is
    // readable but of the type Clip, whose samples are not gathered, so Nope does not appear in
    // the findings.
    samplesOf (programsInput ({ { "Kit.xpm", tenLayers }, { "Broken.xpm", "not xml" }, { "Nameless.xpm", "<x><Program type=\"Drum\"/></x>" },
                                { "Typeless.xpm", "<x><Program><ProgramName>T</ProgramName></Program></x>" },
                                { "Other.xpm", programXml ("Clip", "Other", "<Instruments>" + instrumentXml ("1", { "Nope" }) + "</Instruments>") } },
                              { "Samples\\Kick.wav", "Hat.wav", "Other\\Hat.wav" }),
               disk, conversion);
    EXPECT_TRUE (conversion.instrumentSamples.empty());
    EXPECT_EQ (conversion.audio, (std::vector<tonvik::MissingSampleRef> { { "/music/Samples/Kick.wav", "", "", "", "Samples\\Kick.wav" } }))
        << "one record however many layers use the file";
    // The two samples are Snare and Hat. Kick has a clear path, so it is a missing file and not an
    // unreadable name.
    EXPECT_EQ (conversion.findings, (std::vector<tonvik::ImportFinding> { { "mpc_programm_unlesbar", "3 Programme", 3 },
                                                                          { "mpc_samplename_unlesbar", "2 Samples", 2 } }));

    // Two programs of one name, or a file named otherwise: the samples belong to no track.
    Disk present { { "/music/Samples/Kick.wav" }, {} };
    for (const auto& programs : { std::map<std::string, std::string> { { "Kit.xpm", kitXml() }, { "Kit copy.xpm", kitXml() } },
                                  std::map<std::string, std::string> { { "Kit 2.xpm", kitXml() } } })
    {
        tonvik::MpcConversion loose;
        const auto samples = samplesOf (programsInput (programs), present, loose);
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE (samples.empty());
        for (const auto& sample : samples)
            EXPECT_EQ (sample.trackDawId, std::nullopt);
    }
}

TEST (MpcDevices, DeviceOfAPlugin)
{
    // The values in braces are name, format, maker, file or id, and the optional uid; slot, state
    // and role follow outside them.
    const auto device = [] (const char* format, const char* fileOrId, std::optional<std::string> uid = std::nullopt)
    { return tonvik::mpcDevice ({ "Name", format, "Maker", fileOrId, uid }, 2, true, "audioFX"); };
    const auto vst = device ("VST", "Comp.vst", "42");
    EXPECT_EQ (vst.format, "vst2");
    EXPECT_EQ (vst.pluginId, "vst2:42");
    EXPECT_EQ (vst.fileName, "Comp.vst");
    EXPECT_EQ (vst.name, "Name");
    EXPECT_EQ (vst.vendor, "Maker");
    EXPECT_EQ (vst.slot, 2);
    EXPECT_EQ (vst.enabled, true);
    EXPECT_EQ (vst.role, "audioFX");
    // A VST is identified by its uid. Without one the id stays empty and is not made up from the
    // file name, while the format is still known.
    EXPECT_EQ (device ("VST", "Comp.vst").pluginId, "");
    EXPECT_EQ (device ("VST", "Comp.vst").format, "vst2");
    EXPECT_EQ (device ("MPC", "MPC:Reverb").pluginId, "builtin:mpc:Reverb");
    // The prefix is optional, and both spellings must lead to the same id.
    EXPECT_EQ (device ("MPC", "Reverb").pluginId, "builtin:mpc:Reverb");
    EXPECT_EQ (device ("MPC", "").pluginId, "");
    EXPECT_EQ (device ("MPC", "").format, "builtin");
    // For other formats neither the uid nor the file entry is trusted to identify the plugin, so
    // both results stay empty. The name is kept so that the device can still be shown.
    for (const auto* other : { "AU", "VST3" })
    {
        const auto unknown = device (other, "x", "42");
        EXPECT_EQ (unknown.format, "unknown");
        EXPECT_EQ (unknown.pluginId, "");
        EXPECT_EQ (unknown.fileName, "");
        EXPECT_EQ (unknown.name, "Name");
    }
}

TEST (MpcDevices, ProgramsAndMixerChannels)
{
    // The uid has leading zeros, which must be gone in the id vst2:42. The plugin has one insert
    // of its own, and the two instruments hold three more between them.
    const auto synth = programXml ("Plugin", "Kit",
                                   "<Name>Synth</Name><FormatName>VST</FormatName><FileOrID>Synth.vst</FileOrID><UID>00042</UID>"
                                   "<IsInstrument>0</IsInstrument>"
                                       + insertXml ("Insert1", "MPC", "MPC:Delay", "Delay") + "<Instruments>"
                                       + "<Instrument number=\"1\">" + insertXml ("Insert1", "MPC", "A") + "</Instrument>"
                                       + "<Instrument number=\"2\">" + insertXml ("Insert1", "MPC", "B") + insertXml ("Insert2", "MPC", "C")
                                       + "</Instrument></Instruments>");
    auto input = programsInput ({ { "Kit.xpm", synth } });
    input.project.mixerChannels.push_back ({ "Drums Bus", { { 0, { "Reverb", "MPC", "Maker", "MPC:Reverb", std::nullopt }, true } } });
    tonvik::MpcConversion conversion;
    mpc::addMpcDevices (input, kitOnTwoTracks, conversion);

    // The program gives two devices, the plugin and its insert, for each of two tracks, and the
    // mixer channel adds one: 2 * 2 + 1 = 5.
    ASSERT_EQ (conversion.devices.size(), 5u);
    for (int i = 0; i < 2; ++i)
    {
        // The devices of a track stand together, plugin first and insert second, so track i begins
        // at index 2 * i. The channel device comes last, at index 4.
        const auto& instrument = conversion.devices[std::size_t (2 * i)];
        EXPECT_EQ (instrument.pluginId, "vst2:42");
        EXPECT_EQ (instrument.role, std::nullopt) << "IsInstrument 0";
        // The plugin itself has no place in the insert chain, whereas Insert1 becomes slot 0.
        EXPECT_EQ (instrument.slot, std::nullopt);
        EXPECT_EQ (instrument.trackDawId, i == 0 ? "mpc_track_0" : "mpc_track_2");
        const auto& delay = conversion.devices[std::size_t (2 * i + 1)];
        EXPECT_EQ (delay.pluginId, "builtin:mpc:Delay");
        EXPECT_EQ (delay.role, "audioFX");
        EXPECT_EQ (delay.slot, 0);
        EXPECT_EQ (delay.trackDawId, instrument.trackDawId);
    }
    EXPECT_EQ (conversion.devices[4].channel, "Drums Bus");
    EXPECT_EQ (conversion.devices[4].trackDawId, std::nullopt);
    // A, B and C are counted as they stand in the program, so the result is 3 and not 6, although
    // two tracks play it.
    EXPECT_EQ (conversion.findings, (std::vector<tonvik::ImportFinding> { { "mpc_pad_effekte_nicht_gelesen", "Effekte an Pads", 3 } }));

    auto instrumentOne = programsInput ({ { "Kit.xpm", programXml ("Plugin", "Kit", "<Name>S</Name><IsInstrument>1</IsInstrument>") } });
    tonvik::MpcConversion one;
    // With an empty map the plugin must still be listed once, without a track, instead of
    // vanishing.
    mpc::addMpcDevices (instrumentOne, {}, one);
    ASSERT_EQ (one.devices.size(), 1u);
    EXPECT_EQ (one.devices[0].role, "instrument");
    EXPECT_EQ (one.devices[0].trackDawId, std::nullopt) << "no track plays it";
    EXPECT_TRUE (one.findings.empty());
}
} // namespace
