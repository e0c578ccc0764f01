#pragma once

#include "Core/Formats/FlStudio/FlGathered.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <string>
#include <vector>

/*  Channel levels and the mixer inserts as DAWproject "Channel" elements. Only channels of
    type 0, 2 and 4 (sampler, plugin, audio clip) take part; levels that automation moves, or
    that an unreadable automation link may move, are left out. Insert ids are "fl_insert_" and
    the insert number. */
namespace tonvik::flstudio
{
/** A raw fader value 0..16000 (12800 is unity) as linear gain: (11^(raw/12800) - 1) / 10;
    none outside that range. */
std::optional<std::string> flVolumeText (int raw);

/** Appends to the track at most one "Channel": the insert the channel feeds as
    "destination", and its "Pan" and "Volume". */
void addFlTrackLevels (XmlNode& track, const FlChannel& channel, const FlGathered& gathered);

/** The inserts that a taking-part channel reaches, directly or through single-target
    routing, ascending: "master" for insert 0, "submix" for one that another insert sends to,
    else "regular"; empty when no channel feeds an insert. */
std::vector<XmlNode> flInsertNodes (const FlGathered& gathered);
} // namespace tonvik::flstudio
