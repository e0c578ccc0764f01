#pragma once

#include "Core/Formats/Mpc/MpcPlugin.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** Times and lengths are pulses, 960 to the quarter note. Values the file does not give, or
    gives in another kind, stay absent: the converter judges them. */
struct Mpc3Note
{
    std::optional<std::int64_t> time;
    std::optional<std::int64_t> pitch;
    std::optional<std::int64_t> length;
    std::optional<std::int64_t> probability;
    std::optional<std::int64_t> ratchet;

    /** 0 to 1. */
    std::optional<double> velocity;
    std::optional<bool> muted;

    bool operator== (const Mpc3Note&) const = default;
};

struct Mpc3Clip
{
    /** The name of the track the clip belongs to. */
    std::string key;
    std::optional<std::int64_t> start;
    std::optional<std::int64_t> end;
    std::optional<std::int64_t> loopStart;
    std::optional<std::int64_t> loopEnd;
    std::optional<bool> loop;
    std::vector<Mpc3Note> notes;
    std::int64_t audioEvents = 0;
    std::int64_t automationEvents = 0;

    /** Events that are none, or more than one, of note, audio and automation. */
    std::int64_t otherEvents = 0;
};

struct Mpc3TimeSignature
{
    std::optional<std::int64_t> beatsPerBar;

    /** Pulses of one beat. */
    std::optional<std::int64_t> beatLength;
    std::optional<std::int64_t> barStart;
};

struct Mpc3Sequence
{
    std::optional<std::int64_t> key;
    std::optional<std::int64_t> lengthBars;
    std::optional<std::int64_t> lengthPulses;

    /** The file has a "lengthPulses" member, readable or not. */
    bool hasLengthPulses = false;
    std::string name;
    std::optional<double> tempo;
    std::optional<bool> tempoEnable;
    std::vector<Mpc3TimeSignature> timeSignatures;

    /** One clip map per track clip map of the file, in order. */
    std::vector<std::vector<Mpc3Clip>> clipMaps;
};

/** One row of the clip matrix the sequences share. */
struct Mpc3MatrixRow
{
    std::string name;
    std::optional<double> tempo;
    std::vector<Mpc3Clip> clips;
};

struct Mpc3Instrument
{
    std::optional<std::int64_t> lowNote;
    std::optional<std::int64_t> highNote;

    /** Non-empty names, in layer order. */
    std::vector<std::string> sampleFiles;
};

/** A track's drum or keygroup program. */
struct Mpc3Program
{
    /** The track's name. */
    std::string name;

    /** 0 drum, 1 keygroup. */
    std::optional<std::int64_t> type;

    /** The pad note of each instrument index. */
    std::vector<std::optional<std::int64_t>> padNotes;
    std::vector<Mpc3Instrument> instruments;
};

struct Mpc3Effect
{
    /** The insert index, 0 to 3. */
    std::optional<std::int32_t> slot;
    MpcPlugin plugin;
    std::optional<bool> enabled;
};

/** The insert effects of one program or of the mixer input; never empty. */
struct Mpc3EffectProgram
{
    std::string trackName;
    std::string programName;
    std::optional<std::int64_t> type;

    /** The effects sit on a channel named after the program, not on a track. */
    bool onChannel = false;
    std::vector<Mpc3Effect> effects;
};

struct Mpc3Project
{
    /** The version of the application that saved the file. */
    std::string headerVersion;
    std::optional<std::int64_t> version;
    std::optional<bool> masterTempoEnabled;
    std::optional<double> masterTempo;

    /** In file order. */
    std::vector<Mpc3Sequence> sequences;
    std::vector<Mpc3MatrixRow> matrixRows;

    /** The tracks' names; a track without one leaves no entry. */
    std::vector<std::string> trackNames;

    /** Parts whose shape is not known. */
    std::int64_t unreadParts = 0;

    /** Tracks with an arrangement clip map, never read. */
    std::int64_t arrangementTracks = 0;
    std::int64_t songsWithItems = 0;

    /** The paths of the sample list; absent when the file has no readable list. */
    std::optional<std::vector<std::string>> samples;
    std::vector<Mpc3Program> programs;
    std::vector<Mpc3EffectProgram> effectPrograms;

    /** Insert effects on drum pads, never read. */
    std::int64_t padEffects = 0;
};

struct Mpc3Read
{
    /** Present exactly on success. */
    std::optional<Mpc3Project> project;

    /** "gzip: " or "JSON: " and the reader's text, "unrecognized header" or "data object is
        missing"; empty on success. */
    std::string error;
};
} // namespace tonvik
