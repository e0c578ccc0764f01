/*
 * Converts single plugin devices with pluginState and checks the plugin id, the role, the refusal
 * reason and the exact state bytes. VST2 devices yield bank files, built from an opaque chunk or
 * from parameter programs; Audio Unit devices yield their stored property list unchanged. Each
 * state that is carried adds its size to a running total shared across calls, and a refused one
 * must leave that total alone. An empty reason means the state was accepted.
 */
#include "Core/Bytes/BigEndian.h"
#include "Core/PluginStates/VstProgramFiles.h"
#include "Core/PluginIds/StudioOneAuPluginId.h"
#include "LiveStateFixtures.h"

namespace tonvik::test
{
namespace
{
using namespace ableton;

// Reasons are compared word for word, so these must change together with the texts the conversion
// produces.
const std::string invalidState = "Ableton VST2 state is invalid";
const std::string missing = "Plugin settings are missing";
const std::string mismatch = "Plugin settings do not match the plugin";
const std::string unknownRole = "Plugin role or identifier is unknown";

// Reads four bytes as text. The offset plus 4 must lie within the data, so callers check the size
// first.
std::string tagAt (const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    return { bytes.begin() + static_cast<std::ptrdiff_t> (offset), bytes.begin() + static_cast<std::ptrdiff_t> (offset + 4) };
}

TEST (LiveVst2State, AChunkBecomesABankFile)
{
    // Starting at 10 shows that the size is added to the total and not assigned: 10 + 163 = 173.
    std::uint64_t total = 10;
    // Blanks, tabs and line breaks between the hex digits are skipped, which leaves the three
    // bytes 1, 2, 3.
    const auto state = pluginState (parsed (vst2Device ({ .buffer = "\n\t01 02\r\n03", .switchText = switchedTo ("true") })), total);
    EXPECT_EQ (state.trackKey, "als_track_2");
    EXPECT_EQ (state.trackIndex, 5);
    EXPECT_EQ (state.format, "vst2");
    EXPECT_EQ (state.stateKind, "fxb");
    EXPECT_EQ (state.pluginId, "vst2:42");
    EXPECT_EQ (state.deviceName, "Synth");
    EXPECT_EQ (state.fileName, "Synth.dll");
    EXPECT_EQ (state.role, "instrument");
    EXPECT_EQ (state.enabled, true);
    EXPECT_EQ (state.reason, "");
    // The expected file comes from writeVstBankChunk, so the fixed numbers after it check the
    // layout on their own: 160 bytes of header plus 3 of chunk make 163, and the size field at
    // offset 4 leaves out the first 8 bytes, giving 155.
    std::vector<std::uint8_t> expected;
    const std::uint8_t chunk[] { 1, 2, 3 };
    ASSERT_TRUE (writeVstBankChunk (42, 7, 3, chunk, expected));
    EXPECT_EQ (state.stateBytes, expected);
    ASSERT_EQ (state.stateBytes.size(), 163u);
    EXPECT_EQ (readBe32 (state.stateBytes.data() + 4), 155u);
    EXPECT_EQ (tagAt (state.stateBytes, 8), "FBCh");
    EXPECT_EQ (total, 173u);
}

TEST (LiveVst2State, TheIdentifierMustBeTheSameInDescriptorAndPreset)
{
    // The two ids are compared as numbers, so leading zeros do not matter. Signs, blanks, empty
    // text and values above 4294967295, the largest 32-bit number, are refused, and so is an id
    // present in only one place.
    const std::tuple<std::optional<std::string>, std::optional<std::string>, std::string> cases[] {
        { "42", "0042", "vst2:42" }, { "00042", "42", "vst2:42" }, { "4294967295", "4294967295", "vst2:4294967295" },
        { "42", "43", "" }, { "+42", "42", "" }, { "42", " 42", "" }, { "-1", "-1", "" }, { "4294967296", "4294967296", "" },
        { "", "", "" }, { "42", std::nullopt, "" }, { std::nullopt, "42", "" },
    };
    for (const auto& [uniqueId, presetId, pluginId] : cases)
    {
        const auto state = pluginState (vst2Device ({ .uniqueId = uniqueId, .presetId = presetId }));
        EXPECT_EQ (state.pluginId, pluginId) << uniqueId.value_or ("-") << " " << presetId.value_or ("-");
        EXPECT_EQ (state.reason, pluginId.empty() ? "Ableton VST2 identifier is invalid" : "");
        // A bad identifier also clears the role, although the category in the device is fine.
        EXPECT_EQ (state.role, pluginId.empty() ? "" : "instrument");
    }
}

TEST (LiveVst2State, FileNameAndRole)
{
    // A missing or empty file name falls back to the last part of the path, split at either kind
    // of slash; a path without one is used whole. A file name that is present wins over the path,
    // as A.dll does over B.dll. Category 1 is an effect, while 0 and "02" leave the role empty
    // without failing.
    const std::tuple<Vst2Fixture, std::string, std::string> cases[] {
        { { .fileName = std::nullopt, .path = R"(C:\VST\Synth x64.dll)" }, "Synth x64.dll", "instrument" },
        { { .category = "1", .fileName = "", .path = "/Library/Audio/Plug-Ins/VST/Synth.vst" }, "Synth.vst", "audioFX" },
        { { .category = "0", .fileName = std::nullopt, .path = "Synth" }, "Synth", "" },
        { { .category = "02", .fileName = "A.dll", .path = "/b/B.dll" }, "A.dll", "" },
    };
    for (const auto& [fixture, fileName, role] : cases)
    {
        const auto state = pluginState (vst2Device (fixture));
        EXPECT_EQ (state.fileName, fileName);
        EXPECT_EQ (state.role, role) << fileName;
    }
}

TEST (LiveVst2State, ParameterProgramsBecomeABank)
{
    // Two programs of three parameters: a 28-byte name, then the words as Live stores them.
    std::string data;
    for (const auto* name : { "Warm Pad", "Bright Lead" })
    {
        std::string program = name;
        // The name field is padded with zero bytes to 28, so one program takes 28 + 3 * 4 = 40
        // bytes and the two together 80.
        program.resize (28, '\0');
        program += "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c";
        data += program;
    }
    const Vst2Fixture bank { .type = "1182286443", .programCount = "2", .parameterCount = "3", .byteOrder = "2", .buffer = hexOf (data) };
    std::uint64_t total = 0;
    const auto state = pluginState (parsed (vst2Device (bank)), total);
    EXPECT_EQ (state.reason, "");
    const auto& bytes = state.stateBytes;
    // The bank header takes 156 bytes and each program record 56 + 3 * 4 = 68, so 156 + 2 * 68 =
    // 292. The size field again leaves out the first 8 bytes: 284.
    ASSERT_EQ (bytes.size(), 292u);
    EXPECT_EQ (total, 292u);
    EXPECT_EQ (tagAt (bytes, 0), "CcnK");
    EXPECT_EQ (readBe32 (bytes.data() + 4), 284u);
    EXPECT_EQ (tagAt (bytes, 8), "FxBk");
    EXPECT_EQ (readBe32 (bytes.data() + 12), 2u);
    EXPECT_EQ (readBe32 (bytes.data() + 16), 42u);
    EXPECT_EQ (readBe32 (bytes.data() + 20), 7u);
    EXPECT_EQ (readBe32 (bytes.data() + 24), 2u);
    EXPECT_TRUE (std::all_of (bytes.begin() + 28, bytes.begin() + 156, [] (auto b) { return b == 0; }));
    // The second record starts at 156 + 68 = 224. The size in each record is 68 - 8 = 60.
    for (const std::size_t record : { 156u, 224u })
    {
        EXPECT_EQ (tagAt (bytes, record), "CcnK");
        EXPECT_EQ (readBe32 (bytes.data() + record + 4), 60u);
        EXPECT_EQ (tagAt (bytes, record + 8), "FxCk");
        EXPECT_EQ (readBe32 (bytes.data() + record + 12), 1u);
        EXPECT_EQ (readBe32 (bytes.data() + record + 16), 42u);
        EXPECT_EQ (readBe32 (bytes.data() + record + 24), 3u);
        // Live's words have their lowest byte first and the bank needs the highest first, so each
        // group of four is reversed: 01 02 03 04 reads as 0x04030201. The third word, at offset
        // 64, shows that the swap goes on to the end.
        EXPECT_EQ (readBe32 (bytes.data() + record + 56), 0x04030201u);
        EXPECT_EQ (readBe32 (bytes.data() + record + 64), 0x0c0b0a09u);
    }
    // The second program begins at byte 40 of the input; its name, padding included, sits at
    // offset 28 of its record.
    EXPECT_EQ (std::string (bytes.begin() + 224 + 28, bytes.begin() + 224 + 56), data.substr (40, 28));

    // Another byte order keeps the bank to look at, refused, and the budget untouched.
    for (const auto& order : { std::optional<std::string> ("1"), std::optional<std::string> () })
    {
        auto other = bank;
        other.byteOrder = order;
        total = 0;
        const auto kept = pluginState (parsed (vst2Device (other)), total);
        EXPECT_EQ (kept.reason, invalidState);
        EXPECT_EQ (kept.stateBytes, bytes);
        EXPECT_EQ (total, 0u);
    }
    // One byte more than the 80 that the counts call for. Here no bank can be formed, so unlike
    // with another byte order there are no bytes to keep.
    auto longer = bank;
    longer.buffer = hexOf (data + "x");
    EXPECT_EQ (pluginState (vst2Device (longer)).reason, invalidState);
    EXPECT_TRUE (pluginState (vst2Device (longer)).stateBytes.empty());
}

TEST (LiveVst2State, StatesThatCannotBeCarried)
{
    // Each fixture spoils one thing in a device that is otherwise accepted. A buffer that is
    // absent, empty or only white space counts as missing settings, while a wrong digit or an odd
    // number of digits makes the state invalid. The program count is required even for a chunk,
    // and a negative parameter count is refused.
    const std::pair<Vst2Fixture, std::string> cases[] {
        { { .type = "0" }, "Ableton VST2 state type is unknown" },
        { { .type = std::nullopt }, "Ableton VST2 state type is unknown" },
        { { .version = std::nullopt }, invalidState },
        { { .programNumber = "x" }, invalidState },
        { { .buffer = std::nullopt }, missing },
        { { .buffer = "" }, missing },
        { { .buffer = " \n\t " }, missing },
        { { .buffer = "0G" }, invalidState },
        { { .buffer = "012" }, invalidState },
        { { .programCount = std::nullopt }, invalidState },
        { { .type = "1182286443", .programCount = "1", .parameterCount = "-1", .byteOrder = "2", .buffer = hexOf (std::string (28, 'n')) }, invalidState },
    };
    for (const auto& [fixture, reason] : cases)
    {
        std::uint64_t total = 0;
        const auto state = pluginState (parsed (vst2Device (fixture)), total);
        EXPECT_EQ (state.reason, reason) << vst2Device (fixture);
        EXPECT_TRUE (state.stateBytes.empty());
        // The identifier is still known when the state is not, so the plugin can be named beside
        // the reason.
        EXPECT_EQ (state.pluginId, "vst2:42");
        EXPECT_EQ (total, 0u);
    }
}

TEST (LiveVst2State, ABufferTextWinsOverItsValue)
{
    // The Value is a fallback for an absent or empty text; with both filled, 0C from the text is
    // used and 0A ignored. The file is 160 header bytes plus one, so the last byte is the chunk.
    const std::tuple<std::optional<std::string>, std::optional<std::string>, std::uint8_t> cases[] {
        { std::nullopt, "0A", 0x0A }, { "", "0A", 0x0A }, { "0C", "0A", 0x0C },
    };
    for (const auto& [text, value, byte] : cases)
    {
        const auto state = pluginState (vst2Device ({ .buffer = text, .bufferValue = value }));
        ASSERT_EQ (state.stateBytes.size(), 161u) << state.reason;
        EXPECT_EQ (state.stateBytes.back(), byte);
    }
}

TEST (LiveVst2State, ParameterBankLimits)
{
    // At least one program is needed, but zero parameters are fine, which leaves 28 bytes of name
    // per program. Both maxima are still accepted and one more is not. The data must fit the
    // counts exactly: two programs of three parameters take 2 * (28 + 12) = 80 bytes, so 79 and 81
    // fail.
    const std::tuple<std::uint32_t, std::uint32_t, std::size_t, bool> cases[] {
        { 0, 0, 0, false }, { 1, 0, 28, true }, { maxVstBankPrograms, 0, maxVstBankPrograms * 28, true },
        { maxVstBankPrograms + 1, 0, (maxVstBankPrograms + 1) * 28, false }, { 1, maxVstParameters, 28 + 4 * maxVstParameters, true },
        { 1, maxVstParameters + 1, 28 + 4 * (maxVstParameters + 1), false }, { 2, 3, 81, false }, { 2, 3, 79, false },
    };
    for (const auto& [programs, parameters, size, ok] : cases)
    {
        const std::vector<std::uint8_t> data (size, 0x11);
        // The 9 is there to be kept: a refused call must leave the output as it was, so its size
        // stays 1.
        std::vector<std::uint8_t> out { 9 };
        EXPECT_EQ (writeParameterBank (1, 1, programs, parameters, data, out), ok) << programs << " " << parameters;
        EXPECT_EQ (out.size(), ok ? 156 + programs * (56 + 4 * std::size_t { parameters }) : 1u);
    }
}

TEST (LiveAuState, RolesAndIdentifiers)
{
    // Puts the same type into the device and into the list, so that the two agree and only the
    // type itself decides the outcome.
    const auto withType = [] (std::string_view type) {
        return AuFixture { .type = codeNumber (type), .buffer = hexOf (auPlist (auEntries (type, "Syn1", "Tonv"))) };
    };
    // The type alone sets the role, so the wrong subtype in the last case keeps "instrument" but
    // still gives no plugin id. A manufacturer that is absent or not purely digits clears the role
    // as well.
    const std::tuple<AuFixture, std::string, std::string> cases[] {
        { withType ("aufx"), "audioFX", "" },
        { withType ("aumf"), "audioFX", "" },
        { withType ("aumu"), "instrument", "" },
        { withType ("aumi"), "", unknownRole },
        { { .manufacturer = std::nullopt }, "", unknownRole },
        { { .manufacturer = "1635085685x" }, "", unknownRole },
        { { .subtype = "1" }, "instrument", unknownRole },
    };
    for (const auto& [fixture, role, reason] : cases)
    {
        std::uint64_t total = 0;
        const auto state = pluginState (parsed (auDevice (fixture)), total);
        EXPECT_EQ (state.role, role) << auDevice (fixture);
        EXPECT_EQ (state.reason, reason) << auDevice (fixture);
        EXPECT_EQ (state.stateBytes.empty(), ! reason.empty());
        EXPECT_EQ (total, state.stateBytes.size());
        EXPECT_EQ (state.format, "au");
        EXPECT_EQ (state.stateKind, "aupreset");
        EXPECT_EQ (state.deviceName, "Bells");
        EXPECT_EQ (state.vendor, "Tonv Audio");
        // The id is worked out from all three codes. Reading the type is fine here because the
        // accepted cases set one.
        if (reason.empty())
            EXPECT_EQ (state.pluginId, "au:" + *studioOneAuGuid (static_cast<std::uint32_t> (std::stoul (*fixture.type)), 0x53796e31, 0x546f6e76));
        else
            EXPECT_EQ (state.pluginId, "");
    }
}

TEST (LiveAuState, OnlyAnXmlPresetOfThisPluginIsCarried)
{
    const auto entries = auEntries ("aumu", "Syn1", "Tonv");
    const std::string oldDoctype = R"(<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">)";
    // The device stays the same and only the list varies. A document type may have at most one
    // line break on each side, must be one of the two known forms and must stand before the list.
    // The type, subtype and manufacturer must each occur once, as an unsigned integer, and equal
    // the device's. An XML declaration is required, and the plist must hold a single dict. A
    // binary list is told apart by its first bytes and gets a reason of its own.
    const std::pair<std::string, std::string> cases[] {
        { auPlist (entries), "" },
        { auPlist (entries, "\r\n" + plistDoctype + "\r\n"), "" },
        { auPlist (entries, plistDoctype), "" },
        { auPlist (entries, "\n" + oldDoctype + "\r"), "" },
        { auPlist (entries, "\n"), "" },
        { auPlist (entries, ""), "" },
        { auPlist (entries, "\n<!DOCTYPE plist SYSTEM \"plist.dtd\">\n"), mismatch },
        { auPlist (entries, "\n\n" + plistDoctype + "\n"), mismatch },
        { auPlist (entries, "\n") + plistDoctype, mismatch },
        { auPlist (auEntries ("aumu", "Syn1", "Tonx")), mismatch },
        { auPlist (entries + "<key>type</key><integer>" + codeNumber ("aumu") + "</integer>"), mismatch },
        { auPlist ("<key>subtype</key><integer>" + codeNumber ("Syn1") + "</integer><key>manufacturer</key><integer>" + codeNumber ("Tonv")
                   + "</integer><key>name</key><string>x</string><key>type</key>"), mismatch },
        { auPlist ("<key>type</key><integer>+" + codeNumber ("aumu") + "</integer>" + entries.substr (entries.find ("<key>subtype"))), mismatch },
        { auPlist ("<key>type</key><string>x</string>" + entries), mismatch },
        { "<plist><dict>" + entries + "</dict></plist>", mismatch },
        { R"(<?xml version="1.0"?><plist><dict>)" + entries + "</dict><dict/></plist>", mismatch },
        { R"(<?xml version="1.0"?><array><dict>)" + entries + "</dict></array>", mismatch },
        { "bplist00" + std::string (40, '\0'), "Ableton Audio Unit plugin states are not supported" },
    };
    for (const auto& [plist, reason] : cases)
    {
        const auto state = pluginState (auDevice ({ .buffer = hexOf (plist) }));
        EXPECT_EQ (state.reason, reason) << plist;
        // The list the state carries is the stored one, document type and all.
        EXPECT_EQ (state.stateBytes, reason.empty() ? bytesOf (plist) : Bytes {}) << plist;
    }
}

TEST (LiveAuState, PresetTextsThatHoldNoList)
{
    // Nothing but white space counts as missing settings. A text cut short and one with a wrong
    // digit both end as a mismatch, whereas a wrong digit in a VST2 buffer makes that state
    // invalid.
    const std::pair<std::optional<std::string>, std::string> cases[] {
        { std::nullopt, missing }, { "", missing }, { " \r\n\t", missing }, { "3C3F78", mismatch }, { "3C 3F 7G", mismatch },
    };
    for (const auto& [buffer, reason] : cases)
    {
        const auto state = pluginState (auDevice ({ .buffer = buffer }));
        EXPECT_EQ (state.reason, reason) << buffer.value_or ("-");
        // The id comes from the device and not from the list, so it is there even without a usable
        // preset: "au:" plus 32 characters.
        EXPECT_EQ (state.pluginId.size(), 35u);
        EXPECT_TRUE (state.stateBytes.empty());
    }
}
} // namespace
} // namespace tonvik::test
