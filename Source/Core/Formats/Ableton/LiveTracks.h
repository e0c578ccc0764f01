#pragma once

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Ableton/LiveSetTree.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** Group tracks nested deeper than this cannot pass the project check anyway; refusing them
    keeps every later walk of the tree shallow. */
inline constexpr int maxAbletonGroupDepth = 200;

/** "notes", "audio" or "tracks" for the four known track kinds; nothing for any other name. */
std::optional<std::string> contentTypeFor (std::string_view kind);

/** The first "MasterTrack" child of the LiveSet, else its first "MainTrack", else null. */
const XmlNode* mainTrackOf (const XmlNode* liveSet);

/** The "Track" elements of the set's tracks, nested into their groups, then the main track,
    appended to `out`. Track kinds outside the four known ones become tonvik::finding ("spurart_unbekannt")
    findings. Returns an English error text when identifiers or groups do not agree, or when
    the main track is missing; empty on success. */
std::string readTrackStructure (const XmlNode& liveSet, std::vector<XmlNode>& out, std::vector<ImportFinding>& findings);
} // namespace tonvik

namespace tonvik::ableton
{
/** A track's "Mixer": under its "DeviceChain", or under "MasterChain" where Live 8 keeps the
    main track's; null when it has neither. */
const XmlNode* mixerOf (const XmlNode& track);

/** The text of a mixer parameter's fixed value: its "Manual" value, or in a Live 8 set, which
    has no "Manual", the value of the one event its own automation holds from the start; null
    when there is neither (a Live 8 parameter with more events is automated). */
const std::string* fixedValueText (const XmlNode* parameter);

/** The fixed value of a mixer parameter ("Volume", "Pan", "Tempo", ...) of a track: the
    finite fixed value (fixedValueText), or nothing when it is missing, unreadable or automated. */
std::optional<double> manual (const XmlNode& track, std::string_view parameter);

/** The "AutomationEnvelope" elements of a track whose target is the parameter with the
    automation id `targetId`, in document order. */
NodeList envelopesFor (const XmlNode& track, std::string_view targetId);

/** The "Volume" and "Pan" elements of a track's channel. */
std::vector<XmlNode> mixerNodes (const XmlNode& track);

/** The Live "Id" of the track this track's audio output feeds, or the empty text. */
std::string outputTrackId (const XmlNode& track);
} // namespace tonvik::ableton
