#pragma once

#include "Core/PluginIds/ExportPluginState.h"
#include "Core/Formats/Audition/AuditionSession.h"
#include "Core/Music/ProjectDevice.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tonvik
{
/** Every effect of the session as a device: the effects of each track in track order, those of
    each bus and the master in their order, then the session's own list. A track's effects sit
    on "audition_track_" and the track's position, a bus's or the master's on its channel name. */
std::vector<ProjectDevice> auditionDevices (const AuditionSession& session);

/** The plugin settings an export can carry over, one state per device of auditionDevices, in
    its order. Reads the bytes of a ".sesx" session again; anything else (a binary ".ses"
    session included) gives an empty list. Only "vst3" and "au" effects carry settings: a VST3
    effect's stored head and component become a .vstpreset, an Audio Unit's property list an
    aupreset. Every state that cannot be carried over keeps its reason. Pure. */
std::vector<ExportPluginState> readAuditionPluginStates (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik
