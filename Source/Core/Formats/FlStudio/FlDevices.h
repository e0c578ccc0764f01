#pragma once

#include "Core/Formats/FlStudio/FlEventStream.h"
#include "Core/ProjectDevice.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/*  Events of the devices:

        64  a new channel begins
        201 internal name of the plugin that follows (empty for the built-in sampler)
        204 name of a mixer insert
        212 placement of an effect, 52 bytes: +0 u32 insert, +4 u32 slot
        213 the plugin's data; for "Fruity Wrapper", which hosts other makers' plugins, the
            hosted plugin's name, maker, file and state
        236 the mixer part begins: every event 201 after it belongs to an insert effect */
namespace tonvik::flstudio
{
/** One device per channel plugin (the instrument of "fl_track_" + channel) and per effect in
    a mixer insert slot, in stream order. A channel of type 3, 4 or 5 (layer, audio clip,
    automation) carries no built-in sampler. When `eventIndexes` is given, it receives for
    each device the index of its event 201 in the document's events. Never fails: data
    outside `bytes` reads as empty. */
std::vector<ProjectDevice> readFlStudioDevices (const FlDocument& document, const std::uint8_t* bytes, std::size_t size,
                                                std::vector<std::size_t>* eventIndexes);
} // namespace tonvik::flstudio
