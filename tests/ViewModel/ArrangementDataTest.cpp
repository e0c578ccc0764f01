/*
 * Builds project rows by hand and checks the arrangement derived from them: lanes from tracks,
 * bars from clips, and a list of clips that could not be placed. Tests alter the rows from
 * pageRows() and pass them to arrangementOf when the arrangement is enough, or to a
 * ProjectViewModel when they also need clip details, lane ids or playback data. Clip starts are
 * text in beats, while lengths and bar positions are ticks, 960 to a beat. A clip becomes a bar,
 * becomes a skipped entry with a reason, or gets neither when its track has no lane.
 */
#include "PageRows.h"
#include "Support/LogCapture.h"

#include "Core/Bytes/NumberText.h"
#include "ViewModel/ColourText.h"
#include "ViewModel/FindingTexts.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tonvik::test;

namespace
{
// Writes a tick position as the beat text a clip start needs. 100 ticks become 100 / 960, about
// 0.104 beats, and reading that text back must round to exactly 100 ticks again.
std::string beatsOf (std::int64_t ticks)
{
    return *tonvik::shortestNumberText ((double) ticks / 960.0, true);
}

// Names in lane order, so one comparison checks which tracks got a lane and in what sequence.
juce::StringArray laneNames (const ArrangementData& data)
{
    juce::StringArray names;
    for (const auto& lane : data.lanes)
        names.add (lane.name);
    return names;
}
} // namespace

TEST (ArrangementData, TheEndIsTheLastBarEnd)
{
    auto rows = pageRows();
    rows.tracks = { track (1, "Keys") };
    // The ends are 0 + 3000, 0 + 7000 and 100 + 9000 = 9100 ticks; the arrangement ends at the
    // largest.
    rows.arrClips = { midiClip (1, 1, "0", 3000), midiClip (2, 1, "0", 7000), midiClip (3, 1, beatsOf (100), 9000) };
    auto data = arrangementOf (rows);
    EXPECT_TRUE (data.endKnown);
    EXPECT_EQ (data.endTicks, 9100);
    ASSERT_EQ (data.bars.size(), 3u);
    EXPECT_EQ (data.bars[2].startTicks, 100);

    // Without a start no clip can be placed, so no end can be derived either. endTicks is then 0,
    // and endKnown is what tells this apart from a real position.
    for (auto& clip : rows.arrClips)
        clip.time.reset();
    data = arrangementOf (rows);
    EXPECT_TRUE (data.bars.empty());
    EXPECT_EQ (data.skipped.size(), 3u);
    EXPECT_FALSE (data.endKnown);
    EXPECT_EQ (data.endTicks, 0);
    EXPECT_EQ (data.skipped[0].reason, "unknown, no start time");
    EXPECT_EQ (data.skipped[0].track, "Keys");
    // An unnamed clip is normally labelled with its track and bars; without a start there are no
    // bars to name.
    EXPECT_EQ (data.skipped[0].clip, "Keys, unnamed clip");
}

TEST (ArrangementData, ClipsThatCannotBePlacedAreSkippedWithTheirReasons)
{
    auto rows = pageRows();
    rows.tracks = { track (1, "Keys") };
    // Both the start and the length are unusable here, and the reason has to list both, joined by
    // a semicolon. The stored reason of the missing length is translated for display.
    auto bothUnknown = midiClip (1, 1, "0", 0);
    bothUnknown.timeUnit = "seconds";
    bothUnknown.usedTicks = tonvik::Value<std::int64_t>::none ("keine Analysezeile");
    auto negative = midiClip (2, 1, "1", -10);
    // The start alone fits: 9007199254740 beats are 8,646,911,284,550,400 ticks. Adding a length
    // only 100 below the largest 64-bit value does not, so the overflow must be noticed before the
    // sum is used.
    auto overflow = midiClip (3, 1, "9007199254740", std::numeric_limits<std::int64_t>::max() - 100);
    rows.arrClips = { bothUnknown, negative, overflow };

    const auto data = arrangementOf (rows);
    ASSERT_EQ (data.skipped.size(), 3u);
    EXPECT_EQ (data.skipped[0].reason, "unknown, times are in seconds; unknown, not analysed");
    EXPECT_EQ (data.skipped[1].reason, "unknown, negative length");
    EXPECT_EQ (data.skipped[2].reason, "unknown, clip end overflows");
    EXPECT_TRUE (data.bars.empty());

    // With the calculation's record gone, even a well-formed clip is skipped, because its used
    // length has nothing to rest on. The reason names the calculation and its version.
    dropCalc (rows, "wie-benutzt");
    rows.arrClips = { midiClip (4, 1, "0", 3840) };
    EXPECT_EQ (arrangementOf (rows).skipped[0].reason, "unknown, calculation wie-benutzt@1 is not recorded");
}

TEST (ArrangementData, LanesFollowTheTrackTree)
{
    auto rows = pageRows();
    // The third argument is the position among siblings, the fourth the parent's id. Piano has
    // position 0 but follows Keys as its child, and the parent 99 of Strays does not exist.
    rows.tracks = {
        track (1, "Drums", 0),
        track (2, "Keys", 1),
        track (3, "Piano", 0, 2),
        track (4, "Empty group", 2),
        track (5, "Empty child", 0, 4),
        track (6, "Strays", 3, 99),
        track (7, std::nullopt, 4),
    };
    rows.arrClips = { midiClip (1, 1, "0", 3840), midiClip (2, 3, "0", 3840), midiClip (3, 6, "0", 3840),
                      midiClip (4, 7, "0", 3840), midiClip (5, 42, "0", 3840) };
    ProjectViewModel model;
    model.setRows (rows);
    const auto& data = model.arrangement();

    // A track gets a lane only if it or a track below it has a clip: Keys stays because of Piano,
    // while the empty group and its child go. The unnamed track is called by its position plus
    // one, 4 + 1, and not by its id 7.
    EXPECT_EQ (laneNames (data), juce::StringArray ({ "Drums", "Keys", "Piano", "Track 5" }));
    EXPECT_EQ (data.lanes[1].kind, TrackLaneKind::Folder);
    EXPECT_EQ (data.lanes[1].depth, 0);
    EXPECT_EQ (data.lanes[2].depth, 1);
    // parentLane is an index into the lanes, not a track id; -1 marks a lane at the top level.
    EXPECT_EQ (data.lanes[2].parentLane, 1);
    EXPECT_EQ (data.lanes[0].parentLane, -1);
    EXPECT_EQ (data.lanes[3].parentLane, -1);
    // Both id lists run parallel to the lanes, so an index into one is valid for the others.
    EXPECT_EQ (model.laneTrackIds(), (std::vector<std::int64_t> { 1, 2, 3, 7 }));
    EXPECT_EQ (model.laneDawIds(), (std::vector<std::string> { "t1", "t2", "t3", "t7" }));

    // The clip of the orphaned track keeps its detail but gets no bar; the clip of a track
    // that does not exist is passed over altogether.
    EXPECT_EQ (data.bars.size(), 3u);
    EXPECT_NE (model.detail (3), nullptr);
    EXPECT_EQ (model.detail (5), nullptr);
    // Neither of these two clips is reported as skipped; that list is for clips whose time or
    // length is unusable.
    EXPECT_TRUE (data.skipped.empty());
}

TEST (ArrangementData, TracksBelowAMutedTrackAreMutedInTheProject)
{
    auto rows = pageRows();
    rows.tracks = { track (1, "Group"), track (2, "Child", 0, 1), track (3, "Alone", 1) };
    rows.tracks[0].muted = true;
    // The child itself is not muted, so whatever its lane shows must come from the group above it.
    rows.tracks[1].muted = false;
    rows.arrClips = { midiClip (1, 2, "0", 3840), midiClip (2, 3, "0", 3840) };
    const auto data = arrangementOf (rows);
    ASSERT_EQ (data.lanes.size(), 3u);
    EXPECT_TRUE (data.lanes[0].mutedInProject);
    EXPECT_TRUE (data.lanes[1].mutedInProject);
    EXPECT_TRUE (data.lanes[1].muted);
    EXPECT_FALSE (data.lanes[2].mutedInProject);
    // The track rows set neither an instrument nor a volume here, so these are the starting values
    // of a lane.
    EXPECT_EQ (data.lanes[2].instrumentLabel, "Auto");
    EXPECT_EQ (data.lanes[2].volume, 1.0f);
}

TEST (ArrangementData, ALongChainOfTracksIsWalkedWithoutRecursion)
{
    auto rows = pageRows();
    // With one call per level, 100,000 nested tracks could exhaust the stack. Only the deepest
    // track has a clip, so every ancestor must be kept: 100,000 lanes, the last at depth 99,999
    // with lane 99,998 as its parent.
    constexpr int depth = 100000;
    for (int i = 1; i <= depth; ++i)
        rows.tracks.push_back (track (i, "T", 0, i > 1 ? std::optional<std::int64_t> (i - 1) : std::nullopt));
    rows.arrClips = { midiClip (1, depth, "0", 3840) };
    const auto data = arrangementOf (rows);
    ASSERT_EQ (data.lanes.size(), (size_t) depth);
    EXPECT_EQ (data.lanes.back().depth, depth - 1);
    EXPECT_EQ (data.lanes.back().parentLane, depth - 2);
}

TEST (ArrangementData, MidiAndAudioBars)
{
    auto rows = pageRows();
    rows.tracks = { track (1, "Keys"), track (2, "Loop", 1), track (3, "Vox", 2) };
    auto keys = midiClip (1, 1, "4", 3840);
    keys.name = "Chords";
    // Two expression entries for the clip's two notes. The counts must agree, or playback gets no
    // expressions.
    keys.usedExpressions = tonvik::Value<tonvik::UsedExpressions>::of ({ quarterNotes ({ 60, 64 }), {} });
    auto loop = audioClip (2, 2, "0", 7680, 21);
    loop.fileShare = std::pair { 0.25, 0.75 };
    auto vox = audioClip (3, 3, "0", 3840, 22);
    vox.missingSample = true;
    rows.arrClips = { keys, loop, vox };

    ProjectViewModel model;
    model.setRows (rows);
    const auto& data = model.arrangement();
    ASSERT_EQ (data.bars.size(), 3u);

    const auto& midi = data.bars[0];
    EXPECT_EQ (midi.name, "Chords");
    EXPECT_FALSE (midi.nameFromTrack);
    EXPECT_TRUE (midi.canPlay);
    EXPECT_TRUE (midi.canDrag);
    EXPECT_EQ (midi.dragTooltip, "Drag MIDI clip");
    EXPECT_EQ (midi.playTooltip, "");
    EXPECT_EQ (midi.notes.notes.size(), 2u);
    EXPECT_EQ (midi.notes.pitchRows, 0);
    EXPECT_FALSE (midi.notes.notes[0].level.has_value());
    // The clip is 3840 ticks long and a beat is 960, so one beat takes 960 / 3840 = 0.25 of its
    // width.
    EXPECT_DOUBLE_EQ (*midi.notes.beatFraction, 0.25);
    EXPECT_EQ (data.lanes[0].kind, TrackLaneKind::Midi);
    ASSERT_EQ (model.arrangementPlayClips().size(), 1u);
    EXPECT_EQ (model.arrangementPlayClips()[0].clipId, 1);
    // The start is handed on as the stored beat text, not as ticks.
    EXPECT_EQ (model.arrangementPlayClips()[0].time, "4");
    EXPECT_TRUE (model.playbackExpressions (1).has_value());

    const auto& audio = data.bars[1];
    EXPECT_EQ (data.lanes[1].kind, TrackLaneKind::Audio);
    EXPECT_EQ (audio.sampleId, 21);
    EXPECT_TRUE (audio.canPlay && audio.canDrag);
    ASSERT_TRUE (audio.window.has_value());
    EXPECT_EQ (audio.window->start, 0.25);
    EXPECT_EQ (audio.playTooltip, "Play sample\nThe part of the sample this clip plays, unstretched. DAW tempo, pitch and volume are not considered.");
    EXPECT_EQ (audio.dragTooltip, "Drag sample");
    // The clip has no name of its own, so one is formed from its track and place: 7680 ticks from
    // beat 0 are 8 beats, which fill bars 1 and 2.
    EXPECT_EQ (audio.name, "Loop, bars 1 to 2");
    EXPECT_TRUE (audio.nameFromTrack);

    const auto& missing = data.bars[2];
    // A missing file rules out both playing and dragging, and both tips give the same reason.
    EXPECT_FALSE (missing.canPlay || missing.canDrag);
    EXPECT_EQ (missing.playTooltip, "the file is missing");
    EXPECT_EQ (missing.dragTooltip, "the file is missing");
    EXPECT_TRUE (missing.sampleMissing);
    EXPECT_EQ (model.arrangementPlayClips().size(), 1u) << "audio clips are not played as MIDI";
}

TEST (ArrangementData, MidiBarsWithoutUsableNotes)
{
    auto rows = pageRows();
    rows.tracks = { track (1, "Keys"), track (2, "Pads", 1) };
    // An explicitly empty list means the clip is known to have no notes, which is a different case
    // from the next clip, whose notes are unknown.
    auto empty = midiClip (1, 1, "0", 3840, {});
    auto unknownNotes = midiClip (2, 2, "0", 3840);
    unknownNotes.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::none ("nicht gerechnet");
    // A clip whose notes are unknown explains why it cannot play with its stored audio reason,
    // translated for display.
    unknownNotes.audioReason = "mehrere Audio-Samples in inneren Clips";
    auto mismatched = midiClip (3, 2, "4", 3840);
    mismatched.usedExpressions = tonvik::Value<tonvik::UsedExpressions>::of ({ quarterNotes ({ 60 }), {} });
    rows.arrClips = { empty, unknownNotes, mismatched };

    ProjectViewModel model;
    model.setRows (rows);
    const auto& data = model.arrangement();
    // A lane is silent only when its clips are known to hold no notes. The second lane has a clip
    // with unknown notes and one with notes, so it may sound.
    EXPECT_TRUE (data.lanes[0].silent);
    EXPECT_FALSE (data.lanes[1].silent);
    // Known emptiness can be played, as silence, but there is nothing to put into a dragged MIDI
    // clip.
    EXPECT_TRUE (data.bars[0].canPlay);
    EXPECT_FALSE (data.bars[0].canDrag);
    EXPECT_EQ (data.bars[0].dragTooltip, "No sounding notes are stored for this clip");

    EXPECT_FALSE (data.bars[1].canPlay);
    EXPECT_EQ (data.bars[1].playTooltip, "the clips inside this clip play several samples");
    std::vector<tonvik::UsedNote> notes;
    std::int64_t length = 0;
    EXPECT_FALSE (model.playbackNotes (2, notes, length));
    // Expressions that do not match cost only the expressions; the notes themselves still play.
    EXPECT_TRUE (model.playbackNotes (3, notes, length));
    EXPECT_FALSE (model.playbackExpressions (3).has_value()) << "one expression entry for two notes cannot be matched";

    // Once the record of the sounding notes is gone, the empty list no longer proves anything. The
    // same clip loses its play button, and its lane is no longer called silent. The model is
    // rebuilt by setting the rows again.
    dropCalc (rows, "klingende-noten");
    model.setRows (rows);
    EXPECT_FALSE (model.arrangement().lanes[0].silent) << "notes that are not recorded may still sound";
    EXPECT_FALSE (model.arrangement().bars[0].canPlay);
    EXPECT_EQ (model.arrangement().bars[0].playTooltip, "the clip holds no audio");
}

TEST (ArrangementData, BarsAreOrderedByLaneThenStart)
{
    auto rows = pageRows();
    rows.tracks = { track (1, "B", 1), track (2, "A", 0) };
    // The input order is the reverse of the expected one. Clip 3 comes first although it starts at
    // beat 4, because its track has position 0; within the other lane beat 0 goes before beat 8.
    rows.arrClips = { midiClip (1, 1, "8", 960), midiClip (2, 1, "0", 960), midiClip (3, 2, "4", 960) };
    const auto data = arrangementOf (rows);
    ASSERT_EQ (data.bars.size(), 3u);
    EXPECT_EQ (data.bars[0].clipId, 3);
    EXPECT_EQ (data.bars[1].clipId, 2);
    EXPECT_EQ (data.bars[2].clipId, 1);
}

TEST (ArrangementData, ClipDetails)
{
    auto rows = pageRows();
    rows.tracks = { track (1, "Bass") };
    // 8640 ticks are two bars of 3840 and 960 left over, hence "2 bars + 1 beat", and the end
    // falls inside bar 3. The range runs from the lowest to the highest pitch, 36 to 48, and not
    // to the last note, 43.
    auto clip = midiClip (1, 1, "0", 8640, quarterNotes ({ 36, 48, 43 }));
    auto unknownKey = midiClip (2, 1, "16", 3840);
    unknownKey.key = tonvik::Value<std::string>::none ("mehrdeutig");
    // One unknown end is enough to make the whole range unknown. The text shown is derived from
    // the stored reason.
    unknownKey.pitchHigh = tonvik::Value<std::int32_t>::none ("fehler");
    rows.arrClips = { clip, unknownKey };
    ProjectViewModel model;
    model.setRows (rows);

    const auto* detail = model.detail (1);
    ASSERT_NE (detail, nullptr);
    EXPECT_EQ (detail->clip, "Bass, bars 1 to 3");
    EXPECT_EQ (detail->track, "Bass");
    EXPECT_EQ (detail->length, "2 bars + 1 beat");
    EXPECT_EQ (detail->notes, "3");
    EXPECT_EQ (detail->range, "C2 to C3");
    EXPECT_EQ (detail->key, "C major");

    detail = model.detail (2);
    EXPECT_EQ (detail->range, "unknown (the calculation failed)");
    EXPECT_EQ (detail->key, "unknown (all notes share a single pitch class)");
}

TEST (ArrangementData, ColoursAndTheirFallback)
{
    bool unreadable = false;
    // The text has its alpha in the last two digits, ARGB has it in the first byte: FF0000 with 80
    // becomes 0x80FF0000. Six digits mean fully opaque.
    EXPECT_EQ (tonvik::readColour ("#FF000080", unreadable)->getARGB(), 0x80FF0000u);
    EXPECT_EQ (tonvik::readColour ("#a1B2c3", unreadable)->getARGB(), 0xFFA1B2C3u);
    // Having no colour is not an error: there is no result, but the flag stays false.
    EXPECT_FALSE (tonvik::readColour (std::nullopt, unreadable).has_value());
    EXPECT_FALSE (unreadable);
    // Five digits, a colour name, digits that are not hex, seven digits, empty text, a trailing
    // space and a missing hash sign: only the exact forms are read.
    for (const char* text : { "#12345", "red", "#GG0000", "#1234567", "", "#12345678 ", "FF0000" })
    {
        // Reset for each text, so that every one has to raise the flag itself.
        unreadable = false;
        EXPECT_FALSE (tonvik::readColour (std::string (text), unreadable).has_value()) << text;
        EXPECT_TRUE (unreadable) << text;
    }

    auto rows = pageRows();
    rows.tracks = { track (1, "A"), track (2, "B", 1) };
    rows.tracks[0].color = "#12345";
    rows.tracks[1].color = "#00FF00";
    auto first = midiClip (1, 1, "0", 3840);
    first.color = "red";
    auto second = midiClip (2, 2, "0", 3840);
    auto third = midiClip (3, 2, "4", 3840);
    third.color = "#FF000080";
    rows.arrClips = { first, second, third };

    tonvik::test::LogCapture log;
    const auto data = arrangementOf (rows);
    EXPECT_EQ (data.lanes[0].colour.getARGB(), 0xFF7A8494u);
    EXPECT_EQ (data.bars[0].colour.getARGB(), 0xFF7A8494u);
    EXPECT_EQ (data.bars[1].colour.getARGB(), 0xFF00FF00u) << "a clip without colour takes its track's";
    EXPECT_EQ (data.bars[2].colour.getAlpha(), 0x80);
    // Both the first track and its clip have an unreadable colour, yet the project is reported
    // once, by its name.
    EXPECT_EQ (log.count ("Project view | unreadable colour, neutral fallback | Song"), 1);
    EXPECT_EQ (log.count ("unreadable colour"), 1);
}

TEST (ArrangementData, AnEmptyArrangementOfASongNotReadSaysWhyAsItsImportNotesDo)
{
    // Taken from the same table as the import notes, so the test holds the two places to the same
    // wording without repeating it.
    const auto encrypted = juce::String (findingText ("reason_inhalt_verschluesselt")->text);
    const auto notDecoded = juce::String (findingText ("inhalt_nicht_gelesen")->text);
    const struct
    {
        const char* what;
        std::string findings;
        bool withClip;
        juce::String reason;
    } cases[] = {
        { "an encrypted Reason song", R"([{"code":"reason_inhalt_verschluesselt","detail":"6:01"}])", false, encrypted },
        { "a format whose content is not read", R"([{"code":"tempo_mehrfach","count":1},{"code":"inhalt_nicht_gelesen","count":1}])", false,
          notDecoded },
        { "a song read whole that has no clips", R"([{"code":"tempo_mehrfach","count":1}])", false, {} },
        { "a timeline shows despite the note", R"([{"code":"inhalt_nicht_gelesen","count":1}])", true, {} },
    };
    for (const auto& c : cases)
    {
        // A reason is given only when the arrangement is empty and a finding says that the content
        // was not read. The second case hides that finding behind another one; the last has it
        // too, but its clip leaves nothing to explain.
        auto rows = pageRows();
        rows.meta.sourceFormat = "reason";
        rows.meta.importFindings = c.findings;
        if (c.withClip)
        {
            rows.tracks = { track (1, "Keys") };
            rows.arrClips = { midiClip (1, 1, "0", 3840) };
        }
        EXPECT_EQ (arrangementOf (rows).emptyReason, c.reason) << c.what;
    }
}

// A Pro Tools clip kept in two mono files plays its left file alone, and its tip says so: only
// for the clip named as its stereo region that plays a left file, and only in a session whose
// import notes counted such clips. A clip of one channel's region, one of an interleaved file,
// a session without the note and another format's project keep the plain tip.
TEST (ArrangementData, AStereoClipKeptInTwoMonoFilesSaysItPlaysItsLeftFile)
{
    const juce::String plain = "Play sample\nThe part of the sample this clip plays, unstretched. DAW tempo, pitch and volume are not considered.";
    const juce::String leftOnly = plain + "\nThis stereo clip is kept in two mono files. Tonvik plays its left file on both sides.";
    const std::string noted = R"([{"code":"protools_stereo_zwei_dateien","detail":"","count":1}])";
    const struct
    {
        const char* what;
        const char* format;
        std::string findings;
        /** The tips of "Verse-01" (Verse.L.wav), "Verse.L" (Verse.L.wav) and "Take" (Take.wav). */
        juce::String tips[3];
    } cases[] = {
        { "a session that noted such clips", "protools", noted, { leftOnly, plain, plain } },
        { "a session without the note", "protools", R"([{"code":"protools_lage_unklar","count":1}])", { plain, plain, plain } },
        { "another format", "ableton", noted, { plain, plain, plain } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto rows = pageRows();
        rows.meta.sourceFormat = c.format;
        rows.meta.importFindings = c.findings;
        rows.tracks = { track (1, "Verse"), track (2, "Vox", 1), track (3, "Take", 2) };
        // The first two clips share the file Verse.L.wav and differ in name only, so the name
        // alone has to decide between their tips.
        rows.samples = { sample (21, "Verse.L.wav"), sample (22, "Take.wav") };
        rows.arrClips = { audioClip (1, 1, "0", 3840, 21), audioClip (2, 2, "0", 3840, 21), audioClip (3, 3, "0", 3840, 22) };
        const char* names[] { "Verse-01", "Verse.L", "Take" };
        for (std::size_t i = 0; i < 3; ++i)
        {
            rows.arrClips[i].name = names[i];
            // The clip's place in its file is given, as it was for the playable audio clip in the
            // MIDI and audio test.
            rows.arrClips[i].fileShare = std::pair { 0.0, 1.0 };
        }
        const auto data = arrangementOf (rows);
        ASSERT_EQ (data.bars.size(), 3u);
        // Each track has one clip and the tracks are in order, so bar i belongs to clip i and to
        // tip i.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ (data.bars[i].playTooltip, c.tips[i]) << names[i];
    }
}
