/*
 * Feeds small hand-written JSON texts to the reader and compares what comes back. The helpers of
 * the included header wrap a song text into a whole project and hand back the parsed document or
 * song; a few cases parse a bare JSON value and call the clip or mix function directly with their
 * own counts. Each test mixes readable and broken members. It then checks which parts survive and
 * how far the unreadable count rises, since a broken part is dropped without failing the whole
 * read.
 */
#include "MdJson.h"

#include <cstring>

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;
using namespace tonvik::test::md;

// Song members without the surrounding braces, so a test can paste them between others; the text
// before it must bring its own comma.
const std::string oneNote = R"("patterns":[{"rows":4,"cells":[{"t":0,"r":0,"note":62,"tm":[[0,0,256,100]]}]}],"order":[0])";

// Keeps the order of the tracks, so a comparison checks their sorting as well as which ones exist.
std::vector<std::int64_t> indexesOf (const MdSong& song)
{
    std::vector<std::int64_t> indexes;
    for (const auto& track : song.tracks)
        indexes.push_back (track.index);
    return indexes;
}

TEST (MorningDawReader, OnlyAMorningDawProjectReads)
{
    // A repeated format key, other letter case, a trailing space, the version 4.0, cut-off text
    // and empty input all give the same error. Taking the size with strlen works because none of
    // these texts holds a null character.
    for (const auto* text : { R"({"format":"mdproject","format":"mdproject","version":4})", R"({"format":"MDPROJECT","version":4})",
                              R"({"format":"mdproject ","version":4})", R"({"format":"mdproject","version":4.0})", "{\"format\":", "" })
    {
        const auto read = readMorningDaw (text, std::strlen (text));
        EXPECT_FALSE (read.document) << text;
        EXPECT_EQ (read.error, "Not a MorningDAW project") << text;
    }
    // A negative version is still an integer, and a project without a songs member is readable
    // with no songs.
    const std::string bare = R"({"format":"mdproject","version":-3})";
    const auto read = readMorningDaw (bare.data(), bare.size());
    ASSERT_TRUE (read.document);
    EXPECT_EQ (read.error, "");
    EXPECT_EQ (read.document->version, -3);
    EXPECT_TRUE (read.document->songs.empty());
}

TEST (MorningDawReader, TheActiveSongAndEverySongEntry)
{
    struct Case
    {
        std::string root;
        std::int64_t active;
    };
    // The value 2 is taken as it stands, while a negative number, a number written as a string and
    // a missing member all read as 0.
    for (const auto& [root, active] : { Case { R"("active_song":2,)", 2 }, Case { R"("active_song":-1,)", 0 },
                                        Case { R"("active_song":"1",)", 0 }, Case { "", 0 } })
        EXPECT_EQ (documentOf (project ("", root)).activeSong, active) << root;

    // The 7 stays in the list as an empty song, so Second keeps index 2. Second itself has no lpb,
    // which costs one count but not its title.
    const auto document = documentOf (project (R"({"lpb":4},7,{"title":"Second"})"));
    ASSERT_EQ (document.songs.size(), 3u);
    EXPECT_EQ (document.songs[0].counts, MdCounts {});
    EXPECT_EQ (document.songs[1].counts.unreadable, 1u) << "not an object, so no line count";
    EXPECT_EQ (document.songs[2].title, "Second");
    EXPECT_EQ (document.songs[2].counts.unreadable, 1u);
    // A songs member of the wrong type leaves the document readable, just without songs.
    EXPECT_TRUE (documentOf (R"({"format":"mdproject","version":4,"songs":{}})").songs.empty());
}

TEST (MorningDawReader, SongTextsAndTempo)
{
    // A bpm of 0 means no tempo and is not counted as unreadable, as the untouched counts show. A
    // line break is allowed in the description.
    const auto song = songOf (R"({"title":"Untitled","author":"Me","description":"Line one\nLine two","bpm":0,"lpb":4})");
    EXPECT_EQ (song.title, "") << "the default title counts as none";
    EXPECT_EQ (song.author, "Me");
    EXPECT_EQ (song.description, "Line one\nLine two");
    EXPECT_FALSE (song.bpm);
    EXPECT_EQ (song.counts, MdCounts {});

    // The default title is matched with its letter case, so the lower-case form is kept. The
    // author with a line break and the description of 10001 characters are each dropped and
    // counted, which makes 2.
    const auto other = songOf (R"({"title":"untitled","author":"Two\nLines","description":")" + std::string (10001, 'x')
                               + R"(","bpm":92.5,"lpb":3})");
    EXPECT_EQ (other.title, "untitled");
    EXPECT_EQ (other.author, "");
    EXPECT_EQ (other.description, "");
    EXPECT_EQ (other.bpm, 92.5);
    EXPECT_EQ (other.linesPerBeat, 3);
    EXPECT_EQ (other.counts.unreadable, 2u);
}

TEST (MorningDawReader, ASongWithoutALineCountKeepsOnlyItsTextsAndTempo)
{
    // Zero, a fraction, a number in quotes and a missing member all leave the song without a
    // usable line count.
    for (const auto* lpb : { R"("lpb":0,)", R"("lpb":0.5,)", R"("lpb":"4",)", "" })
    {
        const auto song = songOf (std::string (R"({"title":"Song","bpm":120,)") + lpb + oneNote + R"(,"markers":[{"start":1}]})");
        EXPECT_EQ (song.title, "Song");
        EXPECT_EQ (song.bpm, 120);
        EXPECT_TRUE (song.tracks.empty()) << lpb;
        EXPECT_TRUE (song.markers.empty()) << lpb;
        // One count for the whole song, even though both a note and a marker are lost with it.
        EXPECT_EQ (song.counts, (MdCounts { 1, 0 })) << lpb;
    }
}

TEST (MorningDawReader, TracksComeFromNotesAndAudioOnlyAscendingByPosition)
{
    // The cells name positions 3, 0, 4 and 6 in that order, while the audio clip adds position 2.
    // The expected tracks therefore test sorting, merging of the two sources and the limit set by
    // track_ids.
    const auto song = songOf (R"({"lpb":4,"track_ids":[1,2,3,4],
        "patterns":[{"rows":4,"cells":[{"t":3,"r":1,"note":62,"tm":[[0,0,256,100]]},{"t":0,"r":0,"note":62,"tm":[[0,0,256,100]]},
                                        {"t":4,"r":0,"note":62,"tm":[[0,0,256,100]]},{"t":6,"r":0,"note":62,"tm":[[0,0,256,100]]}]}],
        "order":[0,0],
        "track_mix":[{"name":"Zero"},{"name":"One"},{"name":7},{"name":"Three"}],
        "instruments":[{"name":"Synth","kind":1}],"track_inst":[0,1],
        "audio_assets":[{"path":"a.wav"}],
        "audio_clips":[{"t":2,"a":0,"start":0,"len":4,"off":0,"rate":1,"semis":0,"gain":1,"mute":false,"rev":false,"inv":false}]})");
    EXPECT_EQ (indexesOf (song), (std::vector<std::int64_t> { 0, 2, 3 }))
        << "track 1 has only a name and a device; notes of positions 4 and 6 lie past the four track ids";
    EXPECT_EQ (song.counts, (MdCounts { 2, 0 })) << "once per dropped position, not per note";
    EXPECT_EQ (song.tracks[0].name, "Zero");
    EXPECT_EQ (song.tracks[1].name, "") << "a name that is no string";
    EXPECT_TRUE (song.tracks[1].noteClips.empty()) << "a track of audio clips only";
    ASSERT_EQ (song.tracks[2].noteClips.size(), 1u);
    // The order plays pattern 0 twice, so its single cell on position 3 becomes two notes inside
    // one clip.
    EXPECT_EQ (song.tracks[2].noteClips[0].notes.size(), 2u);
    EXPECT_EQ (song.tracks[2].name, "Three");
}

TEST (MorningDawReader, NoteClipsAndTheirNotesInStartOrder)
{
    // Everything is listed out of order on purpose of the check: row 5 before row 2, row 1 before
    // row 0, and clip starts 32, 0, 16. Correct output needs sorting both of notes within a clip
    // and of clips within a track.
    const auto song = songOf (R"({"lpb":4,"track_ids":[5],
        "patterns":[{"rows":8,"cells":[{"t":0,"r":5,"note":62,"tm":[[0,0,256,100]]},{"t":0,"r":2,"note":64,"tm":[[0,0,256,100]]}]}],
        "order":[0],
        "studio_patterns":[{"id":1,"rows":2,"track_ids":[5],"cells":[{"t":0,"r":1,"note":62,"tm":[[0,0,256,1]]},
                                                                      {"t":0,"r":0,"note":62,"tm":[[0,0,256,2]]}]}],
        "arr_clips":[{"t":0,"start":32,"len":2,"pattern_id":1},{"t":0,"start":0,"len":2,"pattern_id":1},{"t":0,"start":16,"len":2,"pattern_id":1}]})");
    ASSERT_EQ (song.tracks.size(), 1u);
    const auto& clips = song.tracks[0].noteClips;
    ASSERT_EQ (clips.size(), 4u);
    EXPECT_EQ (clips[0].length, 0) << "the tracker clip comes first";
    EXPECT_EQ (clips[0].notes[0].start, 2);
    EXPECT_EQ (clips[0].notes[1].start, 5);
    EXPECT_EQ (clips[1].start, 0);
    EXPECT_EQ (clips[2].start, 16);
    EXPECT_EQ (clips[3].start, 32);
    // Both cells hold note 62 and differ only in the last tm value, 1 on row 1 and 2 on row 0, so
    // the velocity tells which one came first.
    EXPECT_EQ (clips[1].notes[0].velocity, 2) << "row 0 before row 1";
    EXPECT_EQ (clips[1].notes[0].start, 0);
}

TEST (MorningDawReader, ArrangementClipsLeftOutOrKept)
{
    struct Case
    {
        std::string clip;
        bool kept;
    };
    // The edges are inclusive: a start of 0 or 1000000000 and a length of 1 or 1000000000 pass,
    // one step beyond fails. The position must be present and written as an integer, so 0.0 fails.
    // Optional members may be missing, but one of the wrong type drops the whole clip.
    const Case cases[] {
        { R"("t":0,"start":0,"len":1)", true },
        { R"("t":0,"start":1e9,"len":1e9,"pattern_id":-4,"pattern_offset":-1,"mute":false)", true },
        { R"("t":0,"start":0,"len":1,"name":"a\u0001b")", true },
        { R"("start":0,"len":1)", false },
        { R"("t":-1,"start":0,"len":1)", false },
        { R"("t":0.0,"start":0,"len":1)", false },
        { R"("t":0,"start":-1,"len":1)", false },
        { R"("t":0,"start":1000000001,"len":1)", false },
        { R"("t":0,"start":0,"len":0)", false },
        { R"("t":0,"start":0,"len":1000000001)", false },
        { R"("t":0,"start":0,"len":1,"pattern_id":1.5)", false },
        { R"("t":0,"start":0,"len":1,"pattern_offset":"0")", false },
        { R"("t":0,"start":0,"len":1,"mute":0)", false },
    };
    for (const auto& c : cases)
    {
        const auto song = json (R"({"arr_clips":[{)" + c.clip + "}]}");
        MdCounts counts;
        const auto clips = readMdClips (song, counts);
        EXPECT_EQ (clips.size(), c.kept ? 1u : 0u) << c.clip;
        // Only the name with a control character is a partial failure: the clip stays, its name
        // becomes empty and one count is added.
        const bool badName = c.clip.find ("name") != std::string::npos;
        // A dropped clip adds exactly one count, and a kept clip with a good name or none adds
        // nothing.
        EXPECT_EQ (counts.unreadable, c.kept && ! badName ? 0u : 1u) << c.clip;
        if (! clips.empty())
        {
            EXPECT_EQ (clips[0].name, "");
        }
    }
    // Both calls share one counter, so the final 1 shows that the object in place of a list is
    // counted and the missing member is not.
    MdCounts counts;
    EXPECT_TRUE (readMdClips (json (R"({"arr_clips":{}})"), counts).empty());
    EXPECT_TRUE (readMdClips (json ("{}"), counts).empty());
    EXPECT_EQ (counts.unreadable, 1u);
}

TEST (MorningDawReader, MixValuesOfATrackPosition)
{
    // The color 4278190335 is 0xFF0000FF and must come out as red, so blue is not taken from the
    // lowest byte. Mute and solo are numbers: 0 is off and 3 counts as on.
    const auto song = json (R"({"track_mix":[
        {"gain":0.25,"pan":-1,"color":4278190335,"mute":0,"solo":3,"audio_out_track":-1},
        {"gain":-0.5,"pan":1.5,"color":1,"mute":-1,"solo":true,"audio_out_track":2},
        {"pan":1},
        5]})");
    MdCounts counts;
    const auto first = readMdMix (song, 0, counts);
    EXPECT_EQ (first.gain, 0.25);
    EXPECT_EQ (first.pan, -1);
    EXPECT_EQ (first.color, "#ff0000");
    EXPECT_EQ (first.mute, false);
    EXPECT_EQ (first.solo, true);
    EXPECT_FALSE (first.routedToTrack);
    EXPECT_EQ (counts.unreadable, 0u);

    const auto second = readMdMix (song, 1, counts);
    EXPECT_FALSE (second.gain || second.pan || second.color || second.mute || second.solo);
    EXPECT_TRUE (second.routedToTrack);
    // Gain, pan, color, mute and solo each fail on their own, which gives 5. The numeric 1 is a
    // bad color, and true is no valid solo.
    EXPECT_EQ (counts.unreadable, 5u);

    const auto third = readMdMix (song, 2, counts);
    EXPECT_EQ (third.pan, 1);
    EXPECT_FALSE (third.gain || third.mute || third.routedToTrack);
    // Position 3 holds a number instead of an object, 4 lies past the end and -1 before the start.
    // All give an empty mix, and the shared count stays at 5.
    for (const std::int64_t position : { 3, 4, -1 })
    {
        const auto none = readMdMix (song, position, counts);
        EXPECT_FALSE (none.gain || none.pan || none.color || none.mute || none.solo || none.routedToTrack) << position;
    }
    EXPECT_EQ (counts.unreadable, 5u);
}

TEST (MorningDawReader, MarkersSortedByStartEqualStartsInFileOrder)
{
    const auto song = songOf (R"({"lpb":4,"markers":[{"start":8,"name":"B"},{"start":2,"name":"A"},{"start":8,"name":"C"},
                                                     {"start":-1,"name":"X"},{"name":"Y"},{"start":3,"name":7}]})");
    // B and C both start at 8 and must keep their file order, so the sort has to be stable. The
    // marker named 7 stays with an empty name and is not counted; only the negative and the
    // missing start are.
    EXPECT_EQ (song.markers, (std::vector<MdMarker> { { 2, "A" }, { 3, "" }, { 8, "B" }, { 8, "C" } }));
    EXPECT_EQ (song.counts.unreadable, 2u);
}

TEST (MorningDawReader, DevicesOfTracksAndTheMaster)
{
    // Values in track_inst count from one: position 0 holds 1 and gets Synth, position 6 holds 4
    // and gets Odd. The values 0, -1, 5 and the quoted 1 select nothing and add no count.
    const auto song = songOf (R"({"lpb":4,
        "instruments":[{"name":"Synth","kind":3,"clap_id":"au:61756d75414243444d616e75","plugin_name":"Big Synth","plugin_vendor":"Maker",
                        "clap_state":"AAAA"},
                       {"name":"Sampler","kind":7,"plugin_name":"Not read"},
                       {"name":"","kind":1},
                       {"name":"Odd","kind":2,"clap_id":"au:61756d75414243444d616e1f"}],
        "track_inst":[1,2,0,-1,5,3,4,"1"],
        "track_instrument_dev":[{"on":0},{"on":1},{},{},{},{},{"on":true}],
        "track_dsp":[[{"name":"Verb","kind":9,"clap_id":"com.maker.verb","on":1},{"kind":4},
                      {"name":"EQ","kind":5,"clap_id":"vst3:0123456789ABCDEF0123456789ABCDE","on":0}],
                     5,
                     [{"name":"Comp","kind":6,"clap_id":"vst3:0123456789ABCDEF0123456789ABCDEF"}]],
        "master_dsp":[{"name":"Limiter","kind":8}]})");
    const auto device = [] (std::int64_t track, std::string role, std::optional<std::int32_t> slot, std::string name, std::string format,
                            std::string pluginId, std::string vendor, std::optional<bool> enabled, std::string state = {})
    { return MdDevice { track, std::move (role), slot, std::move (name), std::move (format), std::move (pluginId), std::move (vendor), enabled, std::move (state) }; };
    // An effect keeps its list index as slot, so EQ stays at 2 although the nameless entry before
    // it is dropped. Its id has 31 hex digits instead of 32, and Odd's ends in a control
    // character; both keep their format but lose the id. Position -1 stands for the master.
    const std::vector<MdDevice> expected {
        device (0, "instrument", std::nullopt, "Big Synth", "au", "au:aumu:ABCD:Manu", "Maker", false, "AAAA"),
        device (1, "instrument", std::nullopt, "Sampler", "builtin", "builtin:morningdaw:7", "", true),
        device (6, "instrument", std::nullopt, "Odd", "au", "", "", std::nullopt),
        device (0, "audioFX", 0, "Verb", "clap", "clap:com.maker.verb", "", true),
        device (0, "audioFX", 2, "EQ", "vst3", "", "", false),
        device (2, "audioFX", 0, "Comp", "vst3", "vst3:0123456789ABCDEF0123456789ABCDEF", "", std::nullopt),
        device (-1, "audioFX", 0, "Limiter", "builtin", "builtin:morningdaw:8", "", std::nullopt),
    };
    EXPECT_EQ (song.devices, expected);
    EXPECT_EQ (song.counts.unreadable, 2u) << "the nameless instrument and the effect without a name";
    EXPECT_TRUE (song.tracks.empty()) << "devices alone make no track";
}
} // namespace
