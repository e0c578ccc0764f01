#pragma once

#include "Core/Formats/FlStudio/FlEventStream.h"
#include "Core/Music/ProjectDevice.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/*  Events of the devices:

        64  a new channel begins
        98  the index of the insert slot whose events end here (its effect's come before it)
        201 internal name of the plugin that follows (empty for the built-in sampler)
        204 name of the mixer insert that the next event 236 begins
        212 placement of an effect, 52 bytes: +0 u32 insert (not trusted: real files disagree
            with the insert the events stand in), +4 u32 slot
        213 the plugin's data; for "Fruity Wrapper", which hosts other makers' plugins, the
            hosted plugin's name, maker, file and state
        236 a mixer insert begins, the first one being the master: every event 201 after the
            first belongs to an insert effect */
namespace tonvik::flstudio
{
/** One device per channel plugin (the instrument of "fl_track_" + channel) and per effect in
    a mixer insert slot, in stream order. A channel of type 3, 4 or 5 (layer, audio clip,
    automation) carries no built-in sampler. When `eventIndexes` is given, it receives for
    each device the index of its event 201 in the document's events. When `unusableSlots` is
    given, it receives how many effects named a slot outside the mixer's ten (those keep their
    insert and take the slot where they stand). Never fails: data outside `bytes` reads as
    empty. */
std::vector<ProjectDevice> readFlStudioDevices (const FlDocument& document, const std::uint8_t* bytes, std::size_t size,
                                                std::vector<std::size_t>* eventIndexes, std::int64_t* unusableSlots = nullptr);
} // namespace tonvik::flstudio
