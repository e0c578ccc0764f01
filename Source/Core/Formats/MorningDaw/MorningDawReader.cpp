/*
 * Turns the text of a MorningDAW project into a document of songs. readMorningDaw lets
 * parseMorningDaw decide whether the text is a project at all, then runs readSong on each entry of
 * "songs". readSong reads the song's texts and line rate first, then the arrangement clips, since
 * the tracker and studio notes are placed with their help, and last the audio, markers and
 * devices. Tracks are built at the end, from the positions that received note clips or audio
 * clips. The song's own counts object goes through these steps and adds up what was left out.
 */
#include "Core/Formats/MorningDaw/MorningDawReader.h"

#include "Core/Formats/MorningDaw/MdAudio.h"
#include "Core/Formats/MorningDaw/MdDevices.h"
#include "Core/Formats/MorningDaw/MdFields.h"
#include "Core/Formats/MorningDaw/MdLimits.h"
#include "Core/Formats/MorningDaw/MdNotes.h"
#include "Core/Formats/MorningDaw/MorningDawRecognition.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tonvik
{
namespace
{
using namespace morningdaw;

// Generic so that notes, note clips and markers share one order. It compares the start alone, so
// equal starts keep file order only under a stable sort.
constexpr auto byStart = [] (const auto& a, const auto& b) { return a.start < b.start; };

/** A stable sort by start that leaves a list already in order alone: most are, and the sort
    would take a buffer for each of a song's many clips. */
template <typename Items>
void sortByStart (Items& items)
{
    if (! std::is_sorted (items.begin(), items.end(), byStart))
        std::stable_sort (items.begin(), items.end(), byStart);
}

std::string trackName (const JsonValue& song, std::int64_t position)
{
    const auto* mix = mdList (&song, "track_mix");
    // The negative check must come before the cast to unsigned, which would turn -1 into a huge
    // position.
    if (mix == nullptr || position < 0 || static_cast<std::uint64_t> (position) >= mix->size())
        return {};
    const auto* name = jsonString (mdField (&(*mix)[static_cast<std::size_t> (position)], "name"));
    return name != nullptr ? *name : std::string();
}

MdTrack trackAt (const JsonValue& song, std::int64_t position, std::vector<MdNoteClip> clips, MdCounts& counts)
{
    // readMdMix returns a whole new track, so it has to run before the name, clips and index are
    // filled in.
    auto track = readMdMix (song, position, counts);
    track.name = trackName (song, position);
    track.noteClips = std::move (clips);
    track.index = position;
    return track;
}

/** "mute" or "solo" of a mix entry: an integer of 0 or more, true when not 0. */
std::optional<bool> readSwitch (const JsonValue& entry, std::string_view key, MdCounts& counts)
{
    // An absent switch is no error and stays uncounted; one that is present but no integer of 0 or
    // more is counted below.
    if (mdField (&entry, key) == nullptr)
        return std::nullopt;
    const auto value = mdInteger (&entry, key);
    if (! value || *value < 0)
    {
        ++counts.unreadable;
        return std::nullopt;
    }
    return *value != 0;
}

MdSong readSong (const JsonValue& object)
{
    MdSong song;
    if (const auto bpm = mdNumber (&object, "bpm"); bpm && *bpm > 0)
        song.bpm = bpm;
    readMdSongInfo (object, song);
    const auto linesPerBeat = mdNumber (&object, "lpb");
    // Written as a negated comparison so that a NaN is refused too. Without a usable line rate the
    // song keeps its tempo and texts but gets no tracks, and counts one unreadable entry.
    if (! linesPerBeat || ! (*linesPerBeat >= 1))
    {
        ++song.counts.unreadable;
        return song;
    }
    song.linesPerBeat = *linesPerBeat;

    // The clips are read once and handed to both note readers, which fill the same map by track
    // position.
    const auto clips = readMdClips (object, song.counts);
    MdClipsByTrack clipsByTrack;
    addTrackerNotes (object, clips, clipsByTrack, song.counts);
    addStudioNotes (object, clips, clipsByTrack, song.counts);

    std::optional<std::int64_t> trackCount;
    // Stays empty when "track_ids" is no list, and then no upper limit is applied to the note
    // clips' positions below.
    if (const auto* ids = mdList (&object, "track_ids"))
        trackCount = static_cast<std::int64_t> (ids->size());
    readMdAudio (object, song, trackCount);
    readMdMarkers (object, song);
    readMdDevices (object, song);

    std::set<std::int64_t> withTrack;
    for (auto& [position, noteClips] : clipsByTrack)
    {
        // With three track ids the positions 0 to 2 pass. Position 3 is dropped with all its clips
        // and counts once, however many clips it holds.
        if (trackCount && position >= *trackCount)
        {
            ++song.counts.unreadable;
            continue;
        }
        // Notes are ordered inside each clip, then the clips themselves, both before the list is
        // moved into its track.
        for (auto& clip : noteClips)
            sortByStart (clip.notes);
        sortByStart (noteClips);
        song.tracks.push_back (trackAt (object, position, std::move (noteClips), song.counts));
        withTrack.insert (position);
    }
    // The insert succeeds only for a position not seen yet. With notes on track 0 and audio clips
    // on 0, 2 and 2, just one further track is added, for position 2, without note clips.
    for (const auto& clip : song.audioClips)
        if (withTrack.insert (clip.track).second)
            song.tracks.push_back (trackAt (object, clip.track, {}, song.counts));
    // Tracks that hold only audio were appended after those with notes, so the list is brought
    // back into position order here.
    std::stable_sort (song.tracks.begin(), song.tracks.end(), [] (const MdTrack& a, const MdTrack& b) { return a.index < b.index; });
    return song;
}
} // namespace

MdRead readMorningDaw (const char* text, std::size_t size)
{
    MdRead read;
    const auto root = parseMorningDaw (text, size);
    if (! root)
    {
        read.error = mdNotAProject;
        return read;
    }
    auto& document = read.document.emplace();
    // The dereference relies on parseMorningDaw, which gives a root only when "version" reads as
    // an integer.
    document.version = *mdInteger (&*root, "version");
    if (const auto active = mdInteger (&*root, "active_song"); active && *active >= 0)
        document.activeSong = *active;
    // An entry gives a song even when little of it could be read, so positions in the list match
    // those in the file.
    if (const auto* songs = mdList (&*root, "songs"))
        for (const auto& song : *songs)
            document.songs.push_back (readSong (song));
    return read;
}

std::vector<MdClip> readMdClips (const JsonValue& song, MdCounts& counts)
{
    std::vector<MdClip> clips;
    const auto* entries = mdList (&song, "arr_clips");
    // A song without the key simply has no clips; a key that holds something other than a list
    // counts as one unreadable entry.
    if (entries == nullptr)
    {
        if (mdField (&song, "arr_clips") != nullptr)
            ++counts.unreadable;
        return clips;
    }
    for (const auto& entry : *entries)
    {
        const auto track = mdInteger (&entry, "t");
        const auto start = mdNumber (&entry, "start");
        const auto length = mdNumber (&entry, "len");
        const auto patternId = mdInteger (&entry, "pattern_id");
        const auto patternOffset = mdNumber (&entry, "pattern_offset");
        const auto mute = jsonBool (mdField (&entry, "mute"));
        // Track, start and length are required. Pattern, offset and mute may be absent, but a
        // present value that does not read rejects the whole clip: no "pattern_offset" gives 0, an
        // unreadable one drops the clip.
        const bool valid = track && *track >= 0 && start && *start >= 0 && *start <= maxClipLines && length && *length > 0
                        && *length <= maxClipLines && (patternId || mdField (&entry, "pattern_id") == nullptr)
                        && (patternOffset || mdField (&entry, "pattern_offset") == nullptr) && (mute || mdField (&entry, "mute") == nullptr);
        if (! valid)
        {
            ++counts.unreadable;
            continue;
        }
        MdClip clip;
        clip.track = *track;
        clip.start = *start;
        clip.length = *length;
        clip.patternId = patternId;
        clip.patternOffset = patternOffset.value_or (0);
        clip.mute = mute.value_or (false);
        // Read only after the clip has passed, so a rejected clip counts once and its name adds
        // nothing.
        clip.name = readText (&entry, "name", maxNameBytes, false, counts);
        clips.push_back (std::move (clip));
    }
    return clips;
}

MdTrack readMdMix (const JsonValue& song, std::int64_t trackPosition, MdCounts& counts)
{
    MdTrack mix;
    const auto* entries = mdList (&song, "track_mix");
    if (entries == nullptr || trackPosition < 0 || static_cast<std::uint64_t> (trackPosition) >= entries->size())
        return mix;
    const auto& entry = (*entries)[static_cast<std::size_t> (trackPosition)];

    if (mdField (&entry, "gain") != nullptr)
    {
        if (const auto gain = mdNumber (&entry, "gain"); gain && *gain >= 0)
            mix.gain = gain;
        else
            ++counts.unreadable;
    }
    if (mdField (&entry, "pan") != nullptr)
    {
        // Both ends, -1 and 1, are valid. A value outside them is counted and the pan stays
        // absent; it is not clamped.
        if (const auto pan = mdNumber (&entry, "pan"); pan && std::abs (*pan) <= 1)
            mix.pan = pan;
        else
            ++counts.unreadable;
    }
    mix.color = readMdColor (&entry, "color", counts);
    mix.mute = readSwitch (entry, "mute", counts);
    mix.solo = readSwitch (entry, "solo", counts);
    const auto output = mdInteger (&entry, "audio_out_track");
    // An absent value and -1 both leave the flag false, while 0 sets it.
    mix.routedToTrack = output && *output != -1;
    return mix;
}

void readMdMarkers (const JsonValue& song, MdSong& read)
{
    const auto* entries = mdList (&song, "markers");
    if (entries == nullptr)
        return;
    for (const auto& entry : *entries)
    {
        const auto start = mdNumber (&entry, "start");
        if (! start || *start < 0)
        {
            ++read.counts.unreadable;
            continue;
        }
        const auto* name = jsonString (mdField (&entry, "name"));
        read.markers.push_back ({ *start, name != nullptr ? *name : std::string() });
    }
    std::stable_sort (read.markers.begin(), read.markers.end(), byStart);
}

void readMdSongInfo (const JsonValue& song, MdSong& read)
{
    read.title = readText (&song, "title", maxNameBytes, false, read.counts);
    if (read.title == "Untitled")
        read.title.clear();
    read.author = readText (&song, "author", maxNameBytes, false, read.counts);
    read.description = readText (&song, "description", maxDescriptionBytes, true, read.counts);
}
} // namespace tonvik
