/*
 * Builds small REAPER projects as text, reads them with readReaperPluginStates and checks which
 * plugin states come out and which reason a refused block gets. The first helpers assemble the
 * binary state of a plugin word by word; lines() turns it into Base64 text, and block(), chain()
 * and the project fixtures nest that text into a complete project. statesOf() and onlyState() read
 * it back. Many tests are tables whose rows differ from a usable block in one detail, so a failing
 * row points at one rule. The helpers share nothing but constants, so the tests do not depend on
 * their order.
 */
#include "Core/Formats/Reaper/ReaperPluginStates.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Bytes/LittleEndian.h"
#include "Core/PluginStates/ReaperPluginBlock.h"
#include "Core/PluginStates/VstPreset.h"
#include "ReaperFixtures.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
using namespace tonvik;
using namespace tonvik::test;
using Bytes = std::vector<std::uint8_t>;

/** REAPER's wrapping head: the first word, the form tag and two pin lists of two entries. */
Bytes wrapped (std::uint32_t form, std::uint32_t first = 1919247213)
{
    Bytes out;
    put32 (out, first);
    put32 (out, form);
    // The head comes to 4 + 4 + 2 * (4 + 16) = 48 bytes. The builders below append their length
    // word directly after it, so another number of pin entries here would also move lengthAt.
    for (int side = 0; side < 2; ++side)
    {
        put32 (out, 2);
        out.insert (out.end(), 16, 0);
    }
    return out; // the length word goes at 48
}

// Tests that patch a finished state count from this offset: +0 is the length, +4 the next word, +8
// the word after that.
constexpr std::size_t lengthAt = 48;

Bytes bytesOf (std::string_view text)
{
    return Bytes (text.begin(), text.end());
}

// Copies the bit pattern instead of converting the number, so 0.5f is written as the word
// 0x3F000000. This also lets NaN and negative zero reach the reader unchanged.
void putFloat (Bytes& out, float value)
{
    std::uint32_t word = 0;
    std::memcpy (&word, &value, sizeof word);
    put32 (out, word);
}

// The six bytes that follow a state without a program name: two zero bytes, the flag byte 0x10 and
// three more zeros. chunkState() ends in the same six when its name is empty.
Bytes tail()
{
    return { 0, 0, 0x10, 0, 0, 0 };
}

// Builds the form that stores bare parameter values. The length word counts the two marker words
// and the values but not the program word, so three values give 4 * 3 + 8 = 20. The default
// program word is program 0 with the flag 0x00100000; `trailing` sets how many zero bytes follow
// the values.
Bytes parameterState (const std::vector<float>& values, std::uint32_t programWord = 0x00100000, std::size_t trailing = 6)
{
    auto out = wrapped (0xFEED5EEF);
    put32 (out, static_cast<std::uint32_t> (4 * values.size() + 8));
    put32 (out, 0);
    put32 (out, programWord);
    put32 (out, 0xDEADBEEF);
    put32 (out, 0xDEADF00D);
    for (const auto value : values)
        putFloat (out, value);
    out.insert (out.end(), trailing, 0);
    return out;
}

// Builds the form that carries an opaque chunk. Here the length word counts the chunk alone; the
// program name follows it between two zero bytes, and the last four bytes begin with the flag
// 0x10.
Bytes chunkState (const Bytes& chunk, std::uint16_t program = 3, const std::string& name = "Init")
{
    auto out = wrapped (0xFEED5EEE);
    put32 (out, static_cast<std::uint32_t> (chunk.size()));
    put32 (out, 1);
    // The program is split low byte first, so program 3 is written as 03 00 10 00, the same layout
    // as the program word 0x00100003 of the parameter form.
    out.insert (out.end(), { static_cast<std::uint8_t> (program), static_cast<std::uint8_t> (program >> 8), 0x10, 0 });
    out.insert (out.end(), chunk.begin(), chunk.end());
    out.push_back (0);
    out.insert (out.end(), name.begin(), name.end());
    out.insert (out.end(), { 0, 0x10, 0, 0, 0 });
    return out;
}

// Builds a VST3 state: component and controller data, each behind its own size word and one more
// word. Those four words are the 16 in the length, so "component" and "ctl" give 9 + 3 + 16 = 28.
// The three words from lengthAt up to the component size are not counted.
Bytes vst3State (const Bytes& component, const Bytes& controller)
{
    auto out = wrapped (0xFEED5EEE, 0);
    put32 (out, static_cast<std::uint32_t> (component.size() + controller.size() + 16));
    put32 (out, 1);
    put32 (out, 0);
    put32 (out, static_cast<std::uint32_t> (component.size()));
    put32 (out, 1);
    out.insert (out.end(), component.begin(), component.end());
    put32 (out, static_cast<std::uint32_t> (controller.size()));
    put32 (out, 0);
    out.insert (out.end(), controller.begin(), controller.end());
    const auto end = tail();
    out.insert (out.end(), end.begin(), end.end());
    return out;
}

// The property list names its component by three integers written in decimal. The defaults equal
// the numbers in the header of the AudioUnitPreset test; 0x61756D75, for example, is 1635085685.
std::string auPlist (std::uint32_t type = 0x61756D75 /* aumu */, std::uint32_t subtype = 0x53796E74, std::uint32_t maker = 0x4D616B72)
{
    return "<?xml version=\"1.0\"?><plist><dict><key>type</key><integer>" + std::to_string (type) + "</integer><key>subtype</key><integer>"
         + std::to_string (subtype) + "</integer><key>manufacturer</key><integer>" + std::to_string (maker) + "</integer></dict></plist>";
}

// Wraps a property list the way an AU block stores it, without the pin lists of wrapped(). The
// length word counts the list alone, and `end` sets the number of zero bytes after the closing
// word, which lets a test miss the accepted six by one.
Bytes auState (const std::string& plist, std::size_t end = 6)
{
    Bytes out;
    put32 (out, 1001);
    put32 (out, 0);
    put32 (out, 0);
    put32 (out, 0);
    put32 (out, static_cast<std::uint32_t> (plist.size()));
    out.insert (out.end(), plist.begin(), plist.end());
    put32 (out, 1);
    out.insert (out.end(), end, 0);
    return out;
}

std::string lines (const Bytes& state)
{
    return makeBase64Lines (state);
}

// The number before the angle bracket is the plugin's identifier, and wrapped() uses the same
// number as its default first word.
const std::string vst2Header = "<VST \"VST: Comp (Maker)\" comp.dll 0 \"\" 1919247213<56535452> \"\"\n";
// The class identifier mixes lower and upper case on purpose: Vst3Preset expects it back in
// capitals. The 0 before the brace matches the first word that vst3State() passes to wrapped().
const std::string vst3Header = "<VST \"VST3: Verb (Maker)\" Verb.vst3 0 \"\" 0{0123456789abcdef0123456789ABCDEF} \"\"\n";

// The header has to bring its own line break, and so does the body unless it is empty, because the
// closing bracket must stand on a line of its own.
std::string block (const std::string& header, const std::string& body)
{
    return header + body + ">\n";
}

std::string chain (const std::string& blocks)
{
    return "<FXCHAIN\n" + blocks + ">\n";
}

// The budget limits the state bytes taken over the whole project. It defaults to the reader's own
// limit, so only StateBudget passes a value.
std::vector<ExportPluginState> statesOf (const std::string& text, std::uint64_t budget = maxPluginStatesTotalBytes)
{
    return readReaperPluginStates (reinterpret_cast<const std::uint8_t*> (text.data()), text.size(), budget);
}

/** The one state of a project whose single track holds `blocks`. */
ExportPluginState onlyState (const std::string& blocks)
{
    const auto states = statesOf (reaperProject (reaperTrack (chain (blocks))));
    // A fatal ASSERT cannot be used in a function that returns a value, so the count is only
    // expected here, and the next line avoids indexing an empty list. Printing `blocks` tells the
    // callers' table rows apart.
    EXPECT_EQ (states.size(), 1u) << blocks;
    return states.empty() ? ExportPluginState {} : states[0];
}

bool holds (const Bytes& bytes, std::string_view text)
{
    return std::search (bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

TEST (ReaperPluginStates, SharedProjects)
{
    TONVIK_REQUIRE_FIXTURES (folder, "reaper-rpp");
    const auto read = [&] (const char* name)
    {
        const auto bytes = readBytes (folder / name);
        return readReaperPluginStates (bytes.data(), bytes.size());
    };
    // Reads the parameter count that an fxp program keeps big-endian at offset 24. A state shorter
    // than 28 bytes gives 0, so a refused state fails the comparison instead of being read past
    // its end.
    const auto values = [] (const ExportPluginState& state) { return state.stateBytes.size() >= 28 ? readBe32 (state.stateBytes.data() + 24) : 0u; };

    const auto test1 = read ("rppeditor-test1.rpp");
    ASSERT_EQ (test1.size(), 2u);
    EXPECT_EQ (test1[0].deviceName, "ReaEQ");
    // A master effect keeps its device name but gets neither a track key nor a plugin identifier,
    // and the reason says why its state is not offered.
    EXPECT_EQ (test1[0].reason, "REAPER master effects are not supported");
    EXPECT_EQ (test1[0].trackKey, "");
    EXPECT_EQ (test1[0].pluginId, "");
    EXPECT_EQ (test1[1].deviceName, "ReaComp");
    EXPECT_EQ (test1[1].trackKey, "reaper_track_0");
    EXPECT_EQ (test1[1].stateKind, "fxp");
    EXPECT_EQ (test1[1].pluginId, "vst2:1919247213");
    EXPECT_EQ (test1[1].reason, "");
    EXPECT_EQ (values (test1[1]), 21u);

    // This project's states carry 00 00 10 00 where the program and flag word stands.
    const auto vst = read ("perlence-vst.RPP");
    ASSERT_EQ (vst.size(), 3u);
    EXPECT_EQ (vst[0].deviceName, "ReaComp");
    EXPECT_EQ (vst[0].stateKind, "fxp");
    EXPECT_EQ (vst[0].reason, "");
    EXPECT_EQ (values (vst[0]), 19u);
    EXPECT_EQ (vst[1].deviceName, "ReaSynth");
    EXPECT_EQ (vst[1].role, "instrument");
    EXPECT_EQ (vst[1].stateKind, "fxp");
    EXPECT_EQ (values (vst[1]), 13u);
    EXPECT_EQ (vst[2].format, "builtin");
    EXPECT_EQ (vst[2].deviceName, "3BandEQ") << "the name the project's device list gives the JS effect";
    EXPECT_EQ (vst[2].reason, "REAPER plugin format is not supported");

    EXPECT_TRUE (read ("perlence-empty.RPP").empty());
}

TEST (ReaperPluginStates, BypassLineBeforeTheBlock)
{
    const auto plugin = block (vst2Header, lines (parameterState ({ 0.5f })));
    // The first number of the line is the bypass switch, so 1 means not enabled. The third row
    // shows lines that may stand between it and the block; PRESETNAME in between cuts the link,
    // and a value other than 0 or 1 leaves the setting unknown instead of guessing one.
    const struct
    {
        std::string before;
        std::optional<bool> enabled;
    } cases[] = {
        { "BYPASS 1 0 0\n", false },
        { "BYPASS 0 0 0\n", true },
        { "BYPASS 1\nFLOATPOS 0 0 0 0\nFXID {X}\nWAK 0 0\n", false },
        { "BYPASS 1 0 0\nPRESETNAME \"x\"\n", std::nullopt },
        { "BYPASS 2\n", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
    {
        const auto state = onlyState (c.before + plugin);
        EXPECT_EQ (state.enabled, c.enabled) << c.before;
        EXPECT_EQ (state.reason, "") << c.before;
    }
}

TEST (ReaperPluginStates, Vst2ParameterForm)
{
    const auto state = onlyState (block (vst2Header, lines (parameterState ({ 0.0f, 0.5f, 1.0f }))));
    ASSERT_EQ (state.reason, "");
    EXPECT_EQ (state.format, "vst2");
    EXPECT_EQ (state.stateKind, "fxp");
    EXPECT_EQ (state.deviceName, "Comp");
    EXPECT_EQ (state.role, "audioFX");
    const auto& bytes = state.stateBytes;
    // An fxp program has a 56-byte header followed by 4 bytes for each value, so the second of the
    // three values starts at 56 + 4 = 60, the offset checked below.
    ASSERT_EQ (bytes.size(), 56u + 12);
    EXPECT_EQ (std::string (bytes.begin(), bytes.begin() + 4), "CcnK");
    EXPECT_EQ (std::string (bytes.begin() + 8, bytes.begin() + 12), "FxCk");
    EXPECT_EQ (readBe32 (bytes.data() + 16), 1919247213u);
    EXPECT_EQ (readBe32 (bytes.data() + 24), 3u);
    EXPECT_EQ (readBe32 (bytes.data() + 60), 0x3F000000u) << "0.5 big-endian";

    const auto withTrailing = [] (std::size_t count) { return parameterState ({ 0.5f }, 0, count); };
    Bytes pastTheEnd = parameterState ({ 0.5f, 0.5f, 0.5f }, 0, 0);
    // Two values are left after the cut, so 16 of the 20 counted bytes are there.
    pastTheEnd.resize (pastTheEnd.size() - 4); // the length still counts three values
    // Values must lie between 0 and 1, and at least one is needed. The program word may be zero or
    // carry the flag 0x00100000 with a program number, but 0xFFFF does not count as a program.
    // After the values, 512 bytes are still accepted and 513 are not.
    const struct
    {
        const char* what;
        Bytes data;
        bool usable;
    } cases[] = {
        { "a value above 1", parameterState ({ 0.5f, 1.5f }), false },
        { "a negative value", parameterState ({ -0.25f }), false },
        { "negative zero", parameterState ({ -0.0f }), true },
        { "not a number", parameterState ({ std::numeric_limits<float>::quiet_NaN() }), false },
        { "a zero program word", parameterState ({ 0.5f }, 0), true },
        { "program 2 with the flag", parameterState ({ 0.5f }, 0x00100002), true },
        { "no program", parameterState ({ 0.5f }, 0x0010FFFF), false },
        { "an unknown flag", parameterState ({ 0.5f }, 0x00200000), false },
        { "512 bytes after the values", withTrailing (512), true },
        { "513 bytes after the values", withTrailing (513), false },
        { "values that run past the end", pastTheEnd, false },
        { "no values", parameterState ({}), false },
    };
    for (const auto& c : cases)
    {
        const auto read = onlyState (block (vst2Header, lines (c.data)));
        EXPECT_EQ (read.reason, c.usable ? "" : "REAPER VST2 state is invalid") << c.what;
        // A refused state must leave no bytes behind, yet the identifier from the header stays, so
        // the plugin can still be named.
        EXPECT_EQ (read.stateBytes.empty(), ! c.usable) << c.what;
        EXPECT_EQ (read.pluginId, "vst2:1919247213") << c.what;
    }
}

TEST (ReaperPluginStates, Vst2ChunkForm)
{
    const Bytes chunk { 'C', 'H', 'U', 'N', 'K', 0, 7 };
    const auto state = onlyState (block (vst2Header, lines (chunkState (chunk))));
    ASSERT_EQ (state.reason, "");
    EXPECT_EQ (state.stateKind, "fxb");
    const auto& bytes = state.stateBytes;
    // An fxb bank with a chunk has a 160-byte header, and the chunk must follow it unchanged,
    // including its zero byte.
    ASSERT_EQ (bytes.size(), 160 + chunk.size());
    EXPECT_EQ (std::string (bytes.begin() + 8, bytes.begin() + 12), "FBCh");
    EXPECT_EQ (readBe32 (bytes.data() + 28), 3u) << "the current program";
    EXPECT_TRUE (std::equal (chunk.begin(), chunk.end(), bytes.begin() + 160));

    auto badTail = chunkState (chunk);
    // The fourth byte from the end is the flag 0x10 that chunkState() writes after the name's
    // closing zero.
    badTail[badTail.size() - 4] = 0x20;
    auto shortTail = chunkState (chunk, 3, "");
    // With an empty name six bytes follow the chunk, so dropping one leaves five, just under the
    // minimum.
    shortTail.pop_back();
    // The name with a zero byte inside is built with an explicit length of 3, since a plain
    // literal would end at "a". Patching byte 8 changes the entry count of the first pin list,
    // which follows the two opening words.
    const struct
    {
        const char* what;
        Bytes data;
        bool usable;
    } cases[] = {
        { "an empty name", chunkState (chunk, 0, ""), true },
        { "a zero byte in the name", chunkState (chunk, 0, std::string ("a\0b", 3)), false },
        { "no program", chunkState (chunk, 0xFFFF), false },
        { "an unknown tail flag", badTail, false },
        { "fewer than six bytes after the chunk", shortTail, false },
        { "an empty chunk", chunkState ({}), false },
        { "an unknown form", wrapped (0xFEED5EED), false },
        { "too many pin entries", [] { auto d = wrapped (0xFEED5EEE); d[8] = 129; return d; }(), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (onlyState (block (vst2Header, lines (c.data))).reason, c.usable ? "" : "REAPER VST2 state is invalid") << c.what;
}

TEST (ReaperPluginStates, Vst2PluginNumber)
{
    const auto body = lines (parameterState ({ 0.5f }));
    // The number before the angle bracket wins over a later one, so the second row gives 77 and
    // not 1234. 4294967296 is one more than 32 bits can hold: the identifier is kept as text but
    // no state is made, while leading zeros do no harm and stay in the identifier. The body's
    // first word differs from these numbers and is not held against them.
    const struct
    {
        std::string header;
        std::string pluginId;
        std::string reason;
    } cases[] = {
        { "<VST \"VST: A\" a.dll 0 \"\" 1234\n", "vst2:1234", "" },
        { "<VST \"VST: A\" a.dll 0 \"\" 77<5653> \"\" 1234\n", "vst2:77", "" },
        { "<VST \"VST: A\" a.dll 0 \"\" <5653> \"\"\n", "", "REAPER VST2 identifier is invalid" },
        { "<VST \"VST: A\" a.dll 0 \"\" 12a4\n", "", "REAPER VST2 identifier is invalid" },
        { "<VST \"VST: A\" a.dll 0 \"\" 4294967296\n", "vst2:4294967296", "REAPER VST2 state is invalid" },
        { "<VST \"VST: A\" a.dll 0 \"\" 0004294967295\n", "vst2:0004294967295", "" },
    };
    for (const auto& c : cases)
    {
        const auto state = onlyState (block (c.header, body));
        EXPECT_EQ (state.pluginId, c.pluginId) << c.header;
        EXPECT_EQ (state.reason, c.reason) << c.header;
    }
}

TEST (ReaperPluginStates, Vst3Preset)
{
    const auto state = onlyState (block (vst3Header, lines (vst3State (bytesOf ("component"), bytesOf ("ctl")))));
    ASSERT_EQ (state.reason, "");
    EXPECT_EQ (state.format, "vst3");
    EXPECT_EQ (state.stateKind, "vstpreset");
    EXPECT_EQ (state.pluginId, "vst3:0123456789ABCDEF0123456789ABCDEF");
    EXPECT_TRUE (holds (state.stateBytes, "Comp"));
    EXPECT_TRUE (holds (state.stateBytes, "Cont"));
    // Reading the preset back shows that both parts arrive whole and in the right place, which
    // finding the chunk names alone would not.
    VstPreset preset;
    ASSERT_TRUE (readVstPreset (state.stateBytes.data(), state.stateBytes.size(), preset));
    EXPECT_EQ (preset.component, bytesOf ("component"));
    EXPECT_EQ (preset.controller, bytesOf ("ctl"));

    const auto body = lines (vst3State (bytesOf ("c"), {}));
    // In order: two class identifiers, a character that is no hex digit, a surplus brace, 31
    // digits instead of 32, and no braces at all. The body is usable each time, so the refusal
    // comes from the header.
    for (const auto* header : { "<VST \"VST3: V\" v.vst3 0 \"\" 0{0123456789ABCDEF0123456789ABCDEF} {0123456789ABCDEF0123456789ABCDEF}\n",
                                "<VST \"VST3: V\" v.vst3 0 \"\" 0{0123456789ABCDEF0123456789ABCDEX}\n",
                                "<VST \"VST3: V\" v.vst3 0 \"\" 0{0123456789ABCDEF0123456789ABCDEF}}\n",
                                "<VST \"VST3: V\" v.vst3 0 \"\" 0{0123456789ABCDEF0123456789ABCDE}\n",
                                "<VST \"VST3: V\" v.vst3 0 \"\" 0\n" })
        EXPECT_EQ (onlyState (block (header, body)).reason, "REAPER VST3 class identifier is invalid") << header;

    auto badFlags = vst3State (bytesOf ("c"), {});
    // This hits the zero word between the 1 and the component size, which must stay zero.
    badFlags[lengthAt + 8] = 1;
    auto lengthPastEnd = vst3State (bytesOf ("c"), bytesOf ("d"));
    lengthPastEnd.resize (lengthPastEnd.size() - 7); // the controller's last byte is gone
    for (const auto& data : { badFlags, lengthPastEnd, parameterState ({ 0.5f }) })
        EXPECT_EQ (onlyState (block (vst3Header, lines (data))).reason, "REAPER VST3 state is invalid");
}

TEST (ReaperPluginStates, AudioUnitPreset)
{
    const auto header = std::string ("<AU \"AUi: Synth (Maker)\" \"Maker: Synth\" \"\" 1635085685 1400467060 1298230130\n");
    const auto state = onlyState (block (header, lines (auState (auPlist()))));
    ASSERT_EQ (state.reason, "");
    EXPECT_EQ (state.stateKind, "aupreset");
    EXPECT_EQ (state.role, "instrument");
    // The identifier is "au:" and 32 hex digits, in capitals. The test fixes its form, not its
    // value.
    ASSERT_EQ (state.pluginId.size(), 3u + 32);
    EXPECT_EQ (state.pluginId.substr (0, 3), "au:");
    EXPECT_EQ (state.pluginId.find_first_not_of ("0123456789ABCDEF", 3), std::string::npos);
    // The preset is the property list itself; the words before it and the zeros after it are
    // dropped.
    EXPECT_EQ (std::string (state.stateBytes.begin(), state.stateBytes.end()), auPlist());

    // The second type key stands after the closing plist tag and still makes the state unusable,
    // because the type would be ambiguous.
    const auto twoTypes = auPlist() + "<key>type</key><integer>1</integer>";
    // Seven or five closing bytes miss the required six. The changed manufacturer number has the
    // byte 0x01 where the default has 0x6B, and an empty property list is refused as well.
    for (const auto& data : { auState (auPlist(), 7), auState (auPlist(), 5), auState (twoTypes), auState (auPlist (0x61756D75, 0x53796E74, 0x4D610172)),
                              auState ("") })
        EXPECT_EQ (onlyState (block (header, lines (data))).reason, "REAPER AU state is invalid");
}

TEST (ReaperPluginStates, ClapPreset)
{
    const Bytes data { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    const auto state = onlyState (block ("<CLAP \"CLAPi: Keys (Maker)\" abc \"\"\nCFG 4 760 72 \"\"\n", "<STATE\n" + lines (data) + ">\n"));
    ASSERT_EQ (state.reason, "");
    EXPECT_EQ (state.pluginId, "clap:abc");
    EXPECT_EQ (state.stateKind, "clap-preset");
    EXPECT_EQ (state.role, "instrument");
    // The header, then the state's bytes.
    const Bytes expected { 'c', 'l', 'a', 'p', 0, 0, 0, 3, 'a', 'b', 'c', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    EXPECT_EQ (state.stateBytes, expected);

    EXPECT_EQ (onlyState (block ("<CLAP \"CLAP: K\" abc\n", "")).reason, "REAPER CLAP state is invalid");
    // This block has no state either, yet the identifier is reported: it is checked first. The
    // next two lines fix its longest usable length at 255 characters.
    EXPECT_EQ (onlyState (block ("<CLAP \"CLAP: K\"\n", "")).reason, "REAPER CLAP identifier is invalid");
    EXPECT_EQ (onlyState (block ("<CLAP \"CLAP: K\" " + std::string (256, 'x') + "\n", "")).reason, "REAPER CLAP identifier is invalid");
    EXPECT_EQ (onlyState (block ("<CLAP \"CLAP: K\" " + std::string (255, 'x') + "\n", "<STATE\nAA==\n>\n")).reason, "");
}

TEST (ReaperPluginStates, Base64Lines)
{
    const auto good = lines (parameterState ({ 0.5f }));
    // Each extra line follows a complete, usable state, so one bad line spoils the whole block. A
    // few more decoded bytes would stay below the 512 allowed after the values, so the refusals
    // come from the line itself. In "AB==" the B stands for 1, which leaves a set bit outside the
    // single decoded byte.
    const struct
    {
        const char* what;
        std::string extra;
        bool usable;
    } cases[] = {
        { "lines REAPER keeps in the block", "PRESETNAME \"x\"\nPROGRAMENV 0 0\nFLOATPOS 0 0 0 0\n", true },
        { "a 5-character line", "AAAAA\n", false },
        { "padding in the first group", "AA==AAAA\n", false },
        { "a lone padding character inside the last group", "AA=A\n", false },
        { "stray low bits before the padding", "AB==\n", false },
        { "a character outside the alphabet", "AA-A\n", false },
        { "another line of words", "CFG 1 2\n", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (onlyState (block (vst2Header, good + c.extra)).reason, c.usable ? "" : "REAPER VST2 state is invalid") << c.what;
    EXPECT_EQ (onlyState (block (vst2Header, "")).reason, "REAPER VST2 state is invalid") << "no state at all";
}

TEST (ReaperPluginStates, OrderIndexAndPlaces)
{
    const auto vst2 = block (vst2Header, lines (parameterState ({ 0.5f })));
    const auto js = "<JS utility/volume \"\"\n>\n";
    // The first track has no effects and gives no state but still takes number 0, so the effects
    // of the second track belong to reaper_track_1. The master list between them does not count as
    // a track.
    const auto text = reaperProject (reaperTrack ("NAME a\n") + "<MASTERFXLIST\nBYPASS 1 0 0\n" + vst2 + ">\n"
                                     + reaperTrack (chain (vst2 + "BYPASS 0 0 0\n" + js + vst2) + chain (vst2)));
    const auto states = statesOf (text);
    ASSERT_EQ (states.size(), 5u);
    EXPECT_EQ (states[0].trackKey, "");
    EXPECT_EQ (states[0].reason, "REAPER master effects are not supported");
    EXPECT_EQ (states[0].pluginId, "");
    EXPECT_EQ (states[0].deviceName, "Comp");
    EXPECT_EQ (states[0].enabled, false);
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_EQ (states[i].trackKey, "reaper_track_1") << i;
    EXPECT_EQ (states[2].trackIndex, 1);
    EXPECT_EQ (states[2].deviceName, "volume") << "as the project's device list names the JS effect";
    // The BYPASS line inside the chain belongs to the JS effect that follows it, not to the plugin
    // before it.
    EXPECT_EQ (states[2].enabled, true);
    EXPECT_EQ (states[2].pluginId, "");
    EXPECT_EQ (states[3].trackIndex, 2) << "the refused block counts";
    EXPECT_EQ (states[3].reason, "");
    EXPECT_EQ (states[4].trackIndex, 0) << "a second chain counts anew";

    // Neither block is closed. Text that cannot be read as a project gives an empty list, just
    // like no data at all.
    const std::string broken = "<REAPER_PROJECT\n<TRACK\n";
    EXPECT_TRUE (statesOf (broken).empty());
    EXPECT_TRUE (readReaperPluginStates (nullptr, 0).empty());
    EXPECT_TRUE (statesOf ("").empty());
}

TEST (ReaperPluginStates, StateBudget)
{
    const auto vst2 = block (vst2Header, lines (parameterState ({ 0.5f }))); // a 60-byte program
    const auto vst3 = block (vst3Header, lines (vst3State (Bytes (100, 1), {})));
    // The header numbers 1 2 3 do not match those in the property list, and the state is expected
    // to be usable all the same.
    const auto au = block ("<AU \"AU: A\" A \"\" 1 2 3\n", lines (auState (auPlist (0x61756678))));
    // The preset adds 4 + 4 + 3 bytes for the mark, the length and "abc" to the 100 of the state.
    const auto clap = block ("<CLAP \"CLAP: K\" abc\n", "<STATE\n" + lines (Bytes (100, 2)) + ">\n"); // 111 bytes

    // 60 + 60 of the programs leave 80 of 200: too little for either of the larger states.
    const auto text = reaperProject (reaperTrack (chain (vst2 + vst2 + vst3 + clap + vst2 + au)));
    // A state that is too large for what is left is refused on its own; the reading goes on and
    // all six blocks are still listed, with their identifiers.
    const auto states = statesOf (text, 200);
    ASSERT_EQ (states.size(), 6u);
    EXPECT_EQ (states[2].reason, "REAPER VST3 state is invalid");
    EXPECT_EQ (states[3].reason, "REAPER CLAP state is invalid");
    EXPECT_EQ (states[3].pluginId, "clap:abc");
    EXPECT_EQ (states[4].reason, "") << "VST2 programs are taken past the budget";
    EXPECT_EQ (states[5].reason, "") << "so are Audio Unit presets";

    // With the default budget the same six blocks are all usable, so the two refusals above come
    // from the budget and not from the data.
    for (const auto& state : statesOf (text))
        EXPECT_EQ (state.reason, "") << state.format;
}
} // namespace
