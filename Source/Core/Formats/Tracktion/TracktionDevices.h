#pragma once

#include "Core/Music/ProjectDevice.h"
#include "Core/Data/XmlNode.h"

#include <vector>

namespace tonvik
{
/** Appends the plugins and built-in processors of an edit's element tree (its root "EDIT") as
    devices: for each track in document order (folders included, depth first) the plugins of
    its clips (no slot), then its own list; a folder's own list under the folder's name as
    channel; the master's last, as channel "Master". A track's devices carry the key
    "tracktion_track_" and the track's index among all tracks. Rack plugins stand for the
    plugins of their rack, one level deep, in the rack plugin's slot; the level, volume, VCA,
    text and send processors give none. With `elements`, the element each device came from is
    appended in step, so the caller can read the plugin's saved state from it; the pointers
    live as long as `edit` is unchanged. Pure; nothing fails. */
void readTracktionDevices (const XmlNode& edit, std::vector<ProjectDevice>& devices,
                           std::vector<const XmlNode*>* elements = nullptr);
} // namespace tonvik
