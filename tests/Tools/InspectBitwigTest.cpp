/*
 * Builds Bitwig project files byte by byte and checks what the inspect tool prints for them as
 * summary, with --devices and with --plugin-states. A test puts together an object tree with the
 * fixture helpers, lets projectFile or a StreamWriter turn it into bytes, stores these with
 * written and passes the path to the tool. The output is then split into one JSON value per file,
 * in the order of the arguments, so results are matched to inputs by index.
 */
#include "Core/ArchiveFixtures.h"
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Support/BitwigProjectFiles.h"
#include "Support/TestSupport.h"
#include "Tools/InspectLine.h"
#include "Tools/InspectRun.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::bitwig;
using tonvik::test::freshFolder;
using tonvik::test::inspect;
using tonvik::test::jsonLines;
using W = StreamWriter;
namespace fs = std::filesystem;

// The marker "(none)" keeps a field without a string apart from one that holds an empty string.
// The devices test relies on this where it expects "" for channel, fileName and container.
std::string text (const tonvik::JsonValue& value, const char* field)
{
    const auto* found = tonvik::jsonString (value.member (field));
    return found != nullptr ? *found : "(none)";
}

fs::path written (const fs::path& file, const Bytes& bytes)
{
    tonvik::test::writeBytes (file, bytes);
    return file;
}

/** A file whose root object ends at byte `end` and whose header says the stream ends at `expected`. */
Bytes streamEndingAt (std::size_t end, std::size_t expected)
{
    // The padding is a byte field inside the track group, so each padding byte moves the end of
    // the root object by one. Measuring the file with no padding first gives the amount to add: if
    // it were 800 bytes long, an end at 5000 would need 4200. The end asked for must not be below
    // the unpadded size, or the unsigned subtraction wraps to a huge number.
    const auto rootWith = [] (std::size_t padding)
    { return projectRoot (transport(), trackGroup ({}, { { 99, W::bytes (Bytes (padding, 0)) } })); };
    const auto unpadded = projectFile (rootWith (0)).size();
    StreamWriter w;
    // The header announces the later end, and zero bytes fill the gap so that the file really
    // reaches it. For 5000 and 6000 that is 1000 bytes after the root object. For the same reason
    // expected must not be smaller than end.
    w.dataEnd = expected;
    w.trailing = Bytes (expected - end, 0);
    return w.file (rootWith (end - unpadded), metaBlock (w, {}));
}

TEST (InspectBitwig, ProjectsThatCannotBeReadSayWhy)
{
    const auto folder = freshFolder ("bitwig-errors");
    // Each case breaks one thing: the content type, the version, the track group, the class of the
    // root object, and the place where the stream ends. The messages are compared in full, so a
    // change of wording in the tool has to be made here too.
    const std::pair<Bytes, std::string> cases[] = {
        { projectFile (projectRoot ({}, trackGroup ({})), { "5.2", "application/x-preset" }),
          "Bitwig nicht umwandelbar: keine Bitwig-Projektdatei, sondern application/x-preset" },
        { projectFile (projectRoot ({}, trackGroup ({})), { std::nullopt, "application/bitwig-project" }),
          "Bitwig nicht umwandelbar: Bitwig-Version fehlt im Angabenblock" },
        { projectFile (projectRoot (transport(), {})), "Bitwig nicht umwandelbar: das Dokument hat keine Spurgruppe" },
        { projectFile (W::obj (47, { { 2, W::object (trackGroup ({})) } })), "Bitwig nicht umwandelbar: Wurzel ist kein Bitwig-Dokument" },
        { streamEndingAt (5000, 6000), "Bitwig-Datei nur teilweise gelesen: der Objektstrom endet bei 5000 statt bei 6000" },
    };

    juce::StringArray arguments;
    for (std::size_t i = 0; i < std::size (cases); ++i)
        arguments.add (written (folder / ("case" + std::to_string (i) + ".bwproject"), cases[i].first).string());

    // All files go through a single run, which shows that a file that cannot be read does not stop
    // the ones after it. The line count is asserted before the lines are used as an index into
    // cases.
    const auto [output, exitCode] = inspect (arguments);
    EXPECT_EQ (exitCode, 1);
    const auto lines = jsonLines (output);
    ASSERT_EQ (lines.size(), std::size (cases)) << output;
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ (text (lines[i], "errorCode"), cases[i].second) << i;
}

TEST (InspectBitwig, TheTransportGivesTempoAndTimeSignature)
{
    const auto folder = freshFolder ("bitwig-transport");
    // The time signature is packed into one integer, the numerator from bit 26 up and the
    // denominator's power of two from bit 4 up. The 268435488 used further down is 4 * 2^26 + 2 *
    // 16, so 4 over 2^2, or 4/4. Here the numerator is 6 and the exponent 7, which would mean
    // 6/128; the test expects this to be turned down with a null time signature and one finding,
    // while the tempo is still read.
    const auto sevenExponent = 6 * (std::int64_t { 1 } << 26) + 7 * 16;
    // The tempo is stored here as a 32-bit integer, unlike the 127.5 of the second file, and must
    // be read all the same.
    const auto whole = written (folder / "whole.bwproject",
                                projectFile (projectRoot (W::obj (cls::transport, { { 1, W::object (W::obj (cls::tempoParameter, { { key::parameterValue, W::int32 (120) } })) } }),
                                                          trackGroup ({}))));
    const auto fraction = written (folder / "fraction.bwproject", projectFile (projectRoot (transport (127.5, sevenExponent), trackGroup ({})), { "5.2.1", std::nullopt }));
    const auto lines = jsonLines (inspect ({ whole.string(), fraction.string() }).first);
    ASSERT_EQ (lines.size(), 2u);

    EXPECT_EQ (text (lines[0], "format"), "bitwig");
    EXPECT_EQ (text (lines[0], "application"), "Bitwig Studio 5.2");
    EXPECT_EQ (text (lines[0], "tempo"), "120");
    EXPECT_EQ (text (lines[1], "tempo"), "127.5");
    EXPECT_EQ (text (lines[1], "application"), "Bitwig Studio 5.2.1");
    EXPECT_EQ (lines[1].member ("timeSignature")->kind, tonvik::JsonValue::Kind::null);
    const auto& findings = lines[1].member ("findings")->items;
    ASSERT_EQ (findings.size(), 1u);
    EXPECT_EQ (text (findings[0], "code"), "taktart_nicht_lesbar");

    const auto fourFour = written (folder / "fourfour.bwproject", projectFile (projectRoot (transport (120, 268435488), trackGroup ({})))) ;
    EXPECT_EQ (text (jsonLines (inspect ({ fourFour.string() }).first).at (0), "timeSignature"), "4/4");
}

TEST (InspectBitwig, DevicesModeListsEachDevice)
{
    const auto folder = freshFolder ("bitwig-devices");
    const W w;
    // The id is written in lower case and expected back in upper case behind "vst3:". No enabled
    // key is set, which the tool must report as null and not as true or false.
    const auto pad = pluginDevice (cls::vst3Device, cls::vst3Plugin, { { key::deviceName, w.text ("Pad") }, { key::vendor, w.text ("Maker") },
                                                                        { key::pluginId, w.text ("abcdef0123456789abcdef0123456789") },
                                                                        { key::role, W::int32 (2) } });
    // With no device name this one is left out of the list but still takes up slot 1, so Pad is at
    // slot 0 and Fx at slot 2.
    const auto nameless = pluginDevice (cls::vst3Device, cls::vst3Plugin, { { key::pluginId, w.text ("00") } });
    const auto fx = pluginDevice (cls::clapDevice, cls::clapPlugin, { { key::deviceName, w.text ("Fx") }, { key::clapId, w.text ("com.fx") },
                                                                      { key::enabled, W::boolean (false) } });
    const auto file = written (folder / "Devices.bwproject",
                               projectFile (projectRoot (transport(), trackGroup ({ track (w, "Keys", 0, { deviceChain ({ pad, nameless, fx }) }) }))));

    const auto [output, exitCode] = inspect ({ "--devices", file.string() });
    EXPECT_EQ (exitCode, 0);
    const auto lines = jsonLines (output);
    ASSERT_EQ (lines.size(), 1u) << output;
    EXPECT_EQ (text (lines[0], "file"), file.string());
    const auto& devices = lines[0].member ("devices")->items;
    ASSERT_EQ (devices.size(), 2u) << output;
    EXPECT_EQ (text (devices[0], "track"), "bw_track_0");
    EXPECT_EQ (text (devices[0], "channel"), "");
    EXPECT_EQ (tonvik::jsonInteger (devices[0].member ("slot")), 0);
    EXPECT_EQ (text (devices[0], "format"), "vst3");
    EXPECT_EQ (text (devices[0], "role"), "instrument");
    EXPECT_EQ (devices[0].member ("enabled")->kind, tonvik::JsonValue::Kind::null);
    EXPECT_EQ (text (devices[0], "name"), "Pad");
    EXPECT_EQ (text (devices[0], "pluginId"), "vst3:ABCDEF0123456789ABCDEF0123456789");
    EXPECT_EQ (text (devices[0], "vendor"), "Maker");
    EXPECT_EQ (text (devices[0], "fileName"), "");
    EXPECT_EQ (text (devices[0], "container"), "");
    EXPECT_EQ (tonvik::jsonInteger (devices[1].member ("slot")), 2) << "the nameless device keeps its slot";
    EXPECT_EQ (tonvik::jsonBool (devices[1].member ("enabled")), false);

    EXPECT_EQ (inspect ({ "--devices", (folder / "missing.bwproject").string() }).second, 1);
}

TEST (InspectBitwig, PluginStatesModeReadsBitwigProjects)
{
    const auto folder = freshFolder ("bitwig-states");
    const W w;
    const std::string id = "ABCDEF0123456789ABCDEF0123456789";
    // These bytes are just the header of a VST3 preset: 4 for the mark, 4 for the version, 32 for
    // the class id and 8 that resize fills with zeros, 48 in all. The explicit length 8 is needed
    // because the literal contains zero bytes; without it the string would end after the \x01.
    auto preset = tonvik::test::bytesOf (std::string ("VST3\x01\0\0\0", 8) + id);
    preset.resize (48, 0);
    const auto device = pluginDevice (cls::vst3Device, cls::vst3Plugin, { { key::deviceName, w.text ("Pad") }, { key::pluginId, w.text (id) },
                                                                           { key::stateFile, w.text ("a.vstpreset") } });
    // The device names only "a.vstpreset", while the archive entry lies under "plugin-states/".
    // The two names have to match apart from that folder for the state to be found.
    const auto archive = tonvik::test::buildZip ({ { { "plugin-states/a.vstpreset", preset } } });
    const auto file = written (folder / "States.bwproject",
                               projectFile (projectRoot (transport(), trackGroup ({ track (w, "A", 0, { deviceChain ({ device }) }),
                                                                                    track (w, "B", 0, { deviceChain ({ device }) }) })),
                                            {}, archive));

    const auto [output, exitCode] = inspect ({ "--plugin-states", file.string() });
    EXPECT_EQ (exitCode, 0);
    const auto lines = jsonLines (output);
    ASSERT_EQ (lines.size(), 1u) << output;
    EXPECT_EQ (text (lines[0], "format"), "bitwig");
    const auto& states = lines[0].member ("states")->items;
    ASSERT_EQ (states.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ (text (states[i], "trackKey"), "bw_track_" + std::to_string (i));
        // Both tracks hold the same device with the same state file, and both states must be
        // listed. The trackIndex is 0 each time, so it is trackKey that tells the tracks apart.
        EXPECT_EQ (tonvik::jsonInteger (states[i].member ("trackIndex")), 0);
        EXPECT_EQ (text (states[i], "stateKind"), "vstpreset");
        EXPECT_EQ (tonvik::jsonInteger (states[i].member ("bytes")), 48);
    }
}
} // namespace
