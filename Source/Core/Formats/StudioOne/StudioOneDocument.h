#pragma once

#include "Core/Music/ProjectDevice.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/*  A read Studio One song as plain values. Cross references are indices into the document's
    lists; texts are UTF-8 as they stand in the song. Everything after the reader (conversion,
    audio resolution, plugin states) works on this value alone. */
namespace tonvik
{
/** One tempo segment. */
struct StudioOneTempoPoint
{
    double start = 0.0; ///< beats
    double tempo = 0.0; ///< seconds per beat as stored; finite and above 0
    bool constant = false; ///< holds its tempo until the next segment ("curveType" exactly "0")
};

struct StudioOneSignature
{
    double start = 0.0;
    std::int32_t numerator = 0;
    std::int32_t denominator = 0;
};

struct StudioOneKey
{
    double start = 0.0;
    std::int32_t root = 0; ///< fifths upward from C, as stored
    std::string scale;     ///< never empty
};

/** One folder track. */
struct StudioOneFolder
{
    std::string name;
    std::int32_t parentFolder = -1; ///< index into `folders`, -1 for none
    bool mute = false;
    std::optional<double> volume; ///< linear gain
    std::optional<double> pan;    ///< 0 to 1
    std::string destination;      ///< uid of the channel fed, empty when unknown
    std::string channelId;        ///< uid of the folder's own channel, empty when none
};

/** One bus channel (submix, effect or master) that no folder stands for. */
struct StudioOneChannel
{
    std::string id;
    std::string name;
    std::string role; ///< "submix", "effect" or "master"
    std::string destination;
    std::optional<double> volume;
    std::optional<double> pan;
};

struct StudioOneNote
{
    double start = 0.0; ///< beats, relative to the note data
    double length = 0.0;
    std::int32_t pitch = 0;
    double velocity = 0.0; ///< 0 to 1
    bool mute = false;
};

struct StudioOneCurvePoint
{
    double time = 0.0; ///< beats
    double value = 0.0; ///< 0 to 1
};

struct StudioOneCurve
{
    std::string expression; ///< "pitchBend", "channelPressure" or "channelController"
    std::int32_t controller = -1; ///< 0 to 127 for a controller, else -1
    std::vector<StudioOneCurvePoint> points; ///< never empty
};

/** One music part. */
struct StudioOnePart
{
    std::string name;
    double start = 0.0;
    double length = 0.0; ///< above 0 unless `lengthMissing`
    double offset = 0.0; ///< start of the window into the note data
    std::int32_t transpose = 0;
    bool mute = false;
    std::vector<StudioOneNote> notes;
    std::vector<StudioOneCurve> curves;
    bool noteFileMissing = false;
    bool timeNotMusical = false;
    bool lengthMissing = false;
};

/** One audio clip of the media pool. */
struct StudioOneAudioClip
{
    std::string url;
    std::optional<std::int64_t> frameCount;
    std::optional<std::int64_t> sampleRate;
    std::optional<std::int64_t> channelCount;
    std::string tempoApproved;
    std::vector<std::pair<double, double>> tempoSegments; ///< (offset, tempo)
    bool bendMarkers = false; ///< the clip is bent (its bend data holds events, or cannot be told)
};

/** One audio event of an audio track. */
struct StudioOneAudioEvent
{
    std::optional<std::size_t> audioClipIndex;
    std::string name;
    double start = 0.0;
    double length = 0.0;
    double offset = 0.0;
    double speed = 1.0;
    double transpose = 0.0;
    double tune = 0.0;
    std::string timeFormat; ///< "2" beats, "0" seconds
    bool mute = false;
    bool loop = false;
};

/** One music or audio track. */
struct StudioOneTrack
{
    std::string name;
    std::int32_t parentFolder = -1;
    bool mute = false;
    bool audio = false;
    std::string tempoFollow; ///< audio tracks only
    std::string channelId;
    std::optional<double> volume;
    std::optional<double> pan;
    std::string destination;
    std::vector<StudioOnePart> parts;
    std::vector<StudioOneAudioEvent> audioEvents;
};

struct StudioOneDocument
{
    /** "Studio One/5.3.0.65413" and the like, from metainfo.xml. */
    std::optional<std::string> generator;

    /** Empty whenever `tempoProblem` is set. */
    std::vector<StudioOneTempoPoint> tempoPoints;

    /** Empty when the tempo map was read; else the German reason it was not. */
    std::string tempoProblem;

    /** Empty when no segment starts at 0. */
    std::vector<StudioOneSignature> signatures;

    /** In document order. */
    std::vector<StudioOneKey> keys;

    std::vector<ProjectDevice> devices;

    /** One per device: its preset entry in the archive, or empty. */
    std::vector<std::string> devicePresetPaths;

    std::vector<StudioOneFolder> folders;
    std::vector<StudioOneChannel> channels;
    std::vector<StudioOneTrack> tracks;
    std::vector<StudioOneAudioClip> audioClips;

    /** What the reader saw and did not take over; a missing key counts 0. */
    std::map<std::string, std::int64_t> counts;
};

struct StudioOneReadResult
{
    /** Present exactly on success. */
    std::optional<StudioOneDocument> document;

    /** Empty on success; an English text beginning "Studio One: " otherwise. */
    std::string error;
};
} // namespace tonvik
