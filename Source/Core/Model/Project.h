#pragma once

#include "Core/MusicDna/CalcRun.h"
#include "Core/Music/Clip.h"
#include "Core/Model/ClipAnalysis.h"
#include "Core/Music/ProjectDevice.h"
#include "Core/Music/ProjectSamples.h"
#include "Core/Model/SampleAnalysis.h"
#include "Core/Music/TempoChange.h"
#include "Core/Music/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tonvik
{
/** A date stored inside a project file. */
struct FileDate
{
    /** Unix time in seconds. */
    std::int64_t seconds = 0;

    /** 0 the creation date ("angelegt"), 1 the last save ("gespeichert"). */
    std::int32_t kind = 1;

    bool operator== (const FileDate&) const = default;
};

struct Track
{
    /** The source's identifier, unique within the project. */
    std::string dawId;

    /** The enclosing group track; it comes earlier in `Project::tracks`. */
    std::optional<std::string> parentDawId;

    std::optional<std::string> name;
    std::optional<std::string> color;
    std::optional<std::string> comment;

    /** What the track holds as the source names it (notes, audio, ...). */
    std::optional<std::string> contentType;
    std::optional<std::string> loaded;

    /** "true" or "false". */
    std::optional<std::string> muted;

    /** Linear gain, at least 0. */
    std::optional<std::string> volume;

    /** 0 full left, 0.5 centre, 1 full right. */
    std::optional<std::string> pan;

    /** DAW id of the channel or track the output goes to. */
    std::optional<std::string> destination;

    bool operator== (const Track&) const = default;
};

struct Channel
{
    std::string dawId;
    std::optional<std::string> name;

    /** As the source names it: master, effect, submix, regular, ... */
    std::optional<std::string> role;
    std::optional<std::string> color;

    /** "true", "false", "1" or "0". */
    std::optional<std::string> muted;
    std::optional<std::string> volume;

    /** 0 to 1, as for tracks. */
    std::optional<std::string> pan;
    std::optional<std::string> destination;

    bool operator== (const Channel&) const = default;
};

struct Scene
{
    std::string dawId;
    std::optional<std::string> name;
    std::optional<std::string> color;
    std::optional<std::string> comment;

    bool operator== (const Scene&) const = default;
};

struct Marker
{
    /** Beats. */
    std::string time;
    std::optional<std::string> name;
    std::optional<std::string> color;
    std::optional<std::string> comment;

    bool operator== (const Marker&) const = default;
};

/** One piece of source content the model does not capture. */
struct NotCaptured
{
    /** The source element's name. */
    std::string element;
    std::optional<std::string> dawId;
    std::optional<std::string> sceneDawId;
    std::optional<std::string> trackDawId;

    /** What it is, in words. */
    std::string hint;

    bool operator== (const NotCaptured&) const = default;
};

/** The one in-memory form of a read project: plain values, owned entirely by whoever
    holds it. Records refer to each other only by the source's DAW ids and, for the
    analysis lists, by position. */
struct Project
{
    /** Must not be empty when written. */
    std::string path;
    bool available = true;
    std::string sourceFormat;

    /** Must not be empty when written. */
    std::string sourceChecksum;

    /** Devices the library holds; set only when read back from the library. */
    std::int32_t storedDeviceCount = 0;

    /** What the load for an export did with the scenes; set only by that load. */
    bool scenesPlacedIntoEmptyArrangement = false;
    bool sceneLengthsFromNotes = false;
    bool scenesPlacedAfterArrangement = false;
    bool scenesNotExported = false;

    /** Milliseconds since 1970. */
    std::int64_t sourceModified = 0;
    std::int64_t sourceSize = 0;

    std::optional<std::string> creator;
    std::optional<std::string> schemaBuild;
    std::optional<std::string> converterVersion;

    /** The DAW that wrote the file. */
    std::optional<std::string> applicationName;
    std::optional<std::string> applicationVersion;

    std::optional<std::string> title;
    std::optional<std::string> artist;
    std::optional<std::string> genre;
    std::optional<std::string> comment;

    /** Base tempo in beats per minute. */
    std::optional<std::string> tempo;

    /** Base time signature. */
    std::optional<std::string> timeSigNum;
    std::optional<std::string> timeSigDen;

    bool tempoAutomated = false;
    bool timeSigAutomated = false;

    /** JSON array text. */
    std::string importFindings = "[]";

    /** In source order; the index is the stored position. */
    std::vector<Track> tracks;
    std::vector<Channel> channels;
    std::vector<Scene> scenes;

    /** Outer clips only (arrangement or scene); inner clips live inside them. */
    std::vector<Clip> clips;
    std::vector<Marker> markers;

    /** In source order; the tempo map sorts them. */
    std::vector<TempoChange> tempoChanges;

    /** True when `tempoChanges` hold the source's whole tempo course. */
    bool tempoCourseRead = false;

    std::vector<NotCaptured> notCaptured;

    /** Exactly one entry per outer clip: entry i belongs to `clips[i]`. */
    std::vector<ClipAnalysis> clipAnalyses;

    /** Computed from the project's notes. */
    Value<std::string> songKey = Value<std::string>::none ("nicht gerechnet");

    /** Set in the project file. */
    Value<std::string> declaredKey = Value<std::string>::none ("Format liefert keine Projekttonart");

    Value<FileDate> dateInFile = Value<FileDate>::none ("Format traegt kein Datum");

    /** The shift of the project's bar numbering. */
    Value<std::int32_t> barOffset = Value<std::int32_t>::none ("Format liefert keinen Taktversatz");

    /** One pair per distinct audio path the clips use, keyed like `Content::audioPath`. */
    std::vector<std::pair<std::string, SampleAnalysis>> sampleAnalyses;

    std::vector<SampleRef> sampleRefs;
    std::vector<MissingSample> missingSamples;
    std::vector<InstrumentSample> instrumentSamples;

    /** In source order; the index is the stored position. */
    std::vector<ProjectDevice> devices;

    std::vector<SampleFolderFind> sampleFolderFinds;
    std::vector<SampleChoiceFind> sampleChoiceFinds;

    /** The named calculations the project was computed with. */
    std::vector<CalcRun> calcs;

    bool operator== (const Project&) const = default;
};
} // namespace tonvik
