#pragma once

// What the events of a sequence file's chunks mean, one event at a time, so that the event lists
// and the one-pass read of the converter give the same sequence. A track settles what it is only
// at its end, so what depends on that is held until then.

#include "Core/Formats/Mpc/MpcSequence.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tonvik::mpc::events
{
inline constexpr std::uint8_t sequencerSpecific = 0x7F;
inline constexpr int notMpc = -1;

/** The kind byte of a sequencer-specific event of the MPC family (its data start 0x47 0x61 and
    the kind), notMpc for any other event. */
inline int mpcKind (const SxqEvent& event)
{
    const auto& d = event.data;
    return event.status == 0xFF && event.metaType == sequencerSpecific && d.size() >= 3 && d[0] == 0x47 && d[1] == 0x61 ? d[2] : notMpc;
}

/** A number in 7-bit groups, the least significant first; nothing when a byte is 0x80 or above. */
inline std::optional<std::uint64_t> sevenBitGroups (std::span<const std::uint8_t> data, std::size_t begin, std::size_t count)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto byte = data[begin + i];
        if (byte >= 0x80)
            return std::nullopt;
        value |= static_cast<std::uint64_t> (byte) << (7 * i);
    }
    return value;
}

/** The length of the note event whose 20 data bytes start at `d`: its four 7-bit groups from
    byte 10 read at once; 0, which no note may last, when a byte is 0x80 or above. */
inline std::uint32_t noteLength (const std::uint8_t* d)
{
    std::uint32_t word = 0;
    std::memcpy (&word, d + 10, 4);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap32 (word);
    if ((word & 0x80808080u) != 0)
        return 0;
    return (word & 0x7Fu) | ((word >> 1) & 0x3F80u) | ((word >> 2) & 0x1FC000u) | ((word >> 3) & 0xFE00000u);
}

inline std::string textUpToZero (std::span<const std::uint8_t> data, std::size_t begin)
{
    std::string text;
    for (auto i = begin; i < data.size() && data[i] != 0; ++i)
        text.push_back (static_cast<char> (data[i]));
    return text;
}

/** The program name at the end of a MIDI track marker: the bytes after the last 0x7F 0x40 and
    a length that ends exactly with the data. */
inline std::optional<std::string> programNameOf (std::span<const std::uint8_t> data)
{
    for (std::size_t i = data.size(); i >= 2; --i)
    {
        if (data[i - 2] != 0x7F || data[i - 1] != 0x40)
            continue;
        if (i >= data.size())
            return std::nullopt;
        const std::size_t n = data[i];
        if (n == 0 || data.size() - (i + 1) != n)
            return std::nullopt;
        return std::string (data.begin() + static_cast<std::ptrdiff_t> (i + 1), data.end());
    }
    return std::nullopt;
}

/** Tempo, time signature and length from the first chunk. */
class HeadReading
{
public:
    void event (const SxqEvent& event)
    {
        if (event.status != 0xFF)
            return;
        const auto& d = event.data;
        if (event.metaType == 0x51 && d.size() == 3)
        {
            const auto value = (std::uint32_t (d[0]) << 16) | (std::uint32_t (d[1]) << 8) | d[2];
            if (! tempo)
                tempo = value;
            else if (value != *tempo)
                tempoChanges = true;
        }
        else if (event.metaType == 0x58 && d.size() >= 2)
        {
            const std::pair<int, int> value { d[0], d[1] };
            if (! signature)
                signature = value;
            else if (value != *signature)
                signatureChanges = true;
        }
        else if (! lengthSeen && mpcKind (event) == 0x00 && d.size() >= 6 && d[3] == 0x00)
        {
            lengthSeen = true;
            if (d[4] != 0 && d[5] == 0)
                bars = d[4];
        }
    }

    void finish (Sequence& sequence) const
    {
        sequence.tempoChanges = tempoChanges;
        sequence.timeSignatureChanges = signatureChanges;
        sequence.bars = bars;
        sequence.lengthUnknown = ! bars;
        if (tempo && *tempo != 0)
            sequence.tempo = std::round (60000000.0 / *tempo * 100.0) / 100.0;
        if (signature && signature->first >= 1 && signature->second <= 6)
        {
            sequence.numerator = signature->first;
            sequence.denominator = 1 << signature->second;
        }
    }

private:
    std::optional<std::uint32_t> tempo;
    std::optional<std::pair<int, int>> signature;
    std::optional<std::int32_t> bars;
    bool lengthSeen = false;
    bool tempoChanges = false;
    bool signatureChanges = false;
};

/** One further chunk. Notes go to `notes` as they come (`add (tick, length, key, velocity)`);
    whether the track keeps them is known at its end. What it cannot use is counted in
    `sequence`. */
template <typename Notes>
class TrackReading
{
public:
    TrackReading (Sequence& counted, Notes& kept) : sequence (counted), notes (kept) {}

    /** Nearly every event of a sequence is a note of 20 data bytes, so that path is short and
        inline and every other event goes out of line. */
    void event (const SxqEvent& event)
    {
        const auto* d = event.data.data();
        if (event.status == 0xFF && event.metaType == sequencerSpecific && event.data.size() == 20 && d[0] == 0x47 && d[1] == 0x61
            && d[2] == 0x11)
            note (event.tick, d);
        else
            otherEvent (event);
    }

    /** The track without its notes, when it has a note or an audio clip; the notes added are
        its notes exactly when `notesKept` comes back true. */
    std::optional<Track> finish (bool& notesKept)
    {
        const bool isMidi = midiMarker.has_value();
        const bool isAudio = audioMarker.has_value() && ! isMidi;
        notesKept = isMidi && noteEvents != failedNotes;
        sequence.unreadableNotes += isMidi ? failedNotes : noteEvents;
        sequence.unreadableAudioClips += isAudio ? clipEvents - clips.size() : clipEvents;
        if (! notesKept && ! (isAudio && ! clips.empty()))
            return std::nullopt;

        Track track;
        const auto audioName = audioMarker ? textUpToZero (*audioMarker, 5) : std::string();
        if (midiMarker || audioMarker)
            track.trackKey = keyFromMidi ? "midi_" + std::to_string ((*midiMarker)[4]) : "audio_" + audioName;
        track.name = isMidi ? textUpToZero (trackName, 0) : audioName;
        track.isAudio = isAudio;
        if (isMidi)
            track.programName = programNameOf (*midiMarker);
        if (isAudio)
        {
            track.audioClips.reserve (clips.size());
            for (const auto& [tick, d] : clips)
                track.audioClips.push_back (clipOf (tick, d));
        }
        return track;
    }

private:
    /** The 20 data bytes of a note event at `d`. */
    void note (std::uint32_t tick, const std::uint8_t* d)
    {
        ++noteEvents;
        const auto length = noteLength (d);
        if (length != 0 && d[4] < 0x80 && d[5] >= 1 && d[5] <= 127)
            notes.add (tick, static_cast<std::int32_t> (length), d[4], d[5]);
        else
            ++failedNotes;
    }

    [[gnu::noinline]] void otherEvent (const SxqEvent& event)
    {
        const auto kind = mpcKind (event);
        const auto& d = event.data;
        if (kind == 0x11)
        {
            // Of any size but 20, which event() reads.
            ++noteEvents;
            ++failedNotes;
        }
        else if (kind == 0x16)
        {
            ++clipEvents;
            if (d.size() >= 15 && d[14] != 0 && d.size() >= std::size_t (d[14]) + 28)
                clips.emplace_back (event.tick, d);
        }
        else if (kind == 0x10 && d.size() >= 5)
        {
            midiMarker = d;
            keyFromMidi = true;
        }
        else if (kind == 0x13 && d.size() >= 6)
        {
            audioMarker = d;
            keyFromMidi = false;
        }
        else if (kind == 0x14)
        {
            ++sequence.otherEvents;
            ++sequence.otherEventsBesidesPressure;
        }
        else if (event.status == 0xFF && event.metaType == 0x03)
        {
            trackName = d;
        }
        else if (event.status >= 0x80 && event.status <= 0xEF)
        {
            ++sequence.otherEvents;
            const auto channelKind = event.status & 0xF0;
            if (channelKind != 0xA0 && channelKind != 0xD0)
                ++sequence.otherEventsBesidesPressure;
        }
    }

    static AudioClip clipOf (std::uint32_t tick, std::span<const std::uint8_t> d)
    {
        const auto size = d.size();
        AudioClip clip;
        clip.tick = tick;
        clip.name.assign (d.begin() + 15, d.begin() + 15 + d[14]);
        if (const auto length = sevenBitGroups (d, 4, 4))
            clip.length = static_cast<std::uint32_t> (*length);
        if (d[size - 1] == 0 && d[size - 2] == 0 && d[size - 3] == 0)
        {
            clip.sampleStart = sevenBitGroups (d, size - 13, 5);
            clip.sampleEnd = sevenBitGroups (d, size - 8, 5);
        }
        return clip;
    }

    Sequence& sequence;
    Notes& notes;
    std::size_t noteEvents = 0;
    std::size_t failedNotes = 0;
    std::size_t clipEvents = 0;
    std::vector<std::pair<std::uint32_t, std::span<const std::uint8_t>>> clips;
    std::span<const std::uint8_t> trackName;
    std::optional<std::span<const std::uint8_t>> midiMarker;
    std::optional<std::span<const std::uint8_t>> audioMarker;
    bool keyFromMidi = false;
};
} // namespace tonvik::mpc::events
