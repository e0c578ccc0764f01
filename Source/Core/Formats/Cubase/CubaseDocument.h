#pragma once

#include "Core/Music/ProjectDevice.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One point of the tempo track. Positions count Cubase ticks, 480 to the quarter note. */
struct CubaseTempoPoint
{
    /** Seconds per quarter note; the reader keeps only finite values above zero. */
    double beatLength = 0.5;
    double ticks = 0.0;

    /** Seconds from the project start. */
    double time = 0.0;

    /** 0 a jump, 1 a ramp from the previous point. */
    std::uint16_t kind = 0;
};

struct CubaseSignature
{
    double position = 0.0;
    std::int32_t numerator = 4;
    std::int32_t denominator = 4;
};

/** One note of a MIDI part; times are relative to the part's start. */
struct CubaseNote
{
    double time = 0.0;
    double length = 0.0;
    std::int32_t key = 0;
    std::int32_t velocity = 0;

    /** 0 to 15. */
    std::int32_t channel = 0;
    std::optional<std::int32_t> releaseVelocity;

    bool operator== (const CubaseNote&) const = default;
};

/** A poly pressure, controller, channel pressure or pitch bend event of a part. */
struct CubaseMidiEvent
{
    double time = 0.0;

    /** The status byte with its channel bits cleared: 0xA0, 0xB0, 0xD0 or 0xE0. */
    std::int32_t status = 0;
    std::int32_t channel = 0;
    std::int32_t data1 = 0;
    std::int32_t data2 = 0;

    bool operator== (const CubaseMidiEvent&) const = default;
};

/** One MIDI part of a track: ticks, or seconds when the part is linear. */
struct CubasePart
{
    std::string name;

    /** Event flags; the bit of value 2 marks a muted part. */
    std::uint16_t flags = 0;
    double start = 0.0;
    double length = 0.0;
    double playStartOffset = 0.0;
    std::vector<CubaseNote> notes;
    std::vector<CubaseMidiEvent> events;

    /** MIDI events read over and not kept (system exclusive, program changes...). */
    std::int32_t skippedEvents = 0;

    /** Other objects of the part that were not kept. */
    std::int32_t skippedObjects = 0;

    /** The part could not be read to its end; what was read is kept. */
    bool incomplete = false;
    bool linear = false;
};

/** One audio event of a track with the clip it plays. */
struct CubaseAudioClip
{
    enum class Timebase : std::int32_t
    {
        unknown = 0,
        linear = 1,
        musical = 2
    };

    /** A point of the clip's warp scale: a sample of the file at a time of the clip's axis. */
    struct Warp
    {
        double sample = 0.0;
        double time = 0.0;

        bool operator== (const Warp&) const = default;
    };

    /** An audio file as the project stores it: its name and the folder it lay in. */
    struct File
    {
        std::string name;
        std::string folder;

        bool operator== (const File&) const = default;
    };

    std::string name;
    std::uint16_t flags = 0;

    /** Ticks on a musical track, seconds on a linear one. */
    double start = 0.0;

    /** Ticks for a musical clip, samples of the file for a linear one. */
    double length = 0.0;
    double offset = 0.0;
    std::optional<std::string> fileName;

    /** The folder stored with the file, kept only when it agrees with the file name. */
    std::string folder;
    Timebase timebase = Timebase::unknown;

    /** Both values strictly increasing along the sequence. */
    std::vector<Warp> warps;

    /** Hertz, kept by a linear clip: the rate its length and offset count samples of. */
    std::optional<double> sampleRate;

    /** The other files the clip plays from beside its own, such as the results of offline
        processing that Cubase writes into the project's "Edits" folder; each name once. */
    std::vector<File> otherFiles;
};

struct CubaseTrack
{
    std::string name;

    /** The class of its track event: "MMidiTrackEvent", "MInstrumentTrackEvent", ... */
    std::string kind;
    std::vector<CubasePart> parts;
    std::vector<CubaseAudioClip> audioClips;

    /** Index of the folder whose track list holds the track; negative at the top level. */
    std::int32_t folder = -1;
    std::optional<bool> mute;

    /** Linear gain, 1.0 at 0 dB. */
    std::optional<double> volume;

    /** 0 to 1. */
    std::optional<double> pan;

    /** The track channel's own bus. */
    std::optional<std::uint64_t> key;

    /** The bus the track feeds. */
    std::optional<std::uint64_t> output;
    bool linear = false;
};

struct CubaseFolder
{
    std::string name;

    /** Always below this folder's own index; negative at the top level. */
    std::int32_t parent = -1;
    std::optional<bool> mute;
};

/** An effect, submix or master channel of the mixer. */
struct CubaseMixerChannel
{
    /** "cubase_bus_" and the decimal key. */
    std::string id;
    std::string name;

    /** "master", "submix" or "effect". */
    std::string role;
    std::optional<std::uint64_t> key;
    std::optional<std::uint64_t> destination;
    std::optional<bool> mute;
    std::optional<double> volume;
    std::optional<double> pan;
};

struct CubaseMarker
{
    std::string name;

    /** Ticks, or seconds when linear. */
    double position = 0.0;
    double secondPosition = 0.0;

    /** A cycle marker. */
    bool range = false;

    /** The marker track that holds it has a linear time base. */
    bool linear = false;
};

/** Where one device's saved VST3 state lies in the project bytes; all zero when not found. */
struct CubaseDeviceBlob
{
    bool found = false;
    std::uint64_t componentStart = 0;
    std::uint64_t componentLength = 0;
    std::uint64_t controllerStart = 0;
    std::uint64_t controllerLength = 0;

    /** The state is there but does not parse, or the start of the device's run is lost. */
    bool damaged = false;

    bool operator== (const CubaseDeviceBlob&) const = default;
};

/** A read Cubase or Nuendo project. */
struct CubaseDocument
{
    /** From the version archive: its first text, and its second without "Version ". */
    std::optional<std::string> application;
    std::optional<std::string> version;

    std::vector<CubaseTempoPoint> tempoPoints;

    /** Beats per minute. */
    float fixedTempo = 120.0f;

    /** 0 follows the tempo points, 1 the fixed tempo; any other value leaves the tempo unknown. */
    std::uint16_t tempoMode = 0;

    std::vector<CubaseSignature> signatures;
    std::vector<CubaseTrack> tracks;
    std::vector<CubaseFolder> folders;
    std::vector<CubaseMixerChannel> mixerChannels;
    std::vector<CubaseMarker> markers;
    std::int32_t unreadableMarkers = 0;

    /** Bars, from the arrangement setup of Cubase 13 to 16. */
    std::optional<std::int32_t> barOffset;

    std::vector<ProjectDevice> devices;

    /** One per device, in the same order. */
    std::vector<CubaseDeviceBlob> deviceBlobs;

    /** The part of the project root after the track list could not be read; the rest was kept. */
    bool rootUnreadable = false;

    /** The version or arrangement archive was found by its class: the file's name for it is
        damaged. */
    bool archiveMisnamed = false;

    /** The version archive holds no version object, so `application` and `version` are unknown. */
    bool versionUnreadable = false;

    /** Finding codes, and class names the reader did not know, by their bytes. */
    std::map<std::string, std::int32_t> counts;
};

/** Either a document or an English error text with a diagnosis of the bytes. */
struct CubaseReadResult
{
    std::optional<CubaseDocument> document;
    std::string error;
    std::string diagnosis;
};
} // namespace tonvik
