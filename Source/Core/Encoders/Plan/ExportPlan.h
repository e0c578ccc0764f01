#pragma once

#include "Core/Encoders/Plan/Notices.h"
#include "Core/PluginIds/ExportPluginState.h"
#include "Core/Model/Project.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/** The neutral, format-free picture of one stored project that every project writer, the
    stems, the bulk export and the track drag read. Plain values with no pointers into the
    project they came from. Timeline positions are beats (quarter notes) from the project
    start, positions inside samples are seconds, ticks are 960 per beat. */
namespace tonvikExport
{
/** One exported note. */
struct Note
{
    /** Beats from the project start, the clip position included. */
    double start = 0;

    /** Beats; a note that had no length carries exactly 1/960 beat. */
    double length = 0;

    /** 0 to 127. */
    std::int32_t pitch = 0;

    /** 1 to 127. */
    std::int32_t velocity = 100;

    /** 0 to 15. */
    std::int32_t channel = 0;

    /** The note's clip is disabled. */
    bool muted = false;

    /** Index into the same track's midiSections; readers treat an index outside it as no section. */
    std::int32_t section = 0;

    bool operator== (const Note&) const = default;
};

/** One arrangement clip of a track that gave at least one note. */
struct MidiSection
{
    /** Beats: the clip position rounded to whole ticks. */
    double start = 0;

    /** Beats; -1 when the clip has no usable length: writers then end it after its last note. */
    double end = -1;

    std::string name;
    std::string color;
    bool muted = false;

    bool operator== (const MidiSection&) const = default;
};

/** One piece of a sample file that sounds at a span of the timeline. */
struct AudioSection
{
    /** Beats on the project timeline, start < end. */
    double start = 0;
    double end = 0;

    /** Seconds inside the sample file, 0 <= sampleStart < sampleEnd. */
    double sampleStart = 0;
    double sampleEnd = 0;

    /** Absolute; later stages replace it by a staged copy or a rendered file. */
    std::string samplePath;

    /** Empty when built. Every stage that rewrites a section carries it along; a writer that
        finds it set leaves the section out and reports this text. */
    std::string skipReason;

    /** The clip is disabled. */
    bool muted = false;

    /** Absolute path of a file the section's clip keeps without playing it (the right file of a
        stereo clip kept in two mono files); empty when none. It goes where the section goes:
        an export that carries its samples carries it, once, and a section left out takes it
        along. */
    std::string keptPath;

    bool operator== (const AudioSection&) const = default;
};

/** A MIDI controller, pitch-bend or pressure event made from a clip's automation curves. */
struct CurveEvent
{
    /** Absolute ticks at 960 per beat. */
    std::int64_t tick = 0;
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;

    bool operator== (const CurveEvent&) const = default;
};

/** A sample played by an instrument on a track. */
struct InstrumentSampleRef
{
    /** Absolute. */
    std::string path;

    /** The project's instrument kind, for example "ableton_simpler", "fl_sampler", "mpc_pad". */
    std::string device;

    /** The part or pad inside the instrument; may be empty. */
    std::string part;

    /** MIDI keys 0 to 127; both present or both absent. */
    std::optional<std::int32_t> keyLow;
    std::optional<std::int32_t> keyHigh;

    bool operator== (const InstrumentSampleRef&) const = default;
};

/** One track of the plan; plugin states are held by the plan, not here. */
struct Track
{
    /** Empty when the project has none. */
    std::string name;

    /** "1" or "true" in the project. */
    bool muted = false;

    /** In clip order, and within a clip in the order of its analysed notes. */
    std::vector<Note> notes;

    std::vector<AudioSection> audioSections;
    std::vector<CurveEvent> curveEvents;

    /** "audio" marks an audio track; other texts or empty a MIDI or instrument track. */
    std::string contentType;

    /** The track's DAW id: the key by which parents, destinations, instrument samples and
        plugin states name the track. */
    std::string id;

    std::vector<InstrumentSampleRef> instrumentSamples;
    std::vector<MidiSection> midiSections;

    /** Exactly the project's colour text; empty when none. */
    std::string color;

    /** DAW id of the group track this one sits in; empty at top level. */
    std::string parent;

    /** Linear gain, 1 is unity. */
    std::optional<double> volume;

    /** 0 hard left, 0.5 centre, 1 hard right. */
    std::optional<double> pan;

    /** DAW id of the track or channel the output goes to; empty when none is recorded. */
    std::string destination;

    bool operator== (const Track&) const = default;
};

/** A marker on the timeline. */
struct Marker
{
    /** Beats from the project start, never negative. */
    double beat = 0;
    std::string name;

    bool operator== (const Marker&) const = default;
};

/** Something the export leaves out, as the export report lists it. */
struct Omitted
{
    /** The clip name ("Clip" when it has none), a sample's part or track name, "Project",
        "Marker", or a writer's own item text. */
    std::string item;

    /** An English sentence, or a reason handed up by the clip analysis. */
    std::string reason;

    /** Empty, or the place text naming the track and the beat. */
    std::string where;

    bool operator== (const Omitted&) const = default;
};

/** One project made ready for export. Built once, completed by the export run, then only read. */
struct Plan
{
    /** False when building stopped early: then no tracks, no markers and exactly one omitted entry. */
    bool complete = false;

    /** Beats per minute; 0 when the project has no usable tempo. Writers test > 0. */
    double baseTempo = 0;

    /** Whole numbers of at least 1 in a complete plan. */
    std::int32_t numerator = 0;
    std::int32_t denominator = 0;

    bool tempoAutomated = false;
    bool signatureAutomated = false;

    /** The key the project sets, one of the 24 key texts ("C# minor"); empty when it sets none. */
    std::string key;

    /** The project's changes, unchanged, when either flag above is set; empty otherwise. */
    std::vector<tonvik::TempoChange> tempoChanges;

    /** Index i of the plan is index i of the project. */
    std::vector<Track> tracks;

    std::vector<tonvik::Channel> channels;
    std::vector<Marker> markers;

    /** In the order found; writers add their own to their results. */
    std::vector<Omitted> omitted;

    /** Instrument samples that belong to no track of the plan: the part name, or the path
        when the part name is empty. */
    std::vector<std::string> unplacedSamples;

    /** Adjustments made (not losses), for the export report. */
    Notices notices;

    /** Empty when built; the export run fills it from the source project. */
    std::vector<tonvik::ExportPluginState> pluginStates;

    /** 0 when built; the export run sets the project's number of plugin devices when the
        source project changed or was unreadable. */
    std::int32_t omittedPluginDevices = 0;

    bool operator== (const Plan&) const = default;
};
} // namespace tonvikExport
