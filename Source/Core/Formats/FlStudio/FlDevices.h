#pragma once

#include "Core/Formats/FlStudio/FlEventStream.h"
#include "Core/Music/ProjectDevice.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/*  Events of the devices:

        64  a new channel begins
        98  the index of the insert slot whose events end here (its effect's come before it)
        201 internal name of the plugin that follows (empty for the built-in sampler)
        203 the name the channel or the slot shows (also 192 in single-byte files)
        204 name of the mixer insert that the next event 236 begins
        212 placement of an effect, 52 bytes: +0 u32 insert (not trusted: real files disagree
            with the insert the events stand in), +4 u32 slot
        213 the plugin's data; for "Fruity Wrapper", which hosts other makers' plugins, the
            hosted plugin's name, maker, file and state
        236 a mixer insert begins, the first one being the master: every event 201 after the
            first belongs to an insert effect */
namespace tonvik::flstudio
{
/** What the device walk could not take over as the file has it. */
struct FlDeviceLosses
{
    /** Effects that named a slot outside the mixer's ten; they keep their insert and take the
        slot where they stand. */
    std::int64_t unusableSlots = 0;

    /** One German text per wrapped plugin whose data holds zeros where a record begins: where
        the plugin stands, where the zeros start in the file, and whether it was kept without
        its settings or left out. */
    std::vector<std::string> damagedPlugins;
};

/** One device per channel plugin (the instrument of "fl_track_" + channel) and per effect in
    a mixer insert slot, in stream order. A channel of type 3, 4 or 5 (layer, audio clip,
    automation) carries no built-in sampler. A wrapped plugin is left out only when it names
    nothing: no plugin file (absolute, or under FL's plug-in folder as \maker\name.dll), no
    kind of plugin, no name of its own (event 203, or 192 in single-byte files) and no name
    record in its data. A plugin named by its channel or slot takes that name without the
    " #N" of a copy. When `eventIndexes` is given, it receives for each device the index
    of its event 201 in the document's events; `losses`, when given, receives what could not
    be taken over. Never fails: data outside `bytes` reads as empty. */
std::vector<ProjectDevice> readFlStudioDevices (const FlDocument& document, const std::uint8_t* bytes, std::size_t size,
                                                std::vector<std::size_t>* eventIndexes, FlDeviceLosses* losses = nullptr);
} // namespace tonvik::flstudio
