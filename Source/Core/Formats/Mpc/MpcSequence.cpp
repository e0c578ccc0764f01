#include "Core/Formats/Mpc/MpcSequence.h"

#include <cmath>

namespace tonvik::mpc
{
namespace
{
constexpr std::uint8_t sequencerSpecific = 0x7F;

constexpr int notMpc = -1;

/** The kind byte of a sequencer-specific event of the MPC family (its data start 0x47 0x61 and
    the kind), notMpc for any other event. */
int mpcKind (const SxqEvent& event)
{
    const auto& d = event.data;
    return event.status == 0xFF && event.metaType == sequencerSpecific && d.size() >= 3 && d[0] == 0x47 && d[1] == 0x61 ? d[2] : notMpc;
}

bool isMpcEvent (const SxqEvent& event, std::uint8_t kind, std::size_t atLeast)
{
    return mpcKind (event) == kind && event.data.size() >= atLeast;
}

/** A number in 7-bit groups, the least significant first; nothing when a byte is 0x80 or above. */
std::optional<std::uint64_t> sevenBitGroups (std::span<const std::uint8_t> data, std::size_t begin, std::size_t count)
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

std::string textUpToZero (std::span<const std::uint8_t> data, std::size_t begin)
{
    std::string text;
    for (auto i = begin; i < data.size() && data[i] != 0; ++i)
        text.push_back (static_cast<char> (data[i]));
    return text;
}

void readHead (const std::vector<SxqEvent>& events, Sequence& sequence)
{
    std::optional<std::uint32_t> tempo;
    std::optional<std::pair<int, int>> signature;
    bool lengthSeen = false;
    for (const auto& event : events)
    {
        if (event.status != 0xFF)
            continue;
        if (event.metaType == 0x51 && event.data.size() == 3)
        {
            const auto value = (std::uint32_t (event.data[0]) << 16) | (std::uint32_t (event.data[1]) << 8) | event.data[2];
            if (! tempo)
                tempo = value;
            else if (value != *tempo)
                sequence.tempoChanges = true;
        }
        else if (event.metaType == 0x58 && event.data.size() >= 2)
        {
            const std::pair<int, int> value { event.data[0], event.data[1] };
            if (! signature)
                signature = value;
            else if (value != *signature)
                sequence.timeSignatureChanges = true;
        }
        else if (! lengthSeen && isMpcEvent (event, 0x00, 6) && event.data[3] == 0x00)
        {
            lengthSeen = true;
            if (event.data[4] != 0 && event.data[5] == 0)
                sequence.bars = event.data[4];
        }
    }
    sequence.lengthUnknown = ! sequence.bars;
    if (tempo && *tempo != 0)
        sequence.tempo = std::round (60000000.0 / *tempo * 100.0) / 100.0;
    if (signature && signature->first >= 1 && signature->second <= 6)
    {
        sequence.numerator = signature->first;
        sequence.denominator = 1 << signature->second;
    }
}

/** The program name at the end of a MIDI track marker: the bytes after the last 0x7F 0x40 and
    a length that ends exactly with the data. */
std::optional<std::string> programNameOf (std::span<const std::uint8_t> data)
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

void readTrack (const std::vector<SxqEvent>& events, Sequence& sequence)
{
    Track track;
    std::string trackName;
    std::string audioName;
    bool isMidi = false;
    bool markedAudio = false;
    std::size_t noteEvents = 0;
    for (const auto& event : events)
    {
        if (event.status != 0xFF)
            continue;
        if (mpcKind (event) == 0x11)
            ++noteEvents;
        else if (event.metaType == 0x03)
            trackName = textUpToZero (event.data, 0);
        else if (isMpcEvent (event, 0x10, 5))
        {
            isMidi = true;
            track.trackKey = "midi_" + std::to_string (event.data[4]);
            track.programName = programNameOf (event.data);
        }
        else if (isMpcEvent (event, 0x13, 6))
        {
            markedAudio = true;
            audioName = textUpToZero (event.data, 5);
            track.trackKey = "audio_" + audioName;
        }
    }
    track.name = isMidi ? trackName : audioName;
    track.isAudio = markedAudio && ! isMidi;
    if (isMidi)
        track.notes.reserve (noteEvents);

    for (const auto& event : events)
    {
        const auto kind = mpcKind (event);
        if (kind == 0x11)
        {
            const auto& d = event.data;
            const auto length = d.size() == 20 ? sevenBitGroups (d, 10, 4) : std::nullopt;
            if (isMidi && length && *length != 0 && d[4] < 0x80 && d[5] >= 1 && d[5] <= 127)
                track.notes.push_back ({ event.tick, static_cast<std::int32_t> (*length), d[4], d[5] });
            else
                ++sequence.unreadableNotes;
        }
        else if (kind == 0x16)
        {
            const auto& d = event.data;
            const auto size = d.size();
            if (size >= 15 && track.isAudio && d[14] != 0 && size >= std::size_t (d[14]) + 28)
            {
                AudioClip clip;
                clip.tick = event.tick;
                clip.name.assign (d.begin() + 15, d.begin() + 15 + d[14]);
                if (const auto length = sevenBitGroups (d, 4, 4))
                    clip.length = static_cast<std::uint32_t> (*length);
                if (d[size - 1] == 0 && d[size - 2] == 0 && d[size - 3] == 0)
                {
                    clip.sampleStart = sevenBitGroups (d, size - 13, 5);
                    clip.sampleEnd = sevenBitGroups (d, size - 8, 5);
                }
                track.audioClips.push_back (std::move (clip));
            }
            else
            {
                ++sequence.unreadableAudioClips;
            }
        }
        else if (kind == 0x14)
        {
            ++sequence.otherEvents;
            ++sequence.otherEventsBesidesPressure;
        }
        else if (event.status >= 0x80 && event.status <= 0xEF)
        {
            ++sequence.otherEvents;
            const auto kind = event.status & 0xF0;
            if (kind != 0xA0 && kind != 0xD0)
                ++sequence.otherEventsBesidesPressure;
        }
    }
    if (! track.notes.empty() || ! track.audioClips.empty())
        sequence.tracks.push_back (std::move (track));
}
} // namespace

Sequence readSequence (const SxqFile& file)
{
    Sequence sequence;
    sequence.division = file.division;
    if (file.tracks.empty())
    {
        sequence.lengthUnknown = true;
        return sequence;
    }
    readHead (file.tracks.front(), sequence);
    for (std::size_t i = 1; i < file.tracks.size(); ++i)
        readTrack (file.tracks[i], sequence);
    return sequence;
}

std::optional<double> lengthInBeats (const Sequence& sequence)
{
    if (! sequence.bars || ! sequence.numerator || ! sequence.denominator)
        return std::nullopt;
    return static_cast<double> (*sequence.numerator) * *sequence.bars * 4.0 / *sequence.denominator;
}
} // namespace tonvik::mpc
