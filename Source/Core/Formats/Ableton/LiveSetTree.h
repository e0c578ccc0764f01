#pragma once

#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/*  Walking Live set trees. Live stores almost every scalar as a child element with a "Value"
    attribute, nested several levels deep; these look-ups answer absence with an empty list,
    a null pointer or nothing, never with an error. Names compare byte for byte, and a repeated
    child or attribute is never merged: the first in document order counts. */
namespace tonvik::ableton
{
/** Borrowed pointers into a tree; valid while the tree is unchanged. */
using NodeList = std::vector<const XmlNode*>;

/** The direct children of `node` named exactly `name` (every child for an empty name), in
    document order; empty for a null node. */
NodeList children (const XmlNode* node, std::string_view name);

/** The first direct child named exactly `name`, or null (also for a null element). */
const XmlNode* firstChild (const XmlNode* element, std::string_view name);

/** Follows the first child of each name in turn; null as soon as one step finds none. An empty
    list returns `node` itself. */
const XmlNode* path (const XmlNode* node, std::initializer_list<std::string_view> names);

/** The "Value" attribute of the first child named `name`, or null. */
const std::string* valueOf (const XmlNode* element, std::string_view name);

/** The "Value" of the first child named `name` as a copy; empty when either is missing. */
std::string valueText (const XmlNode* element, std::string_view name);

/** The attribute `name` of a possibly null element, or null. */
const std::string* attributeOf (const XmlNode* element, std::string_view name);

/** True exactly for "MidiTrack", "AudioTrack", "GroupTrack" and "ReturnTrack": the track kinds
    every pass counts when it numbers tracks. */
bool isKnownTrack (std::string_view kind) noexcept;

/** Appends (name, *value) when `value` is not null, even if the name is there already. */
void addAttribute (XmlNode& node, std::string name, const std::string* value);

/** The finite number a possibly absent text reads as (readFiniteDouble), or nothing. */
std::optional<double> numberOf (const std::string* text) noexcept;

/** One known track of the set: its position among the known tracks (the number in its
    "als_track_" id) and its position among the "MidiTrack" elements (-1 for other kinds). */
struct NumberedTrack
{
    const XmlNode* track = nullptr;
    std::size_t position = 0;
    std::ptrdiff_t midiOrdinal = -1;
};

/** The known tracks under the set's first "Tracks", in document order; other elements take
    no number. */
std::vector<NumberedTrack> numberedTracks (const XmlNode* liveSet);

/** A new element with the given attributes in order. */
XmlNode element (std::string name, std::initializer_list<std::pair<std::string, std::string>> attributes = {});
} // namespace tonvik::ableton
