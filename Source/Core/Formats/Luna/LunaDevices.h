#pragma once

#include "Core/PluginIds/ExportPluginState.h"
#include "Core/Formats/Luna/LunaSession.h"
#include "Core/Music/ProjectDevice.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tonvik::luna
{
/** The effect type of an instrument. */
inline constexpr std::int64_t instrumentEffectType = 65;

/** LUNA's console emulation, which sits on every bus and is no device of its own. */
inline constexpr std::string_view consolePluginId = "uaudio_neve_console";

/** The device of one effect row: on an audio or MIDI track of the session ("luna_track_" and
    its uid, with its role and, for effect types 70 to 74, its slot), or on a user bus or the
    main output by the bus's name. Nothing for an effect without a name, on a track not read or
    of another kind, or on any other bus. */
std::optional<ProjectDevice> deviceFor (const LunaSession& session, const LunaEffect& effect);

/** The device of every effect row that has one, in row order. */
std::vector<ProjectDevice> devices (const LunaSession& session);

/** A VST2 bank as LUNA stores it, with the total size at offset 4 filled in where LUNA left it
    0 and the opaque chunk fills the rest exactly; any other bytes come back unchanged. */
std::vector<std::uint8_t> withBankSize (std::vector<std::uint8_t> bytes);
} // namespace tonvik::luna

namespace tonvik
{
/** The plugin settings an export can carry over, one state per effect row with a device, in row
    order; a named effect on no track and without a device still gets a state that says so.
    The settings come in the VST2, VST3 or Audio Unit form; every state that cannot be carried
    over keeps its reason. Pure. */
std::vector<ExportPluginState> readLunaPluginStates (const LunaSession& session);
} // namespace tonvik
