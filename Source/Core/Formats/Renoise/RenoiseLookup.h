#pragma once

#include "Core/Formats/Renoise/RenoiseSong.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

/*  The rules by which every part of the Renoise conversion looks into a song: an element's
    "first X" is its first child named exactly X, later children of that name are never read,
    and a missing element ends that branch without error. Numbers are read as XML Schema
    doubles; a whole index is one of 0 to 1,000,000 without a fraction. */
namespace tonvik::renoise
{
/** Whole indices reach at most this. */
inline constexpr double largestWholeIndex = 1000000;

/** The first child element of exactly that name, or null. */
using tonvik::firstChild;
XmlNode* firstChild (XmlNode& node, std::string_view name);

/** The first child of that name under the first child of the name before it, and so on. */
const XmlNode* firstPath (const XmlNode& node, std::initializer_list<std::string_view> names);

/** All child elements of exactly that name, in document order. */
std::vector<const XmlNode*> children (const XmlNode& node, std::string_view name);

/** The text of the first child of that name as a finite number. */
std::optional<double> value (const XmlNode& node, std::string_view name);

/** The text of the first child of that name, empty without one. */
std::string textOf (const XmlNode& node, std::string_view name);

/** A finite number from 0 to 1,000,000 without a fraction. */
std::optional<std::int32_t> wholeIndex (std::string_view text);

/** A number text with its fraction cut off toward zero; the lowest 32-bit value when it does
    not fit, nothing when it does not read. */
std::optional<std::int32_t> truncatedNumber (std::string_view text);

/** Songs up to this document version also know the older effect command names. */
bool olderCommandsCount (std::int32_t docVersion);

/** The patterns of the song's pattern pool, in document order. */
std::vector<const XmlNode*> patterns (const RenoiseSong& song);

/** Every child of the pattern's first "Tracks", whatever its name. */
std::vector<const XmlNode*> patternTracks (const XmlNode& pattern);

/** The children of a line's first "EffectColumns". */
std::vector<const XmlNode*> effectColumns (const XmlNode& line);

/** The command of an effect column: the text of its first "Number" when that is exactly two
    characters, else empty. */
std::string commandOf (const XmlNode& column);

/** True for `command`, or for `older` in songs that still know the older names. */
bool isCommand (const std::string& text, const char* command, const char* older, std::int32_t docVersion);

/** A two-character hexadecimal cell value ("40" is 64, "-5" is -5); nothing for "..", other
    lengths or other characters. */
std::optional<std::int32_t> hexCell (const std::string* text);

/** The note number of a note name such as "C-4" or "C#4" (48, 49), or nothing. */
std::optional<std::int32_t> noteNumber (const std::string& text);

/** The line count of a pattern: its first "NumberOfLines" when a whole index of 1 or more. */
std::int32_t lineCount (const XmlNode& pattern);

/** One entry of the pattern sequence. */
struct SequenceEntry
{
    /** Index into the pattern pool; one outside it plays nothing. */
    std::int32_t pattern = -1;
    bool sectionStart = false;
    std::string sectionName;

    /** Track indices muted during this entry. */
    std::set<std::int32_t> mutedTracks;
};

/** The entries of the song's pattern sequence, in both its layouts, in document order. */
std::vector<SequenceEntry> sequenceEntries (const RenoiseSong& song);

/** What one slot (a pattern and a track) plays; refers into the song and lives as long as it. */
struct EntryTrackLines
{
    /** The pattern track that plays, after following an alias; null when there is none. */
    const XmlNode* track = nullptr;

    /** The track's lines whose "index" is a whole index below `numberOfLines`, in document order. */
    std::vector<const XmlNode*> lines;

    /** The line count of the slot's own pattern. */
    std::int32_t numberOfLines = 0;

    /** The pattern track aliases one that is an alias itself. */
    bool aliasChain = false;
};

/** The slot of pattern `pattern` and track `track` (a position among the pattern's tracks). */
EntryTrackLines entryTrackLines (const RenoiseSong& song, std::size_t pattern, std::size_t track);

/** The line's "index" attribute as a whole index, or nothing. */
std::optional<std::int32_t> lineIndex (const XmlNode& line);
} // namespace tonvik::renoise
