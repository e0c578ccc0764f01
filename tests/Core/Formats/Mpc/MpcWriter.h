#pragma once

// MPC 2 project files built in code from their layout: sequence files (Standard MIDI Files of
// format 1 carrying the MPC's sequencer-specific events), the ".xpj" project, the list of
// sequences and songs and the ".xpm" programs.

#include "../../ArchiveFixtures.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::test::mpc
{
using tonvik::test::appendBytes;
using tonvik::test::Bytes;
using tonvik::test::bytesOf;

inline void putBig (Bytes& out, std::uint32_t value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
}

/** A variable-length number of the Standard MIDI File: 7 bits a byte, most significant first. */
inline Bytes variableLength (std::uint32_t value)
{
    Bytes out { static_cast<std::uint8_t> (value & 0x7F) };
    while ((value >>= 7) != 0)
        out.insert (out.begin(), static_cast<std::uint8_t> (0x80 | (value & 0x7F)));
    return out;
}

/** An MPC number in `count` 7-bit groups, the least significant first. */
inline Bytes sevenBitGroups (std::uint64_t value, int count)
{
    Bytes out;
    for (int i = 0; i < count; ++i, value >>= 7)
        out.push_back (static_cast<std::uint8_t> (value & 0x7F));
    return out;
}

/** The events of one track chunk as written. */
struct TrackBody
{
    Bytes bytes;

    TrackBody& raw (std::uint32_t delta, const Bytes& event)
    {
        appendBytes (bytes, variableLength (delta));
        appendBytes (bytes, event);
        return *this;
    }

    TrackBody& meta (std::uint32_t delta, std::uint8_t type, const Bytes& payload)
    {
        Bytes event { 0xFF, type };
        appendBytes (event, variableLength (static_cast<std::uint32_t> (payload.size())));
        appendBytes (event, payload);
        return raw (delta, event);
    }

    /** A sequencer-specific event of the MPC: 0x47 0x61, the kind, then `rest`. */
    TrackBody& mpc (std::uint32_t delta, std::uint8_t kind, const Bytes& rest)
    {
        Bytes payload { 0x47, 0x61, kind };
        appendBytes (payload, rest);
        return meta (delta, 0x7F, payload);
    }

    TrackBody& tempo (std::uint32_t delta, std::uint32_t microsecondsPerBeat)
    {
        Bytes value;
        putBig (value, microsecondsPerBeat, 3);
        return meta (delta, 0x51, value);
    }

    TrackBody& signature (std::uint32_t delta, std::uint8_t numerator, std::uint8_t power)
    {
        return meta (delta, 0x58, { numerator, power, 24, 8 });
    }

    TrackBody& bars (std::uint32_t delta, std::uint8_t count) { return mpc (delta, 0x00, { 0x00, count, 0x00 }); }

    TrackBody& name (std::uint32_t delta, const std::string& text) { return meta (delta, 0x03, bytesOf (text)); }

    /** The MIDI track marker with the track number and, when given, the program name. */
    TrackBody& midiTrack (std::uint32_t delta, std::uint8_t number, const std::optional<std::string>& program = std::nullopt)
    {
        Bytes rest { 0x00, number, 0x01, 0x02 };
        if (program)
        {
            appendBytes (rest, { 0x7F, 0x40, static_cast<std::uint8_t> (program->size()) });
            appendBytes (rest, bytesOf (*program));
        }
        return mpc (delta, 0x10, rest);
    }

    TrackBody& audioTrack (std::uint32_t delta, const std::string& audioName)
    {
        Bytes rest { 0x00, 0x00 };
        appendBytes (rest, bytesOf (audioName));
        rest.push_back (0x00);
        return mpc (delta, 0x13, rest);
    }

    /** A note event of 20 data bytes: key, velocity and the length in pulses at byte 10. */
    TrackBody& note (std::uint32_t delta, std::uint8_t key, std::uint8_t velocity, std::uint32_t length)
    {
        Bytes rest { 0x00, key, velocity, 0, 0, 0, 0 };
        appendBytes (rest, sevenBitGroups (length, 4));
        rest.resize (17, 0);
        return mpc (delta, 0x11, rest);
    }

    /** An audio clip event: length in pulses at byte 4, the sample name at byte 15, the first and
        the end frame in the last 13 bytes. */
    TrackBody& audioClip (std::uint32_t delta, const std::string& sample, std::uint32_t length, std::uint64_t start,
                          std::uint64_t end)
    {
        Bytes rest { 0x00 };
        appendBytes (rest, sevenBitGroups (length, 4));
        rest.resize (11, 0);
        rest.push_back (static_cast<std::uint8_t> (sample.size()));
        appendBytes (rest, bytesOf (sample));
        appendBytes (rest, sevenBitGroups (start, 5));
        appendBytes (rest, sevenBitGroups (end, 5));
        appendBytes (rest, { 0, 0, 0 });
        return mpc (delta, 0x16, rest);
    }

    TrackBody& end (std::uint32_t delta = 0) { return meta (delta, 0x2F, {}); }
};

inline Bytes smf (std::uint16_t division, const std::vector<Bytes>& bodies, std::uint16_t format = 1)
{
    Bytes out = bytesOf ("MThd");
    putBig (out, 6, 4);
    putBig (out, format, 2);
    putBig (out, static_cast<std::uint32_t> (bodies.size()), 2);
    putBig (out, division, 2);
    for (const auto& body : bodies)
    {
        appendBytes (out, bytesOf ("MTrk"));
        putBig (out, static_cast<std::uint32_t> (body.size()), 4);
        appendBytes (out, body);
    }
    return out;
}

struct MidiTrack
{
    std::uint8_t number = 1;
    std::string name = "Drums";
    std::optional<std::string> program = "Kit";
    std::vector<std::uint8_t> keys = { 37 };
};

struct AudioTrack
{
    std::string name = "Loop";
    std::string sample = "Loop";
};

/** A sequence of 96 pulses per quarter note; notes last 48 pulses, audio clips 2 beats of a
    sample at 48000 frames a second, from frame 0 to 48000 at 120 BPM. */
struct Sequence
{
    std::optional<std::uint32_t> microsecondsPerBeat = 500000;
    std::uint8_t numerator = 4;
    std::uint8_t power = 2;
    std::uint8_t bars = 2;
    std::vector<MidiTrack> midi = { MidiTrack {} };
    std::vector<AudioTrack> audio = {};

    Bytes bytes() const
    {
        TrackBody head;
        if (microsecondsPerBeat)
            head.tempo (0, *microsecondsPerBeat);
        head.signature (0, numerator, power).bars (0, bars).end();
        std::vector<Bytes> bodies { head.bytes };
        for (const auto& track : midi)
        {
            TrackBody body;
            body.name (0, track.name).midiTrack (0, track.number, track.program);
            for (const auto key : track.keys)
                body.note (0, key, 100, 48);
            bodies.push_back (body.end().bytes);
        }
        for (const auto& track : audio)
            bodies.push_back (TrackBody().audioTrack (0, track.name).audioClip (0, track.sample, 192, 0, 48000).end().bytes);
        return smf (96, bodies);
    }
};

/** An element with a text, or nothing when the text is absent. */
inline std::string textElement (const std::string& name, const std::optional<std::string>& text)
{
    return text ? "<" + name + ">" + *text + "</" + name + ">" : std::string();
}

/** An insert child of a program, pad or mixer channel. */
inline std::string insertXml (const std::string& element, const std::string& format, const std::string& fileOrId,
                              const std::string& name = "Reverb", const std::optional<std::string>& uid = std::nullopt)
{
    return "<" + element + ">" + textElement ("Name", name) + textElement ("FormatName", format)
           + textElement ("ManufacturerName", "Maker") + textElement ("FileOrID", fileOrId) + textElement ("UID", uid) + "</"
           + element + ">";
}

struct ProjectFile
{
    std::optional<std::string> fileVersion = "2.1";
    std::string applicationVersion = "2.11.3";
    std::vector<std::string> files = { "Samples\\Kick.wav", "Samples\\Loop.wav" };
    std::optional<std::string> masterTempoEnabled = "0";
    std::optional<std::string> masterTempoValue = "120";
    /** The children of "Mixer", as written. */
    std::string mixer = "<Mixer.Submix number=\"1\"><ProgramName>Drums Bus</ProgramName>"
                        + insertXml ("Insert1", "MPC", "MPC:Reverb") + "</Mixer.Submix>";

    std::string xml() const
    {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Project><Version>" + textElement ("File_Version", fileVersion)
                          + textElement ("Application_Version", applicationVersion) + "</Version><FileList>";
        for (const auto& file : files)
            out += textElement ("File", file);
        out += "</FileList>" + textElement ("MasterTempo.Enabled", masterTempoEnabled)
               + textElement ("MasterTempo.Value", masterTempoValue) + "<Mixer>" + mixer + "</Mixer></Project>";
        return out;
    }
};

struct ListEntry
{
    std::string number;
    std::string name;
    std::string active = "True";
};

struct SongStep
{
    std::string index;
    std::optional<std::string> repeat = "1";
};

struct Song
{
    std::string name = "Song 1";
    std::optional<std::string> tempoIgnore = "False";
    std::vector<SongStep> steps;
};

struct SequenceList
{
    std::vector<ListEntry> sequences = { { "1", "Verse" }, { "2", "Chorus" } };
    std::vector<Song> songs = { { "Song 1", "False", { { "0", "2" }, { "1", "1" } } } };

    std::string xml() const
    {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><MPCVObject><AllSeqSamps><Sequences>";
        for (const auto& entry : sequences)
            out += "<Sequence number=\"" + entry.number + "\">" + textElement ("Active", entry.active) + textElement ("Name", entry.name)
                   + "</Sequence>";
        out += "</Sequences><Songs>";
        for (const auto& song : songs)
        {
            out += "<Song>" + textElement ("Name", song.name) + textElement ("TempoIgnore", song.tempoIgnore);
            for (const auto& step : song.steps)
                out += "<SeqIndex" + (step.repeat ? " repeat=\"" + *step.repeat + "\"" : std::string()) + ">" + step.index + "</SeqIndex>";
            out += "</Song>";
        }
        return out + "</Songs></AllSeqSamps></MPCVObject>";
    }
};

/** A program file: its "Program" element with the given type, name and further children. */
inline std::string programXml (const std::string& type, const std::string& name, const std::string& children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><MPCVObject><Program type=\"" + type + "\">" + textElement ("ProgramName", name)
           + children + "</Program></MPCVObject>";
}

/** An instrument with one layer per sample name. */
inline std::string instrumentXml (const std::string& number, const std::vector<std::string>& samples, const std::string& more = {})
{
    std::string out = "<Instrument number=\"" + number + "\">" + more + "<Layers>";
    for (const auto& sample : samples)
        out += "<Layer>" + textElement ("SampleName", sample) + "</Layer>";
    return out + "</Layers></Instrument>";
}

/** The drum program "Kit" of the project below: unity volume, centred, to submix 1, the sample
    Kick on pad 1, which plays note 37. */
inline std::string kitXml()
{
    return programXml ("Drum", "Kit",
                       "<Volume>0.707946</Volume><Pan>0.5</Pan><AudioRoute><AudioRoute>1</AudioRoute>"
                       "<AudioRouteSubIndex>0</AudioRouteSubIndex></AudioRoute><Instruments>"
                           + instrumentXml ("1", { "Kick" })
                           + "</Instruments><PadNoteMap><PadNote number=\"1\"><Note>37</Note></PadNote></PadNoteMap>");
}

/** The files of one project by their name inside the data folder. */
struct Project
{
    ProjectFile project;
    SequenceList list;
    std::map<std::string, Bytes> data;

    /** "Song": sequence 1 "Verse" with the MIDI track "Drums" playing "Kit", sequence 2 "Chorus"
        with the same track and the audio track "Loop"; each 120 BPM, 4/4, 2 bars. */
    static Project song()
    {
        Project p;
        p.data["1.sxq"] = Sequence().bytes();
        Sequence chorus;
        chorus.audio = { AudioTrack {} };
        p.data["2.sxq"] = chorus.bytes();
        p.data["Kit.xpm"] = bytesOf (kitXml());
        return p;
    }

    Bytes xpj() const { return bytesOf (project.xml()); }
    Bytes xal() const { return bytesOf (list.xml()); }
};
} // namespace tonvik::test::mpc
