/*
 * Turns a plugin's saved state into the numbered records of a wrapper state and puts them into a
 * copied synth channel. buildFlWrapperState picks a builder by format; each builder checks the
 * state first, then writes the shared head, the records that identify the plugin and, last, its
 * settings if it has them. A refusal is an empty result with the reason in `error`. On success
 * `error` is left as it was, so callers should pass it in empty.
 */
#include "Core/Encoders/FlStudio/FlStudioWrapperStates.h"

#include "Core/Formats/FlStudio/FlEventKinds.h"
#include "Core/Bytes/HexDigit.h"
#include "Core/Bytes/LittleEndian.h"
#include "Core/PluginStates/AuPresetCodes.h"
#include "Core/PluginStates/ClapPreset.h"
#include "Core/PluginStates/VstPreset.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tonvikExport
{
namespace
{
using enum tonvik::flstudio::FlEventKind;

using Bytes = std::vector<std::uint8_t>;

constexpr const char* vst3Refusal = "FL Studio export: VST3 settings are not in a readable form";
constexpr const char* clapRefusal = "FL Studio export: CLAP settings are not in a readable form";
constexpr const char* auRefusal = "FL Studio export: Audio Unit settings are not in a readable form";

enum class Kind
{
    vst3,
    clap,
    audioUnit
};

// Writes a 64-bit length as two u32, low half first; the length 5 is the byte 05 followed by seven
// zeros.
void putLength (Bytes& out, std::uint64_t length)
{
    tonvik::put32 (out, static_cast<std::uint32_t> (length));
    tonvik::put32 (out, static_cast<std::uint32_t> (length >> 32));
}

// A record is its number, its length and its bytes, so a 16-byte payload takes 4 + 8 + 16 = 28
// bytes.
void putRecord (Bytes& out, std::uint32_t number, const Bytes& payload)
{
    tonvik::put32 (out, number);
    putLength (out, payload.size());
    out.insert (out.end(), payload.begin(), payload.end());
}

// A zero-filled payload with one byte set; `at` must be below `size`, as it is not checked.
Bytes flagged (std::size_t size, std::size_t at, std::uint8_t value)
{
    Bytes bytes (size, 0);
    bytes[at] = value;
    return bytes;
}

// No closing zero is added, because the record's length marks where the text ends.
Bytes textBytes (std::string_view text)
{
    return { text.begin(), text.end() };
}


/** The 16 id bytes in the order the wrapper stores them: the first three groups of the id are
    little-endian numbers there. */
bool guidFromHex (const std::string& text, Bytes& out)
{
    if (text.size() != 32)
        return false;
    Bytes b (16);
    for (std::size_t i = 0; i < 16; ++i)
    {
        const auto high = tonvik::hexDigitValue (text[2 * i]), low = tonvik::hexDigitValue (text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        b[i] = static_cast<std::uint8_t> (high * 16 + low);
    }
    // The id 00112233445566778899AABBCCDDEEFF is stored as 33 22 11 00 55 44 77 66 and then 88 to
    // FF in reading order. `out` is touched only here, after every digit has been read.
    out = { b[3], b[2], b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15] };
    return true;
}

// Brings ids to one form for comparison, so "vst3:ab12" and "AB12" are equal.
std::string upperHexOf (std::string text)
{
    if (text.starts_with ("vst3:"))
        text.erase (0, 5);
    for (auto& c : text)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char> (c - 'a' + 'A');
    return text;
}

/** The records all three kinds share, up to the kind byte of record 50. */
void putHead (Bytes& out, Kind kind, bool effect)
{
    tonvik::put32 (out, 12);
    Bytes first (20, 0);
    for (std::size_t i = 0; i < 8; ++i)
        first[i] = 0xFF;
    first[8] = 0x0C;
    putRecord (out, 1, first);
    putRecord (out, 2, { 0x00, 0xA0, 0x00, 0x00, 0x00, 0x19, 0x00, 0x00, 0x00, 0x8C, 0x7D, 0x00, 0xA4,
                         0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 });
    // Byte 4 is set for both roles; byte 0 tells an effect (1) from an instrument (0).
    auto mode = flagged (16, 4, 1);
    mode[0] = effect ? 1 : 0;
    putRecord (out, 30, mode);
    if (effect && kind != Kind::clap)
        putRecord (out, 31, flagged (12, 4, 1));
    putRecord (out, 32, kind == Kind::audioUnit ? Bytes (12, 0) : flagged (12, 4, 1));

    // 12 is the value for CLAP, which neither branch below changes.
    std::uint8_t pluginKind = 12;
    if (kind == Kind::vst3)
        pluginKind = effect ? 7 : 8;
    else if (kind == Kind::audioUnit)
        pluginKind = effect ? 9 : 10;
    putRecord (out, 50, flagged (16, 0, pluginKind));
}

// The roles that the VST3 and Audio Unit builders accept; the CLAP builder takes instruments only.
bool roleIsCarried (const std::string& role)
{
    return role == "instrument" || role == "audioFX";
}

Bytes refuse (std::string& error, const char* reason)
{
    error = reason;
    return {};
}
} // namespace

std::vector<std::uint8_t> buildFlWrapperState (const tonvik::ExportPluginState& state, std::string& error)
{
    if (state.format == "clap")
        return buildFlClapWrapperState (state, error);
    if (state.format == "vst3")
        return buildFlVst3WrapperState (state, error);
    // Every other format ends up here, and the Audio Unit builder itself tests for "au", so an
    // unknown format is refused with the Audio Unit message.
    return buildFlAuWrapperState (state, error);
}

std::vector<std::uint8_t> buildFlVst3WrapperState (const tonvik::ExportPluginState& state, std::string& error)
{
    if (state.format != "vst3" || ! roleIsCarried (state.role))
        return refuse (error, vst3Refusal);

    Bytes classId;
    std::optional<Bytes> settings;
    // There are two ways in. Stored bytes must be a readable preset whose class id matches the
    // plugin id; without bytes, a chosen instrument with a valid "vst3:" id is enough, and the
    // result then has no settings record.
    if (! state.stateBytes.empty())
    {
        tonvik::VstPreset preset;
        // The order of the tests matters: the preset's fields are used only after it has been
        // read, and guidFromHex also fills `classId` for record 52. The size limit is the largest
        // signed 32-bit number.
        if (! tonvik::readVstPreset (state.stateBytes.data(), state.stateBytes.size(), preset) || preset.component.empty()
            || preset.component.size() > 2147483647u || ! guidFromHex (preset.classId, classId)
            || upperHexOf (state.pluginId) != upperHexOf (preset.classId))
            return refuse (error, vst3Refusal);
        Bytes inner;
        for (const std::uint32_t value : { 1u, 1u, 64u, 0u, 1u })
            tonvik::put32 (inner, value);
        // The five numbers take 20 bytes and are padded to 80; with the 3 and the 8-byte length
        // after them, the component starts at byte 92.
        inner.resize (80, 0);
        tonvik::put32 (inner, 3);
        putLength (inner, preset.component.size());
        inner.insert (inner.end(), preset.component.begin(), preset.component.end());
        settings = std::move (inner);
    }
    else if (! state.chosen || state.role != "instrument" || ! state.pluginId.starts_with ("vst3:")
             || ! guidFromHex (state.pluginId.substr (5), classId))
        return refuse (error, vst3Refusal);

    Bytes out;
    putHead (out, Kind::vst3, state.role == "audioFX");
    putRecord (out, 52, classId);
    putRecord (out, 54, textBytes (state.deviceName));
    if (settings)
        putRecord (out, 53, *settings);
    return out;
}

std::vector<std::uint8_t> buildFlClapWrapperState (const tonvik::ExportPluginState& state, std::string& error)
{
    std::string id;
    std::size_t offset = 0;
    // readClapPreset fills `id` and `offset`, so it has to run before the tests that use them. The
    // last test refuses a preset with nothing behind its header and keeps the size subtraction
    // below from wrapping.
    if (state.format != "clap" || state.role != "instrument"
        || ! tonvik::readClapPreset (state.stateBytes.data(), state.stateBytes.size(), id, offset) || id.empty()
        || "clap:" + id != state.pluginId || offset >= state.stateBytes.size())
        return refuse (error, clapRefusal);

    // A zero u32, then the plugin's own state.
    Bytes settings (4 + state.stateBytes.size() - offset, 0);
    // For 100 stored bytes with the state at offset 30, `settings` has 4 + 70 = 74 bytes.
    std::copy (state.stateBytes.begin() + static_cast<std::ptrdiff_t> (offset), state.stateBytes.end(), settings.begin() + 4);

    Bytes out;
    putHead (out, Kind::clap, false);
    putRecord (out, 58, textBytes (id));
    putRecord (out, 54, textBytes (state.deviceName));
    putRecord (out, 53, settings);
    return out;
}

std::vector<std::uint8_t> buildFlAuWrapperState (const tonvik::ExportPluginState& state, std::string& error)
{
    const std::string_view text (reinterpret_cast<const char*> (state.stateBytes.data()), state.stateBytes.size());
    // Trailing white space is ignored only when looking for the closing tag; the settings record
    // gets the text with that white space still on it.
    auto trimmed = text;
    while (! trimmed.empty() && (trimmed.back() == '\t' || trimmed.back() == '\n' || trimmed.back() == '\r' || trimmed.back() == ' '))
        trimmed.remove_suffix (1);
    std::uint32_t type = 0, subtype = 0, manufacturer = 0;
    if (! text.starts_with ("<?xml") || ! trimmed.ends_with ("</plist>") || text.size() >= (std::uint64_t { 1 } << 32)
        || state.format != "au" || ! roleIsCarried (state.role) || ! tonvik::readAuPluginCodes (text, type, subtype, manufacturer))
        return refuse (error, auRefusal);

    Bytes codes;
    // The manufacturer comes first here, although the codes are read as type, subtype,
    // manufacturer. The closing zero brings the record to 16 bytes, the size of a VST3 class id.
    for (const auto value : { manufacturer, type, subtype, 0u })
        tonvik::put32 (codes, value);
    Bytes settings;
    // Unlike the CLAP settings, these have an 8-byte length between the zero u32 and the data, so
    // the property list starts at byte 12.
    tonvik::put32 (settings, 0);
    putLength (settings, text.size());
    settings.insert (settings.end(), state.stateBytes.begin(), state.stateBytes.end());

    Bytes out;
    putHead (out, Kind::audioUnit, state.role == "audioFX");
    putRecord (out, 51, Bytes (4, 0));
    putRecord (out, 52, codes);
    putRecord (out, 54, textBytes (state.deviceName));
    putRecord (out, 53, settings);
    return out;
}

std::vector<FlEvent> makeFlWrapperChannelBlock (const std::vector<FlEvent>& synthBlock, int channelIndex,
                                                const std::string& name, const std::vector<std::uint8_t>& wrapperState)
{
    // `name` is the channel's name, while the plugin name event is rewritten below to "Fruity
    // Wrapper". `wrapperState` goes in as given, so a caller has to stop at a refusal before it
    // gets here.
    auto block = makeFlChannelBlock (synthBlock, channelIndex, name);
    for (auto& event : block)
    {
        if (event.id == pluginData)
        {
            event.payload = wrapperState;
            // The payload has a new length, so the size bytes that belonged to the old one are
            // dropped.
            event.sizeBytes.clear();
        }
        else if (event.id == pluginPlacement && event.payload.size() > 16)
            event.payload[16] = 80;
        else if (event.id == pluginNameEvent)
        {
            event.payload.clear();
            appendFlUtf16 (event.payload, "Fruity Wrapper");
            event.sizeBytes.clear();
        }
    }
    return block;
}
} // namespace tonvikExport
