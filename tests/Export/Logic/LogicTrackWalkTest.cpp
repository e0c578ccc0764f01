/*
 * Tests the stages that need no package on disk: the cleaning of track names, the walk that turns
 * grouped tracks into export data, and the report of outputs that are not carried over. The walk
 * takes its track limits from the same data object it fills, and puts counts and omission texts
 * into the result. Track numbers in the data start at 1 and run separately for instrument and
 * audio tracks. Positions and lengths are in ticks, 960 to a beat.
 */
#include "Export/LogicWriterFixtures.h"

#include "Export/Logic/LogicOutputReport.h"
#include "Export/Logic/LogicTrackWalk.h"

#include <gtest/gtest.h>

using namespace writerTest;
using namespace logicTest;
namespace ex = tonvikExport;

namespace
{
struct Walked
{
    LogicExportData data;
    LogicProjectWriteResult result;
};

// Both limits must be set before the walk starts, since it reads them from the object it fills.
// The same limit applies to instrument and audio tracks.
Walked walk (const ex::Plan& p, int limit = 64)
{
    Walked w;
    w.data.instrumentTrackLimit = limit;
    w.data.audioTrackLimit = limit;
    walkLogicTracks (p, ex::groupTracks (p.tracks), formats(), w.data, w.result);
    return w;
}

// The name is the id as well, so a child track can name it as its parent.
ex::Track midiTrack (std::string name, std::vector<ex::Note> notes)
{
    auto t = track (name, name);
    t.notes = std::move (notes);
    return t;
}
} // namespace

TEST (LogicTrackName, KeepsWholeCharactersWithinFortyEightBytes)
{
    const std::string a47 (47, 'a');
    // Control characters are dropped, not replaced, so a name made only of them ends up empty and
    // becomes "Track", just like an empty one. Bytes that form no valid UTF-8 turn into one "_"
    // each: E2 82 followed by b gives "__b". That literal is written in two pieces because b is a
    // hex digit and would otherwise be read as part of the escape.
    const struct
    {
        std::string in;
        std::string out;
    } cases[] = {
        { "Bass", "Bass" },
        { a47 + "\xC3\xA9", a47 },                 // a 2-byte character would end past byte 48
        { a47 + "\xC3\xA9" + "b", a47 },           // and no shorter one after it is taken
        { std::string (50, 'x'), std::string (48, 'x') },
        { "\x01\x1F\x7F", "Track" },
        { "", "Track" },
        { "\xFF", "_" },
        { "a\xC3", "a_" },                         // cut sequence
        { "\xE2\x82" "b", "__b" },                 // broken 3-byte sequence: one "_" per byte
        { "\x80x", "_x" },
        { "Tab\there", "Tabhere" },
        { "\xF0\x9F\x8E\xB9 Keys", "\xF0\x9F\x8E\xB9 Keys" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (logicTrackName (c.in), c.out) << c.in;
}

TEST (LogicTrackWalk, TracksBeyondTheTemplateLimitsAreLeftOut)
{
    const auto folder = freshFolder ("logic-limits");
    const auto sample = audioFile (folder.getChildFile ("hit.wav"), 44100);
    // One track more than the default limit of 64 for each kind, so exactly the 65th of each has
    // to go.
    auto p = plan();
    for (int i = 0; i < 65; ++i)
        p.tracks.push_back (midiTrack ("Midi " + std::to_string (i + 1), { note (0, 1, 60) }));
    for (int i = 0; i < 65; ++i)
        p.tracks.push_back (audioTrack ("Audio " + std::to_string (i + 1), "a" + std::to_string (i), sample));

    const auto w = walk (p);
    EXPECT_EQ (w.data.instrumentTracks.size(), 64u);
    EXPECT_EQ (w.data.audioTracks.size(), 64u);
    EXPECT_EQ (w.data.audioRegions.size(), 64u);
    // The walk counts only the 64 notes here. The 64 audio regions are not in this number,
    // although the finished export does include audio regions in its item count.
    EXPECT_EQ (w.result.itemCount, 64);
    EXPECT_EQ (texts (w.result.omitted),
               (std::vector<std::string> { "Midi 65 | Logic export: instrument tracks beyond the limit of the template were left out",
                                           "Audio 65 | Logic export: audio tracks beyond the limit of the template were left out" }));
}

TEST (LogicTrackWalk, MutedNotesAreCountedAndReportedOncePerTrackOrClip)
{
    auto p = plan();
    auto muted = midiTrack ("Muted", { note (0, 1, 60), note (1, 1, 62), note (2, 1, 64) });
    muted.muted = true;
    // The last argument of a note is the index of its section, so the notes belong to sections 0,
    // 0, 1 and 2.
    auto clips = midiTrack ("Clips", { note (0, 1, 60, 100, 0), note (1, 1, 61, 100, 0), note (4, 1, 62, 100, 1), note (8, 1, 63, 100, 2) });
    clips.midiSections = { midiSection (0, 4, "Intro"), midiSection (4, 8, ""), midiSection (8, 12, "Live") };
    // With the first two clips muted, only the note at beat 8 is left to write.
    clips.midiSections[0].muted = true;
    clips.midiSections[1].muted = true;
    p.tracks = { muted, clips };

    const auto w = walk (p);
    // The muted track still becomes an instrument track, without regions.
    ASSERT_EQ (w.data.instrumentTracks.size(), 2u);
    EXPECT_EQ (w.data.instrumentNames, (std::vector<std::string> { "Muted", "Clips" }));
    // 3 notes of the muted track and 3 in the two muted clips.
    EXPECT_EQ (w.result.leftOutNoteCount, 6);
    EXPECT_EQ (w.result.itemCount, 1);
    ASSERT_EQ (w.data.regions.size(), 1u);
    EXPECT_EQ (w.data.regions[0].name, "Live");
    // The muted track keeps number 1 although it has no region, so the clip that sounds belongs to
    // track 2.
    EXPECT_EQ (w.data.regions[0].instrumentTrack, 2);
    EXPECT_EQ (w.data.regions[0].position, 8u * 960u);
    EXPECT_EQ (w.data.regions[0].length, 4u * 960u);
    // The two notes of "Intro" share a single entry. The second muted clip has no name and is
    // reported under that of its track.
    EXPECT_EQ (texts (w.result.omitted), (std::vector<std::string> { "Muted | Logic export: notes of a muted track were not written",
                                                                     "Intro | Logic export: notes of a muted clip were not written",
                                                                     "Clips | Logic export: notes of a muted clip were not written" }));
}

TEST (LogicTrackWalk, VelocitiesAreLimitedAndNotesOutsideLogicsRangeLeftOut)
{
    // The last tick at which a note may still end.
    constexpr double lastTick = 2147445247.0;
    auto p = plan();
    // The note in "Edge" ends exactly on the last tick and is kept, while the first one in "Past"
    // starts one tick later and is refused. The others in "Past" fail for a length of 0.096 ticks,
    // which leaves no whole tick, a pitch above 127, a start before 0, and a section index on a
    // track without sections.
    p.tracks = { midiTrack ("Vel", { note (0, 1, 60, 0), note (1, 1, 61, 1), note (2, 1, 62, 200), note (3, 1, 63, 64) }),
                 midiTrack ("Edge", { note ((lastTick - 960) / 960, 1, 60) }),
                 midiTrack ("Past", { note ((lastTick - 959) / 960, 1, 60), note (0, 0.0001, 60), note (0, 1, 128), note (-1, 1, 60),
                                      note (0, 1, 60, 100, 5) }) };

    const auto w = walk (p);
    ASSERT_EQ (w.data.regions.size(), 2u);
    std::vector<std::uint32_t> velocities;
    for (const auto& n : w.data.regions[0].notes)
        velocities.push_back (n.velocity);
    // Velocities are pulled into 1 to 127 instead of costing the note: 0 becomes 1 and 200 becomes
    // 127.
    EXPECT_EQ (velocities, (std::vector<std::uint32_t> { 1, 1, 127, 64 }));
    ASSERT_EQ (w.data.regions[1].notes.size(), 1u);
    EXPECT_EQ (w.data.regions[1].notes[0].position + w.data.regions[1].notes[0].length, 2147445247u);
    // All five notes of "Past" are counted one by one, yet they share one omission entry.
    EXPECT_EQ (w.result.leftOutNoteCount, 5);
    EXPECT_EQ (w.result.itemCount, 5);
    EXPECT_EQ (texts (w.result.omitted), (std::vector<std::string> { "Past | Logic export: notes outside the range of Logic were not written" }));
}

TEST (LogicTrackWalk, GroupsAudioAndEmptyTracksMakeTheirStackItems)
{
    const auto folder = freshFolder ("logic-walk");
    const auto sample = audioFile (folder.getChildFile ("loop.wav"), 48000);
    const auto empty = folder.getChildFile ("empty.wav");
    // A file of zero bytes exists but has no header to read, so it stands for unreadable audio.
    empty.create();
    auto p = plan();
    auto group = midiTrack ("Band", { note (0, 1, 48) });
    // A group that holds notes of its own yields two items: the stack, and an instrument track
    // inside it.
    group.contentType = "tracks";
    // So small a difference from 1.0 counts as unchanged, and so does a pan of 0.5; this group
    // gets no entry about volume and pan, unlike "Loud" with 0.5.
    group.volume = 1.0000005;
    group.pan = 0.5;
    auto loud = track ("Loud", "loud", "tracks");
    loud.volume = 0.5;
    auto child = audioTrack ("Loop", "loop", sample, 2);
    // Parents are given by id. For this group the id equals the name, while "Under" below has to
    // use the lower-case "loud".
    child.parent = "Band";
    child.audioSections.push_back (section (empty, 4, 5, 0, 1));
    child.audioSections.push_back (section (sample, 6, 7, 0, 0.5));
    // A section that already carries a skip reason is reported with that text and not placed,
    // though its file can be read.
    child.audioSections.back().skipReason = "Stretched audio section is omitted in this version";
    auto under = midiTrack ("Under", { note (0, 1, 50) });
    under.parent = "loud";
    auto broken = audioTrack ("Broken", "broken", empty);
    auto nothing = track ("Nothing", "nothing");
    p.tracks = { group, child, loud, under, broken, nothing };

    const auto w = walk (p);
    using Item = tonvik::LogicStackItem;
    // Each item holds kind, track number, depth and name. Stacks have number 0 and a name; tracks
    // have their number and no name. "Broken" and "Nothing" leave no item, as nothing of theirs
    // could be written.
    EXPECT_EQ (w.data.stackItems, (std::vector<Item> { { Item::stack, 0, 0, "Band" }, { Item::instrumentTrack, 1, 1, {} },
                                                       { Item::audioTrack, 1, 1, {} }, { Item::stack, 0, 0, "Loud" },
                                                       { Item::instrumentTrack, 2, 1, {} } }));
    ASSERT_EQ (w.data.audioRegions.size(), 1u);
    EXPECT_EQ (w.data.audioRegions[0].start, 2);
    EXPECT_EQ (w.data.audioRegions[0].container, "WAV");
    EXPECT_EQ (w.data.audioRegions[0].sampleRate, 48000u);
    EXPECT_EQ (w.data.audioFiles[0].file, sample);
    const auto path = empty.getFullPathName().toStdString();
    // Entries follow the order of the walk, so the sections of "Loop" come before the group "Loud"
    // that is listed after it.
    EXPECT_EQ (texts (w.result.omitted),
               (std::vector<std::string> { path + " | this audio format cannot be read",
                                           sample.getFullPathName().toStdString() + " | Stretched audio section is omitted in this version",
                                           "Loud | Logic export: the volume and pan of a group are not written",
                                           path + " | this audio format cannot be read",
                                           "Nothing | Logic export: tracks without notes were left out" }));
}

TEST (LogicOutputReport, OnlyTheParentGroupTheMainOutputAndMasterChannelsAreWritten)
{
    auto p = plan();
    auto group = track ("Bus", "bus", "tracks");
    auto inGroup = midiTrack ("In", { note (0, 1, 60) });
    inGroup.parent = "bus";
    // Output into its own parent group is what the grouping already expresses, so no entry is due.
    // "Elsewhere" sends to the same group without being inside it and is the one reported.
    inGroup.destination = "bus";
    auto toLive = midiTrack ("Live", { note (0, 1, 60) });
    toLive.destination = "als_main_track";
    auto toMaster = midiTrack ("Master", { note (0, 1, 60) });
    // This id counts as the master only through the channel below with the role "master"; the main
    // track id used above needs no channel.
    toMaster.destination = "m1";
    auto toBus = midiTrack ("Elsewhere", { note (0, 1, 60) });
    toBus.destination = "bus";
    auto silent = track ("Silent", "silent");
    // The destination is unknown, but the track has no notes, so this report passes over it.
    silent.destination = "nowhere";
    p.tracks = { group, inGroup, toLive, toMaster, toBus, silent };
    tonvik::Channel master;
    master.dawId = "m1";
    master.role = "master";
    p.channels = { master };

    std::vector<ex::Omitted> omitted;
    reportUnwrittenLogicOutputs (p, ex::groupTracks (p.tracks), omitted);
    EXPECT_EQ (texts (omitted), (std::vector<std::string> { "Elsewhere | Logic export: the output of a track is not written" }));
}
