#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

/*  Writes Mixcraft project files from their layout, for the tests: the "MXC3" RIFF header,
    blocks with pad bytes, track headers, marker lists of 504-byte records, audio clip blocks,
    MIDI clip lists and device lists. No public Mixcraft project exists. */
namespace tonvik::test::mixcraft
{
using Bytes = std::vector<std::uint8_t>;

inline void putAt (Bytes& out, std::size_t at, std::uint64_t value, int width)
{
    if (out.size() < at + static_cast<std::size_t> (width))
        out.resize (at + static_cast<std::size_t> (width), 0);
    for (int i = 0; i < width; ++i)
        out[at + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (value >> (8 * i));
}

inline void doubleAt (Bytes& out, std::size_t at, double value)
{
    std::uint64_t word;
    std::memcpy (&word, &value, 8);
    putAt (out, at, word, 8);
}

inline void textAt (Bytes& out, std::size_t at, const std::string& text)
{
    if (out.size() < at + text.size() + 1)
        out.resize (at + text.size() + 1, 0);
    std::memcpy (out.data() + at, text.data(), text.size());
    out[at + text.size()] = 0;
}

inline void append (Bytes& out, const Bytes& more)
{
    out.insert (out.end(), more.begin(), more.end());
}

/** Identifier, size, payload and a pad byte after an odd size. */
inline Bytes block (const std::string& id, const Bytes& payload = {})
{
    Bytes out (id.begin(), id.end());
    putAt (out, 4, payload.size(), 4);
    append (out, payload);
    if (payload.size() % 2 == 1)
        out.push_back (0);
    return out;
}

/** A LIST block of `type` holding the member blocks. */
inline Bytes list (const std::string& type, const std::vector<Bytes>& members)
{
    Bytes payload (type.begin(), type.end());
    for (const auto& member : members)
        append (payload, member);
    return block ("LIST", payload);
}

inline Bytes file (const std::vector<Bytes>& blocks)
{
    Bytes out { 'R', 'I', 'F', 'F', 0, 0, 0, 0, 'M', 'X', 'C', '3' };
    for (const auto& b : blocks)
        append (out, b);
    putAt (out, 4, out.size() - 8, 4);
    return out;
}

inline Bytes version (double value)
{
    Bytes payload;
    doubleAt (payload, 0, value);
    return block ("PROJ", payload);
}

/** A track header of 544 bytes: the name at 8 (audio) or 12 (MIDI), volume at 528, pan at 536. */
inline Bytes track (bool audio, const std::string& name, double volume = 1.0, double pan = 0.0)
{
    Bytes payload (544, 0);
    textAt (payload, audio ? 8 : 12, name);
    doubleAt (payload, 528, volume);
    doubleAt (payload, 536, pan);
    return block (audio ? "TrkA" : "TrkM", payload);
}

struct Marker
{
    double position = 0;
    double tempo = 120;
    std::uint32_t numerator = 4;
    std::uint32_t denominator = 4;
    bool setsTempo = true;
    bool setsTimeSignature = true;
    std::string name;
};

inline Bytes markerPayload (const std::vector<Marker>& markers)
{
    Bytes payload (80, 0);
    putAt (payload, 8, markers.size(), 4);
    for (const auto& marker : markers)
    {
        Bytes record (504, 0);
        textAt (record, 4, marker.name);
        doubleAt (record, 296, marker.tempo);
        putAt (record, 308, marker.numerator, 4);
        putAt (record, 312, marker.denominator, 4);
        record[316] = marker.setsTempo ? 1 : 0;
        record[318] = marker.setsTimeSignature ? 1 : 0;
        doubleAt (record, 424, marker.position);
        append (payload, record);
    }
    return payload;
}

inline Bytes markers (const std::vector<Marker>& records)
{
    return block ("Mark", markerPayload (records));
}

struct AudioClip
{
    std::size_t size = 1416;
    double version = 1.6;
    std::string path = "C:\\Takes\\Vox.wav";
    double start = 0;
    double length = 500;
    double playStart = 0;
    double audioMs = 1000;
    double audioTempo = 120;
};

inline Bytes audioClipPayload (const AudioClip& clip)
{
    Bytes payload (clip.size, 0);
    doubleAt (payload, 0, clip.version);
    textAt (payload, 8, clip.path);
    doubleAt (payload, 536, clip.start);
    doubleAt (payload, 544, clip.length);
    doubleAt (payload, 552, clip.playStart);
    doubleAt (payload, 568, clip.audioMs);
    doubleAt (payload, 872, clip.audioTempo);
    return payload;
}

inline Bytes audioClip (const AudioClip& clip)
{
    return block ("ClpA", audioClipPayload (clip));
}

struct Event
{
    double time = 0;
    std::uint8_t status = 0x90;
    std::uint8_t key = 60;
    std::uint8_t velocity = 127;
};

struct MidiClip
{
    double headerVersion = 1.0;
    double start = 0;
    double length = 1000;
    double playStart = 0;
    double loopStart = 0;
    double loopEnd = 1000;
    std::vector<Event> events;
};

inline Bytes midiHeader (const MidiClip& clip)
{
    Bytes payload (168, 0);
    doubleAt (payload, 0, clip.headerVersion);
    doubleAt (payload, 8, clip.start);
    doubleAt (payload, 16, clip.length);
    doubleAt (payload, 32, clip.playStart);
    doubleAt (payload, 40, clip.loopStart);
    doubleAt (payload, 48, clip.loopEnd);
    return block ("ClhM", payload);
}

inline Bytes midiEvents (const std::vector<Event>& events)
{
    Bytes payload;
    for (const auto& event : events)
    {
        const auto at = payload.size();
        doubleAt (payload, at, event.time);
        putAt (payload, at + 8, event.status, 1);
        putAt (payload, at + 9, event.key, 1);
        putAt (payload, at + 10, event.velocity, 1);
        putAt (payload, at + 12, 0, 4);
    }
    return block ("CleM", payload);
}

inline Bytes midiClip (const MidiClip& clip)
{
    return list ("ClpM", { block ("CpMD", Bytes (3, 7)), midiHeader (clip), midiEvents (clip.events) });
}

struct Device
{
    std::string name;
    std::uint32_t state = 1;
    std::size_t dataLength = 5;
    std::size_t extra = 0;  ///< bytes beyond 464 + N
};

inline Bytes device (const Device& device)
{
    Bytes payload (464 + device.dataLength + device.extra, 0x20);
    putAt (payload, 24, device.state, 4);
    std::memset (payload.data() + 88, 0, 68);
    std::memcpy (payload.data() + 88, device.name.data(), std::min<std::size_t> (device.name.size(), 68));
    putAt (payload, 460, device.dataLength, 4);
    return block ("EfxD", payload);
}

inline Bytes devices (const std::string& type, const std::vector<Device>& list_)
{
    std::vector<Bytes> members;
    for (const auto& d : list_)
        members.push_back (device (d));
    return list (type, members);
}

/** A strip block whose payload holds `name` from offset 8. */
inline Bytes strip (const std::string& id, const std::string& name)
{
    Bytes payload (8, 0);
    textAt (payload, 8, name);
    return block (id, payload);
}

inline Bytes laneInfo()
{
    return block ("LanI", Bytes (16, 0));
}

inline Bytes envelope()
{
    return block ("TEnv", Bytes (3, 0));
}

/** The project of the scan's main example: an audio track "Vox" with one clip of
    "C:\Takes\Vox.wav", a MIDI track "Keys" with one clip, a marker list with a tempo and time
    signature and a marker "B" that sets 60 bpm, and an effect list of three devices, the second
    without a name. */
inline std::vector<Bytes> voxAndKeys()
{
    Marker head { 0, 128.12345, 7, 8, true, true, "" };
    Marker b { 1000, 60, 7, 8, true, false, "B" };
    MidiClip keys;
    keys.events = { { 0, 0x90, 60, 127 }, { 250, 0x90, 60, 100 }, { 500, 0x80, 60, 0 } };
    return { version (2.0),
             markers ({ head, b }),
             track (true, "Vox", 1.0, 0.0),
             laneInfo(),
             audioClip ({}),
             devices ("EfxL", { { "Reverb" }, { "" }, { "Delay" } }),
             track (false, "Keys"),
             midiClip (keys) };
}
} // namespace tonvik::test::mixcraft
