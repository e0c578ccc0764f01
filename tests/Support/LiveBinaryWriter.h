#pragma once

// A writer of old binary Live sets for building test sets in code, in either byte order. Every
// piece is plain bytes, so a test can put any wrong byte anywhere: the header, the build plans,
// then the root object's values in plan order, each written by the caller.

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik::test::livebinary
{
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t object = 0;
constexpr std::uint8_t yesNo = 16;
constexpr std::uint8_t int32 = 17;
constexpr std::uint8_t float32 = 18;
constexpr std::uint8_t text = 20;
constexpr std::uint8_t skipped = 22;
constexpr std::uint8_t float64 = 23;
constexpr std::uint8_t int64 = 24;
constexpr std::uint8_t className = 32;
constexpr std::uint8_t byteBlock = 49;

constexpr std::int32_t entries = -1;
constexpr std::int32_t alwaysEmpty = -2;
constexpr std::int32_t oneClass = -3;

struct FieldPlan
{
    std::string name;
    std::uint8_t marker = 0;
    std::string className = {};
};

struct ClassPlan
{
    std::string name;
    std::int32_t kind = 0; ///< 0 with fields, or a collection kind
    std::vector<FieldPlan> fields = {};
};

/** A field of an object of `classOf`. */
inline FieldPlan objectField (std::string name, std::string classOf)
{
    return { std::move (name), object, std::move (classOf) };
}

class Writer
{
public:
    explicit Writer (bool bigEndianStream = false) : bigEndian (bigEndianStream) {}

    Bytes out;

    Writer& u8 (std::uint8_t value)
    {
        out.push_back (value);
        return *this;
    }

    Writer& u16 (std::uint16_t value) { return number (value, 2); }
    Writer& u32 (std::uint32_t value) { return number (value, 4); }
    Writer& i32 (std::int32_t value) { return u32 (static_cast<std::uint32_t> (value)); }
    Writer& f32 (float value) { return u32 (std::bit_cast<std::uint32_t> (value)); }

    /** 64-bit values go as two 32-bit halves in the stream's order. */
    Writer& u64 (std::uint64_t value)
    {
        return bigEndian ? u32 (static_cast<std::uint32_t> (value >> 32)).u32 (static_cast<std::uint32_t> (value))
                         : u32 (static_cast<std::uint32_t> (value)).u32 (static_cast<std::uint32_t> (value >> 32));
    }
    Writer& i64 (std::int64_t value) { return u64 (static_cast<std::uint64_t> (value)); }
    Writer& f64 (double value) { return u64 (std::bit_cast<std::uint64_t> (value)); }

    Writer& raw (const Bytes& bytes)
    {
        out.insert (out.end(), bytes.begin(), bytes.end());
        return *this;
    }

    Writer& classRef (std::string_view name)
    {
        u8 (0).u8 (0).u8 (static_cast<std::uint8_t> (name.size()));
        out.insert (out.end(), name.begin(), name.end());
        return *this;
    }

    /** A count and UTF-16 units. */
    Writer& units (const std::u16string& text)
    {
        u32 (static_cast<std::uint32_t> (text.size()));
        for (const auto unit : text)
            u16 (unit);
        return *this;
    }

    /** ASCII as a count and UTF-16 units. */
    Writer& ascii (std::string_view text) { return units (std::u16string (text.begin(), text.end())); }

    Writer& block (const Bytes& bytes)
    {
        u32 (static_cast<std::uint32_t> (bytes.size()));
        return raw (bytes);
    }

    /** Magic, version bytes and the root class reference. */
    Writer& header (const Bytes& version = { 0, 0, 0, 0, 0 }, std::string_view root = "LiveDocument")
    {
        raw (bigEndian ? Bytes { 0xAB, 0x1E, 0x12, 0x34 } : Bytes { 0xAB, 0x1E, 0x56, 0x78 });
        raw (version);
        return classRef (root);
    }

    Writer& plan (const ClassPlan& plan)
    {
        classRef (plan.name);
        i32 (plan.kind != 0 ? plan.kind : static_cast<std::int32_t> (plan.fields.size()));
        for (const auto& field : plan.fields)
        {
            ascii (field.name).u8 (field.marker);
            if (field.marker == object)
                u8 (0).u8 (static_cast<std::uint8_t> (field.className.size())).raw (Bytes (field.className.begin(), field.className.end()));
        }
        return *this;
    }

    /** The plan count and the plans. */
    Writer& plans (const std::vector<ClassPlan>& plans)
    {
        u32 (static_cast<std::uint32_t> (plans.size()));
        for (const auto& each : plans)
            plan (each);
        return *this;
    }

    /** The header and plans of a set whose root holds `rootFields`, with `more` plans after it. */
    Writer& start (const std::vector<FieldPlan>& rootFields, const std::vector<ClassPlan>& more = {})
    {
        std::vector<ClassPlan> all { { "LiveDocument", 0, rootFields } };
        all.insert (all.end(), more.begin(), more.end());
        return header().plans (all);
    }

private:
    bool bigEndian;

    Writer& number (std::uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i)
        {
            const int shift = bigEndian ? 8 * (size - 1 - i) : 8 * i;
            out.push_back (static_cast<std::uint8_t> (value >> shift));
        }
        return *this;
    }
};

/** The five fields of a note event as the first Live versions saved them. */
inline std::vector<FieldPlan> noteEventFields()
{
    return { { "Time", float64 }, { "Duration", float64 }, { "Velocity", float32 }, { "OffVelocity", float32 }, { "IsEnabled", yesNo } };
}

/** The build plans of midiSong, whose root holds "Tracks", "MasterTrack" and "CuePointManager":
    key tracks are entries of `keyTrackClass`, their notes of `noteFields`. */
inline std::vector<ClassPlan> songPlans (const std::string& keyTrackClass = "KeyTrack", std::vector<FieldPlan> noteFields = noteEventFields())
{
    return {
        { "TrackList", entries },
        { "PlayerTrack", 0, { objectField ("Name", "TrackName"), objectField ("DeviceChain", "TrackDeviceChain") } },
        { "SendTrack", 0, { objectField ("Name", "TrackName") } },
        { "TrackName", 0, { objectField ("EffectiveName", "StringValue") } },
        { "StringValue", 0, { { "Value", text } } },
        { "FloatValue", 0, { { "Value", float64 } } },
        { "BoolValue", 0, { { "Value", yesNo } } },
        { "TrackDeviceChain", 0, { objectField ("PlayerDevice", "PlayerDevice") } },
        { "PlayerDevice", 0, { objectField ("MidiSequencer", "MidiSequencer") } },
        { "MidiSequencer", 0, { objectField ("ClipTimeable", "ClipTimeable") } },
        { "ClipTimeable", 0, { objectField ("ArrangerAutomation", "ClipArranger") } },
        { "ClipArranger", 0, { objectField ("Events", "ClipList") } },
        { "ClipList", entries },
        { "MidiClip", 0,
          { { "Time", float64 }, objectField ("CurrentStart", "FloatValue"), objectField ("CurrentEnd", "FloatValue"),
            objectField ("Disabled", "BoolValue"), objectField ("Notes", "ClipNotes") } },
        { "ClipNotes", 0, { objectField ("KeyTracks", "KeyTrackList") } },
        { "KeyTrackList", entries },
        { keyTrackClass, 0, { objectField ("Notes", "NoteList"), { "MidiKey", int32 } } },
        { "NoteList", oneClass },
        { "MidiNoteEvent", 0, std::move (noteFields) },
        { "MasterTrack", 0, { objectField ("MasterChain", "MasterChain") } },
        { "MasterChain", 0, { objectField ("MasterDevice", "MasterDevice") } },
        { "MasterDevice", 0, { objectField ("Tempo", "Parameter"), objectField ("TimeSignature", "Parameter") } },
        { "Parameter", 0, { objectField ("ArrangerAutomation", "ParameterAutomation") } },
        { "ParameterAutomation", 0, { objectField ("Events", "EventList") } },
        { "EventList", entries },
        { "FloatEvent", 0, { { "Time", float64 }, { "Value", float64 } } },
        { "CuePointManager", 0, { objectField ("CuePoints", "CuePointList") } },
        { "CuePointList", entries },
        { "CuePoint", 0, { { "Time", float64 }, { "Name", text } } },
    };
}

/** The root fields of a set with songPlans. */
inline std::vector<FieldPlan> songRoot()
{
    return { objectField ("Tracks", "TrackList"), objectField ("MasterTrack", "MasterTrack"), objectField ("CuePointManager", "CuePointManager") };
}

/** A set of MIDI tracks as the first Live versions saved it: player tracks with a MIDI
    sequencer, one arrangement clip each whose notes lie in key tracks (entries with ids) of
    notes (a list of one class), one send track, and a master chain whose tempo and time
    signature hold one automation event before the song, and `cuePoints` cue points. Track t's
    clip plays `keys` keys from 60 + t % 12, `notesPerKey` quarter notes each, one after another. */
inline Bytes midiSong (bool bigEndian, int tracks, int keys, int notesPerKey, int cuePoints = 0)
{
    Writer w (bigEndian);
    w.start (songRoot(), songPlans());

    std::uint32_t id = 0;
    const double length = notesPerKey * keys;
    w.u32 (static_cast<std::uint32_t> (tracks + 1));
    for (int t = 0; t < tracks; ++t)
    {
        w.classRef ("PlayerTrack").u32 (id++).ascii ("Track " + std::to_string (t + 1));
        w.u32 (1).classRef ("MidiClip").u32 (id++).f64 (0).f64 (0).f64 (length).u8 (0);
        w.u32 (static_cast<std::uint32_t> (keys));
        for (int k = 0; k < keys; ++k)
        {
            w.classRef ("KeyTrack").u32 (id++);
            w.u32 (static_cast<std::uint32_t> (notesPerKey)).classRef ("MidiNoteEvent");
            for (int n = 0; n < notesPerKey; ++n)
                w.f64 (k * notesPerKey + n).f64 (1).f32 (100).f32 (64).u8 (1);
            w.i32 (60 + t % 12 + k);
        }
        w.classRef ("").classRef ("");
    }
    w.classRef ("SendTrack").u32 (id++).ascii ("Send A");
    w.classRef ("");

    for (const double value : { 120.0, 201.0 })
        w.u32 (1).classRef ("FloatEvent").u32 (id++).f64 (-63072000).f64 (value).classRef ("");

    w.u32 (static_cast<std::uint32_t> (cuePoints));
    for (int c = 0; c < cuePoints; ++c)
        w.classRef ("CuePoint").u32 (id++).f64 (4 * c).ascii ("Part " + std::to_string (c + 1));
    w.classRef ("");
    return w.out;
}
} // namespace tonvik::test::livebinary
