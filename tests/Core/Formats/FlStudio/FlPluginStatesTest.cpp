/*
 * Checks how the plugin states stored in an FL Studio project are turned into preset files of each
 * plugin format, or into a reason why that is not possible. The helpers build the data from the
 * inside out: a state for one format, then the wrapper records around it, then a project with one
 * channel that holds the result. readFlStudioPluginStates reads those bytes, and the tests compare
 * format, identifier, state bytes and reason. A state with a reason carries no bytes, and a device
 * that cannot be exported still has its entry. The last test runs over real project files and
 * compares the states with the device list.
 */
#include "Core/Formats/FlStudio/FlDevices.h"
#include "Core/Formats/FlStudio/FlPluginStates.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/PluginStates/PluginStateFixtures.h"
#include "FlpBytes.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

namespace
{
using namespace tonvik;
using namespace tonvik::test;

// One wrapper record before it is written; its size is not stored here, since wrapperData takes it
// from `data`.
struct Rec
{
    std::uint32_t id;
    Bytes data;
};

Bytes le32 (std::uint32_t value)
{
    Bytes out;
    appendLe (out, value, 4);
    return out;
}

Bytes floatWord (float value)
{
    // Copying the bits keeps NaN and every other value as it is, and le32 then fixes the byte
    // order whatever the host uses.
    std::uint32_t word;
    std::memcpy (&word, &value, 4);
    return le32 (word);
}

/** Wrapper data: four unread bytes, the records, then the plugin file as a record of its own
    (last, so no record header joins its text). */
Bytes wrapperData (const std::vector<Rec>& records, std::string_view file)
{
    Bytes data { 1, 0, 0, 0 };
    auto all = records;
    // An empty name writes no file record at all, which differs from a record with empty text.
    if (! file.empty())
        all.push_back ({ 54, bytesOf (file) });
    for (const auto& record : all)
    {
        // Each record has a 12-byte header, a 4-byte id and an 8-byte size, followed by its data.
        // The size limit test relies on this 12.
        appendLe (data, record.id, 4);
        appendLe (data, record.data.size(), 8);
        appendBytes (data, record.data);
    }
    return data;
}

std::vector<ExportPluginState> statesOf (const Flp& file)
{
    // The bytes need a name of their own because the reader takes a pointer and a size, and both
    // must refer to the same live buffer.
    const auto bytes = file.bytes();
    return readFlStudioPluginStates (bytes.data(), bytes.size());
}

std::vector<ExportPluginState> channelPlugin (const Bytes& data)
{
    // Channel 0 of type 2 with the wrapper as its plugin: this is why the tests built on it expect
    // one state, with the track key "fl_track_0".
    return statesOf (Flp().version ("20.8.4").event (64, 0).event (21, 2).utf16 (201, "Fruity Wrapper").data (213, data));
}

constexpr std::uint32_t vst2Id = 1937337393;
// The expected identifier shows the byte order: 1, 0, 0, 0 is read as a little-endian word and
// gives 00000001, the pairs 2, 0 and 3, 0 give 0002 and 0003, and the last eight bytes are taken
// as they stand.
const Bytes vst3ClassRecord { 1, 0, 0, 0, 2, 0, 3, 0, 4, 5, 6, 7, 8, 9, 10, 11 };

Bytes vst2Chunk (std::uint8_t kind, const Bytes& chunk)
{
    // The header before the chunk is 21 bytes: the word -9, the kind byte, the word -2, the chunk
    // size and two zero words. The kind decides how the rest is read; 12 and 13 are accepted with
    // a chunk here, 7 is not.
    Bytes state = le32 (static_cast<std::uint32_t> (-9));
    state.push_back (kind);
    appendBytes (state, le32 (static_cast<std::uint32_t> (-2)));
    appendBytes (state, le32 (static_cast<std::uint32_t> (chunk.size())));
    appendBytes (state, le32 (0));
    appendBytes (state, le32 (0));
    appendBytes (state, chunk);
    return state;
}

/** Kind 5 in its short form: two zero words, then the value area. */
Bytes vst2Floats (const std::vector<float>& values)
{
    Bytes state = le32 (static_cast<std::uint32_t> (-9));
    state.push_back (5);
    appendBytes (state, le32 (0));
    appendBytes (state, le32 (0));
    // The count has to match the floats that follow, since nothing else marks where they end.
    // Three values make 12 bytes, then come the word 1 and 25 filler bytes.
    appendBytes (state, le32 (static_cast<std::uint32_t> (values.size())));
    for (const auto value : values)
        appendBytes (state, floatWord (value));
    appendBytes (state, le32 (1));
    state.resize (state.size() + 25, 0x7f);
    return state;
}

Bytes vst3State (const Bytes& component)
{
    // The component starts at offset 92: 80 zero bytes, then the word 3, the component size and a
    // zero word. A state of 91 bytes, as used in the table below, cannot even hold this header.
    Bytes state (80, 0);
    appendBytes (state, le32 (3));
    appendBytes (state, le32 (static_cast<std::uint32_t> (component.size())));
    appendBytes (state, le32 (0));
    appendBytes (state, component);
    return state;
}

Bytes auState (const std::string& preset)
{
    // The preset text follows three words, with its size in the middle one.
    Bytes state = le32 (0);
    appendBytes (state, le32 (static_cast<std::uint32_t> (preset.size())));
    appendBytes (state, le32 (0));
    appendBytes (state, bytesOf (preset));
    return state;
}

Bytes auCodes()
{
    // The order here is Wxyz, aumu, abcd, while auPresetXml takes aumu, abcd, Wxyz. Mixing up the
    // two orders would make the preset look like that of another plugin.
    Bytes codes = le32 (fourCc ("Wxyz"));
    appendBytes (codes, le32 (fourCc ("aumu")));
    appendBytes (codes, le32 (fourCc ("abcd")));
    appendBytes (codes, le32 (0));
    return codes;
}

Bytes clapId()
{
    // Three zero bytes pad the 17 characters. They are not part of the identifier, which is
    // expected to come out as "clap:org.example.synth".
    return bytesOf (std::string ("org.example.synth") + std::string (3, '\0'));
}

constexpr std::string_view dll = "C:\\VST\\Synth.dll";
constexpr std::string_view vst3File = "C:\\VST3\\Synth.vst3";
constexpr std::string_view clapFile = "/Library/Audio/Plug-Ins/CLAP/Synth.clap";
constexpr std::string_view auFile = "/Library/Audio/Plug-Ins/Components/Synth.component";

TEST (FlPluginStates, WrappedPluginsByFormat)
{
    const Bytes chunk = bytesOf ("opaque chunk");
    const auto bank = vst2BankChunk (vst2Id, chunk);
    // Four zero bytes, then an 8-byte little-endian 3, which is the length of the "xyz" behind it.
    // StateBytesOfChunksAndClap uses a shorter form without that length.
    const Bytes clapTail { 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 'x', 'y', 'z' };
    // A row either names a reason and leaves format, kind and identifier empty, or leaves the
    // reason empty and fills the other three.
    struct Case
    {
        const char* name;
        Bytes data;
        std::string format, stateKind, pluginId, reason;
    };
    // Record 50 holds the format code: 0 and 4 lead to VST2, 7 and 8 to VST3, 9 and 10 to Audio
    // Unit and 12 to CLAP, while 1 is not supported. Record 51 or 52 or 58 identifies the plugin,
    // 53 is the state and 54 the file. Chunks become "fxb" and plain values "fxp". The file name
    // matters too: FruityX.dll is refused with otherwise good data, and a .vst3 file with an Audio
    // Unit code is a mismatch, yet "VST3 thing" contradicts nothing and passes.
    const std::vector<Case> cases {
        { "VST2 chunk", wrapperData ({ { 50, le32 (0) }, { 51, le32 (vst2Id) }, { 53, vst2Chunk (13, chunk) } }, dll), "vst2", "fxb",
          "vst2:1937337393", "" },
        { "VST2 chunk that is a bank already", wrapperData ({ { 50, le32 (4) }, { 51, le32 (vst2Id) }, { 53, vst2Chunk (12, bank) } }, dll),
          "vst2", "fxb", "vst2:1937337393", "" },
        { "VST2 values", wrapperData ({ { 50, le32 (0) }, { 51, le32 (vst2Id) }, { 53, vst2Floats ({ 0.f, 0.5f, 1.f }) } }, dll), "vst2",
          "fxp", "vst2:1937337393", "" },
        { "VST2 value not a number",
          wrapperData ({ { 50, le32 (0) }, { 51, le32 (vst2Id) }, { 53, vst2Floats ({ 0.f, std::numeric_limits<float>::quiet_NaN(), 1.f }) } },
                       dll),
          "", "", "", std::string (settingsMismatchReason) },
        { "VST2 of FL Studio itself",
          wrapperData ({ { 50, le32 (0) }, { 51, le32 (vst2Id) }, { 53, vst2Chunk (13, chunk) } }, "C:\\VST\\FruityX.dll"), "", "", "",
          std::string (formatNotSupportedReason) },
        { "VST2 id zero", wrapperData ({ { 50, le32 (0) }, { 51, le32 (0) }, { 53, vst2Chunk (13, chunk) } }, dll), "", "", "",
          std::string (invalidIdentifierReason) },
        { "VST2 kind without a rule", wrapperData ({ { 50, le32 (0) }, { 51, le32 (vst2Id) }, { 53, vst2Chunk (7, chunk) } }, dll), "",
          "", "", std::string (formatNotSupportedReason) },
        { "VST3", wrapperData ({ { 50, le32 (7) }, { 52, vst3ClassRecord }, { 53, vst3State (bytesOf ("component")) } }, vst3File),
          "vst3", "vstpreset", "vst3:00000001000200030405060708090A0B", "" },
        { "VST3 of no format named by its file",
          wrapperData ({ { 50, le32 (8) }, { 52, vst3ClassRecord }, { 53, vst3State (bytesOf ("component")) } }, "VST3 thing"), "vst3",
          "vstpreset", "vst3:00000001000200030405060708090A0B", "" },
        { "VST3 state of another layout",
          wrapperData ({ { 50, le32 (7) }, { 52, vst3ClassRecord }, { 53, Bytes (91, 0) } }, vst3File), "", "", "",
          std::string (settingsMismatchReason) },
        { "CLAP", wrapperData ({ { 50, le32 (12) }, { 58, clapId() }, { 53, clapTail } }, clapFile), "clap", "clap-preset",
          "clap:org.example.synth", "" },
        { "CLAP without id", wrapperData ({ { 50, le32 (12) }, { 58, Bytes (3, 0) }, { 53, clapTail } }, clapFile), "", "", "",
          std::string (invalidIdentifierReason) },
        { "Audio Unit",
          wrapperData ({ { 50, le32 (9) }, { 52, auCodes() }, { 53, auState (auPresetXml (fourCc ("aumu"), fourCc ("abcd"), fourCc ("Wxyz"))) } },
                       auFile),
          "au", "aupreset", "au:61756D75636461627A79785742414C4B", "" },
        { "Audio Unit preset of another plugin",
          wrapperData ({ { 50, le32 (10) }, { 52, auCodes() }, { 53, auState (auPresetXml (fourCc ("aumu"), fourCc ("efgh"), fourCc ("Wxyz"))) } },
                       auFile),
          "", "", "", std::string (settingsMismatchReason) },
        { "file says VST3, record says Audio Unit",
          wrapperData ({ { 50, le32 (9) }, { 52, auCodes() }, { 53, auState (auPresetXml (fourCc ("aumu"), fourCc ("abcd"), fourCc ("Wxyz"))) } },
                       vst3File),
          "", "", "", std::string (settingsMismatchReason) },
        { "format code 1", wrapperData ({ { 50, le32 (1) }, { 53, Bytes { 1 } } }, dll), "", "", "", std::string (formatNotSupportedReason) },
        { "no format record", wrapperData ({ { 53, Bytes { 1 } } }, dll), "", "", "", std::string (formatNotSupportedReason) },
        { "no state record", wrapperData ({ { 50, le32 (0) }, { 51, le32 (vst2Id) } }, dll), "", "", "", std::string (settingsMissingReason) },
        { "records short of the end", [] { auto d = wrapperData ({ { 50, le32 (0) } }, dll); d.push_back (0); return d; }(), "", "", "",
          std::string (settingsMissingReason) },
        { "no records at all", bytesOf ("VSTx"), "", "", "", std::string (settingsMissingReason) },
        { "second state record wins",
          wrapperData ({ { 50, le32 (7) }, { 52, vst3ClassRecord }, { 53, Bytes (4, 0) }, { 53, vst3State (bytesOf ("c")) } }, vst3File),
          "vst3", "vstpreset", "vst3:00000001000200030405060708090A0B", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto states = channelPlugin (c.data);
        // Stops before `states[0]` is read if the reader returned nothing.
        ASSERT_EQ (states.size(), 1u);
        const auto& state = states[0];
        EXPECT_EQ (state.reason, c.reason);
        // Checked ahead of the reason, because a state that cannot be exported must still say
        // which track it belongs to.
        EXPECT_EQ (state.trackKey, "fl_track_0");
        // The other columns of a failing row are empty and must not be compared; what counts is
        // that no partial bytes are handed out with a reason.
        if (! c.reason.empty())
        {
            EXPECT_TRUE (state.stateBytes.empty());
            continue;
        }
        EXPECT_EQ (state.format, c.format);
        EXPECT_EQ (state.stateKind, c.stateKind);
        EXPECT_EQ (state.pluginId, c.pluginId);
        EXPECT_FALSE (state.stateBytes.empty());
    }
}

TEST (FlPluginStates, StateBytesOfChunksAndClap)
{
    const Bytes chunk = bytesOf ("opaque chunk");
    auto states = channelPlugin (wrapperData ({ { 50, le32 (0) }, { 51, le32 (vst2Id) }, { 53, vst2Chunk (13, chunk) } }, dll));
    ASSERT_EQ (states.size(), 1u);
    auto bytes = states[0].stateBytes;
    // Ensures that the two four-character reads below stay inside the buffer, and that a header
    // was really put in front of the chunk.
    ASSERT_GT (bytes.size(), chunk.size() + 12);
    EXPECT_EQ (std::string (bytes.begin(), bytes.begin() + 4), "CcnK");
    EXPECT_EQ (std::string (bytes.begin() + 8, bytes.begin() + 12), "FBCh");
    // Comparing from the back shows that the chunk ends the file unchanged, without fixing the
    // length of the header.
    EXPECT_TRUE (std::equal (chunk.rbegin(), chunk.rend(), bytes.rbegin()));

    // Here the chunk is itself a complete bank. It has to come out byte for byte, since a second
    // header around it would give a bank inside a bank.
    const auto bank = vst2BankChunk (vst2Id, chunk);
    states = channelPlugin (wrapperData ({ { 50, le32 (0) }, { 51, le32 (vst2Id) }, { 53, vst2Chunk (13, bank) } }, dll));
    ASSERT_EQ (states.size(), 1u);
    EXPECT_EQ (states[0].stateBytes, bank);

    states = channelPlugin (wrapperData ({ { 50, le32 (12) }, { 58, clapId() }, { 53, Bytes { 0, 0, 0, 0, 'x', 'y' } } }, clapFile));
    ASSERT_EQ (states.size(), 1u);
    Bytes expected = bytesOf ("clap");
    // The identifier length is written with the high byte first, unlike the words in the wrapper
    // data: 0x11 is 17, the length without the zero padding. The four zero bytes before "xy" are
    // not carried over.
    expected.insert (expected.end(), { 0, 0, 0, 0x11 });
    appendBytes (expected, bytesOf ("org.example.synth"));
    appendBytes (expected, bytesOf ("xy"));
    EXPECT_EQ (states[0].stateBytes, expected);
}

TEST (FlPluginStates, BuiltInsInsertsAndOrder)
{
    // Event 212 places the plugin and comes after its data in the project below. The payload is
    // two words, padded with zeros to 52 bytes.
    Bytes placement = le32 (3);
    appendBytes (placement, le32 (1));
    placement.resize (52, 0);
    const auto states = statesOf (Flp()
                                      .version ("20.8.4")
                                      .event (64, 0)
                                      .event (21, 0)
                                      .utf16 (201, "")
                                      .event (64, 1)
                                      .event (21, 2)
                                      .utf16 (201, "Sytrus")
                                      .data (236, {})
                                      .utf16 (201, "Fruity Wrapper")
                                      .data (213, wrapperData ({ { 50, le32 (7) }, { 52, vst3ClassRecord }, { 53, vst3State (bytesOf ("c")) } },
                                                               vst3File))
                                      .data (212, placement));
    // Channels come first in project order and the insert's plugin last. The unnamed type 0
    // channel is reported as "Sampler", and both built-in devices keep an entry although they have
    // no state to export.
    ASSERT_EQ (states.size(), 3u);
    EXPECT_EQ (states[0].deviceName, "Sampler");
    EXPECT_EQ (states[0].reason, formatNotSupportedReason);
    EXPECT_EQ (states[1].deviceName, "Sytrus");
    EXPECT_EQ (states[1].reason, formatNotSupportedReason);
    // The wrapped data is well formed, so the reason comes from where the plugin sits: on an
    // insert that belongs to no single track, which also leaves the track key empty.
    EXPECT_EQ (states[2].reason, notOnSingleTrackReason);
    EXPECT_TRUE (states[2].trackKey.empty());
}

TEST (FlPluginStates, StateDataAtAndPastTheSizeLimit)
{
    const auto withFiller = [] (std::size_t total)
    {
        auto data = wrapperData ({ { 50, le32 (7) }, { 52, vst3ClassRecord }, { 53, vst3State (bytesOf ("c")) } }, vst3File);
        // One more record of an unread id makes the data exactly `total` bytes long.
        const auto filler = total - data.size() - 12;
        appendLe (data, 200, 4);
        appendLe (data, filler, 8);
        data.resize (total, 0);
        return data;
    };
    // The limit is inclusive and applies to the whole wrapper data, not to the small VST3 state
    // inside it. One byte more and the settings count as missing, although the state record itself
    // is unchanged.
    auto states = channelPlugin (withFiller (maxPluginStateBytes));
    ASSERT_EQ (states.size(), 1u);
    EXPECT_EQ (states[0].reason, "");
    states = channelPlugin (withFiller (maxPluginStateBytes + 1));
    ASSERT_EQ (states.size(), 1u);
    EXPECT_EQ (states[0].reason, settingsMissingReason);
}

TEST (FlPluginStates, NotAProject)
{
    // The text begins like a project header but breaks off, and the second call passes no data at
    // all. Both must give an empty list instead of a state with a reason.
    const auto bytes = bytesOf ("FLhd but nothing more");
    EXPECT_TRUE (readFlStudioPluginStates (bytes.data(), bytes.size()).empty());
    EXPECT_TRUE (readFlStudioPluginStates (nullptr, 0).empty());
}

TEST (FlPluginStates, SharedProjectsGiveOneStatePerDevice)
{
    TONVIK_REQUIRE_FIXTURES (folder, "flstudio-flp");
    for (const auto& file : std::filesystem::directory_iterator (folder))
    {
        if (file.path().extension() != ".flp")
            continue;
        SCOPED_TRACE (file.path().filename().string());
        const auto bytes = readBytes (file.path());
        const auto states = readFlStudioPluginStates (bytes.data(), bytes.size());
        const auto read = readFlStudio (bytes.data(), bytes.size());
        // A project that readFlStudio rejects has to give no states either, so the two readers
        // agree on what counts as a project.
        if (! read.document)
        {
            EXPECT_TRUE (states.empty());
            continue;
        }
        const auto devices = flstudio::readFlStudioDevices (*read.document, bytes.data(), bytes.size(), nullptr);
        // States and devices are matched by index, so the sizes must agree before the loop; a
        // skipped device would shift every later pair.
        ASSERT_EQ (states.size(), devices.size());
        for (std::size_t i = 0; i < devices.size(); ++i)
        {
            EXPECT_EQ (states[i].deviceName, devices[i].name);
            if (devices[i].name == "Sampler")
            {
                EXPECT_EQ (states[i].reason, formatNotSupportedReason);
            }
            else if (devices[i].name == "Fruity Limiter")
            {
                EXPECT_EQ (states[i].reason, notOnSingleTrackReason);
            }
            // Holds for every device in these projects, whatever its name: none of them is
            // expected to yield an exportable state.
            EXPECT_TRUE (states[i].stateBytes.empty());
        }
    }
}
} // namespace
