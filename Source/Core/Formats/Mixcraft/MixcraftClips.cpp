/*
 * Converts document clips into one Clips lane per track, with times in beats. convertClips builds
 * one TempoMap, finds each clip's start and the scale valid there, and hands the clip to the audio
 * or the MIDI path, which appends an element to the track's list and counts what it could not
 * carry over. The scale is the first tempo divided by the tempo at the start; it stretches lengths
 * inside a clip, while starts stay unscaled. Audio references are queued with their track, because
 * lane numbers are settled only after tracks without clips are dropped.
 */
#include "Core/Formats/Mixcraft/MixcraftClips.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Mixcraft/MixcraftBlocks.h"
#include "Core/Formats/Mixcraft/MixcraftReader.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tonvik::mixcraft
{
namespace
{
// Stored positions and lengths per beat: a stored 1250 is beat 2.5.
constexpr double perBeat = 500.0;
constexpr std::size_t headerSize = 168;
constexpr std::size_t eventSize = 16;

constexpr const char* versionUnchecked = tonvik::finding ("mixcraft_fassung_ungeprueft");
constexpr const char* audioLengthUnknown = tonvik::finding ("mixcraft_audio_laenge_unbekannt");
constexpr const char* loopUnchecked = tonvik::finding ("mixcraft_schleife_ungeprueft");
constexpr const char* overTempoChange = tonvik::finding ("mixcraft_clip_ueber_tempowechsel");

// Tempos serve as divisors, so zero, negative, infinite and NaN values are all refused.
bool usable (double tempo)
{
    return std::isfinite (tempo) && tempo > 0;
}

std::string number (double value)
{
    return numberAttributeText (value);
}

// With several members of the same id the first wins; null when there is none. The pointer leads
// into the clip.
const MixcraftClip::Member* firstMember (const MixcraftClip& clip, const char* id)
{
    for (const auto& member : clip.members)
        if (member.id == id)
            return &member;
    return nullptr;
}

// A note-on still waiting for its note-off; start is in beats, not yet scaled.
struct PendingNote
{
    std::uint8_t channel;
    std::uint8_t key;
    std::uint8_t velocity;
    double start;
};

// Keeps the start as a number beside the finished element, whose attributes are text and would not
// sort by time.
struct TimedNote
{
    double start;
    XmlNode note;
};

/** The clip element, or one without a name when the clip's loop cannot be carried over. */
XmlNode makeMidiClip (const MixcraftClip& clip, double scale, double start, std::int64_t& unreadEvents, std::int64_t& openNotes)
{
    // Both members are dereferenced unchecked: convertMidiClip must first have confirmed that they
    // exist and that the header has its full size.
    const auto& header = firstMember (clip, names::midiHeader)->bytes;
    const auto& events = firstMember (clip, names::midiEvents)->bytes;
    const auto length = readDouble (header.data() + 16);
    const auto playStart = readDouble (header.data() + 32);
    const auto loopStart = readDouble (header.data() + 40);
    const auto loopEnd = readDouble (header.data() + 48);
    // An empty loop, or playback that starts anywhere but at the loop start, gives the nameless
    // element, before any event is counted.
    if (! (loopStart < loopEnd) || ! (playStart == loopStart))
        return {};

    std::vector<PendingNote> pending;
    std::vector<TimedNote> notes;
    for (std::size_t at = 0; at + eventSize <= events.size(); at += eventSize)
    {
        const auto* event = events.data() + at;
        const auto status = event[8];
        // Only MIDI note-off (0x80 to 0x8F) and note-on (0x90 to 0x9F) are converted; the low four
        // bits are the channel.
        if (status < 0x80 || status > 0x9F)
        {
            ++unreadEvents;
            continue;
        }
        const auto t = readDouble (event) / perBeat;
        if (! std::isfinite (t))
            continue;
        const std::uint8_t channel = status & 0x0F;
        const auto key = event[9];
        const auto velocity = event[10];
        // A note-on with velocity 0 is a note-off by MIDI convention and falls through to the
        // closing branch.
        if (status >= 0x90 && velocity != 0)
        {
            pending.push_back ({ channel, key, velocity, t });
            continue;
        }
        // Finds the oldest open note of this channel and key, so overlapping ones close first in,
        // first out: starts at 0 and 1 with ends at 2 and 3 give 0 to 2 and 1 to 3.
        const auto open = std::find_if (pending.begin(), pending.end(),
                                        [&] (const PendingNote& note) { return note.channel == channel && note.key == key; });
        if (open == pending.end())
            continue;
        // Copied because the erase invalidates what the iterator points to.
        const auto note = *open;
        pending.erase (open);
        if (t < note.start)
            continue;
        // With a scale of 2, a note from beat 1 to 1.5 gets time 2 and duration 1; velocity 127
        // becomes 1.
        notes.push_back ({ note.start, xmlElement ("Note", { { "time", number (note.start * scale) },
                                                             { "duration", number ((t - note.start) * scale) },
                                                             { "key", std::to_string (note.key) },
                                                             { "vel", number (note.velocity / 127.0) },
                                                             { "channel", std::to_string (note.channel) } }) });
    }
    openNotes += static_cast<std::int64_t> (pending.size());

    // Stable, so that notes that start together keep their event order and stored hashes.
    std::stable_sort (notes.begin(), notes.end(), [] (const TimedNote& a, const TimedNote& b) { return a.start < b.start; });

    // The start is a song position and stays unscaled; only the length is stretched.
    const auto time = shortestNumberText (start, true);
    const auto duration = shortestNumberText (length / perBeat * scale, true);
    if (! time || ! duration)
        return {};
    auto element = xmlElement ("Clip", { { "time", *time },
                                         { "duration", *duration },
                                         { "playStart", number (playStart / perBeat * scale) },
                                         { "loopStart", number (loopStart / perBeat * scale) },
                                         { "loopEnd", number (loopEnd / perBeat * scale) } });
    if (! notes.empty())
    {
        auto list = xmlElement ("Notes", { { "timeUnit", "beats" } });
        list.children.reserve (notes.size());
        for (auto& note : notes)
            list.children.push_back (std::move (note.note));
        element.children.push_back (std::move (list));
    }
    return element;
}

// Remembers the track until convertClips can turn it into a lane index.
struct QueuedReference
{
    std::size_t track;
    MixcraftConversion::AudioReference reference;
};

void convertAudioClip (const MixcraftClip& clip, const TempoMap& tempo, double start, double scale, std::vector<XmlNode>& list,
                       std::size_t track, std::vector<QueuedReference>& queued, FindingCounter& counter)
{
    const auto& payload = clip.bytes;
    const auto version = payload.size() >= 8 ? readDouble (payload.data()) : 0.0;
    // Only these pairs of size and version are read. The check also guards the fixed offsets
    // below, which reach byte 880, while the smaller size is 1144.
    const bool known = (payload.size() == 1416 && version == 1.6) || (payload.size() == 1144 && (version == 1.4 || version == 1.5));
    if (! known)
    {
        ++counter[versionUnchecked];
        return;
    }
    const auto length = readDouble (payload.data() + 544);
    const auto playStart = readDouble (payload.data() + 552);
    const auto audioMs = readDouble (payload.data() + 568);
    // Audio that does not follow the song's tempo (a rendered stem) stores 0 here; its length
    // fields are then measured at the song's first tempo, as every position is.
    const auto storedTempo = readDouble (payload.data() + 872);
    const auto audioTempo = storedTempo == 0 ? tempo.base() : storedTempo;
    // The negated comparisons also catch NaN. playStart need only be finite and may be zero or
    // negative.
    if (! (std::isfinite (length) && length > 0) || ! std::isfinite (playStart) || ! (std::isfinite (audioMs) && audioMs > 0)
        || ! usable (audioTempo))
    {
        ++counter[audioLengthUnknown];
        return;
    }
    // Unlike a MIDI clip, an audio clip across a tempo change is still made; the finding only
    // records it.
    if (tempo.changeBetween (start, start + scale * length / perBeat))
        ++counter[overTempoChange];
    const auto duration = audioDurationInBeats (tempo, start, length / perBeat);
    if (! duration)
    {
        ++counter[audioLengthUnknown];
        return;
    }

    // The loop end is the audio's length in beats: 3000 ms at tempo 120 is 6, times the scale.
    list.push_back (xmlElement ("Clip", { { "time", number (start) },
                                          { "duration", number (*duration) },
                                          { "playStart", number (playStart / perBeat * scale) },
                                          { "contentTimeUnit", "beats" },
                                          { "loopStart", "0" },
                                          { "loopEnd", number (scale * (audioMs / 1000.0 * audioTempo / 60.0)) } }));
    // The clip is already in the list, so an unreadable path costs only the reference, not the
    // clip.
    const auto path = textField (payload, 8);
    if (! path)
    {
        ++counter[tonvik::finding ("mixcraft_textkodierung")];
        return;
    }
    const auto cut = path->rfind ('\\');
    // The clip index is that of the element just appended; the lane index 0 is a placeholder that
    // convertClips overwrites.
    queued.push_back ({ track, { 0, list.size() - 1, *path, cut == std::string::npos ? *path : path->substr (cut + 1), audioMs } });
}

void convertMidiClip (const MixcraftClip& clip, const TempoMap& tempo, double start, double scale, std::vector<XmlNode>& list,
                      FindingCounter& counter)
{
    const auto* header = firstMember (clip, names::midiHeader);
    const auto* events = firstMember (clip, names::midiEvents);
    // The header is known to exist, since convertClips read the start from it. An events member of
    // zero bytes passes and gives a clip without notes.
    if (events == nullptr || header->bytes.size() != headerSize || readDouble (header->bytes.data()) != 1.0
        || events->bytes.size() % eventSize != 0)
    {
        ++counter[versionUnchecked];
        return;
    }
    const auto* h = header->bytes.data();
    const auto length = readDouble (h + 16);
    if (! (std::isfinite (length) && length > 0) || ! std::isfinite (readDouble (h + 40)) || ! std::isfinite (readDouble (h + 48))
        || ! std::isfinite (readDouble (h + 32)))
    {
        ++counter[loopUnchecked];
        return;
    }
    // One scale serves all notes of the clip, so a clip that a tempo change falls inside is left
    // out. A change exactly at its start or end does not count.
    if (tempo.changeBetween (start, start + length / perBeat * scale))
    {
        ++counter[overTempoChange];
        return;
    }
    std::int64_t unread = 0;
    std::int64_t open = 0;
    auto element = makeMidiClip (clip, scale, start, unread, open);
    counter[tonvik::finding ("mixcraft_ereignis_nicht_gelesen")] += unread;
    counter[tonvik::finding ("mixcraft_note_ohne_ende")] += open;
    if (element.name.empty())
        ++counter[loopUnchecked];
    else
        list.push_back (std::move (element));
}
} // namespace

TempoMap::TempoMap (const MixcraftDocument& document)
{
    const auto& points = document.tempoPoints;
    // Without records headUsable stays false, so usableAt refuses every beat.
    if (points.empty())
        return;
    baseTempo = points.front().tempo;
    headUsable = document.markerListRead && points.front().position == 0 && points.front().setsTempo;

    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i].setsTempo)
            order.push_back (i);
    // Compares the same quotients that changes stores, so the order fits the later binary
    // searches; records at the same beat keep their list order.
    std::stable_sort (order.begin(), order.end(),
                      [&] (std::size_t a, std::size_t b) { return points[a].position / perBeat < points[b].position / perBeat; });

    // Of the records at or before a beat, the last in list order decides.
    std::size_t latest = 0;
    bool any = false;
    for (const auto index : order)
    {
        if (! any || index > latest)
            latest = index;
        any = true;
        changes.push_back ({ points[index].position / perBeat, points[index].tempo });
        // For example, records listed as beat 0 tempo 120, beat 8 tempo 90, beat 4 tempo 100 give
        // the winners 120, 100, 100: the one at beat 8 stands earlier in the list than the one at
        // beat 4 and never takes effect.
        winners.push_back (points[latest].tempo);
    }
}

double TempoMap::tempoAt (double beat) const
{
    // upper_bound steps past a change exactly at the beat, which therefore already applies; before
    // the first change the base tempo holds.
    const auto after = std::upper_bound (changes.begin(), changes.end(), beat, [] (double x, const Change& change) { return x < change.beat; });
    if (after == changes.begin())
        return baseTempo;
    return winners[static_cast<std::size_t> (after - changes.begin()) - 1];
}

// Callers test this before they divide by tempoAt.
bool TempoMap::usableAt (double beat) const
{
    return headUsable && usable (baseTempo) && usable (tempoAt (beat));
}

std::optional<double> TempoMap::nextChangeAfter (double beat) const
{
    const auto after = std::upper_bound (changes.begin(), changes.end(), beat, [] (double x, const Change& change) { return x < change.beat; });
    if (after == changes.end())
        return std::nullopt;
    return after->beat;
}

bool TempoMap::changeBetween (double from, double to) const
{
    const auto next = nextChangeAfter (from);
    return next && *next < to;
}

// Walks from change to change, h being the song beats per beat of the clip's own length. With base
// 120, a change to 60 at beat 4, start 2 and length 5, the first stretch covers 2 beats and uses
// up 2; the remaining 3 count double, giving 8.
std::optional<double> audioDurationInBeats (const TempoMap& tempo, double start, double length)
{
    if (! tempo.usableAt (start))
        return length > 0 ? std::nullopt : std::optional<double> (0.0);
    if (! (length > 0))
        return 0.0;

    auto a = start;
    auto b = length;
    double total = 0;
    auto h = tempo.base() / tempo.tempoAt (a);
    for (;;)
    {
        const auto m = tempo.nextChangeAfter (a);
        // A change exactly where the audio ends is not entered, so an unusable tempo there does no
        // harm.
        if (! m || (*m - a) / h >= b)
            return total + h * b;
        total += *m - a;
        b -= (*m - a) / h;
        if (! tempo.usableAt (*m))
            return std::nullopt;
        h = tempo.base() / tempo.tempoAt (*m);
        // The next search is strictly after this beat, which keeps the loop moving forward.
        a = *m;
        if (! (b > 0))
            return total;
    }
}

std::optional<double> audioDurationInBeats (const MixcraftDocument& document, double start, double length)
{
    return audioDurationInBeats (TempoMap (document), start, length);
}

void convertClips (const MixcraftDocument& document, std::vector<XmlNode>& lanes,
                   std::vector<MixcraftConversion::AudioReference>& audioReferences, FindingCounter& counter)
{
    const TempoMap tempo (document);
    std::vector<std::vector<XmlNode>> perTrack (document.tracks.size());
    std::vector<QueuedReference> queued;

    for (const auto& clip : document.clips)
    {
        if (clip.innerTreeBroken || ! clip.track || *clip.track >= document.tracks.size())
            continue;

        // The start lies at byte 536 of an audio payload and byte 8 of a MIDI header; only the
        // bytes needed for it are checked here, the full layout in the converters.
        std::optional<double> value;
        if (clip.audio)
        {
            if (clip.bytes.size() >= 544)
                value = readDouble (clip.bytes.data() + 536);
        }
        else if (const auto* header = firstMember (clip, names::midiHeader); header != nullptr && header->bytes.size() >= 16)
        {
            value = readDouble (header->bytes.data() + 8);
        }
        if (! value)
        {
            ++counter[versionUnchecked];
            continue;
        }
        const auto* unusable = clip.audio ? audioLengthUnknown : loopUnchecked;
        if (! std::isfinite (*value))
        {
            ++counter[unusable];
            continue;
        }
        const auto start = *value / perBeat;
        if (! tempo.usableAt (start))
        {
            ++counter[unusable];
            continue;
        }
        // With base 120 and 60 at the start, the scale is 2.
        const auto scale = tempo.base() / tempo.tempoAt (start);
        auto& list = perTrack[*clip.track];
        if (clip.audio)
            convertAudioClip (clip, tempo, start, scale, list, *clip.track, queued, counter);
        else
            convertMidiClip (clip, tempo, start, scale, list, counter);
    }

    std::vector<std::size_t> laneOfTrack (perTrack.size(), 0);
    std::size_t made = 0;
    for (std::size_t track = 0; track < perTrack.size(); ++track)
    {
        if (perTrack[track].empty())
            continue;
        // If only tracks 0 and 2 have clips, they get lanes 0 and 1, though the track id keeps the
        // 2. Counting starts at 0, so the indexes fit `lanes` only if it was empty on entry.
        laneOfTrack[track] = made++;
        lanes.push_back (xmlElement ("Clips", { { "track", "mixcraft_track_" + std::to_string (track) }, { "timeUnit", "beats" } },
                                     std::move (perTrack[track])));
    }
    // References leave in the order of the document's clips, not grouped by lane.
    for (auto& [track, reference] : queued)
    {
        reference.laneIndex = laneOfTrack[track];
        audioReferences.push_back (std::move (reference));
    }
}
} // namespace tonvik::mixcraft
