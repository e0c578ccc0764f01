#pragma once

#include "Core/AudioFiles/AudioHeader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/*  The plain records of a read MorningDAW project.

    Positions and lengths in a song are in lines (tracker rows) from the start of the song,
    as floating-point counts; one beat is `linesPerBeat` lines. In the file, note offsets inside
    a line are stored in 1/65536 line and note lengths in 1/256 line. Texts are the file's UTF-8
    bytes; their limits are in bytes. */
namespace tonvik
{
/** What could not be read of one song, summed over the songs into findings. */
struct MdCounts
{
    /** Entries present but left out: clips, cells, patterns, mix values, markers, devices,
        texts, order entries, audio clips, a missing line count. */
    std::uint64_t unreadable = 0;

    /** Note entries of cells that were rejected. */
    std::uint64_t invalidNotes = 0;

    bool operator== (const MdCounts&) const = default;
};

struct MdNote
{
    /** Lines from the start of the song (from the pattern's start inside an `MdCell`). */
    double start = 0;

    /** Lines, above 0. */
    double length = 0;

    /** MIDI note 0..127. */
    std::int32_t pitch = 0;

    /** 0..127. */
    std::int32_t velocity = 0;

    bool operator== (const MdNote&) const = default;
};

/** Notes of one track placed together. A track's one clip of length 0 is its tracker clip: it
    starts at 0 and holds all the track's tracker notes at their song positions. */
struct MdNoteClip
{
    double start = 0;
    double length = 0;
    std::string name;

    /** "#rrggbb", lower case. */
    std::optional<std::string> color;

    /** Ascending by start. */
    std::vector<MdNote> notes;

    bool operator== (const MdNoteClip&) const = default;
};

struct MdTrack
{
    std::string name;

    /** Ascending by start; the tracker clip, when there is one, first. */
    std::vector<MdNoteClip> noteClips;

    /** The track position: the index into the song's per-track arrays ("track_ids",
        "track_mix", "track_inst", "track_instrument_dev", "track_dsp"), by which cells,
        patterns, clips and audio clips name their track. */
    std::int64_t index = 0;

    /** Linear factor, 0 or more. */
    std::optional<double> gain;

    /** -1 (left) .. 1 (right). */
    std::optional<double> pan;

    std::optional<bool> mute;
    std::optional<bool> solo;

    /** "#rrggbb", lower case. */
    std::optional<std::string> color;

    /** The output goes to another track instead of the master. */
    bool routedToTrack = false;

    bool operator== (const MdTrack&) const = default;
};

/** One arrangement clip, as read; only the song reading uses them. */
struct MdClip
{
    std::int64_t track = 0;
    double start = 0;
    double length = 0;

    /** The studio pattern it places. */
    std::optional<std::int64_t> patternId;

    double patternOffset = 0;
    bool mute = false;
    std::string name;

    bool operator== (const MdClip&) const = default;
};

/** One cell of a pattern: its notes start at row + offset, from the pattern's start. */
struct MdCell
{
    std::int64_t track = 0;
    std::int64_t row = 0;
    std::vector<MdNote> notes;

    /** Note entries of the cell that were rejected. */
    std::uint64_t invalidNotes = 0;

    bool operator== (const MdCell&) const = default;
};

struct MdMarker
{
    double start = 0;
    std::string name;

    bool operator== (const MdMarker&) const = default;
};

/** An instrument or effect the song names. */
struct MdDevice
{
    /** Track position; -1 for the master effect chain. */
    std::int64_t track = 0;

    /** "instrument" or "audioFX". */
    std::string role;

    /** Position of an effect in its list, every entry of the list counted; none for instruments. */
    std::optional<std::int32_t> slot;

    /** "plugin_name" when not empty, else "name". */
    std::string name;

    /** "builtin", "clap", "vst3" or "au". */
    std::string format;

    /** "builtin:morningdaw:<kind>", "clap:<id>", "vst3:" and 32 hex digits, "au:type:subtype:maker",
        or empty for a VST3 or Audio Unit id of another form. */
    std::string pluginId;

    std::string vendor;
    std::optional<bool> enabled;

    /** The plugin's saved state, the Base64 text as stored. */
    std::string clapState;

    bool operator== (const MdDevice&) const = default;
};

/** One entry of "audio_assets"; its position in the song's list is its index. */
struct MdAudioAsset
{
    /** As saved: possibly with backslashes, possibly of another computer. */
    std::string path;

    /** The file's name inside the application's built-in sample folder; empty for the user's own. */
    std::string factory;

    bool operator== (const MdAudioAsset&) const = default;
};

struct MdAudioClip
{
    std::int64_t track = 0;

    /** Index into the song's assets: the warp source for a warped clip. */
    std::int64_t asset = 0;

    double start = 0;
    double length = 0;

    /** The "off" value, carried as it is. */
    double offset = 0;

    /** "rate" x 2^("semis" / 12). */
    double speed = 1;

    double gain = 1;

    /** 0 unless warped. */
    double transpose = 0;

    /** 1 unless warped. */
    double warpScale = 1;

    bool warped = false;
    bool mute = false;
    bool reversed = false;
    bool inverted = false;
    std::string name;

    bool operator== (const MdAudioClip&) const = default;
};

struct MdSong
{
    std::string title;
    std::string author;
    std::string description;
    std::optional<double> bpm;

    /** 1 or more once read. */
    double linesPerBeat = 4;

    /** Ascending by index. */
    std::vector<MdTrack> tracks;

    std::vector<MdAudioAsset> audioAssets;
    std::vector<MdAudioClip> audioClips;

    /** Ascending by start; equal starts in file order. */
    std::vector<MdMarker> markers;

    std::vector<MdDevice> devices;
    MdCounts counts;

    bool operator== (const MdSong&) const = default;
};

struct MdDocument
{
    std::int64_t version = 0;

    /** The root "active_song" when it is an integer of 0 or more, else 0; it may lie past the songs. */
    std::int64_t activeSong = 0;

    /** One per entry of "songs", in file order. */
    std::vector<MdSong> songs;

    bool operator== (const MdDocument&) const = default;
};

struct MdRead
{
    /** Present exactly when the text is a MorningDAW project. */
    std::optional<MdDocument> document;

    /** Empty when the document is present. */
    std::string error;
};

/** Where a clip element stands in a converted tree. */
struct MdAudioLocation
{
    /** Position among the children of the tree's first "Lanes". */
    std::uint64_t lane = 0;

    /** Position among the children of that child; this element receives the audio. */
    std::uint64_t clip = 0;

    bool operator== (const MdAudioLocation&) const = default;
};

/** One asset (same path and factory) that clips of a converted tree play, with their places.
    The places hold only for that tree, until children of its lanes are added or removed. */
struct MdAudioReference
{
    MdAudioAsset asset;
    std::vector<MdAudioLocation> locations;

    bool operator== (const MdAudioReference&) const = default;
};

/** What the search on disk found for one reference. */
struct MdAudioResolution
{
    /** The full path of the file found; empty when none. */
    std::string path;

    std::optional<AudioHeader> header;
};
} // namespace tonvik
