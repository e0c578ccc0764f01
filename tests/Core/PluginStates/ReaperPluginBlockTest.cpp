/*
 * Checks what is built for REAPER from an exported plugin state: the header line, the binary state
 * and the base64 body, or the reason for a refusal. stateOf makes the input, and built and refusal
 * run the builder and record a failure when it ends the other way. Expected states are put
 * together field by field from le32, pins and joined, so a wrong number or order shows up as a
 * byte difference. The last tests cover the line splitting and the name quoting that the blocks
 * rely on.
 */
#include "Core/PluginStates/ReaperPluginBlock.h"

#include "Core/Bytes/LittleEndian.h"
#include "Core/PluginStates/ClapPreset.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/PluginStates/StockInstruments.h"
#include "PluginStateFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;
using namespace tonvik::test;

// The role decides the "i" in the header: "instrument" gives "VSTi", while "audioFX" gives "VST".
// No vendor is set, so a test that needs one adds it afterwards.
ExportPluginState stateOf (std::string format, std::string pluginId, Bytes bytes, std::string role = "instrument")
{
    ExportPluginState state;
    state.format = std::move (format);
    state.pluginId = std::move (pluginId);
    state.stateBytes = std::move (bytes);
    state.role = std::move (role);
    state.deviceName = "Lead";
    return state;
}

/** The stereo pin masks every kind but CLAP and ReaSynth writes after its first two numbers. */
Bytes pins()
{
    // Each side takes 4 + 8 + 8 = 20 bytes. With the two numbers before them, the length field
    // that follows sits at offset 48.
    Bytes out;
    for (int side = 0; side < 2; ++side)
    {
        appendLe (out, 2, 4);
        appendLe (out, 1, 8);
        appendLe (out, 2, 8);
    }
    return out;
}

Bytes joined (std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& part : parts)
        out.insert (out.end(), part.begin(), part.end());
    return out;
}

Bytes le32 (std::uint32_t value)
{
    Bytes out;
    appendLe (out, value, 4);
    return out;
}

// EXPECT is used because ASSERT cannot stand in a function that returns a value; after a failure
// the test goes on with whatever the block holds.
ReaperPluginBlock built (const ExportPluginState& state)
{
    ReaperPluginBlock block;
    EXPECT_TRUE (buildReaperPluginBlock (state, block)) << block.reason;
    return block;
}

std::string refusal (const ExportPluginState& state)
{
    ReaperPluginBlock block;
    EXPECT_FALSE (buildReaperPluginBlock (state, block));
    return block.reason;
}

TEST (ReaperPluginBlock, ReaSynthIsWrittenWithItsFixedHeaderAndState)
{
    // The state bytes are empty and still accepted, unlike those of a plugin format, because this
    // instrument's state is fixed.
    const auto block = built (stateOf ("stock", stockInstrumentId ("reaper", "reasynth"), {}));
    EXPECT_EQ (block.header, "<VST \"VSTi: ReaSynth (Cockos)\" reasynth.vst.dylib 0 \"\" "
                             "1919251321<5653547265737972656173796E746800> \"\"");
    ASSERT_EQ (block.reaperState.size(), 118u);
    // The same number as in the header, here as four little-endian bytes.
    EXPECT_EQ (readLe32 (block.reaperState.data()), 1919251321u);
    EXPECT_EQ (readLe32 (block.reaperState.data() + 4), 0xFEED5EEFu);
    EXPECT_EQ (readLe32 (block.reaperState.data() + 32), 68u) << "the parameter data";
    // The 118 bytes split into 96 and 22. The first line has 128 characters, the second 32, ending
    // in "==" because 22 leaves one byte over after groups of three.
    EXPECT_EQ (block.body, "eXNlcu9e7f4AAAAAAgAAAAEAAAAAAAAAAgAAAAAAAABEAAAAAAAAAAAAEADvvq3eDfCt3qabxDsXt9E6AAAAAAAAAAAAAAAAzk0AP+lniD0AAAAAAAAAPwAAgD8AAIA/\n"
                           "AAAAPwAAAAAAAAAAAAAAAAAAEAAAAA==\n");

    // One identifier belongs to another target, the other has the right target but an unknown key.
    for (const auto& other : { stockInstrumentId ("ableton", "operator"), std::string ("stock:reaper:other") })
        EXPECT_EQ (refusal (stateOf ("stock", other, {})), "This instrument cannot be written to REAPER") << other;
}

TEST (ReaperPluginBlock, Vst3StatesCarryComponentAndController)
{
    const std::string classId = "0123456789ABCDEF0123456789ABCDEF";

    // A chosen instrument without settings: empty component and controller, no-controller flag.
    auto chosen = stateOf ("vst3", "vst3:0123456789abcdef0123456789abcdef", {});
    // This flag is what lets empty settings through; the last check of this test is refused
    // without it.
    chosen.chosen = true;
    const auto empty = built (chosen);
    EXPECT_EQ (empty.header, "<VST \"VST3i: Lead\" \"\" 0 \"\" 0{" + classId + "} \"\"");
    EXPECT_EQ (empty.reaperState, joined ({ le32 (0), le32 (0xFEED5EEE), pins(), le32 (16), le32 (1), le32 (0xFFFF), le32 (0),
                                            le32 (1), le32 (0), le32 (0), Bytes (6, 0) }));

    // Lower-case digits in the identifier against an upper-case preset are the same plugin.
    Vst3File preset;
    preset.component = bytesOf ("abc");
    preset.controller = bytesOf ("de");
    auto effect = stateOf ("vst3", "vst3:0123456789abcdef0123456789abcdef", preset.build(), "audioFX");
    const auto block = built (effect);
    EXPECT_EQ (block.header, "<VST \"VST3: Lead\" \"\" 0 \"\" 0{" + classId + "} \"\"");
    // The length 21 counts both parts with their 8-byte heads: 4 + 4 + 3 for "abc" and 4 + 4 + 2
    // for "de". The two numbers right after it and the six closing zeros are not counted. With
    // both parts empty the same sum gives the 16 above.
    EXPECT_EQ (block.reaperState, joined ({ le32 (0), le32 (0xFEED5EEE), pins(), le32 (21), le32 (1), le32 (0), le32 (3), le32 (1),
                                            bytesOf ("abc"), le32 (2), le32 (0), bytesOf ("de"), Bytes (6, 0) }));
    EXPECT_EQ (block.body, makeBase64Lines (block.reaperState));

    effect.pluginId = "vst3:FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF";
    EXPECT_EQ (refusal (effect), "Plugin settings do not match the plugin");
    effect.stateBytes = bytesOf ("not a preset");
    EXPECT_EQ (refusal (effect), "Plugin settings do not match the plugin");
    EXPECT_EQ (refusal (stateOf ("vst3", "vst3:" + classId, {})), "Plugin settings are empty") << "not a chosen instrument";
}

TEST (ReaperPluginBlock, Vst2ProgramsAndChunksAndTheirIdentifiers)
{
    // A parameter program: its big-endian floats turn little-endian.
    auto program = vst2ParameterProgram (1234, 2);
    // The head and the name field take 28 bytes each, so the values start at 56 and this is the
    // second one. Making it 1.0 beside the first one's 0.5 lets the test see their order.
    pokeBe (program, 60, 0x3F800000, 4);
    const auto fromProgram = built (stateOf ("vst2", "vst2:1234", program));
    EXPECT_EQ (fromProgram.header, "<VST \"VSTi: Lead\" \"\" 0 \"\" 1234 \"\"");
    // The length 16 covers the two marker numbers and the two values, four bytes each.
    EXPECT_EQ (fromProgram.reaperState, joined ({ le32 (1234), le32 (0xFEED5EEF), pins(), le32 (16), le32 (0), le32 (0), le32 (0xDEADBEEF),
                                                  le32 (0xDEADF00D), le32 (0x3F000000), le32 (0x3F800000), Bytes (6, 0) }));

    // A bank chunk keeps its current program.
    const auto fromBank = built (stateOf ("vst2", "vst2:1234", vst2BankChunk (1234, bytesOf ("opaque"), 2, 3), "audioFX"));
    EXPECT_EQ (fromBank.header, "<VST \"VST: Lead\" \"\" 0 \"\" 1234 \"\"");
    // The 3 after the length and the 1 is the current program, taken from the bank; the length 6
    // is that of "opaque" alone.
    EXPECT_EQ (fromBank.reaperState, joined ({ le32 (1234), le32 (0xFEED5EEE), pins(), le32 (6), le32 (1), le32 (3), bytesOf ("opaque"), Bytes (6, 0) }));

    const auto bank = vst2BankChunk (1234, bytesOf ("opaque"));
    // The header takes its number from the identifier, not from the bank, which holds 1234 here.
    // 4294967295 is the largest 32-bit number; the next one up, no digits, a trailing letter and a
    // minus sign are refused.
    EXPECT_EQ (built (stateOf ("vst2", "vst2:4294967295", bank)).header, "<VST \"VSTi: Lead\" \"\" 0 \"\" 4294967295 \"\"");
    for (const auto* id : { "vst2:4294967296", "vst2:", "vst2:12a", "vst2:-1" })
        EXPECT_EQ (refusal (stateOf ("vst2", id, bank)), "Plugin settings do not match the plugin") << id;
    EXPECT_EQ (refusal (stateOf ("vst2", "vst2:1234", bytesOf ("CcnK"))), "Plugin settings do not match the plugin");
    // 65535 is refused as a current program, although the bank is otherwise built like the
    // accepted ones.
    EXPECT_EQ (refusal (stateOf ("vst2", "vst2:1234", vst2BankChunk (1234, bytesOf ("x"), 2, 65535))), "Plugin settings do not match the plugin");
}

TEST (ReaperPluginBlock, AudioUnitsAreNamedByTheirCodes)
{
    const auto text = auPresetXml (fourCc ("aumu"), fourCc ("abcd"), fourCc ("Wxyz"));
    auto state = stateOf ("au", "au:61756D75636461627A79785742414C4B", bytesOf (text));
    const auto plain = built (state);
    // The header carries the codes as decimal numbers, so "aumu", 0x61756D75, appears as
    // 1635085685.
    const auto codes = std::to_string (fourCc ("aumu")) + " " + std::to_string (fourCc ("abcd")) + " " + std::to_string (fourCc ("Wxyz"));
    EXPECT_EQ (plain.header, "<AU \"AUi: Lead\" \"Lead\" \"\" " + codes) << "no parentheses without a vendor";
    // The preset's XML is stored unchanged behind its byte length.
    EXPECT_EQ (plain.reaperState, joined ({ le32 (1001), le32 (0), pins(), le32 (static_cast<std::uint32_t> (text.size())), bytesOf (text),
                                            le32 (1), Bytes (6, 0) }));

    state.vendor = "Maker";
    state.role = "audioFX";
    EXPECT_EQ (built (state).header, "<AU \"AU: Lead (Maker)\" \"Lead\" \"\" " + codes);

    // Readable XML is not enough: without the type, subtype and manufacturer there is nothing to
    // name the plugin by.
    state.stateBytes = bytesOf ("<?xml version=\"1.0\"?><plist><dict></dict></plist>");
    EXPECT_EQ (refusal (state), "Plugin settings do not match the plugin");
}

TEST (ReaperPluginBlock, ClapStatesGoBetweenStateLinesWithoutThePresetHead)
{
    Bytes preset;
    ASSERT_TRUE (writeClapPreset ("com.maker.synth", bytesOf ("inner"), preset));
    const auto block = built (stateOf ("clap", "clap:com.maker.synth", preset));
    EXPECT_EQ (block.header, "<CLAP \"CLAPi: Lead\" com.maker.synth \"\"");
    // The preset's head is gone, and only the plugin's own bytes remain to be encoded.
    EXPECT_EQ (block.reaperState, bytesOf ("inner"));
    EXPECT_EQ (block.body, "<STATE\naW5uZXI=\n>\n");

    EXPECT_EQ (built (stateOf ("clap", "com.maker.synth", preset)).header, "<CLAP \"CLAPi: Lead\" com.maker.synth \"\"")
        << "the prefix is taken off only when it is there";
    // The identifier stands in the header without quotes, so a space, tab or quote mark in it
    // would break the line into wrong fields.
    for (const auto* id : { "clap:com maker", "clap:", "clap:it's", "clap:say\"", "clap:tab\there" })
        EXPECT_EQ (refusal (stateOf ("clap", id, preset)), "Plugin identifier is invalid") << id;
    EXPECT_EQ (refusal (stateOf ("clap", "clap:com.maker.other", preset)), "Plugin settings do not match the plugin");

    // A head with its big-endian length 15 and the identifier, but nothing after it. The file is
    // not empty, yet the state inside is.
    Bytes headOnly = bytesOf ("clap");
    appendBe (headOnly, 15, 4);
    appendText (headOnly, "com.maker.synth");
    EXPECT_EQ (refusal (stateOf ("clap", "clap:com.maker.synth", headOnly)), "Plugin settings are empty");
}

TEST (ReaperPluginBlock, EmptySettingsAndOtherFormatsAreRefused)
{
    EXPECT_EQ (refusal (stateOf ("clap", "clap:com.maker.synth", {})), "Plugin settings are empty");
    EXPECT_EQ (refusal (stateOf ("lv2", "lv2:x", {})), "Plugin settings are empty") << "the empty test comes before the format";
    EXPECT_EQ (refusal (stateOf ("lv2", "lv2:x", bytesOf ("x"))), "This plugin format cannot be written to REAPER yet");
}

TEST (ReaperPluginBlock, Base64LinesHoldAtMost96Bytes)
{
    // No bytes give no line at all, not a lone line break.
    EXPECT_EQ (makeBase64Lines ({}), "");
    const Bytes full (96, 0xAB);
    const auto one = makeBase64Lines (full);
    // 96 bytes are 32 groups of three, so 128 characters and a line break, with no padding. Only
    // the last line of a longer text can therefore end in "=".
    ASSERT_EQ (one.size(), 129u);
    EXPECT_EQ (one.back(), '\n');
    EXPECT_EQ (one.find ('='), std::string::npos);

    const Bytes more (97, 0xAB);
    const auto two = makeBase64Lines (more);
    EXPECT_EQ (two.substr (0, 129), one);
    EXPECT_EQ (two.substr (129), "qw==\n");
}

TEST (ReaperPluginBlock, NamesAreQuotedWithAMarkTheyDoNotHold)
{
    // The double quote is tried first, then the single quote, then the backtick. A name with all
    // three is put in backticks and its own backticks become single quotes. A carriage return and
    // a line feed each become a space, so "\r\n" leaves two.
    const struct
    {
        const char* name;
        const char* quoted;
    } cases[] = {
        { "Plain", "\"Plain\"" },
        { "Say \"hi\"", "'Say \"hi\"'" },
        { "It's \"x\" `y`", "`It's \"x\" 'y'`" },
        { "two\r\nlines", "\"two  lines\"" },
        { "", "\"\"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (reaper::quote (c.name), c.quoted) << c.name;

    // The mark is chosen for the whole first field, prefix included; the empty fields after it
    // keep double quotes.
    auto state = stateOf ("vst2", "vst2:1234", vst2BankChunk (1234, bytesOf ("opaque")));
    state.deviceName = "Bob's \"Best\"";
    EXPECT_EQ (built (state).header, "<VST `VSTi: Bob's \"Best\"` \"\" 0 \"\" 1234 \"\"");
}
} // namespace
