#pragma once

#include "Core/Findings/ImportFinding.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One pattern cell, reduced to what the note extraction needs. Notes use the module
    library's numbering: 1 is C-0, 61 is C-5, 128 the highest. */
struct TrackerCell
{
    /** 1 to 128, or 0 when the cell starts no playable note. */
    std::uint32_t note = 0;
    bool keyOff = false;
    bool noteCut = false;
    bool noteFade = false;

    /** As stored: an instrument number, or a sample number in a module without instruments. */
    std::uint32_t instrument = 0;

    /** 0 to 64; meaningful with `hasVolume`. */
    std::uint32_t volume = 0;
    bool hasVolume = false;

    /** The note only slides the sounding note to its pitch. */
    bool tonePortamento = false;

    /** Ticks by which the note waits within its row. */
    std::int32_t delayTicks = 0;

    /** Tick within the row at which the note is cut or released; meaningful with `hasCut`. */
    std::uint32_t cutTicks = 0;
    bool hasCut = false;

    bool pitchEffect = false;

    /** A retrigger or sample-offset effect. */
    bool retrigger = false;

    bool operator== (const TrackerCell&) const = default;
};

/** One pattern slot of a module; an empty slot has no rows. */
struct TrackerPattern
{
    std::uint32_t rows = 0;

    /** rows × channelCount cells, row by row: row r, channel c stands at r × channelCount + c. */
    std::vector<TrackerCell> cells;
};

/** One row in the order the song plays it. */
struct TrackerPlayedRow
{
    std::uint32_t order = 0;
    std::uint32_t pattern = 0;
    std::uint32_t row = 0;

    /** Ticks per row in force at the row's first tick. */
    std::uint32_t speed = 0;

    bool operator== (const TrackerPlayedRow&) const = default;
};

/** One sample of a module that holds PCM audio. */
struct TrackerSample
{
    /** From 1. */
    std::uint32_t number = 0;
    std::string name;

    /** Never 0. */
    std::uint64_t frames = 0;

    /** 1 or 2. */
    std::int32_t channels = 1;

    /** 8 or 16. */
    std::int32_t bits = 8;

    /** Hertz at middle C; may be 0 when the module stores the rate itself. */
    std::uint32_t rate = 0;

    /** The rate is the one stored with the sample (S3M and IT) rather than worked out. */
    bool rateStored = false;

    /** 0 to 64; meaningful with `hasDefaultVolume`. */
    std::uint32_t defaultVolume = 0;
    bool hasDefaultVolume = false;
};

/** One instrument of a module that has instruments. */
struct TrackerInstrument
{
    /** From 1. */
    std::uint32_t number = 0;
    std::string name;

    /** Entry i: the sample that plays note i + 1, or 0 when that note plays no usable sample. */
    std::array<std::int32_t, 128> sampleMap {};

    /** A new note in the channel lets this instrument's note ring on instead of cutting it. */
    bool notesKeepSounding = false;
};

/** A tracker module as loaded: its patterns, the rows as the song plays them once, its tempo,
    samples and instruments. A plain value, moved rather than shared. */
struct TrackerSong
{
    /** The library's short format name ("mod", "xm", "it", ...). */
    std::string type;

    /** The program that made the module, as far as the library can tell. */
    std::string tracker;
    std::string title;

    std::uint32_t channelCount = 0;

    /** Exactly channelCount entries; empty where the module names no channel. */
    std::vector<std::string> channelNames;
    std::vector<bool> channelMuted;

    /** One per pattern slot, empty slots included. */
    std::vector<TrackerPattern> patterns;

    /** At most maxTrackerPlayedRows. */
    std::vector<TrackerPlayedRow> playedRows;

    /** The play-through stopped at its limit. */
    bool tooLong = false;

    /** Starting tempo in beats per minute; meaningful with `hasTempo`. */
    double bpm = 0;
    bool hasTempo = false;

    /** Some played row after the first lasts other ticks, or runs at another tempo, than the first. */
    bool tempoChanges = false;

    /** With `tempoChanges`: the tempo of each played row in beats per minute (four rows a beat),
        from the ticks it lasts and the tempo it begins with; empty otherwise. */
    std::vector<double> rowBpm;

    /** Cells name instruments rather than samples. */
    bool hasInstruments = false;

    /** Samples with PCM audio, in ascending number. */
    std::vector<TrackerSample> samples;

    /** In ascending number. */
    std::vector<TrackerInstrument> instruments;

    /** Samples and instruments that carry no PCM audio of their own (OPL, synth, MIDI). */
    std::uint64_t nonPcmCount = 0;

    /** The file ends before the module's own data does; what lies inside it was read. */
    bool cutOff = false;
};

/** What readTrackerSong gives. */
struct TrackerRead
{
    /** Absent when loading failed or the module type is refused. */
    std::optional<TrackerSong> song;

    /** Empty on success. */
    std::string error;

    /** Only "tracker_format_abgelehnt". */
    std::vector<ImportFinding> findings;

    /** The bytes are no module at all. */
    bool notTracker = false;
};

/** Rows a play-through records at most. */
inline constexpr std::size_t maxTrackerPlayedRows = 100000;

/** Seconds of song a play-through steps through at most: a module of endless pattern delays
    ends here rather than keeping a scan busy. */
inline constexpr double maxTrackerPlaySeconds = 4.0 * 60.0 * 60.0;

/** Reads a whole module file held in memory: loads it, refuses types the program does not
    read ("Tracker-Format nicht unterstützt: " + type), gives bytes that load as no module the
    error "Kein Tracker-Stück" and an IT or XM module cut so far that no pattern is left, or
    that no longer loads, "file is cut off"; a module cut less is read with cutOff set. Never
    throws. */
TrackerRead readTrackerSong (const std::uint8_t* bytes, std::size_t length);

namespace tracker
{
/** How a load learns the rows the song plays. Every way gives the same song: rendering silences
    and mixes the whole song, stepping its ticks alone is several times quicker, walking the
    patterns' commands without the player quicker still, but neither quick way vouches for
    every module; the quickest way walks, else steps, else renders. */
enum class PlayWay
{
    quickest,
    rendered,
    ticksOnly,
    walkedOnly
};

/** Loads any module type the library opens; absent when it cannot, or fails while read, and
    with PlayWay::ticksOnly or PlayWay::walkedOnly also when that way cannot vouch for the
    played rows. */
std::optional<TrackerSong> loadTracker (const std::uint8_t* bytes, std::size_t length, PlayWay way = PlayWay::quickest);
} // namespace tracker
} // namespace tonvik
