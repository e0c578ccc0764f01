/*
 * Feeds hand-built rows to ProjectViewModel and checks the head texts, the tabs, the look-ups by
 * clip id and the calculation versions behind the page. Most tests start from pageRows(), change
 * the fields under test and call setRows, which has to rebuild the whole model; several call it
 * repeatedly on one model to show that nothing stale remains. The last test runs the same build on
 * several threads at once, each with its own models over the same read-only rows.
 */
#include "ViewModel/PageRows.h"

#include "Core/MusicDna/CalcList.h"
#include "ViewModel/Project/PageCalcs.h"
#include "ViewModel/Project/ProjectPageModel.h"
#include "ViewModel/ShippedLanguage.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
juce::StringArray tabTexts (const ProjectViewModel& model)
{
    juce::StringArray texts;
    for (const auto& tab : model.tabs())
        texts.add (tab.text);
    return texts;
}

// A new model is built for each call, so no case can see the texts of the one before. The head is
// returned by value because the model ends with this function.
ProjectHeadView headOf (const TonvikQueries::ProjectViewRows& rows)
{
    ProjectViewModel model;
    model.setRows (rows);
    return model.head();
}
} // namespace

TEST (ProjectPageModel, HeadTexts)
{
    auto rows = pageRows();
    rows.meta.path = "/music/My Song.v2.als";
    // An empty title falls back to the file name with just its last extension removed, so the dot
    // in "My Song.v2" stays.
    rows.meta.title = "";
    rows.meta.applicationName = "Ableton Live";
    rows.meta.applicationVersion = "11.3";
    auto head = headOf (rows);
    EXPECT_EQ (head.title, "My Song.v2");
    EXPECT_EQ (head.path, "/music/My Song.v2.als");
    EXPECT_EQ (head.sourceFormat, "ableton");
    EXPECT_EQ (head.applicationName, "Ableton Live");
    EXPECT_EQ (head.applicationVersion, "11.3");
    EXPECT_EQ (head.tempo, "120");
    EXPECT_EQ (head.timeSignature, "4/4");
    EXPECT_EQ (head.missingSamples, "");

    rows.meta.path = "/music/Session.logicx/";
    // An absent title takes the same fallback as an empty one, and the trailing slash must not
    // leave an empty name.
    rows.meta.title.reset();
    EXPECT_EQ (headOf (rows).title, "Session") << "a bundle path with its trailing slash";

    struct Case
    {
        std::optional<std::string> tempo;
        bool automated;
        const char* shown;
    };
    // Numbers are cut to three decimals without trailing zeros, so "120.0" gives "120" and
    // "128.12345" gives "128.123". Text that is no number is shown as it stands. An absent tempo
    // stays "unknown" even when automated, with no "varies" behind it.
    const Case tempos[] = {
        { "120.0", true, "120 varies" },   { "120.0", false, "120" },     { "128.12345", false, "128.123" },
        { std::nullopt, true, "unknown" }, { std::nullopt, false, "unknown" }, { "abc", false, "abc" },
    };
    for (const auto& c : tempos)
    {
        rows.meta.tempo = c.tempo;
        rows.meta.tempoAutomated = c.automated;
        EXPECT_EQ (headOf (rows).tempo, c.shown) << c.tempo.value_or ("(none)");
    }
    {
        // The inner block ends the German texts before the signature cases, which expect English
        // words again.
        const ShippedLanguage german ("de");
        rows.meta.tempo = "128.12345";
        rows.meta.tempoAutomated = true;
        EXPECT_EQ (headOf (rows).tempo, "128,123 wechselnd");
    }

    struct Signature
    {
        std::optional<std::string> num, den;
        bool automated;
        const char* shown;
    };
    // Both halves are needed: a numerator or denominator alone gives "unknown", whether or not the
    // signature is automated.
    const Signature signatures[] = {
        { "3", std::nullopt, false, "unknown" }, { std::nullopt, "4", true, "unknown" },
        { "6", "8", false, "6/8" },              { "7", "8", true, "7/8 varies" },
    };
    for (const auto& c : signatures)
    {
        rows.meta.timeSigNum = c.num;
        rows.meta.timeSigDen = c.den;
        rows.meta.timeSigAutomated = c.automated;
        EXPECT_EQ (headOf (rows).timeSignature, c.shown);
    }
}

TEST (ProjectPageModel, MissingSamplesCountTheSamplesOnce)
{
    auto rows = pageRows();
    // The total is 10 + 3 = 13, in the head as well as on the tab. Adding the 5 missing samples
    // instead would count some of them twice and give 15.
    rows.sampleCount = 10;
    rows.missingSampleCount = 5;
    rows.stillMissingCount = 3;
    ProjectViewModel model;
    model.setRows (rows);
    EXPECT_EQ (model.head().missingSamples, "5 of 13 samples missing");
    EXPECT_EQ (model.tabs()[1].text, "Samples (13)");
    EXPECT_EQ (model.tabs()[1].kind, ProjectTabKind::Samples);
}

TEST (ProjectPageModel, TabsFollowWhatTheProjectHolds)
{
    auto rows = pageRows();
    rows.meta.sourceFormat = "acid";
    // Four clips without a scene do not bring up the Sessions tab. Once there are two scenes it
    // appears, and its number is the clip count, 4, not the scene count.
    rows.sceneCount = 0;
    rows.sceneClipCount = 4;
    ProjectViewModel model;
    model.setRows (rows);
    EXPECT_EQ (tabTexts (model), juce::StringArray ({ "Arrangement", "Samples (0)", "MIDI (0)", "Import notes (0)" }));

    rows.sceneCount = 2;
    model.setRows (rows);
    EXPECT_EQ (tabTexts (model), juce::StringArray ({ "Arrangement", "Samples (0)", "MIDI (0)", "Sessions (4)", "Import notes (0)" }));
    EXPECT_EQ (model.tabs()[3].kind, ProjectTabKind::Sessions);

    const char* withPlugins[] = { "dawproject", "bitwig",   "ableton",  "reaper", "studioone", "logic",
                                  "garageband", "flstudio", "cubase",   "nuendo", "tracktion", "renoise",
                                  "mixcraft",   "maschine", "sonar",    "audition", "reason",  "protools" };
    // The scene count is still 2 from above, so Sessions stays at index 3 and Plugins is expected
    // right after it, at 4.
    for (const char* format : withPlugins)
    {
        rows.meta.sourceFormat = format;
        model.setRows (rows);
        EXPECT_TRUE (tabTexts (model).contains ("Plugins (0)")) << format;
        EXPECT_EQ (model.tabs()[4].kind, ProjectTabKind::Plugins) << format;
    }
    // Formats are matched by exact spelling: "ableton" has the Plugins tab, "Ableton" does not,
    // and neither does an empty format.
    for (const char* format : { "mpc", "c64", "Ableton", "" })
    {
        rows.meta.sourceFormat = format;
        model.setRows (rows);
        EXPECT_FALSE (tabTexts (model).contains ("Plugins (0)")) << format;
    }
}

TEST (ProjectPageModel, ClipLookUpsOfUnknownIds)
{
    auto rows = pageRows();
    rows.tracks = { track (1, "Bass") };
    rows.arrClips = { midiClip (10, 1, "0", 3840) };
    rows.clipLibrary.push_back ({});
    rows.clipLibrary[0].clipId = 10;
    rows.clipLibrary[0].name = "Riff";
    rows.clipLibrary[0].usedTicks = tonvik::Value<std::int64_t>::of (3840);
    // This library row holds note 60 alone, while playbackNotes must give 60 and 64 further down.
    // The differing values show that playback does not take its notes from here.
    rows.clipLibrary[0].usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of (quarterNotes ({ 60 }));
    ProjectViewModel model;
    model.setRows (rows);

    // Both output arguments start with recognisable values, because a look-up that fails has to
    // leave them untouched.
    std::vector<tonvik::UsedNote> notes = quarterNotes ({ 1, 2, 3 });
    std::int64_t length = 77;
    EXPECT_FALSE (model.playbackNotes (99, notes, length));
    EXPECT_EQ (notes, quarterNotes ({ 1, 2, 3 }));
    EXPECT_EQ (length, 77);
    EXPECT_TRUE (model.playbackNotes (10, notes, length));
    EXPECT_EQ (notes, quarterNotes ({ 60, 64 }));
    EXPECT_EQ (length, 3840);

    EXPECT_EQ (model.detail (99), nullptr);
    ASSERT_NE (model.detail (10), nullptr);
    EXPECT_EQ (model.clipName (99), "clip");
    EXPECT_EQ (model.clipName (10), "Riff");
    EXPECT_TRUE (tabTexts (model).contains ("MIDI (1)"));
    EXPECT_EQ (model.clipAndTrackName (99), (std::pair<juce::String, juce::String> ()));
    EXPECT_EQ (model.clipAndTrackName (10), (std::pair<juce::String, juce::String> ("Bass, bar 1", "Bass")));

    model.setClipDragNote (10, "The file could not be written");
    EXPECT_EQ (model.clips()[0].dragTooltip, "The file could not be written");
    // An empty note takes the failure text away and brings the usual tooltip back. The unknown id
    // after it must change no clip.
    model.setClipDragNote (10, "");
    EXPECT_EQ (model.clips()[0].dragTooltip, "Drag MIDI clip");
    model.setClipDragNote (99, "x");
    EXPECT_EQ (model.clips()[0].dragTooltip, "Drag MIDI clip");
}

TEST (ProjectPageModel, ALoadLeavesNothingOfTheProjectBefore)
{
    auto rows = pageRows();
    rows.tracks = { track (1, "Bass") };
    rows.arrClips = { midiClip (10, 1, "0", 3840) };
    rows.scenes = { { 5, 0, "Intro" } };
    ProjectViewModel model;
    model.setRows (rows);
    ASSERT_FALSE (model.arrangement().bars.empty());

    // The second load has no tracks, clips or scenes, so whatever is still found afterwards would
    // be left from the first, including the look-ups for clip 10.
    model.setRows (pageRows());
    EXPECT_TRUE (model.arrangement().lanes.empty());
    EXPECT_TRUE (model.arrangement().bars.empty());
    EXPECT_TRUE (model.arrangementPlayClips().empty());
    EXPECT_TRUE (model.laneTrackIds().empty());
    EXPECT_TRUE (model.sceneRows().empty());
    EXPECT_EQ (model.detail (10), nullptr);
    std::vector<tonvik::UsedNote> notes;
    std::int64_t length = 0;
    EXPECT_FALSE (model.playbackNotes (10, notes, length));
}

TEST (ProjectPageModel, TheLabelsNameTheVersionsThisProgramComputes)
{
    // Each label on the page must name a calculation that exists in the code, at the same version.
    // Raising a version in one place alone makes this fail.
    for (const auto& calc : PageCalcs::all)
    {
        const auto& inCode = tonvik::calcsInCode();
        const auto found = std::find_if (inCode.begin(), inCode.end(), [&] (const tonvik::CalcRun& c) { return c.name == calc.name; });
        ASSERT_NE (found, inCode.end()) << calc.name;
        EXPECT_EQ (found->version, calc.version) << calc.name << ": its label and the recorded test disagree";
    }
    // Session cells trust their notes only at version 1 of both calculations.
    EXPECT_EQ (PageCalcs::usedLength.version, 1);
    EXPECT_EQ (PageCalcs::soundingNotes.version, 1);
    EXPECT_EQ (PageCalcs::key.label(), "tonart-c@2");
}

TEST (ProjectPageModel, ACalculationCountsOnlyAtTheCurrentVersion)
{
    // The stored version of "tonart-c" is 1 while the code is at 2, so that run does not count.
    // "notenzahl" is current, "unbekannt" has no counterpart in the code, and "tonumfang" was not
    // stored at all.
    std::vector<TonvikQueries::CalcRunRow> calcs { { "tonart-c", 1 }, { "notenzahl", 1 }, { "unbekannt", 1 } };
    EXPECT_FALSE (hasCalc (calcs, "tonart-c"));
    EXPECT_TRUE (hasCalc (calcs, "notenzahl"));
    EXPECT_FALSE (hasCalc (calcs, "unbekannt")) << "a name the program does not know";
    EXPECT_FALSE (hasCalc (calcs, "tonumfang"));
}

// The table preview builds pages on a worker thread while the message thread builds the open
// one: models of their own must not share any state.
TEST (ProjectPageModel, PagesAreBuiltOnWorkerThreadsAsOnTheMessageThread)
{
    auto rows = pageRows();
    rows.tracks = { track (1, "Keys"), track (2, "Loop", 1) };
    // Every fourth clip is audio on track 2, the others are MIDI on track 1: 50 and 150 of the
    // 200. Ids start at 1.
    for (int i = 0; i < 200; ++i)
        rows.arrClips.push_back (i % 4 == 0 ? audioClip (i + 1, 2, std::to_string (i * 4), 3840, 7)
                                            : midiClip (i + 1, 1, std::to_string (i * 4), 3840));
    // The colour and the second marker's position cannot be parsed, so the handling of bad values
    // runs on all threads too.
    rows.tracks[0].color = "not a colour";
    rows.markers = { { 0, "0", "Intro", std::nullopt, std::nullopt }, { 1, "x", "Broken", std::nullopt, std::nullopt } };

    // Built before any thread starts, so the expected counts come from a build that ran alone.
    ProjectViewModel reference;
    reference.setRows (rows);
    const auto expectedMarks = reference.arrangement().marks.size();

    // Holds the rows by reference, so they must outlive the thread and stay unchanged while it
    // runs. The results are plain members without a lock; they are read only after the thread has
    // ended, and hold the values of its last round.
    struct Builder final : juce::Thread
    {
        explicit Builder (const TonvikQueries::ProjectViewRows& r) : juce::Thread ("Page model test"), rows (r) {}
        void run() override
        {
            for (int round = 0; round < 20; ++round)
            {
                ProjectViewModel model;
                model.setRows (rows);
                bars = model.arrangement().bars.size();
                marks = model.arrangement().marks.size();
                title = model.head().title;
            }
        }
        const TonvikQueries::ProjectViewRows& rows;
        size_t bars = 0, marks = 0;
        juce::String title;
    };

    // A juce::Thread can be neither copied nor moved, so the vector stores pointers.
    std::vector<std::unique_ptr<Builder>> builders;
    for (int i = 0; i < 4; ++i)
        builders.push_back (std::make_unique<Builder> (rows));
    for (auto& builder : builders)
        builder->startThread();
    // This thread builds its own models while the others run, as the message thread does in the
    // program. The results are dropped; the overlap is what counts.
    for (int round = 0; round < 20; ++round)
    {
        ProjectViewModel model;
        model.setRows (rows);
    }
    for (auto& builder : builders)
    {
        // Waiting comes before reading the results, and a thread that has not ended after 30
        // seconds fails the test instead of blocking it for good.
        ASSERT_TRUE (builder->waitForThreadToExit (30000));
        EXPECT_EQ (builder->bars, reference.arrangement().bars.size());
        EXPECT_EQ (builder->marks, expectedMarks);
        EXPECT_EQ (builder->title, "Song");
    }
}
