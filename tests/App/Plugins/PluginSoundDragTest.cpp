// The sound list's MIDI drag: the file it hands to the drag, or the reason why not.
#include "App/AppTestSupport.h"

#include "App/Plugins/PluginSoundDrag.h"
#include "Core/Bytes/SafeFileName.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace
{
using tonvik::test::OpenLibrary;

// Builds a clip of four beats with one note per key, each starting on its own beat: keys 60 and 64
// start at 0 and 1.
tonvik::Clip notesClip (const std::string& track, std::vector<std::string> keys)
{
    tonvik::Clip clip;
    clip.trackDawId = track;
    clip.time = "0";
    clip.duration = "4";
    auto& content = clip.contents.emplace_back();
    content.kind = tonvik::ContentKind::notes;
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        tonvik::Note note;
        note.time = std::to_string (i);
        // 0.001 of a quarter at 960 ticks is 0.96 tick, which cut to whole ticks would leave a
        // note without length.
        note.duration = i == 0 ? "0.001" : "1"; // just under a tick
        note.key = keys[i];
        note.vel = "0.8";
        content.notes.push_back (note);
    }
    return clip;
}

// One report of the handler. The field order matters, because the callback below fills it by
// position, with the title before the source although it receives them the other way round.
struct Drag
{
    juce::File file;
    juce::String error, failureTitle;
    juce::Component* source = nullptr;
};

TEST (PluginSoundDrag, WritesTheTracksPhraseAsAMidiFileNamedAfterIt)
{
    OpenLibrary open;
    tonvik::Project song;
    song.path = "/music/Drag.dawproject";
    song.sourceFormat = "dawproject";
    song.sourceChecksum = std::string (64, 'a');
    song.tempo = "120";
    // The three tracks cover a name that is no valid file name, an empty name, and a track that
    // gets no clip.
    for (const auto& [dawId, name] : std::vector<std::pair<std::string, std::string>> { { "t1", "Lead/Synth" }, { "t2", "" }, { "t3", "Empty" } })
    {
        auto& track = song.tracks.emplace_back();
        track.dawId = dawId;
        track.name = name;
    }
    song.clips = { notesClip ("t1", { "60", "64" }), notesClip ("t2", { "48" }) };
    const auto uid = open.storeProject (song);
    ASSERT_TRUE (uid.isNotEmpty());

    std::vector<tonvik::SoundSourceProject> projects (1);
    ProjectIdsByUid uidMap;
    {
        // The ids are given by the database, so they are read back. Ordering by position keeps
        // tracks[0] to tracks[2] in the order stored above, and coalesce matters because a NULL
        // name would come back as a null pointer, from which no string may be built.
        TonvikDatabase::Statement q (open.library.reader(),
                                     "SELECT p.id, t.id, t.daw_id, coalesce(t.name,'') FROM tracks t JOIN projects p ON p.id=t.project_id ORDER BY t.position");
        while (sqlite3_step (q.stmt) == SQLITE_ROW)
        {
            projects[0].id = sqlite3_column_int64 (q.stmt, 0);
            auto& track = projects[0].tracks.emplace_back();
            track.id = sqlite3_column_int64 (q.stmt, 1);
            track.dawId = reinterpret_cast<const char*> (sqlite3_column_text (q.stmt, 2));
            track.name = reinterpret_cast<const char*> (sqlite3_column_text (q.stmt, 3));
        }
    }
    ASSERT_EQ (projects[0].tracks.size(), 3u);
    uidMap[uid] = projects[0].id;

    std::vector<Drag> drags;
    // The handler keeps hold of projects and uidMap themselves, not copies, so both must outlive
    // it; the end of the test relies on this.
    const auto handler = makePluginSoundMidiDragHandler (open.library, uidMap, projects,
                                                         [&drags] (const juce::File& file, const juce::String& error, juce::Component* source,
                                                                   const juce::String& title) { drags.push_back ({ file, error, title, source }); });
    juce::Component source;
    // Returns the newest report directly after the call, so it relies on the handler reporting
    // before it returns. A call that reported nothing would show the previous drag again.
    const auto drag = [&] (std::int64_t projectId, std::int64_t trackId)
    {
        handler (projectId, trackId, &source);
        return drags.empty() ? Drag {} : drags.back();
    };
    // Each project has its own folder, named by its uid, so equal track names in two projects do
    // not collide.
    const auto folder = open.paths.dataFolder.getChildFile ("tracks").getChildFile (
        juce::String (tonvik::safeFileName (uid.toStdString(), "Project")));
    const auto& tracks = projects[0].tracks;

    // A slash in the name becomes "_"; the file is a type 1 file at 960 ticks per quarter with
    // the tempo of 120 BPM, and a note just under a tick lasts one.
    const auto lead = drag (projects[0].id, tracks[0].id);
    EXPECT_EQ (lead.error, "");
    EXPECT_EQ (lead.failureTitle, "The track could not be dragged");
    EXPECT_EQ (lead.source, &source);
    EXPECT_EQ (lead.file, folder.getChildFile ("Lead_Synth.mid"));
    EXPECT_FALSE (folder.getChildFile ("track.mid").exists());
    juce::MidiFile midi;
    juce::FileInputStream in (lead.file);
    int type = 0;
    ASSERT_TRUE (in.openedOk() && midi.readFrom (in, true, &type));
    EXPECT_EQ (type, 1);
    EXPECT_EQ (midi.getTimeFormat(), 960);
    juce::MidiMessageSequence tempos;
    midi.findAllTempoEvents (tempos);
    ASSERT_GT (tempos.getNumEvents(), 0);
    // 60 seconds / 120 BPM = 0.5 seconds a quarter.
    EXPECT_NEAR (tempos.getEventPointer (0)->message.getTempoSecondsPerQuarterNote(), 0.5, 1e-9);
    std::vector<int> keys;
    for (int t = 0; t < midi.getNumTracks(); ++t)
    {
        // A copy, because pairing each note-on with its note-off changes the sequence and the file
        // hands out its tracks as const.
        juce::MidiMessageSequence sequence (*midi.getTrack (t));
        sequence.updateMatchedPairs();
        for (const auto* event : sequence)
            if (event->message.isNoteOn())
            {
                keys.push_back (event->message.getNoteNumber());
                ASSERT_NE (event->noteOffObject, nullptr);
                // The timestamps are still in ticks, as the file was not converted to seconds, so
                // 1.0 means one tick.
                EXPECT_GE (event->noteOffObject->message.getTimeStamp() - event->message.getTimeStamp(), 1.0);
            }
    }
    EXPECT_EQ (keys, (std::vector<int> { 60, 64 }));

    // A track without a name drags as "Track.mid" beside the first, which stays.
    EXPECT_EQ (drag (projects[0].id, tracks[1].id).file, folder.getChildFile ("Track.mid"));
    EXPECT_TRUE (lead.file.existsAsFile());

    // What cannot be dragged gives its reason and no file.
    for (const auto& [projectId, trackId, reason] : std::vector<std::tuple<std::int64_t, std::int64_t, juce::String>> {
             { projects[0].id, tracks[2].id, "This track has no notes to export" },
             { projects[0].id, tracks[2].id + 100, "The track could not be matched" },
             { projects[0].id + 100, tracks[0].id, "The track could not be matched" } })
    {
        // The last case pairs a real track with an unknown project, so finding the track alone is
        // not enough.
        const auto failed = drag (projectId, trackId);
        EXPECT_EQ (failed.error, reason) << trackId;
        EXPECT_EQ (failed.file, juce::File()) << trackId;
    }

    // The handler reads the list and the map at each call: a track that lost its DAW key, or a
    // project that left the map, no longer matches.
    projects[0].tracks[0].dawId.clear();
    EXPECT_EQ (drag (projects[0].id, tracks[0].id).error, "The track could not be matched");
    uidMap.clear();
    // Uses the second track, whose DAW key is still there, so only the emptied map can be the
    // reason.
    EXPECT_EQ (drag (projects[0].id, tracks[1].id).error, "The track could not be matched");
}
} // namespace
