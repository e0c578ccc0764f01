/*
 * Turns one song of a read document into a project tree, together with the device, audio and
 * finding lists that go beside it. convertMorningDaw picks the song and drives a SongConversion in
 * a fixed order: tracks, devices, then the tree. The track pass assigns the ids that devices look
 * up, builds the structure and lane elements, collects the audio references and raises the
 * counters that become findings. Number texts and note lists are cached by their exact bits, so
 * repeated positions and patterns are built once.
 */
#include "Core/Formats/MorningDaw/MorningDawConversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/FindingTally.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/ProjectTree.h"
#include "Core/Music/QuickHash.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace tonvik
{
namespace
{
/** The version whose layout this reader follows. */
constexpr std::int64_t knownVersion = 4;

bool hasTracks (const MdSong& song)
{
    return ! song.tracks.empty();
}

const MdSong* chosenSong (const MdDocument& document)
{
    const auto& songs = document.songs;
    // The unsigned cast covers both bounds in one test: an activeSong of -1 becomes a huge number
    // and falls through to the search below.
    if (static_cast<std::uint64_t> (document.activeSong) < songs.size() && hasTracks (songs[static_cast<std::size_t> (document.activeSong)]))
        return &songs[static_cast<std::size_t> (document.activeSong)];
    const auto first = std::find_if (songs.begin(), songs.end(), hasTracks);
    return first != songs.end() ? &*first : nullptr;
}

// Serves a single conversion, because tree() moves the collected elements out. It holds references
// to the song and the result, and pointers to the song's clips, so both must outlive it and the
// song's lists must not change meanwhile.
class SongConversion
{
public:
    SongConversion (const MdSong& chosen, MdConversion& result) : song (chosen), conversion (result)
    {
        // Looked up once: a song may have many tracks and many audio clips.
        for (std::size_t i = 0; i < song.audioClips.size(); ++i)
            audioClipsByTrack[song.audioClips[i].track].push_back (&song.audioClips[i]);
        // Velocities 0 to 127 become fractions of 1, so 127 gives 1 and 0 gives 0. Formatting them
        // here spares recordsOf a number conversion for every note.
        for (std::size_t velocity = 0; velocity < velocityTexts.size(); ++velocity)
            velocityTexts[velocity] = numberAttributeText (static_cast<double> (velocity) / 127.0);
    }

    void addTracks()
    {
        for (const auto& track : song.tracks)
            addTrack (track);
    }

    // Needs the ids from addTracks. A negative track means the master chain; a device whose track
    // index has no id is skipped altogether.
    void addDevices()
    {
        for (const auto& device : song.devices)
        {
            ProjectDevice converted;
            if (device.track < 0)
            {
                converted.channel = "Master";
            }
            else
            {
                const auto id = trackIds.find (device.track);
                if (id == trackIds.end())
                    continue;
                converted.trackDawId = id->second;
            }
            converted.slot = device.slot;
            converted.format = device.format;
            converted.role = device.role;
            converted.enabled = device.enabled;
            converted.name = device.name;
            converted.pluginId = device.pluginId;
            converted.vendor = device.vendor;
            conversion.devices.push_back (std::move (converted));
            // Pushed together with the device, after the skip above, which keeps the two lists
            // parallel for the plugin state reader.
            conversion.deviceStates.push_back (device.clapState);
        }
    }

    XmlNode tree()
    {
        std::vector<XmlNode> transport;
        // Without a known tempo the transport stays empty, and the missing value is reported as a
        // finding instead.
        if (song.bpm)
            transport.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", numberAttributeText (*song.bpm) } }));
        // Pushed, not listed: a braced list would copy the whole of the lanes.
        std::vector<XmlNode> arrangement;
        arrangement.push_back (xmlElement ("Lanes", {}, std::move (lanes)));
        if (! song.markers.empty())
        {
            auto markers = xmlElement ("Markers");
            for (const auto& marker : song.markers)
            {
                auto element = xmlElement ("Marker", { { "time", beats (marker.start) } });
                if (! marker.name.empty())
                    element.attributes.emplace_back ("name", marker.name);
                markers.children.push_back (std::move (element));
            }
            arrangement.push_back (std::move (markers));
        }
        return projectTree ("MorningDAW", "", std::move (transport), std::move (structure), std::move (arrangement), {});
    }

    // Raised while tracks are added and read afterwards by convertMorningDaw, so they are complete
    // only once addTracks has returned.
    std::int64_t soloTracks = 0;
    std::int64_t routedTracks = 0;
    std::int64_t playbackValues = 0;

private:
    // Converts lines to beats and formats them: 8 lines at 4 lines per beat give 2. The cache key
    // is the bit pattern of the result, so only identical values share a text.
    std::string beats (double lines) const
    {
        // Clips of many tracks share their starts and lengths, and each text takes a search
        // for the shortest digits.
        const auto value = lines / song.linesPerBeat;
        const auto [text, added] = beatTexts.try_emplace (std::bit_cast<std::uint64_t> (value));
        if (added)
            text->second = numberAttributeText (value);
        return text->second;
    }

    std::shared_ptr<NoteRecords> recordsOf (const MdNoteClip& clip) const
    {
        auto records = std::make_shared<NoteRecords>();
        records->order = { NoteField::time, NoteField::duration, NoteField::channel, NoteField::key, NoteField::vel, NoteField::rel };
        records->notes.reserve (clip.notes.size());
        // A velocity's text is kept once per clip and shared by its notes; the storage is made
        // once, at the size of the clip's distinct velocity texts.
        std::array<bool, 128> used {};
        // Adds up each distinct velocity's text once: velocities 100, 100 and 64 reserve room for
        // two texts. The second loop stores exactly those texts.
        std::size_t textBytes = 0;
        for (const auto& note : clip.notes)
            if (note.velocity >= 0 && static_cast<std::size_t> (note.velocity) < used.size()
                && ! std::exchange (used[static_cast<std::size_t> (note.velocity)], true))
                textBytes += velocityTexts[static_cast<std::size_t> (note.velocity)].size();
        records->texts.reserve (textBytes);
        std::array<std::optional<StoredNoteText>, 128> velocities;
        for (const auto& note : clip.notes)
        {
            auto& record = records->notes.emplace_back();
            record.setNumber (NoteField::time, (note.start - clip.start) / song.linesPerBeat);
            record.setNumber (NoteField::duration, note.length / song.linesPerBeat);
            record.setWhole (NoteField::channel, 0);
            record.setWhole (NoteField::key, note.pitch);
            if (note.velocity >= 0 && static_cast<std::size_t> (note.velocity) < velocities.size())
            {
                auto& stored = velocities[static_cast<std::size_t> (note.velocity)];
                if (! stored)
                    stored = records->store (velocityTexts[static_cast<std::size_t> (note.velocity)]);
                records->setStoredText (record, NoteField::vel, *stored);
            }
            else
            {
                // Velocities outside 0 to 127 have no prepared text and are stored as plain
                // numbers, without being clamped.
                record.setNumber (NoteField::vel, note.velocity / 127.0);
            }
        }
        return records;
    }

    /** Lines from a note's clip start, as the bits the record's time is made of. */
    static std::uint64_t startInClip (const MdNote& note, const MdNoteClip& clip)
    {
        return std::bit_cast<std::uint64_t> (note.start - clip.start);
    }

    // Compares note by note in list order, so the same notes in a different order do not match.
    // Times and lengths are compared as bits, in line with how they are hashed.
    static bool sameRecords (const MdNoteClip& a, const MdNoteClip& b)
    {
        if (a.notes.size() != b.notes.size())
            return false;
        for (std::size_t i = 0; i < a.notes.size(); ++i)
        {
            const auto& x = a.notes[i];
            const auto& y = b.notes[i];
            if (startInClip (x, a) != startInClip (y, b) || std::bit_cast<std::uint64_t> (x.length) != std::bit_cast<std::uint64_t> (y.length)
                || x.pitch != y.pitch || x.velocity != y.velocity)
                return false;
        }
        return true;
    }

    /** The records of a clip, shared with an earlier clip whose notes give the same records: a
        pattern placed many times is then one list, which every later step knows by its address. */
    std::shared_ptr<NoteRecords> sharedRecordsOf (const MdNoteClip& clip) const
    {
        // The hash covers everything sameRecords compares. Clip start, name and colour stay out,
        // so clips differing only in those can share one list.
        std::uint64_t hash = clip.notes.size();
        for (const auto& note : clip.notes)
        {
            // Pitch fills the upper 32 bits and velocity the lower ones; the 32-bit cast keeps a
            // negative velocity from spreading its sign bits over the pitch.
            const std::uint64_t words[] { startInClip (note, clip), std::bit_cast<std::uint64_t> (note.length),
                                          static_cast<std::uint64_t> (note.pitch) << 32 | static_cast<std::uint32_t> (note.velocity) };
            for (const auto word : words)
                hash = mixedHash (hash, word);
        }
        // Equal hashes only suggest a match; sameRecords decides, so a collision between different
        // clips costs a comparison and not a wrong note list.
        const auto [first, last] = recordsByNotes.equal_range (hash);
        for (auto it = first; it != last; ++it)
            if (sameRecords (*it->second.clip, clip))
                return it->second.records;
        auto records = recordsOf (clip);
        // Keeps the clip's address for later comparisons, which works because the clips sit in the
        // constant song and do not move.
        recordsByNotes.emplace (hash, SharedRecords { &clip, records });
        return records;
    }

    XmlNode noteClip (const MdNoteClip& clip) const
    {
        auto end = clip.start + clip.length;
        for (const auto& note : clip.notes)
            end = std::max (end, note.start + note.length);
        auto element = xmlElement ("Clip", { { "time", beats (clip.start) }, { "duration", beats (end - clip.start) } });
        if (! clip.name.empty())
            element.attributes.emplace_back ("name", clip.name);
        if (clip.color)
            element.attributes.emplace_back ("color", *clip.color);
        auto notes = xmlElement ("Notes");
        if (! clip.notes.empty())
            notes.noteRecords.list = sharedRecordsOf (clip);
        element.children.push_back (std::move (notes));
        return element;
    }

    // Adds the clip's place to its asset's reference as well as building the element; `lane` and
    // `position` must therefore match where the caller puts it.
    XmlNode audioClip (const MdAudioClip& clip, std::uint64_t lane, std::uint64_t position)
    {
        // Counts the clip once, however many of these values differ from plain playback.
        if (clip.speed != 1 || clip.gain != 1 || clip.warped || clip.reversed || clip.inverted)
            ++playbackValues;

        // clip.asset must be a valid position in song.audioAssets.
        const auto& asset = song.audioAssets[static_cast<std::size_t> (clip.asset)];
        // The current size is the position a new reference is about to take. Clips playing assets
        // A, B, A get positions 0, 1, 0, leaving two references, the first with two locations.
        const auto [reference, added] = referenceOf.try_emplace ({ asset.path, asset.factory }, conversion.audio.size());
        if (added)
            conversion.audio.push_back ({ asset, {} });
        conversion.audio[reference->second].locations.push_back ({ lane, position });

        // Mixes two units: the clip's place and length on the timeline are in beats, while its
        // start within the audio is in seconds and passed through unscaled.
        auto element = xmlElement ("Clip", { { "time", beats (clip.start) },
                                             { "duration", beats (clip.length) },
                                             { "contentTimeUnit", "seconds" },
                                             { "playStart", numberAttributeText (clip.offset) } });
        if (clip.mute)
            element.attributes.emplace_back ("enable", "false");
        if (! clip.name.empty())
            element.attributes.emplace_back ("name", clip.name);
        return element;
    }

    void addTrack (const MdTrack& track)
    {
        // Taken before this track is pushed, so the lane number is its position in both
        // `structure` and `lanes`, and also the number in its id: the first track is md_track_0.
        const auto lane = static_cast<std::uint64_t> (structure.size());
        const auto id = "md_track_" + std::to_string (lane);
        // If two tracks carry the same index, emplace keeps the first id, and devices of that
        // index go to the first track.
        trackIds.emplace (track.index, id);

        const auto audioClips = audioClipsByTrack.find (track.index);
        const bool playsAudio = audioClips != audioClipsByTrack.end();
        // A track without note clips is labelled audio even when it has no audio clips either.
        auto element = xmlElement ("Track", { { "id", id },
                                              { "contentType", track.noteClips.empty() ? "audio" : playsAudio ? "notes audio" : "notes" } });
        if (! track.name.empty())
            element.attributes.emplace_back ("name", track.name);
        if (track.color)
            element.attributes.emplace_back ("color", *track.color);

        // Only values the song actually holds are written, and a channel with none of them is left
        // off. A stored mute of false is still written out.
        auto channel = xmlElement ("Channel");
        if (track.mute)
            channel.children.push_back (xmlElement ("Mute", { { "value", *track.mute ? "true" : "false" } }));
        // Moves pan from the range -1 to 1 into 0 to 1: -1 becomes 0, the centre 0.5 and 1 stays
        // 1.
        if (track.pan)
            channel.children.push_back (xmlElement ("Pan", { { "unit", "normalized" }, { "value", numberAttributeText ((*track.pan + 1) * 0.5) } }));
        if (track.gain)
            channel.children.push_back (xmlElement ("Volume", { { "unit", "linear" }, { "value", numberAttributeText (*track.gain) } }));
        if (! channel.children.empty())
            element.children.push_back (std::move (channel));
        structure.push_back (std::move (element));

        auto clips = xmlElement ("Clips", { { "track", id } });
        for (const auto& clip : track.noteClips)
            clips.children.push_back (noteClip (clip));
        // Audio clips follow the note clips. The child count is read before the push, so after two
        // note clips the first audio clip is recorded at position 2.
        if (playsAudio)
            for (const auto* clip : audioClips->second)
                clips.children.push_back (audioClip (*clip, lane, clips.children.size()));
        lanes.push_back (std::move (clips));

        if (track.solo.value_or (false))
            ++soloTracks;
        if (track.routedToTrack)
            ++routedTracks;
    }

    const MdSong& song;
    MdConversion& conversion;
    std::array<std::string, 128> velocityTexts;
    // Mutable, like recordsByNotes, so that the const building methods can fill the caches.
    mutable std::unordered_map<std::uint64_t, std::string> beatTexts;

    struct SharedRecords
    {
        const MdNoteClip* clip = nullptr;
        std::shared_ptr<NoteRecords> records;
    };
    // A multimap, since different note lists may have the same hash and each must stay findable.
    mutable std::unordered_multimap<std::uint64_t, SharedRecords> recordsByNotes;
    std::map<std::int64_t, std::string> trackIds;
    // Pointers into song.audioClips, grouped by track index in the song's order.
    std::map<std::int64_t, std::vector<const MdAudioClip*>> audioClipsByTrack;

    /** Position in the conversion's references by path and factory. */
    std::map<std::pair<std::string, std::string>, std::size_t> referenceOf;
    // Both grow by one element per track in addTrack, so equal positions belong to the same track,
    // until tree() moves them away.
    std::vector<XmlNode> structure;
    std::vector<XmlNode> lanes;
};
} // namespace

MdConversion convertMorningDaw (const MdDocument& document)
{
    MdConversion conversion;
    const auto* song = chosenSong (document);
    // With no track in any song the result stays entirely empty, findings included.
    if (song == nullptr)
        return conversion;

    SongConversion converting (*song, conversion);
    converting.addTracks();
    conversion.title = song->title;
    conversion.author = song->author;
    conversion.description = song->description;
    converting.addDevices();

    std::int64_t otherSongs = 0;
    std::uint64_t unreadable = 0;
    std::uint64_t invalidNotes = 0;
    // Other songs count as left out only if they have tracks, but unreadable parts and invalid
    // notes are summed over all songs, the converted one included.
    for (const auto& other : document.songs)
    {
        if (&other != song && hasTracks (other))
            ++otherSongs;
        unreadable += other.counts.unreadable;
        invalidNotes += other.counts.invalidNotes;
    }
    // The time signature entry has a fixed count of 1, so it is reported for every converted song;
    // the other counts depend on what was found.
    FindingTally tally {
        { tonvik::finding ("md_tempo_unbekannt"), song->bpm ? 0 : 1 },
        { tonvik::finding ("md_taktart_unbekannt"), 1 },
        { tonvik::finding ("md_version_unbekannt"), document.version == knownVersion ? 0 : 1 },
        { tonvik::finding ("md_weitere_lieder"), otherSongs },
        { tonvik::finding ("md_teile_unlesbar"), static_cast<std::int64_t> (unreadable) },
        { tonvik::finding ("md_noten_ungueltig"), static_cast<std::int64_t> (invalidNotes) },
        { tonvik::finding ("md_audio_abspielwerte_offen"), converting.playbackValues },
        { tonvik::finding ("md_solo_nicht_uebernommen"), converting.soloTracks },
        { tonvik::finding ("md_ausgang_nicht_uebernommen"), converting.routedTracks },
    };
    // Removes codes with nothing to report, such as the tempo entry when the song has a bpm value.
    std::erase_if (tally, [] (const auto& entry) { return entry.second <= 0; });
    conversion.findings = tallyFindings (tally);

    conversion.project = converting.tree();
    return conversion;
}
} // namespace tonvik
