/*
 * Turns one export state into the text REAPER stores for a plugin: a header line and a base64
 * body. buildReaperPluginBlock clears the result, refuses states without usable settings and hands
 * over to one builder per format. That builder checks the state, assembles the binary in
 * reaperState, and from it makes the body beside the header, or leaves through refuse with a
 * reason. VST2, VST3 and Audio Unit blocks share the same two-word head, pin masks and tail; CLAP
 * and ReaSynth blocks go without these helpers.
 */
#include "Core/PluginStates/ReaperPluginBlock.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Bytes/LittleEndian.h"
#include "Core/PluginStates/AuPresetCodes.h"
#include "Core/PluginStates/Base64Text.h"
#include "Core/PluginStates/ClapPreset.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/PluginStates/StockInstruments.h"
#include "Core/PluginStates/VstPreset.h"
#include "Core/PluginStates/VstProgramFiles.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tonvik
{
namespace
{
// REAPER's ReaSynth as a fresh instance saves itself: its unique id, the VST2 magic, no input
// pins, two output pins, 68 bytes of parameters (fifteen floats behind a small head) and the tail.
constexpr std::array<std::uint8_t, 118> reaSynthState {
    0x79, 0x73, 0x65, 0x72, 0xEF, 0x5E, 0xED, 0xFE, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x44, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0xEF, 0xBE, 0xAD, 0xDE,
    0x0D, 0xF0, 0xAD, 0xDE, 0xA6, 0x9B, 0xC4, 0x3B, 0x17, 0xB7, 0xD1, 0x3A, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xCE, 0x4D, 0x00, 0x3F, 0xE9, 0x67, 0x88, 0x3D,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F,
    0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x10, 0x00, 0x00, 0x00,
};

// Second header word of a VST2 block whose parameters follow as plain floats; reaSynthState holds
// it as EF 5E ED FE.
constexpr std::uint32_t vst2Magic = 0xFEED5EEF;
// Second header word when a plugin's own chunk follows; VST3 blocks use it too.
constexpr std::uint32_t chunkMagic = 0xFEED5EEE;
constexpr std::uint32_t audioUnitMagic = 1001;
// A multiple of three, so a full run gives exactly 128 characters and only the last line can need
// padding.
constexpr std::size_t base64RunBytes = 96;

// The component and controller sizes plus the 16 bytes of their heads must fit 32 bits.
constexpr std::uint64_t maxVst3StateBytes = 4294967280;

// Stores the reason and returns false, so that a builder can leave with a single return statement.
bool refuse (ReaperPluginBlock& block, std::string_view reason)
{
    block.reason = std::string (reason);
    return false;
}

/** The pin masks of a stereo plugin: two input and two output pins on channels 1 and 2. */
void appendPins (std::vector<std::uint8_t>& out)
{
    for (int side = 0; side < 2; ++side)
    {
        put32 (out, 2);
        appendU64 (out, 1);
        appendU64 (out, 2);
    }
}

// Two words and the pins, 48 bytes in all: 8, then 20 for each side (a 4-byte count and two 8-byte
// masks). The meaning of the two words depends on the format: a VST2 block puts its unique id
// first, a VST3 block 0, an Audio Unit block audioUnitMagic.
void appendVst2Header (std::vector<std::uint8_t>& out, std::uint32_t first, std::uint32_t second)
{
    put32 (out, first);
    put32 (out, second);
    appendPins (out);
}

void appendTail (std::vector<std::uint8_t>& out)
{
    out.insert (out.end(), 6, 0);
}

void appendBytes (std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes)
{
    out.insert (out.end(), bytes.begin(), bytes.end());
}

// A text without the prefix comes back whole, so a bare identifier is accepted too. The result
// points into `text` and must not outlive it.
std::string_view withoutPrefix (std::string_view text, std::string_view prefix)
{
    if (text.starts_with (prefix))
        text.remove_prefix (prefix.size());
    return text;
}

std::string upper (std::string_view text)
{
    std::string out (text);
    // The lambda takes unsigned char because std::toupper is undefined for negative values other
    // than EOF.
    std::transform (out.begin(), out.end(), out.begin(), [] (unsigned char c) { return static_cast<char> (std::toupper (c)); });
    return out;
}

// Any role other than "instrument" gets the effect prefix.
std::string label (const ExportPluginState& state, std::string_view instrumentPrefix, std::string_view effectPrefix)
{
    return std::string (state.role == "instrument" ? instrumentPrefix : effectPrefix) + state.deviceName;
}

bool stockBlock (const ExportPluginState& state, ReaperPluginBlock& block)
{
    std::string key;
    if (! stockInstrumentKey (state.pluginId, "reaper", key) || key != "reasynth")
        return refuse (block, notReaperInstrumentReason);
    // The decimal id 1919251321 is 0x72657379, the same number as the first four bytes of
    // reaSynthState (79 73 65 72) read little-endian. Header and state have to name the same
    // plugin.
    block.header = "<VST \"VSTi: ReaSynth (Cockos)\" reasynth.vst.dylib 0 \"\" 1919251321<5653547265737972656173796E746800> \"\"";
    block.reaperState.assign (reaSynthState.begin(), reaSynthState.end());
    block.body = makeBase64Lines (block.reaperState);
    return true;
}

bool clapBlock (const ExportPluginState& state, ReaperPluginBlock& block)
{
    const auto id = withoutPrefix (state.pluginId, "clap:");
    // The identifier stands in the header without quotes, so a blank, a control character or a
    // quote mark in it would break up the line.
    const bool printable = std::all_of (id.begin(), id.end(), [] (char c) { return c >= '!' && c <= '~' && c != '"' && c != '\''; });
    if (id.empty() || ! printable)
        return refuse (block, invalidIdentifierReason);

    std::string presetId;
    std::size_t offset = 0;
    if (! readClapPreset (state.stateBytes.data(), state.stateBytes.size(), presetId, offset) || presetId != id)
        return refuse (block, settingsMismatchReason);
    if (offset == state.stateBytes.size())
        return refuse (block, settingsEmptyReason);

    // Only the bytes from `offset` on are passed to REAPER; what precedes them in the preset, its
    // identifier included, is left out.
    block.reaperState.assign (state.stateBytes.begin() + static_cast<std::ptrdiff_t> (offset), state.stateBytes.end());
    block.header = "<CLAP " + reaper::quote (label (state, "CLAPi: ", "CLAP: ")) + " " + std::string (id) + " \"\"";
    block.body = "<STATE\n" + makeBase64Lines (block.reaperState) + ">\n";
    return true;
}

bool vst3Block (const ExportPluginState& state, ReaperPluginBlock& block)
{
    VstPreset preset;
    // A chosen instrument preset wins over stateBytes, which are parsed only when there is none.
    // This is how a state with empty stateBytes can still give a block.
    if (! chosenInstrumentPreset (state, preset) && ! readVstPreset (state.stateBytes.data(), state.stateBytes.size(), preset))
        return refuse (block, settingsMismatchReason);

    // Both sides are put in upper case, so letter case does not matter in the comparison and the
    // header gets the upper-case form.
    const auto classId = upper (preset.classId);
    if (upper (withoutPrefix (state.pluginId, "vst3:")) != classId)
        return refuse (block, settingsMismatchReason);

    const std::uint64_t component = preset.component.size(), controller = preset.controller.size();
    // Each size is tested alone first, so the sum cannot wrap. The largest sum accepted is
    // 4294967279, which with the 16 added below is 4294967295, the last value that fits the 32-bit
    // size field.
    if (component > 0xFFFFFFFFull || controller > 0xFFFFFFFFull || component + controller >= maxVst3StateBytes)
        return refuse (block, settingsMismatchReason);

    auto& out = block.reaperState;
    appendVst2Header (out, 0, chunkMagic);
    // Counts what follows the next two words: both data parts and the four words around them (two
    // sizes, a 1 and a 0). A component of 100 bytes and a controller of 20 give 136.
    put32 (out, static_cast<std::uint32_t> (component + controller + 16));
    put32 (out, 1);
    put32 (out, controller == 0 ? 0xFFFF : 0);
    put32 (out, static_cast<std::uint32_t> (component));
    put32 (out, 1);
    appendBytes (out, preset.component);
    put32 (out, static_cast<std::uint32_t> (controller));
    put32 (out, 0);
    appendBytes (out, preset.controller);
    appendTail (out);

    block.header = "<VST " + reaper::quote (label (state, "VST3i: ", "VST3: ")) + " \"\" 0 \"\" 0{" + classId + "} \"\"";
    block.body = makeBase64Lines (out);
    return true;
}

bool uniqueIdOf (std::string_view digits, std::uint32_t& uid)
{
    if (digits.empty())
        return false;
    std::uint64_t value = 0;
    for (const char c : digits)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<std::uint64_t> (c - '0');
        // Testing after every digit keeps the 64-bit value from overflowing, however long the text
        // is: "4294967295" is accepted, "4294967296" refused.
        if (value > 0xFFFFFFFFull)
            return false;
    }
    uid = static_cast<std::uint32_t> (value);
    return true;
}

bool vst2Block (const ExportPluginState& state, ReaperPluginBlock& block)
{
    std::uint32_t uid = 0;
    if (! uniqueIdOf (withoutPrefix (state.pluginId, "vst2:"), uid))
        return refuse (block, settingsMismatchReason);

    const auto& bytes = state.stateBytes;
    auto& out = block.reaperState;
    // Two kinds of settings are possible: a program of single parameter values for this id,
    // written out as floats, or a file with an opaque chunk, copied whole. The fixed offsets 24
    // and 56 are read only after the check has accepted the bytes.
    if (isVstParameterProgram (bytes.data(), bytes.size(), uid))
    {
        const auto count = readBe32 (bytes.data() + 24);
        appendVst2Header (out, uid, vst2Magic);
        // The size covers the two marker words 0xDEADBEEF and 0xDEADF00D and the floats, not the
        // two zero words in between. Fifteen parameters give 4 * 15 + 8 = 68, the 0x44 in
        // reaSynthState.
        put32 (out, 4 * count + 8);
        put32 (out, 0);
        put32 (out, 0);
        put32 (out, 0xDEADBEEF);
        put32 (out, 0xDEADF00D);
        // The program stores its floats big-endian; REAPER wants them little-endian.
        for (std::size_t i = 0; i < count; ++i)
        {
            // The value 0.5, stored as 3F 00 00 00, goes out as 00 00 00 3F.
            const auto* value = bytes.data() + 56 + 4 * i;
            out.insert (out.end(), { value[3], value[2], value[1], value[0] });
        }
        appendTail (out);
    }
    else
    {
        std::vector<std::uint8_t> chunk;
        const auto program = vstBankProgram (bytes.data(), bytes.size());
        // `program` was read before the file was known to be valid and counts only once
        // readVstChunk has accepted the bytes. The highest program number accepted is 65534.
        if (! readVstChunk (bytes.data(), bytes.size(), chunk) || std::uint64_t { chunk.size() } > 0xFFFFFFFFull || program >= 65535)
            return refuse (block, settingsMismatchReason);
        appendVst2Header (out, uid, chunkMagic);
        put32 (out, static_cast<std::uint32_t> (chunk.size()));
        put32 (out, 1);
        put32 (out, program);
        appendBytes (out, chunk);
        appendTail (out);
    }

    block.header = "<VST " + reaper::quote (label (state, "VSTi: ", "VST: ")) + " \"\" 0 \"\" " + std::to_string (uid) + " \"\"";
    block.body = makeBase64Lines (out);
    return true;
}

bool audioUnitBlock (const ExportPluginState& state, ReaperPluginBlock& block)
{
    const auto& text = state.stateBytes;
    std::uint32_t type = 0, subtype = 0, manufacturer = 0;
    // The size has to fit the 32-bit field written before the text. The three codes come from the
    // preset itself, not from pluginId, and end up as decimal numbers in the header.
    if (text.empty() || std::uint64_t { text.size() } > 0xFFFFFFFFull
        || ! readAuPluginCodes (std::string_view (reinterpret_cast<const char*> (text.data()), text.size()), type, subtype, manufacturer))
        return refuse (block, settingsMismatchReason);

    auto& out = block.reaperState;
    appendVst2Header (out, audioUnitMagic, 0);
    put32 (out, static_cast<std::uint32_t> (text.size()));
    appendBytes (out, text);
    put32 (out, 1);
    appendTail (out);

    auto name = label (state, "AUi: ", "AU: ");
    if (! state.vendor.empty())
        name += " (" + state.vendor + ")";
    block.header = "<AU " + reaper::quote (name) + " " + reaper::quote (state.deviceName) + " \"\" " + std::to_string (type) + " "
                 + std::to_string (subtype) + " " + std::to_string (manufacturer);
    block.body = makeBase64Lines (out);
    return true;
}
} // namespace

bool buildReaperPluginBlock (const ExportPluginState& state, ReaperPluginBlock& block)
{
    // Clearing first lets a caller reuse one block: no bytes of an earlier plugin remain for the
    // builders to append to, and `reason` is empty unless a refusal sets it.
    block = ReaperPluginBlock {};
    // Stock instruments are handled before the test for empty settings, as their block is built in
    // and needs no stateBytes.
    if (state.format == "stock")
        return stockBlock (state, block);

    VstPreset chosen;
    // Empty stateBytes are let through when a chosen instrument preset can replace them; vst3Block
    // fetches that preset again for itself.
    if (state.stateBytes.empty() && ! chosenInstrumentPreset (state, chosen))
        return refuse (block, settingsEmptyReason);

    if (state.format == "clap")
        return clapBlock (state, block);
    if (state.format == "vst3")
        return vst3Block (state, block);
    if (state.format == "vst2")
        return vst2Block (state, block);
    if (state.format == "au")
        return audioUnitBlock (state, block);
    return refuse (block, notReaperFormatReason);
}

std::string makeBase64Lines (std::span<const std::uint8_t> bytes)
{
    std::string out;
    // Room for the base64 text plus a line feed per run. For 100 bytes that is 136 + 1 + 1 = 138,
    // exactly the two lines of 129 and 9 characters.
    out.reserve ((bytes.size() + 2) / 3 * 4 + bytes.size() / base64RunBytes + 1);
    for (std::size_t at = 0; at < bytes.size(); at += base64RunBytes)
    {
        appendBase64 (out, bytes.data() + at, std::min (base64RunBytes, bytes.size() - at));
        out += '\n';
    }
    return out;
}

namespace reaper
{
std::string quote (std::string_view text)
{
    std::string inner (text);
    // A block header is a single line, so a line break inside a name would cut it in two.
    std::replace_if (inner.begin(), inner.end(), [] (char c) { return c == '\r' || c == '\n'; }, ' ');

    char mark = '"';
    if (inner.find ('"') != std::string::npos)
    {
        mark = '\'';
        if (inner.find ('\'') != std::string::npos)
        {
            mark = '`';
            // No escape is used, so the text may not contain its own delimiter: a text with both
            // other quote marks and `x` in backticks ends up with 'x' inside the outer backticks.
            std::replace (inner.begin(), inner.end(), '`', '\'');
        }
    }
    return mark + inner + mark;
}
} // namespace reaper
} // namespace tonvik
