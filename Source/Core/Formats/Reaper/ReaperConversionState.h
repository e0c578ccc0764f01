#pragma once

#include "Core/Formats/Reaper/ReaperConversion.h"
#include "Core/Formats/Reaper/ReaperMidi.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

/*  The working state of one REAPER conversion and the steps that share it. Every step that
    reads a number reports a failure in `result.error` and returns false, which ends the
    conversion. */
namespace tonvik::reaper
{
/** One take of an item; refers to tokens of the document, which outlives it. */
struct Take
{
    const Token* source = nullptr;
    const Token* offsetLine = nullptr;
    const Token* rateLine = nullptr;
    std::string name;
    double offsetSeconds = 0.0;
    double offsetQuarters = 0.0;
    double rate = 1.0;
    bool selected = false;
    bool empty = false;
    bool hasOffsetQuarters = false;
    bool stretchMarkers = false;
    bool pitchShifted = false;
};

/** What the clip steps need of one item. */
struct PlacedItem
{
    const Token& item;
    const Take& take;
    double position = 0.0;
    double length = 0.0;
};

/** The sources that may store a pool's events, in file order; the last one that reads wins. */
struct MidiPool
{
    std::map<std::string, std::vector<const Token*>, std::less<>> candidates;
    std::map<std::string, std::optional<MidiData>, std::less<>> read;

    /** The pooled events stored under `id`, or null when no source stores them. */
    const MidiData* find (const std::string& id);
};

struct ConversionState
{
    ConversionState (const Document& d, const std::string& f) : document (d), folder (f) {}

    const Document& document;
    const std::string& folder;
    Conversion result;

    // Byte-wise ordered, which is the order the findings come out in.
    std::map<std::string, std::int32_t, std::less<>> counts;
    std::map<std::string, std::int32_t, std::less<>> unreadSources;
    /** The effects of kinds not read, per block name. */
    std::map<std::string, std::int32_t, std::less<>> unreadPlugins;

    MidiPool pool;
    std::vector<std::int32_t> parents;
    bool folderUnclear = false;
    bool fromLinux = false;
    std::vector<const Token*> tracks;

    /** Per track, in track order, its "Track" element once built. */
    std::vector<XmlNode> trackElements;

    /** The arrangement's "Clips" elements, one per track with clips. */
    std::vector<XmlNode> clipLists;

    /** Adds to a finding count; counts stop at the largest 32-bit value. */
    void count (std::string_view code, std::int64_t amount);

    /** An item whose source kind is not read. */
    void countUnread (std::string_view kind);
};

/** Works out every track's folder parent, or fails on an unreadable depth. */
bool readFolderParents (ConversionState& state);

/** Converts the items of track `index`, then builds its element and, when it has clips, its clip list. */
bool convertTrack (ConversionState& state, std::size_t index);

/** Nests the track elements into their folders; returns the top-level ones in track order. */
std::vector<XmlNode> nestTracks (ConversionState& state);

/** The takes of an item, never empty. */
std::vector<Take> takes (const Token& item);

/** Converts one item of a track into `clips`, or counts why it is skipped. */
bool convertItem (ConversionState& state, const Token& track, const Token& item, std::vector<XmlNode>& clips,
                  std::size_t laneIndex);

/** The "enable" and "color" attributes every clip kind takes from its item. */
bool addItemLook (ConversionState& state, const Token& item, XmlNode& clip);

bool convertAudioItem (ConversionState& state, const PlacedItem& placed, std::vector<XmlNode>& clips, std::size_t laneIndex);

/** Collects the sources that may store each pool's events. */
void collectMidiPool (ConversionState& state);

bool convertMidiItem (ConversionState& state, const PlacedItem& placed, std::vector<XmlNode>& clips);

/** A shortest number text with exponents allowed, empty for a value that has none. */
std::string numberText (double value);
} // namespace tonvik::reaper
