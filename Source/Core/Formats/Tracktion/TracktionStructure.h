#pragma once

#include "Core/Formats/Tracktion/TracktionEdit.h"
#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tonvik
{
/** "tracktion_track_" and the track's index among the edit's tracks: the id of its Track, the
    "track" of its clips and the key of its devices. */
std::string tracktionTrackKey (std::size_t index);

/** True when a "FOLDERTRACK" element carries a plugin other than a VCA or a text plugin (one
    without a type included): its tracks are then mixed through it. */
bool isTracktionSubmixFolder (const XmlNode& folderTrack);

/** The children of the converted tree's "Structure": the Track elements of the tracks and
    folders nested as the folders nest, in document order, each track with a Channel for its
    levels and destination; then a submix Channel per submix folder and the master's Channel.
    A track sends to the nearest submix folder above it, else to the track its output device
    names. */
std::vector<XmlNode> tracktionStructure (const TracktionEdit& edit);
} // namespace tonvik
