/*
 * Lists a session's effects as project devices and, in a separate pass over the session's bytes,
 * recovers their plugin states for export. Both paths go through effectsInDeviceOrder, so state
 * number i belongs to device number i. An effect whose state cannot be exported still gets an
 * entry, with a reason text instead of usable data.
 */
#include "Core/Formats/Audition/AuditionDevices.h"

#include "Core/Formats/Audition/AuditionSessionReader.h"
#include "Core/Bytes/LittleEndian.h"
#include "Core/PluginStates/Base64Text.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/PluginStates/VstPreset.h"

#include <string>
#include <string_view>

namespace tonvik
{
namespace
{
constexpr std::size_t vst3HeadBytes = 16;

ProjectDevice device (const AuditionEffect& effect, const std::string& channel)
{
    ProjectDevice device;
    // An effect without a track index leaves the track id at its default, as it does the slot when
    // there is no slot index.
    if (effect.trackIndex)
        device.trackDawId = "audition_track_" + std::to_string (*effect.trackIndex);
    device.channel = channel;
    if (effect.slotIndex)
        device.slot = static_cast<std::int32_t> (*effect.slotIndex);
    device.format = effect.format.empty() ? "unknown" : effect.format;
    device.role = "audioFX";
    device.enabled = effect.powered;
    device.name = effect.name;
    device.pluginId = effect.pluginId;
    return device;
}

/** An effect with the name of the bus or master that holds it; empty for a track's. */
struct PlacedEffect
{
    const AuditionEffect* effect;
    const std::string* channel;
};

// Track effects come first, then those of the channels, then the session's own. The entries borrow
// from the session, which must outlive them. Changing the order changes the device list and the
// state list alike.
std::vector<PlacedEffect> effectsInDeviceOrder (const AuditionSession& session)
{
    // Static, because the returned entries keep pointing to it after the function has ended.
    static const std::string none;
    std::vector<PlacedEffect> effects;
    for (const auto& track : session.tracks)
        for (const auto& effect : track.effects)
            effects.push_back ({ &effect, &none });
    for (const auto& channel : session.channels)
        for (const auto& effect : channel.effects)
            effects.push_back ({ &effect, &channel.name });
    for (const auto& effect : session.effects)
        effects.push_back ({ &effect, &none });
    return effects;
}

/** Audition keeps a VST3 component's state behind a 16-byte head: its byte count, then zero. */
std::string vst3Reason (const std::vector<std::uint8_t>& settings, const ProjectDevice& device, ExportPluginState& state)
{
    constexpr std::string_view prefix = "vst3:";
    // Five characters of prefix and 32 of class id, so 37 in all; just the length is tested here.
    if (device.pluginId.size() != prefix.size() + 32)
        return std::string (invalidIdentifierReason);
    // The length test comes first so that both 8-byte reads stay inside the data. For 116 bytes of
    // settings the first number must be 100 and the second 0.
    if (settings.size() < vst3HeadBytes || readLe64 (settings.data()) != settings.size() - vst3HeadBytes
        || readLe64 (settings.data() + 8) != 0)
        return std::string (settingsMismatchReason);
    VstPreset preset;
    preset.classId = device.pluginId.substr (prefix.size());
    preset.component.assign (settings.begin() + vst3HeadBytes, settings.end());
    preset.hasController = false;
    std::vector<std::uint8_t> presetBytes;
    if (! writeVstPreset (preset, presetBytes))
        return std::string (settingsMissingReason);
    std::string reason;
    // The preset is built in memory so that the state goes through the same filler as a preset
    // file's bytes; an empty reason means success.
    fillVst3ExportState (presetBytes, preset.classId, state, reason);
    return reason;
}
} // namespace

std::vector<ProjectDevice> auditionDevices (const AuditionSession& session)
{
    std::vector<ProjectDevice> devices;
    for (const auto& placed : effectsInDeviceOrder (session))
        devices.push_back (device (*placed.effect, *placed.channel));
    return devices;
}

std::vector<ExportPluginState> readAuditionPluginStates (const std::uint8_t* bytes, std::size_t length)
{
    std::vector<ExportPluginState> states;
    // Must stay alive to the end of the loop, as the effects below point into its session.
    const auto read = readAuditionSession (bytes, length);
    if (! read.session)
        return states;
    const auto effects = effectsInDeviceOrder (*read.session);
    const auto devices = auditionDevices (*read.session);
    // Shared by all devices of the run, so they have to be handled in list order.
    TrackCounters counters;
    for (std::size_t i = 0; i < devices.size(); ++i)
    {
        const auto& device = devices[i];
        auto state = exportStateFor (device, counters);
        // A reason set this early is final: the entry is kept to hold the device's place, and its
        // settings are not decoded.
        if (! state.reason.empty())
        {
            states.push_back (std::move (state));
            continue;
        }
        std::vector<std::uint8_t> settings;
        // The format is tested before decoding, so an unsupported plugin reports its format even
        // when its settings are missing too. Settings that fail to decode within the size limit
        // and settings that decode to nothing share one reason.
        if (device.format != "au" && device.format != "vst3")
            state.reason = formatNotSupportedReason;
        else if (! decodeBase64 (effects[i].effect->state, settings, maxPluginStateBytes) || settings.empty())
            state.reason = settingsMissingReason;
        else if (device.format == "au")
            state.reason = fillDeviceAuState (settings, device, state);
        else
            state.reason = vst3Reason (settings, device, state);
        states.push_back (std::move (state));
    }
    return states;
}
} // namespace tonvik
