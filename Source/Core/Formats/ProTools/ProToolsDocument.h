#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One audio file the session names. */
struct ProToolsAudioFile
{
    /** The file name (UTF-8), when the session gives one. */
    std::optional<std::string> name;

    /** Its length in sample frames, as the session recorded it. */
    std::optional<std::uint64_t> frames;

    /** The session keeps it in its own "Audio Files" folder. */
    bool inAudioFiles = false;
};

/** A stretch of one audio file, in sample frames of the session rate. */
struct ProToolsRegion
{
    std::string name;
    /** Index into the document's audio files (it may lie past them). */
    std::uint32_t audioFile = 0;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

/** Positions and lengths of MIDI are in ticks, 960,000 to the quarter note. */
inline constexpr double proToolsTicksPerBeat = 960000.0;

/** A note of a MIDI region's source; times in ticks, or in sample frames for a region timed in
    samples. */
struct ProToolsNote
{
    int key = 0;
    /** From the source's first note. */
    std::uint64_t start = 0;
    std::uint64_t length = 0;
    int velocity = 0;
};

/** A stretch of a MIDI source: every note of the source, and the part of it the region plays. */
struct ProToolsMidiRegion
{
    std::string name;
    /** Where the region begins, from the source's first note (before it when negative). */
    std::int64_t start = 0;
    /** As the session records it; else up to the end of its last note. */
    std::uint64_t length = 0;
    /** Times are sample frames of the session rate instead of ticks. */
    bool inSamples = false;
    std::vector<ProToolsNote> notes;
};

/** One region placed on a track's timeline. */
struct ProToolsPlacement
{
    /** Index into the document's regions (audio tracks) or MIDI regions (MIDI tracks). */
    std::uint32_t region = 0;
    /** Sample frames from the session start, or ticks when `inTicks` (before the start when
        negative). */
    std::int64_t position = 0;
    bool inTicks = false;
    /** Of an audio track, the channel whose playlist holds it: 0 for the first (the left of a
        stereo track). */
    std::uint32_t channel = 0;
};

/** An audio track with the placements of all its channels, or a MIDI track. */
struct ProToolsTrack
{
    std::string name;
    bool midi = false;
    /** The channels of an audio track, each with a playlist of its own; 1 for a MIDI track. */
    std::uint32_t channels = 1;
    /** Channel by channel, each channel's in the order of its playlist. */
    std::vector<ProToolsPlacement> placements;
};

struct ProToolsTempo
{
    std::uint64_t tick = 0;
    double bpm = 0;
};

struct ProToolsMeter
{
    std::uint64_t tick = 0;
    std::uint32_t numerator = 0;
    std::uint32_t denominator = 0;
};

/** A key signature: `signs` sharps or flats. */
struct ProToolsKey
{
    std::uint64_t tick = 0;
    bool major = true;
    bool sharps = true;
    std::uint32_t signs = 0;
};

/** An entry of the session's plug-in list: its name and the three codes that name its maker,
    the plug-in and its kind. */
struct ProToolsPlugin
{
    std::string name;
    std::uint32_t manufacturer = 0, product = 0, type = 0;
};

/** A filled insert slot of a mixer channel. */
struct ProToolsInsert
{
    /** From 0 for the first slot. */
    std::uint32_t slot = 0;
    /** Index into the document's plug-ins. */
    std::uint32_t plugin = 0;
};

/** A mixer channel: the strip of a track, an auxiliary input or a master fader. */
struct ProToolsChannel
{
    std::string name;
    std::vector<ProToolsInsert> inserts;
};

/** What the reader saw but did not take into the document, counted for the findings. */
struct ProToolsLeftOut
{
    /** Fades, which the session stores as placements of their own. */
    std::int64_t fades = 0;
    /** Placements of a region the session does not have. */
    std::int64_t invalidReferences = 0;
    /** Placements whose time base is neither samples nor ticks. */
    std::int64_t unclearPositions = 0;
    std::int64_t clipGroups = 0;
    /** Insert slots whose plug-in does not read (or, for a session without mixer channels, the
        entries of its plug-in list), and the entries of its first marker list. */
    std::int64_t plugins = 0;
    std::int64_t markers = 0;
    std::int64_t invalidNotes = 0;
    /** Tempo, meter or key lists that are there but do not read. */
    bool tempoUnreadable = false;
    bool meterUnreadable = false;
    bool keysUnreadable = false;
};

/** A Pro Tools session (version 10 and later) as read. */
struct ProToolsDocument
{
    /** The session's version number ("12" for Pro Tools 12), 0 when not stated. */
    std::uint32_t version = 0;
    std::vector<ProToolsAudioFile> audioFiles;
    std::optional<double> sampleRate;
    std::vector<ProToolsRegion> regions;
    std::vector<ProToolsMidiRegion> midiRegions;
    /** Audio and MIDI tracks in session order. */
    std::vector<ProToolsTrack> tracks;
    /** Empty when the session states no tempo; the first change is at tick 0. */
    std::vector<ProToolsTempo> tempo;
    /** The sample frame where tick 0 (bar 1) lies: the session's song start, which may come
        after its first frame. */
    std::uint64_t songStartFrame = 0;
    std::vector<ProToolsMeter> meter;
    /** Ascending from tick 0; empty when the session sets no key. */
    std::vector<ProToolsKey> keys;
    std::vector<ProToolsPlugin> plugins;
    /** In mixer order. */
    std::vector<ProToolsChannel> channels;
    ProToolsLeftOut leftOut;
    /** Why the session is damaged ("file is cut off", "blocks are missing"), when its timeline
        still read whole; empty for an intact session. */
    std::string damage;
};

struct ProToolsReadResult
{
    /** Present when the file was read. */
    std::optional<ProToolsDocument> document;

    /** Empty on success; format errors begin with "Pro Tools reader: ". */
    std::string error;
};
} // namespace tonvik
