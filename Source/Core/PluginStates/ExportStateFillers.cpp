#include "Core/PluginStates/ExportStateFillers.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/PluginIds/PluginIdText.h"
#include "Core/PluginStates/AuPresetCodes.h"
#include "Core/PluginStates/BinaryPlistXml.h"
#include "Core/PluginStates/VstPreset.h"
#include "Core/PluginStates/VstProgramFiles.h"
#include "Core/PluginIds/StudioOneAuPluginId.h"

namespace tonvik
{
namespace
{
constexpr std::uint32_t auEffect = 0x61756678;      // 'aufx'
constexpr std::uint32_t auMusicEffect = 0x61756D66; // 'aumf'
constexpr std::uint32_t auInstrument = 0x61756D75;  // 'aumu'

bool refuse (std::string& reasonOut, std::string_view reason)
{
    reasonOut = reason;
    return false;
}

std::uint32_t codeAt (std::string_view text, std::size_t at)
{
    return readBe32 (reinterpret_cast<const std::uint8_t*> (text.data() + at));
}
} // namespace

ExportPluginState exportStateFor (const ProjectDevice& device, TrackCounters& trackCounters)
{
    ExportPluginState state;
    state.deviceName = device.name;
    state.vendor = device.vendor;
    state.format = device.format;
    state.role = device.role.value_or (std::string {});
    state.enabled = device.enabled;

    if (! device.trackDawId || device.trackDawId->empty())
    {
        state.reason = notOnSingleTrackReason;
        return state;
    }

    state.trackKey = *device.trackDawId;
    auto& counter = trackCounters[state.trackKey];
    state.trackIndex = device.slot.value_or (counter);
    ++counter;
    return state;
}

bool fillVst3ExportState (const std::vector<std::uint8_t>& bytes, std::string_view classId, ExportPluginState& state,
                          std::string& reasonOut)
{
    if (bytes.empty())
        return refuse (reasonOut, settingsMissingReason);
    if (classId.size() != 32)
        return refuse (reasonOut, settingsMismatchReason);

    VstPreset preset;
    if (! readVstPreset (bytes.data(), bytes.size(), preset))
        return refuse (reasonOut, settingsMismatchReason);

    // The preset's id is hexadecimal, so only the letters a to f can differ in case.
    const auto upper = upperHexLetters (classId);
    if (upperHexLetters (preset.classId) != upper)
        return refuse (reasonOut, settingsMismatchReason);

    state.format = "vst3";
    state.stateKind = "vstpreset";
    state.pluginId = "vst3:" + upper;
    state.stateBytes = bytes;
    return true;
}

bool fillVst2ExportState (const std::vector<std::uint8_t>& bytes, std::uint32_t uniqueId, ExportPluginState& state,
                          std::string& reasonOut)
{
    if (bytes.empty())
        return refuse (reasonOut, settingsMissingReason);
    if (uniqueId == 0)
        return refuse (reasonOut, settingsMismatchReason);

    const bool program = isVstParameterProgram (bytes.data(), bytes.size(), uniqueId);
    if (! program)
    {
        std::vector<std::uint8_t> chunk;
        if (! readVstChunk (bytes.data(), bytes.size(), chunk) || readBe32 (bytes.data() + 16) != uniqueId)
            return refuse (reasonOut, settingsMismatchReason);
    }

    state.format = "vst2";
    state.stateKind = program ? "fxp" : "fxb";
    state.pluginId = "vst2:" + std::to_string (uniqueId);
    state.stateBytes = bytes;
    return true;
}

bool fillAuExportState (const std::vector<std::uint8_t>& bytes, ExportPluginState& state, std::string& reasonOut)
{
    if (bytes.empty())
        return refuse (reasonOut, settingsMissingReason);

    std::string xml;
    const std::string_view text (reinterpret_cast<const char*> (bytes.data()), bytes.size());
    if (text.starts_with ("bplist"))
    {
        if (! binaryPlistToXml (bytes.data(), bytes.size(), xml))
            return refuse (reasonOut, settingsMismatchReason);
    }
    else if (text.starts_with ("<?xml"))
    {
        xml = text;
    }
    else
    {
        return refuse (reasonOut, settingsMismatchReason);
    }

    std::uint32_t type = 0, subtype = 0, manufacturer = 0;
    if (! readAuPluginCodes (xml, type, subtype, manufacturer))
        return refuse (reasonOut, unknownRoleReason);
    const auto guid = studioOneAuGuid (type, subtype, manufacturer);
    if (! guid || (type != auEffect && type != auMusicEffect && type != auInstrument))
        return refuse (reasonOut, unknownRoleReason);

    state.format = "au";
    state.stateKind = "aupreset";
    state.pluginId = "au:" + *guid;
    state.role = type == auInstrument ? "instrument" : "audioFX";
    state.stateBytes.assign (xml.begin(), xml.end());
    return true;
}

bool auCodesMatch (std::string_view codesId, std::string_view guidId)
{
    if (codesId.size() != 17 || ! codesId.starts_with ("au:") || codesId[7] != ':' || codesId[12] != ':')
        return false;
    const auto guid = studioOneAuGuid (codeAt (codesId, 3), codeAt (codesId, 8), codeAt (codesId, 13));
    return guid && guidId == "au:" + *guid;
}

ExportPluginState mergeAu (ExportPluginState base, const ExportPluginState& au)
{
    base.format = au.format;
    base.stateKind = au.stateKind;
    base.pluginId = au.pluginId;
    base.role = au.role;
    base.stateBytes = au.stateBytes;
    return base;
}

std::string fillDeviceAuState (const std::vector<std::uint8_t>& bytes, const ProjectDevice& device, ExportPluginState& state)
{
    ExportPluginState filled;
    std::string reason;
    if (! fillAuExportState (bytes, filled, reason))
        return reason;
    if (! auCodesMatch (device.pluginId, filled.pluginId))
        return std::string (settingsMismatchReason);
    state = mergeAu (std::move (state), filled);
    return {};
}
} // namespace tonvik
