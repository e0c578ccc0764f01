/*
 * Turns the bytes of a VST2 program or bank file into the preset fields and hex buffer of a plugin
 * device element. buildAbletonVst2Plugin checks the outer header, livePresetOf picks a reader by
 * the form tag at byte 8, and the fields are written once that reader has accepted the file, so a
 * refused file leaves the element as it was. Values are read by be32, which checks no bounds, so a
 * size test has to come before every read.
 */
#include "Export/Ableton/AbletonVst2PluginXml.h"

#include "Core/PluginStates/VstProgramFiles.h"
#include "Export/Ableton/AbletonPluginXml.h"
#include "Export/Ableton/AbletonSetXml.h"

#include <cstring>

using abletonXml::childPath;
using abletonXml::setValue;

// fxp and fxb files are big-endian throughout. Program header: 0 "CcnK", 4 byte size (file
// length minus 8), 8 form, 12 version, 16 unique id, 20 plugin version, 24 parameter or
// program count, 28 a 28-byte name; a parameter program's values follow at 56. A bank's
// programs start at 156.
namespace
{
/** Files must be longer than 27 bytes: the count at 24 is the last field every form has. */
constexpr std::size_t minProgramFileBytes = 28;
// The 156-byte bank head and the four bytes of the chunk's length after it.
constexpr std::size_t minChunkBankBytes = 160;
constexpr std::size_t parameterProgramHeadBytes = 56;
constexpr std::size_t bankHeadBytes = 156;
// The bank head and one program head without values: 156 + 56.
constexpr std::size_t minParameterBankBytes = 212;
constexpr std::size_t programNameBytes = 28;

// Needs at + 4 bytes and does not check for them. The bytes 00 00 01 02 give 258.
std::uint32_t be32 (const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return (std::uint32_t (bytes[at]) << 24) | (std::uint32_t (bytes[at + 1]) << 16) | (std::uint32_t (bytes[at + 2]) << 8)
         | std::uint32_t (bytes[at + 3]);
}

// The array length is 5 because a four-letter literal ends in a zero byte; four bytes are
// compared. A tag that would run past the end is a mismatch, not a read.
bool tagAt (const std::vector<std::uint8_t>& bytes, std::size_t at, const char (&tag)[5])
{
    return bytes.size() >= at + 4 && std::memcmp (bytes.data() + at, tag, 4) == 0;
}

/** Appends the name and then each big-endian value reversed into little-endian order. */
void appendProgram (const std::vector<std::uint8_t>& bytes, std::size_t program, std::uint32_t parameters, std::vector<std::uint8_t>& out)
{
    // The name stands 28 bytes into the program, wherever the program starts. The caller must
    // already have checked that the name and all values lie inside the file.
    out.insert (out.end(), bytes.begin() + static_cast<std::ptrdiff_t> (program + 28),
                bytes.begin() + static_cast<std::ptrdiff_t> (program + 28 + programNameBytes));

    for (std::uint32_t p = 0; p < parameters; ++p)
    {
        // For the first program of a bank (156), value 2 is at 156 + 56 + 8 = 220.
        const auto at = program + parameterProgramHeadBytes + 4 * std::size_t (p);
        // The bits are moved without going through a float, so every pattern survives: 1.0, stored
        // as 3F 80 00 00, goes out as 00 00 80 3F.
        out.insert (out.end(), { bytes[at + 3], bytes[at + 2], bytes[at + 1], bytes[at] });
    }
}

/** The unique id of "vst2:" and 1 to 10 decimal digits worth less than 2^32 (leading zeros allowed). */
bool uniqueIdOf (const std::string& pluginId, std::uint32_t& uniqueId)
{
    // The prefix is optional: "vst2:1234" and "1234" give the same id.
    const auto digits = pluginId.starts_with ("vst2:") ? pluginId.substr (5) : pluginId;

    if (digits.empty())
        return false;

    std::uint64_t value = 0;

    for (const auto c : digits)
    {
        if (c < '0' || c > '9')
            return false;

        value = value * 10 + std::uint64_t (c - '0');

        // Tested after each digit, so the 64-bit value cannot wrap however long the text is.
        // "4294967296" is refused at its last digit.
        if (value > 0xFFFFFFFFu)
            return false;
    }

    uniqueId = static_cast<std::uint32_t> (value);
    return true;
}

// The defaults describe a chunk bank with one program and no parameters; the parameter forms
// replace what differs.
struct LivePreset
{
    std::vector<std::uint8_t> buffer;
    std::uint32_t programCount = 1;
    std::uint32_t parameterCount = 0;
    std::uint32_t type = liveVst2ChunkBankType;
    std::uint32_t programNumber = 0;
};

// Needs the 28 bytes and the outer header that the caller checked. On false the preset may be
// partly filled and must be dropped.
bool livePresetOf (const std::vector<std::uint8_t>& bytes, std::uint32_t uniqueId, LivePreset& preset)
{
    const auto size = bytes.size();
    const auto pluginVersion = be32 (bytes, 20);

    if (tagAt (bytes, 8, "FBCh"))
    {
        // The size test stands first because the read at byte 28 below needs more than the 28
        // bytes the caller guarantees.
        if (size < minChunkBankBytes || be32 (bytes, 16) != uniqueId || ! tonvik::readVstChunk (bytes.data(), size, preset.buffer))
            return false;

        // In a bank this place holds the current program's number, not a name as in a program.
        preset.programNumber = be32 (bytes, 28);
        return true;
    }

    if (tagAt (bytes, 8, "FPCh"))
    {
        // A single program's chunk is rewrapped as a bank under the same unique id and plugin
        // version, so the default chunk bank type fits it.
        std::vector<std::uint8_t> chunk;
        return be32 (bytes, 16) == uniqueId && tonvik::readVstChunk (bytes.data(), size, chunk)
            && tonvik::writeVstBankChunk (uniqueId, pluginVersion, 0, chunk, preset.buffer);
    }

    if (tagAt (bytes, 8, "FxBk"))
    {
        preset.type = liveVst2ParameterBankType;
        return buildFxBkFromParameters (bytes, uniqueId, preset.programCount, preset.parameterCount, preset.programNumber, preset.buffer);
    }

    if (tagAt (bytes, 8, "FxCk"))
    {
        const auto parameters = be32 (bytes, 24);

        // The size must match exactly: 3 parameters need 4 * 3 + 56 = 68 bytes. This is what lets
        // appendProgram read without checks.
        if (be32 (bytes, 12) != 1 || be32 (bytes, 16) != uniqueId || parameters > tonvik::maxVstParameters
            || size != 4 * std::size_t (parameters) + parameterProgramHeadBytes)
            return false;

        preset.type = liveVst2ParameterBankType;
        preset.parameterCount = parameters;
        appendProgram (bytes, 0, parameters, preset.buffer);
        return true;
    }

    return false;
}
} // namespace

bool buildFxBkFromParameters (const std::vector<std::uint8_t>& bank, std::uint32_t uniqueId, std::uint32_t& programCount,
                              std::uint32_t& parameterCount, std::uint32_t& programNumber, std::vector<std::uint8_t>& buffer)
{
    const auto size = bank.size();

    // The length test comes first: it covers the header reads and keeps size - 8 from wrapping
    // below zero.
    if (size < bankHeadBytes || ! tagAt (bank, 0, "CcnK") || ! tagAt (bank, 8, "FxBk") || be32 (bank, 4) != size - 8
        || be32 (bank, 12) != 2 || be32 (bank, 16) != uniqueId)
        return false;

    const auto programs = be32 (bank, 24);
    const auto pluginVersion = be32 (bank, 20);

    if (programs < 1 || programs > maxVst2BankPrograms || size < minParameterBankBytes)
        return false;

    // Collected apart from the caller's buffer, so a fault in a later program leaves the outputs
    // untouched.
    std::vector<std::uint8_t> out;
    std::size_t at = bankHeadBytes;
    std::uint32_t parameters = 0;

    for (std::uint32_t p = 0; p < programs; ++p)
    {
        // The cursor never passes the end, because each step below is checked against the bytes
        // left, so size - at cannot wrap.
        if (size - at < parameterProgramHeadBytes || ! tagAt (bank, at, "CcnK") || ! tagAt (bank, at + 8, "FxCk")
            || be32 (bank, at + 12) != 1 || be32 (bank, at + 16) != uniqueId || be32 (bank, at + 20) != pluginVersion)
            return false;

        const auto count = be32 (bank, at + 24);
        const auto byteSize = std::uint64_t (be32 (bank, at + 4));

        // The stored size leaves out the program's first 8 bytes, hence 48 and not 56. With 10
        // values it must be 88, and the cursor moves on by 96. The 64-bit sums keep a huge stored
        // size from wrapping past the test.
        if (count > tonvik::maxVstParameters || byteSize != 4 * std::uint64_t (count) + 48 || byteSize + 8 > size - at
            || (p > 0 && count != parameters))
            return false;

        parameters = count;
        appendProgram (bank, at, count, out);
        at += static_cast<std::size_t> (byteSize + 8);
    }

    // Bytes left over after the last program refuse the whole bank.
    if (at != size)
        return false;

    programCount = programs;
    parameterCount = parameters;
    programNumber = 0;
    buffer = std::move (out);
    return true;
}

bool buildAbletonVst2Plugin (const tonvik::ExportPluginState& state, juce::XmlElement& device)
{
    std::uint32_t uniqueId = 0;

    if (! uniqueIdOf (state.pluginId, uniqueId))
        return false;

    auto* info = childPath (&device, "PluginDesc/VstPluginInfo");
    auto* preset = childPath (info, "Preset/VstPreset");
    const auto& bytes = state.stateBytes;

    // The length is tested before the tag and the subtraction. A file of 100 bytes must state 92
    // here, so cut or padded files are refused.
    if (preset == nullptr || bytes.size() < minProgramFileBytes || ! tagAt (bytes, 0, "CcnK") || be32 (bytes, 4) != bytes.size() - 8)
        return false;

    LivePreset live;

    if (! livePresetOf (bytes, uniqueId, live))
        return false;

    const auto uniqueIdText = juce::String (uniqueId);
    setValue (preset, "PluginVersion", juce::String (be32 (bytes, 20)));
    setValue (preset, "ProgramCount", juce::String (live.programCount));
    setValue (preset, "ParameterCount", juce::String (live.parameterCount));
    setValue (preset, "Type", juce::String (live.type));
    setValue (preset, "ProgramNumber", juce::String (live.programNumber));
    setValue (preset, "UniqueId", uniqueIdText);
    setValue (preset, "ByteOrder", "2");

    if (auto* buffer = preset->getChildByName ("Buffer"))
    {
        // The copied device may bring a buffer of its own; without this the new hex would be added
        // to the old text.
        buffer->deleteAllChildElements();
        buffer->addTextElement (upperHex (live.buffer));
    }

    const auto name = juce::String::fromUTF8 (state.deviceName.c_str());
    setValue (info, "PlugName", name);
    setValue (info, "UniqueId", uniqueIdText);
    setValue (info, "FileName", state.fileName.empty() ? name + ".vst" : juce::String::fromUTF8 (state.fileName.c_str()));
    setValue (info, "NumberOfPrograms", juce::String (live.programCount));
    setValue (info, "NumberOfParameters", juce::String (live.parameterCount));
    // An empty buffer counts as failure, though the fields above are already written by then.
    return ! live.buffer.empty();
}
