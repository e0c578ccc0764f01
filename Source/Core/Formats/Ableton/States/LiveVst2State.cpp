#include "Core/Formats/Ableton/States/LiveVst2State.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/Ableton/LiveDeviceNames.h"
#include "Core/Formats/Ableton/LiveSetTree.h"
#include "Core/Formats/Ableton/States/LiveStateReaders.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/PluginStates/VstProgramFiles.h"

#include <string_view>

namespace tonvik::ableton
{
namespace
{
/*  The parameter bank, numbers 32-bit big-endian:
      0    "CcnK"
      4    byte size: file size minus 8
      8    "FxBk"
      12   format version 2
      16   the plugin's unique id
      20   the plugin's version
      24   program count
      28   zeros (current program 0 and reserved bytes) up to 156
      156  the programs, each:
             0 "CcnK", 4 record size minus 8, 8 "FxCk", 12 version 1, 16 unique id,
             20 plugin version, 24 parameter count P, 28 name (28 bytes), 56 P values */
constexpr std::size_t bankHeadBytes = 156;
constexpr std::size_t programHeadBytes = 56;
constexpr std::size_t nameBytes = 28;

constexpr std::string_view invalidIdReason = "Ableton VST2 identifier is invalid";
constexpr std::string_view unknownTypeReason = "Ableton VST2 state type is unknown";
constexpr std::string_view invalidStateReason = "Ableton VST2 state is invalid";

// The kinds of VST2 state Live stores, as the four characters read big-endian.
constexpr std::uint32_t chunkType = 0x46424368; // "FBCh"
constexpr std::uint32_t bankType = 0x4678426B;  // "FxBk"

/** The byte order under which Live's stored parameter words are the reverse of a bank's. */
constexpr std::uint32_t reversedWordOrder = 2;

std::string lastPathPart (const std::string& path)
{
    const auto cut = path.find_last_of ("/\\");
    return cut == std::string::npos ? path : path.substr (cut + 1);
}

/** Fills the state past its start; the reason when it cannot be carried over, else empty. */
std::string_view fillState (const XmlNode& descriptor, ExportPluginState& state, std::uint64_t& total)
{
    const auto* preset = path (&descriptor, { "Preset", "VstPreset" });
    std::uint32_t uniqueId = 0, presetId = 0;

    if (! unsignedNumber (firstChild (&descriptor, "UniqueId"), uniqueId) || ! unsignedNumber (firstChild (preset, "UniqueId"), presetId)
        || uniqueId != presetId)
        return invalidIdReason;

    state.pluginId = "vst2:" + std::to_string (uniqueId);
    state.role = roleFromVst2Category (valueText (&descriptor, "Category")).value_or ("");

    std::uint32_t type = 0, version = 0, program = 0;

    if (! unsignedNumber (firstChild (preset, "Type"), type) || (type != chunkType && type != bankType))
        return unknownTypeReason;

    if (! unsignedNumber (firstChild (preset, "PluginVersion"), version) || ! unsignedNumber (firstChild (preset, "ProgramNumber"), program))
        return invalidStateReason;

    const auto* text = bufferText (firstChild (preset, "Buffer"));
    const auto digits = text != nullptr ? compactHexLength (*text) : 0;

    if (digits == 0)
        return settingsMissingReason;

    // One digit more than a state may have is still let through to the conversion, which
    // refuses it as invalid rather than as too large.
    if (digits > maxStateHexDigits + 1 || digits / 2 > budgetLeft (total))
        return sizeLimitReason;

    std::vector<std::uint8_t> data;
    std::uint32_t programs = 0, parameters = 0;

    if (! hexBytes (*text, data) || ! unsignedNumber (firstChild (preset, "ProgramCount"), programs)
        || ! unsignedNumber (firstChild (preset, "ParameterCount"), parameters))
        return invalidStateReason;

    if (type == chunkType)
    {
        if (! writeVstBankChunk (uniqueId, version, program, data, state.stateBytes))
            return invalidStateReason;

        total += state.stateBytes.size();
        return {};
    }

    if (! writeParameterBank (uniqueId, version, programs, parameters, data, state.stateBytes))
        return invalidStateReason;

    // A bank of another stored byte order keeps its bytes to be looked at, but the values in
    // it would be wrong, so it is not offered as usable.
    std::uint32_t byteOrder = 0;

    if (! unsignedNumber (firstChild (preset, "ByteOrder"), byteOrder) || byteOrder != reversedWordOrder)
        return invalidStateReason;

    total += state.stateBytes.size();
    return {};
}
} // namespace

bool writeParameterBank (std::uint32_t uniqueId, std::uint32_t version, std::uint32_t programs, std::uint32_t parameters,
                         std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out)
{
    if (parameters > maxVstParameters || programs == 0 || programs > maxVstBankPrograms)
        return false;

    const auto storedBytes = nameBytes + 4 * std::uint64_t { parameters };

    if (data.size() != programs * storedBytes)
        return false;

    // At most 4096 records of 262,200 bytes: the sizes fit their 32-bit fields.
    const auto recordBytes = static_cast<std::uint32_t> (programHeadBytes + 4 * std::uint64_t { parameters });
    std::vector<std::uint8_t> bank;
    bank.reserve (bankHeadBytes + std::size_t { programs } * recordBytes);
    appendTag (bank, "CcnK");
    appendBe32 (bank, 0);
    appendTag (bank, "FxBk");
    appendBe32 (bank, 2);
    appendBe32 (bank, uniqueId);
    appendBe32 (bank, version);
    appendBe32 (bank, programs);
    bank.resize (bankHeadBytes, 0);

    for (std::size_t at = 0; at < data.size(); at += storedBytes)
    {
        appendTag (bank, "CcnK");
        appendBe32 (bank, recordBytes - 8);
        appendTag (bank, "FxCk");
        appendBe32 (bank, 1);
        appendBe32 (bank, uniqueId);
        appendBe32 (bank, version);
        appendBe32 (bank, parameters);
        bank.insert (bank.end(), data.begin() + at, data.begin() + at + nameBytes);

        for (auto word = at + nameBytes; word < at + storedBytes; word += 4)
            for (int i = 3; i >= 0; --i)
                bank.push_back (data[word + i]);
    }

    const auto size = static_cast<std::uint32_t> (bank.size() - 8);

    for (int i = 0; i < 4; ++i)
        bank[4 + i] = static_cast<std::uint8_t> (size >> (24 - 8 * i));

    out = std::move (bank);
    return true;
}
} // namespace tonvik::ableton

namespace tonvik
{
void addAbletonVst2Plugin (const XmlNode& device, const XmlNode& descriptor, const std::string& trackKey, std::int32_t index,
                           std::uint64_t& total, std::vector<ExportPluginState>& out)
{
    using namespace ableton;
    auto state = startState (device, trackKey, index, "vst2", "fxb");
    state.deviceName = valueText (&descriptor, "PlugName");
    state.fileName = valueText (&descriptor, "FileName");

    if (state.fileName.empty())
        state.fileName = lastPathPart (valueText (&descriptor, "Path"));

    state.reason = fillState (descriptor, state, total);
    out.push_back (std::move (state));
}
} // namespace tonvik
