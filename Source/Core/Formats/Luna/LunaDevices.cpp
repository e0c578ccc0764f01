/*
 * Turns the effect rows of a session into project devices and into the plugin states an export
 * carries. Both ways go through deviceFor, which first settles the place (track or bus) and then
 * takes format and identifier from pluginOf. readLunaPluginStates goes on from there:
 * exportStateFor starts a state from the device, and settingsReason fills in the saved chunk by
 * the device's format. A text in a state's reason means its settings are not carried over, so an
 * empty reason is the sign of success throughout.
 */
#include "Core/Formats/Luna/LunaDevices.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/PluginIds/PluginIdText.h"
#include "Core/PluginStates/ExportStateFillers.h"

#include <string_view>

namespace tonvik::luna
{
namespace
{
// An audio effect that has a role but no slot number.
constexpr std::int64_t plainEffectType = 66;
// Types in this range also give a slot counted from 0, so 70 is slot 0, 72 is slot 2 and 74 is
// slot 4.
constexpr std::int64_t firstSlotType = 70;
constexpr std::int64_t lastSlotType = 74;

/** Format and identifier from LUNA's plugin id, by the first rule that matches. */
std::pair<std::string, std::string> pluginOf (std::string_view id)
{
    constexpr std::string_view company = "com.";
    if (id.starts_with (company))
    {
        // The prefix takes 4 characters, so a position of 5 or more leaves at least one for the
        // maker. In "com.au.x" the match is at 3, and the length at - 4 below would wrap around.
        if (const auto at = id.find (".au."); at != std::string_view::npos && at >= 5)
        {
            const auto maker = id.substr (company.size(), at - company.size());
            const auto codes = id.substr (at + 4);
            // "com.acme.au.aufx_abcd" has its match at 8, which gives the maker "acme" and the
            // codes "aufx_abcd", and so "au:aufx:abcd:acme". The maker stands first in the id but
            // last in the result.
            if (maker.size() == 4 && codes.size() == 9 && codes.find ('_') == 4)
                return { "au", "au:" + std::string (codes.substr (0, 4)) + ":" + std::string (codes.substr (5)) + ":" + std::string (maker) };
            // The format is certain even when the codes are not, so the device keeps it and only
            // the identifier stays empty.
            return { "au", {} };
        }
        if (const auto at = id.find (".vst3."); at != std::string_view::npos && at >= 5)
        {
            const auto digits = id.substr (at + 6);
            return { "vst3", isHexClassId (digits) ? "vst3:" + std::string (digits) : std::string() };
        }
    }
    if (id.starts_with ("com.universal_audio_inc.vst."))
    {
        // The prefix just tested contains ".vst.", so find always succeeds and its first match is
        // the one in the prefix.
        const auto code = id.substr (id.find (".vst.") + 5);
        if (code.size() != 4)
            return { "vst2", {} };
        // The four characters are read as one big-endian number: "ABCD" is 0x41424344 and gives
        // "vst2:1094861636". vst2UniqueId reads that decimal text back.
        return { "vst2", "vst2:" + std::to_string (readBe32 (reinterpret_cast<const std::uint8_t*> (code.data()))) };
    }
    if (id.starts_with ("uaudio_"))
        return { "builtin", "builtin:luna:" + std::string (id) };
    return { "unknown", {} };
}

// One stored 0 is enough for off, but on needs both values to be 1. Anything else stays open, such
// as enabled 1 with no power value.
std::optional<bool> enabledOf (const LunaEffect& effect)
{
    const auto& enabled = effect.enabled;
    const auto& power = effect.power;
    if (enabled && *enabled == 0)
        return false;
    if (power && *power == 0)
        return false;
    if (enabled && power && *enabled == 1 && *power == 1)
        return true;
    return std::nullopt;
}

/** The unique id of "vst2:" and a decimal number of 1 to 2^32 - 1. */
std::optional<std::uint32_t> vst2UniqueId (std::string_view pluginId)
{
    // Skips "vst2:". substr throws on a text shorter than 5 characters, so an empty identifier
    // must be ruled out before this call.
    const auto digits = pluginId.substr (5);
    if (! isDecimalDigits (digits))
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits)
    {
        value = value * 10 + static_cast<std::uint64_t> (c - '0');
        // Checked after each digit, so value is below 2^32 before the next multiplication and the
        // 64-bit sum cannot wrap, however long the text is.
        if (value > 0xffffffffu)
            return std::nullopt;
    }
    return value == 0 ? std::nullopt : std::optional<std::uint32_t> (static_cast<std::uint32_t> (value));
}

// Returns an empty text when the settings were taken into the state, else the reason. The
// identifier must not be empty, because the VST3 and VST2 branches cut 5 characters off it.
std::string settingsReason (const ProjectDevice& device, const LunaEffect& effect, ExportPluginState& state)
{
    std::string reason;
    if (device.format == "au")
    {
        // The chunk is read into a state of its own, so that a chunk that fails to read or names
        // other codes than the device leaves the caller's state as it was.
        ExportPluginState filled;
        if (! fillAuExportState (effect.chunk, filled, reason))
            return reason;
        if (! auCodesMatch (device.pluginId, filled.pluginId))
            return std::string (settingsMismatchReason);
        state = mergeAu (std::move (state), filled);
        return {};
    }
    if (device.format == "vst3")
    {
        fillVst3ExportState (effect.chunk, std::string_view (device.pluginId).substr (5), state, reason);
        return reason;
    }
    if (device.format == "vst2")
    {
        const auto uniqueId = vst2UniqueId (device.pluginId);
        if (! uniqueId)
            return std::string (invalidIdentifierReason);
        // The size field is completed first, so the filler gets the bank with its total size in
        // place.
        fillVst2ExportState (withBankSize (effect.chunk), *uniqueId, state, reason);
        return reason;
    }
    return std::string (formatNotSupportedReason);
}
} // namespace

std::optional<ProjectDevice> deviceFor (const LunaSession& session, const LunaEffect& effect)
{
    if (effect.pluginName.empty())
        return std::nullopt;
    ProjectDevice device;
    if (! effect.track.empty())
    {
        const LunaTrack* track = nullptr;
        for (const auto& candidate : session.tracks)
            if (candidate.uid == effect.track)
            {
                track = &candidate;
                break;
            }
        // A uid that matches no track ends here too, so an effect that names a track never falls
        // back to its bus.
        if (track == nullptr || (track->trackType != 0 && track->trackType != 1))
            return std::nullopt;
        device.trackDawId = "luna_track_" + track->uid;
        // Any other type on a track still gives a device, only without a role set here.
        if (effect.type == instrumentEffectType)
            device.role = "instrument";
        else if (effect.type == plainEffectType || (effect.type >= firstSlotType && effect.type <= lastSlotType))
            device.role = "audioFX";
        if (effect.type >= firstSlotType && effect.type <= lastSlotType)
            device.slot = static_cast<std::int32_t> (effect.type - firstSlotType);
    }
    else
    {
        // Only user buses (0) and the main output (1) are places a device is listed at.
        if ((effect.busType != 0 && effect.busType != 1) || effect.busName.empty() || effect.pluginId == consolePluginId)
            return std::nullopt;
        device.channel = effect.busName;
    }
    device.name = effect.pluginName;
    auto [format, pluginId] = pluginOf (effect.pluginId);
    device.format = std::move (format);
    device.pluginId = std::move (pluginId);
    device.enabled = enabledOf (effect);
    return device;
}

std::vector<ProjectDevice> devices (const LunaSession& session)
{
    std::vector<ProjectDevice> list;
    for (const auto& effect : session.effects)
        if (auto device = deviceFor (session, effect))
            list.push_back (std::move (*device));
    return list;
}

std::vector<std::uint8_t> withBankSize (std::vector<std::uint8_t> bytes)
{
    // The bytes before the opaque chunk. The last four of them, at offset 156, hold the chunk's
    // length in big-endian order.
    constexpr std::size_t bankHead = 160;
    const auto size = bytes.size();
    // The length is tested first, which keeps the reads at 4 to 7 and at 156 inside the buffer.
    if (size < bankHead || bytes[4] != 0 || bytes[5] != 0 || bytes[6] != 0 || bytes[7] != 0
        || readBe32 (bytes.data() + 156) != size - bankHead)
        return bytes;
    // The total leaves out the first 8 bytes. A bank of 1160 bytes with a chunk of 1000 gets 1152,
    // written as 0, 0, 4, 128.
    const auto total = static_cast<std::uint32_t> (size - 8);
    for (int i = 0; i < 4; ++i)
        bytes[4 + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (total >> (24 - 8 * i));
    return bytes;
}
} // namespace tonvik::luna

namespace tonvik
{
std::vector<ExportPluginState> readLunaPluginStates (const LunaSession& session)
{
    std::vector<ExportPluginState> states;
    // One set of counters serves all rows of the session, so it must not be created anew inside
    // the loop.
    TrackCounters counters;
    for (const auto& effect : session.effects)
    {
        const auto device = luna::deviceFor (session, effect);
        if (! device)
        {
            // Only a named effect on no track is reported. One without a name, or on a track that
            // gives no device, leaves no state at all.
            if (! effect.pluginName.empty() && effect.track.empty())
            {
                ExportPluginState state;
                state.deviceName = effect.pluginName;
                state.reason = notOnSingleTrackReason;
                states.push_back (std::move (state));
            }
            continue;
        }
        auto state = exportStateFor (*device, counters);
        // A reason from exportStateFor stands. After it the first cause found wins: a read error,
        // then no settings, then no identifier, and only then is the chunk looked at.
        if (state.reason.empty())
        {
            if (! effect.chunkError.empty())
                state.reason = effect.chunkError;
            else if (effect.chunk.empty())
                state.reason = settingsMissingReason;
            else if (device->pluginId.empty())
                state.reason = invalidIdentifierReason;
            else
                state.reason = luna::settingsReason (*device, effect, state);
        }
        states.push_back (std::move (state));
    }
    return states;
}
} // namespace tonvik
