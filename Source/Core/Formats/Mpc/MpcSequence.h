#pragma once

#include "Core/Formats/Mpc/SxqReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::mpc
{
struct Note
{
    /** Pulses from the sequence start. */
    std::uint32_t tick = 0;

    /** Pulses, at least 1. */
    std::int32_t length = 1;
    std::int32_t key = 0;
    std::int32_t velocity = 1;
};

struct AudioClip
{
    std::uint32_t tick = 0;

    /** The sample name. */
    std::string name;

    /** Pulses. */
    std::optional<std::uint32_t> length;

    /** The first sample frame played and the frame where playing ends. */
    std::optional<std::uint64_t> sampleStart;
    std::optional<std::uint64_t> sampleEnd;
};

struct Track
{
    /** "midi_" and the track number, or "audio_" and the audio track's name: the same track
        in every sequence of a project. */
    std::string trackKey;
    std::string name;
    bool isAudio = false;
    std::optional<std::string> programName;
    std::vector<Note> notes;
    std::vector<AudioClip> audioClips;
};

/** A sequence file given its MPC meaning. */
struct Sequence
{
    /** Pulses per quarter note. */
    std::int32_t division = 0;

    /** Beats per minute, two decimals. */
    std::optional<double> tempo;
    std::optional<std::int32_t> numerator;
    std::optional<std::int32_t> denominator;

    /** 1 to 255. */
    std::optional<std::int32_t> bars;

    bool tempoChanges = false;
    bool timeSignatureChanges = false;
    bool lengthUnknown = false;

    /** The tracks with at least one note or audio clip, in chunk order. */
    std::vector<Track> tracks;

    std::uint64_t unreadableNotes = 0;
    std::uint64_t otherEvents = 0;
    std::uint64_t unreadableAudioClips = 0;
    std::uint64_t otherEventsBesidesPressure = 0;
};

/** Tempo, time signature and length from the first track chunk, a track from each further one.
    What it cannot use it counts; never fails. */
Sequence readSequence (const SxqFile& file);

/** The length in beats: numerator × bars × 4 / denominator, when all three are known. */
std::optional<double> lengthInBeats (const Sequence& sequence);
} // namespace tonvik::mpc
