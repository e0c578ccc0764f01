/*
 * Runs export plans through the REAPER writer and compares the text and the result that come out.
 * The tests start from plan(), change the fields under test and mostly call written, which hands
 * back the result, bytes, lines and file; starting picks lines by prefix without their
 * indentation, while lines keeps it. Plans count in beats and projects in seconds, so at the
 * default 120 BPM beat 8 appears as 4. Items left out are checked through result.omitted and its
 * counters, changed names and split ramps through result.notes.
 */
#include "Export/ReaperFixtures.h"

#include <gtest/gtest.h>

using namespace writerTest;
using namespace reaperTest;

namespace
{
using Lines = std::vector<std::string>;

// The two flags are enough to get an envelope: the first case below has no changes and still
// expects one.
tonvikExport::Plan automated (std::vector<tonvik::TempoChange> changes)
{
    auto p = plan();
    p.tempoAutomated = true;
    p.signatureAutomated = true;
    p.tempoChanges = std::move (changes);
    return p;
}

// The origin tells the writer how a ramp runs. In the cases below a "reaper" ramp runs evenly over
// seconds and stays whole, while an "ableton" ramp runs over beats and is split into steps.
tonvik::TempoChange withOrigin (tonvik::TempoChange change, const char* origin)
{
    change.origin = origin;
    return change;
}
} // namespace

TEST (ReaperProjectWriter, AnEmptyPlanIsThreeLinesWithCrLf)
{
    const auto w = written (plan());
    EXPECT_EQ (w.result.error, "");
    EXPECT_EQ (w.bytes, "<REAPER_PROJECT 0.1 \"7.0\" 0\r\n  TEMPO 120 4 4\r\n>\r\n");
    // The temporary file stands beside the project, and nothing of it may be left after a success.
    EXPECT_FALSE (w.file.getSiblingFile ("Song.rpp.tmp").exists());
}

TEST (ReaperProjectWriter, AnInvalidPlanOrAFailedWriteOrMoveLeavesNoProject)
{
    auto notBuilt = plan();
    notBuilt.complete = false;
    auto noTempo = plan();
    noTempo.baseTempo = 0;

    for (const auto& p : { notBuilt, noTempo })
    {
        const auto w = written (p);
        EXPECT_EQ (w.result.error, "The export plan or the target path is invalid");
        EXPECT_FALSE (w.file.exists());
    }
    EXPECT_EQ (writeReaperProject (plan(), juce::File()).error, "The export plan or the target path is invalid");

    // A folder with a file in it where the temporary file or the project should go.
    const auto folder = freshFolder ("reaper-blocked");
    // create() makes the parent folders too, so Taken.rpp.tmp becomes a folder. The file in it
    // matters: a plain delete could remove an empty folder and clear the way.
    folder.getChildFile ("Taken.rpp.tmp/keep").create();
    EXPECT_EQ (writeReaperProject (plan(), folder.getChildFile ("Taken.rpp")).error, "Taken.rpp could not be written");
    EXPECT_FALSE (folder.getChildFile ("Taken.rpp").exists());

    // Here the temporary file can be written and the last move fails, hence the other message; the
    // temporary file must be gone afterwards.
    folder.getChildFile ("Song.rpp/keep").create();
    EXPECT_EQ (writeReaperProject (plan(), folder.getChildFile ("Song.rpp")).error, "The REAPER project file could not be completed");
    EXPECT_FALSE (folder.getChildFile ("Song.rpp.tmp").exists());
}

TEST (ReaperProjectWriter, TheTempoEnvelopeHasOnePointPerBeat)
{
    struct Case
    {
        const char* what;
        std::vector<tonvik::TempoChange> changes;
        // Fields are seconds, BPM, shape (0 ramps to the next point, 1 holds), signature and a
        // last 0. A signature is denominator * 65536 + numerator, so 4/4 is 262148 and 3/4 is
        // 262147; 0 means the point carries none.
        Lines points;
    };

    // Under a steady tempo, beat 8 is 4 s at 120 BPM and 4.8 s at 100 BPM. Where two points share
    // a beat, one point is written: the later one's 140 and its ramp replace the earlier 100 and
    // its jump.
    const Case cases[] = {
        { "automation without changes", {}, {} },
        { "a signature change alone takes the running tempo", { signaturePoint ("8", 4, 4) }, { "PT 4 120 1 262148 0" } },
        { "two points at one beat give the later tempo and form",
          { withOrigin (tempoPoint ("4", "100", "jump"), "reaper"), withOrigin (tempoPoint ("4", "140", "ramp"), "reaper"),
            withOrigin (tempoPoint ("8", "90", "jump"), "reaper") },
          // REAPER's ramp runs evenly over seconds: 4 beats from 140 to 90 take 240 / 115 s.
          { "PT 2 140 0 0 0", "PT 4.086956521739131 90 1 0 0" } },
        { "a signature after a tempo change takes that tempo", { tempoPoint ("0", "100"), signaturePoint ("8", 3, 4) },
          { "PT 0 100 1 0 0", "PT 4.8 100 1 262147 0" } },
        // The plan's tempo map cannot be built on a tempo of 0, so no point has a time.
        { "a tempo of 0 writes no point", { tempoPoint ("0", "100"), tempoPoint ("4", "0"), signaturePoint ("8", 3, 4) }, {} },
        { "an unreadable or negative position is skipped", { tempoPoint ("x", "90"), tempoPoint ("-1", "90") }, {} },
    };

    for (const auto& c : cases)
    {
        const auto w = written (automated (c.changes));
        EXPECT_EQ (w.result.error, "") << c.what;
        EXPECT_EQ (w.starting ("PT"), c.points) << c.what;
        EXPECT_EQ (w.starting ("<TEMPOENVEX").size(), 1u) << c.what;
        EXPECT_EQ (w.starting ("ACT 1").size(), 1u) << c.what;
    }

    EXPECT_TRUE (written (plan()).starting ("<TEMPOENVEX").empty()) << "no automation, no envelope";
}

TEST (ReaperProjectWriter, ASignatureInsideARampLetsTheRampGoOnThroughIt)
{
    struct Case
    {
        const char* what;
        std::vector<tonvik::TempoChange> changes;
        double signatureBeat, rampEnd, within;
    };
    const Case cases[] = {
        { "a ramp over seconds", { withOrigin (tempoPoint ("0", "100", "ramp"), "reaper"), signaturePoint ("4", 3, 4),
                                   withOrigin (tempoPoint ("8", "140"), "reaper") }, 4, 8, 1e-9 },
        // Between the steps at beats 4 and 4.5; the steps ramp over seconds where the source ramps
        // over beats, which moves a beat by far less than a thousandth.
        { "a ramp over beats, in steps", { withOrigin (tempoPoint ("0", "100", "ramp"), "ableton"), signaturePoint ("4.25", 3, 4),
                                           withOrigin (tempoPoint ("16", "140"), "ableton") }, 4.25, 16, 1e-3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto w = written (automated (c.changes));
        ASSERT_EQ (w.result.error, "");
        struct Point
        {
            double seconds, bpm;
            int shape;
            long long signature;
        };
        std::vector<Point> points;
        for (const auto& line : w.starting ("PT "))
        {
            const auto words = juce::StringArray::fromTokens (juce::String (line), " ", "");
            points.push_back ({ words[1].getDoubleValue(), words[2].getDoubleValue(), words[3].getIntValue(), words[4].getLargeIntValue() });
        }
        // Ramp start, signature and ramp end are the least there can be. The call of back() below
        // relies on the list not being empty.
        ASSERT_GE (points.size(), 3u);

        // Played as REAPER plays it, each ramp even over seconds: the beats every point is at.
        double beat = 0, signatureAt = -1;
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            // The beats in a span are its mean tempo times its seconds over 60. A ramp averages
            // both ends; a held point counts its own tempo twice. From 100 to 140 in 4 s that is
            // 120 * 4 / 60 = 8 beats, the ramp end of the first case.
            if (i > 0)
                beat += (points[i - 1].bpm + (points[i - 1].shape == 0 ? points[i].bpm : points[i - 1].bpm)) / 2
                        * (points[i].seconds - points[i - 1].seconds) / 60;
            if (points[i].signature == 262147)
            {
                EXPECT_EQ (signatureAt, -1) << "one point carries the signature";
                signatureAt = beat;
            }
            // Shape 1 on the signature's point would hold the tempo there and end the ramp early,
            // so just the last point may have it.
            EXPECT_EQ (points[i].shape, i + 1 < points.size() ? 0 : 1) << "point " << i << ": the ramp goes on to its end";
        }
        EXPECT_NEAR (signatureAt, c.signatureBeat, c.within);
        EXPECT_NEAR (beat, c.rampEnd, c.within);
        EXPECT_DOUBLE_EQ (points.back().bpm, 140);
    }
}

TEST (ReaperProjectWriter, RampsOverBeatsAreSplitWithOneNoteEach)
{
    // Ramps made without withOrigin are split as ramps over beats. Two ramps of 32 steps come to
    // about 64 points, hence the bound of 60 and the two notes.
    const auto w = written (automated ({ tempoPoint ("0", "100", "ramp"), tempoPoint ("8", "140", "ramp"), tempoPoint ("16", "100") }));
    const std::string split = "A tempo ramp was split into 32 steps so it plays the same in the target DAW.";
    EXPECT_EQ (std::count (w.result.notes.begin(), w.result.notes.end(), split), 2);
    EXPECT_GT (w.starting ("PT").size(), 60u);
}

TEST (ReaperProjectWriter, MarkersAreNumberedAndTheirNamesMadeSafe)
{
    auto p = plan();
    p.markers = { { 0, "Intro" }, { 8, "Drop\nhere" } };
    const auto w = written (p);
    EXPECT_EQ (w.starting ("MARKER"), (Lines { "MARKER 1 0 \"Intro\" 0", "MARKER 2 4 \"Drop here\" 0" }));
    EXPECT_EQ (w.result.notes, (Lines { "Marker: REAPER name changed (line break to space)" }));
}

TEST (ReaperProjectWriter, FoldersOpenOnTheGroupAndCloseOnItsLastDescendant)
{
    auto p = plan();
    auto outer = track ("Outer", "o", "tracks");
    auto a = track ("A", "a", "tracks");
    a.parent = "o";
    auto b = track ("B", "b");
    b.parent = "a";
    auto c = track ("C", "c");
    c.parent = "a";
    auto d = track ("D", "d");
    auto orphan = track ("Lost", "l");
    orphan.parent = "nowhere";

    // Outer is not in this plan, yet A still opens its own folder, and C, its last child, closes
    // that one level.
    p.tracks = { a, b, c, d };
    EXPECT_EQ (written (p).starting ("ISBUS"), (Lines { "ISBUS 1 1", "ISBUS 2 -1" }));

    p.tracks = { outer, a, b, c, d, orphan };
    const auto w = written (p);
    // Outer and A open a folder each. C is the last descendant of both, so it closes two levels
    // with -2; the orphan adds no line.
    EXPECT_EQ (w.starting ("ISBUS"), (Lines { "ISBUS 1 1", "ISBUS 1 1", "ISBUS 2 -2" }));
    const auto lines = w.lines;
    const auto at = [&] (const std::string& line) { return std::find (lines.begin(), lines.end(), line) - lines.begin(); };
    EXPECT_LT (at ("    NAME \"C\""), at ("    ISBUS 2 -2"));
    EXPECT_LT (at ("    ISBUS 2 -2"), at ("    NAME \"D\""));
    EXPECT_EQ (texts (w.result.omitted), (Lines { "Lost | Track was not grouped because its parent is missing or invalid" }));
    EXPECT_EQ (w.result.otherOmitted, 1);
}

TEST (ReaperProjectWriter, ChannelsBecomeTracksAndRouteTheirSenders)
{
    auto p = plan();
    auto toMaster = track ("Lead", "t1");
    toMaster.destination = "master";
    auto toEffect = track ("Pad", "t2");
    toEffect.destination = "fx";
    p.tracks = { toMaster, toEffect };

    tonvik::Channel master;
    master.dawId = "master";
    master.role = "master";
    tonvik::Channel effect;
    effect.dawId = "fx";
    effect.role = "effect";
    effect.name = "Reverb";
    effect.muted = "true";
    effect.volume = "0.5";
    effect.pan = "bad";
    p.channels = { master, effect };

    const auto w = written (p);
    // The master channel gets no track of its own, the effect channel does.
    EXPECT_EQ (w.starting ("NAME"), (Lines { "NAME \"Lead\"", "NAME \"Pad\"", "NAME \"Reverb\"" }));
    EXPECT_EQ (w.starting ("MAINSEND"), (Lines { "MAINSEND 1 0", "MAINSEND 0 0" }));
    // The first number is the sender's place counted from 0: Pad is track 1. Pad's main send is
    // off, so its signal reaches the mix through Reverb and not twice.
    EXPECT_EQ (w.starting ("AUXRECV"), (Lines { "AUXRECV 1 0 1 0 0 0 0 0 0 -1:U 0 -1 ''" }));
    EXPECT_EQ (w.starting ("MUTESOLO"), (Lines { "MUTESOLO 1 0" }));
    EXPECT_EQ (w.starting ("VOLPAN 0.5"), (Lines { "VOLPAN 0.5 0 -1 -1 1" })) << "an unreadable pan counts as none";
    const auto receive = std::find (w.lines.begin(), w.lines.end(), "    AUXRECV 1 0 1 0 0 0 0 0 0 -1:U 0 -1 ''");
    const auto reverb = std::find (w.lines.begin(), w.lines.end(), "    NAME \"Reverb\"");
    EXPECT_LT (reverb, receive) << "the receive sits on the effect track";
}

TEST (ReaperProjectWriter, PluginsOfMissingTracksAndDroppedPluginsAreCounted)
{
    auto p = plan();
    p.tracks = { track ("Keys", "k") };
    p.omittedPluginDevices = 3;
    auto lost = pluginState ("gone", 0, "vst3", "Chorus");
    auto refused = pluginState ("", 0, "vst3", "");
    refused.reason = "Plugin is not on a single track";
    p.pluginStates = { lost, refused };
    p.omitted = { { "Clip", "Clip has no notes", "" } };

    const auto w = written (p);
    // The plan's count of devices comes first, then the states in plan order, then the plan's own
    // omissions. The refused state has no name and is listed as Plugin.
    EXPECT_EQ (texts (w.result.omitted), (Lines { "Plugins | Source project changed or is unavailable; plugins were omitted",
                                                  "Chorus | Track was not exported", "Plugin | Plugin is not on a single track",
                                                  "Clip | Clip has no notes" }));
    // Three devices from omittedPluginDevices plus the two states; the clip counts under
    // otherOmitted.
    EXPECT_EQ (w.result.pluginsOmitted, 5);
    EXPECT_EQ (w.result.otherOmitted, 1);
    EXPECT_EQ (w.result.pluginsWritten, 0);
}

TEST (ReaperProjectWriter, ThePlansNotesFollowTheWritersOwn)
{
    auto p = plan();
    p.notices = { "Scenes were appended" };
    p.tracks = { track ("Two\r\nlines", "t") };
    const auto w = written (p);
    EXPECT_EQ (w.result.notes, (Lines { "Track: REAPER name changed (line break to space)", "Scenes were appended" }));
    EXPECT_EQ (w.starting ("NAME"), (Lines { "NAME \"Two lines\"" }));
    // The first LF stands right behind the first CR; the equal counts below then catch a lone CR
    // or LF elsewhere.
    EXPECT_EQ (w.bytes.find ('\n', 0), w.bytes.find ("\r\n") + 1);
    EXPECT_EQ (std::count (w.bytes.begin(), w.bytes.end(), '\n'), std::count (w.bytes.begin(), w.bytes.end(), '\r'))
        << "every line ends in CR LF";
}
