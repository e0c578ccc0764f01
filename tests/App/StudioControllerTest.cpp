/*
 * Drives the filter studio through its controller and compares its state, its view, the log and
 * the stored settings. Tests on the fixture store their projects first; start() then builds the
 * controller and waits until loading ends, while make() alone returns early enough to step in
 * during the load. The StudioTexts tests need no controller and check only the functions that form
 * texts.
 */
#include "StudioControllerFixture.h"
#include "App/FilterStudio/StudioFeature.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include "FilterStudio/FilterStudioState.h"

using tonvik::test::StudioController;

using tonvik::test::ClipsRefused;

TEST_F (StudioController, ALoadArrivesWithItsTimeAndClipCountAndEndsTheLoadingState)
{
    store (song ("/m/one.als"), { noteClip ("Riff", 2, "fp-1"), noteClip ("Hook", 1, "fp-2") });
    auto& c = start();
    EXPECT_TRUE (log.contains ("Filter studio | phase view | ms "));
    EXPECT_TRUE (log.contains ("Filter studio | loaded | ms "));
    // The time before the count differs from run to run, so only the end of the line is matched.
    EXPECT_TRUE (log.lines().joinIntoString ("\n").contains (" | 2 clips"));
    EXPECT_FALSE (studio().stale);
    EXPECT_FALSE (c.studioViewForTest().isLoading());
    EXPECT_EQ (studio().data.model.projectNames.size(), 1u) << "the projects move into the model";
    EXPECT_EQ (studio().dataGeneration, studio().generation);
}

TEST_F (StudioController, ALoadThatEndsDuringTheTourIsDroppedAndTheLoadingEnds)
{
    store (song ("/m/one.als"), { noteClip ("Riff", 2, "fp-1") });
    // The first load finishes here, before the tour flag is set. It accounts for the single
    // "loaded" line counted below.
    auto& c = start();
    c.setTourRunningForTest (true);
    c.loadStudio();
    ASSERT_TRUE (waitForStudio());
    EXPECT_TRUE (studio().stale) << "it loads anew once the tour has ended";
    // The first load had brought a clip, so empty rows show that the earlier data is not kept
    // either.
    EXPECT_TRUE (studio().data.model.rows.empty());
    EXPECT_FALSE (c.studioViewForTest().isLoading());
    EXPECT_EQ (log.count ("Filter studio | loaded"), 1);
    c.setTourRunningForTest (false);
}

TEST_F (StudioController, GroupingSwitchedDuringALoadRegroupsWhatArrives)
{
    // The shared fingerprint puts both clips into one group when grouped and into two when not.
    store (song ("/m/one.als"), { noteClip ("A", 1, "fp-same"), noteClip ("B", 1, "fp-same") });
    // Not start(), which would wait for the load to end and leave nothing to interrupt.
    make();
    content->studioForTest().setStudioGrouped (false); // the load was asked for grouped
    ASSERT_TRUE (waitForStudio());
    EXPECT_EQ (studio().data.model.groups.size(), 2u);
    EXPECT_FALSE (studio().data.grouped);
    EXPECT_EQ (stored ("filter_studio_grouped"), "0");

    // Checked without waiting, so the regrouping has to be done when the call returns.
    content->studioForTest().setStudioGrouped (true);
    EXPECT_EQ (studio().data.model.groups.size(), 1u);
}

TEST_F (StudioController, AnUnchangedStartWritesNothingAndChoicesAreStored)
{
    // Spelled otherwise than the program writes it: rewriting it would show.
    lib.store ("filter_studio_filters", R"({ "mode": 0, "length": 2 })");
    lib.store ("filter_studio_sort", "5");
    auto& c = start();
    EXPECT_EQ (studio().filters.length, 2);
    // Positions count from 0, so the fifth entry is 4. The stored 5 is the sort's own value, not
    // its place in the menu.
    EXPECT_EQ (c.studioViewForTest().sortPosition(), 4) << "Newest first stands fifth in the MIDI menu";
    auto settings = storedSettings();
    EXPECT_EQ (settings["filter_studio_filters"], R"({ "mode": 0, "length": 2 })");
    EXPECT_EQ (settings["filter_studio_sort"], "5");

    c.studioForTest().chooseStudioSort (2); // shortest first
    EXPECT_EQ (stored ("filter_studio_sort"), "2");
    c.studioForTest().chooseStudioFilter (3, 2); // both: no length sorts there
    EXPECT_EQ (studio().mode, StudioMode::both);
    EXPECT_EQ (studio().sort, FilterStudioModel::Sort::mostUsed);
    // The replacement sort is stored as well, so the setting agrees with what the view shows.
    EXPECT_EQ (stored ("filter_studio_sort"), "0");
    EXPECT_EQ (c.studioViewForTest().sortPosition(), 0);
    EXPECT_EQ (c.studioViewForTest().studioMode(), StudioMode::both);

    FilterStudioModel::Filters expected;
    // The length read at the start must outlast the change of mode.
    expected.length = 2;
    EXPECT_EQ (stored ("filter_studio_filters"), studioFiltersToText (expected, StudioMode::both));

    // The first argument picks the filter and the second its value, where -1 clears it: the length
    // goes from 2 to no value.
    c.studioForTest().chooseStudioFilter (0, -1);
    c.studioForTest().chooseStudioFilter (1, 3);
    EXPECT_FALSE (studio().filters.length.has_value());
    EXPECT_EQ (studio().filters.pitch, 3);
    c.studioForTest().resetStudioFilters();
    // A reset takes the mode back too, not only the filters.
    EXPECT_EQ (studio().mode, StudioMode::midiClips);
    EXPECT_EQ (stored ("filter_studio_filters"), studioFiltersToText ({}, StudioMode::midiClips));
}

TEST_F (StudioController, AFailedLoadShowsItsMessageAndStaysStale)
{
    store (song ("/m/one.als"), { noteClip ("Riff", 2, "fp-1") });
    // Must exist before start(), since only connections opened during its lifetime are refused.
    // Those opened earlier can still read clips.
    const ClipsRefused refused;
    // The wait inside also requires a failed load to end the loading state; otherwise it would run
    // out and fail the test.
    auto& c = start();
    EXPECT_EQ (c.studioViewForTest().errorMessage(), "The filter studio could not be read. Details are in the log.");
    EXPECT_TRUE (log.contains ("Filter studio | could not read clips | "));
    EXPECT_TRUE (studio().stale);
    EXPECT_FALSE (log.contains ("Filter studio | loaded"));
}

TEST_F (StudioController, WordsNarrowTheStudioAndACommitLogsTheirTiming)
{
    store (song ("/m/one.als"), { noteClip ("Riff", 2, "fp-1"), noteClip ("Hook", 1, "fp-2") });
    auto& c = start();
    // Lower case on purpose: the clip is named "Riff" and must still be found.
    c.studioForTest().studioSearchChanged ("riff");
    EXPECT_TRUE (studio().filters.searchActive);
    EXPECT_EQ (studio().searchMatches, (std::set<std::int64_t> { clipNamed ("Riff") }));
    EXPECT_EQ (studio().filters.searchClipIds, studio().searchMatches);

    // The field's own commit reaches the controller through the view.
    c.studioViewForTest().searchField().onCommit ("riff");
    EXPECT_TRUE (log.lines().joinIntoString ("\n").contains ("Search | filter studio | ms "));
    EXPECT_TRUE (log.contains (" | 1 hits"));
    EXPECT_EQ (stored ("studio_recent_searches"), "riff");

    c.studioForTest().studioSearchChanged ("!!!");
    // No matches can also mean that no search is running, so the set has to be read together with
    // this flag.
    EXPECT_FALSE (studio().filters.searchActive);
    EXPECT_TRUE (studio().searchMatches.empty());

    // Denied for a single search and lifted right after it, so that the last search here can
    // succeed.
    tonvik::test::denyReading (lib.library.reader(), "search_fts");
    c.studioForTest().studioSearchChanged ("ri");
    tonvik::test::denyReading (lib.library.reader(), {});
    EXPECT_TRUE (studio().searchFailed);
    EXPECT_TRUE (log.contains ("Filter studio | search failed | "));
    EXPECT_EQ (c.studioViewForTest().errorMessage(), "The filter studio search could not be read. Details are in the log.");
    c.studioForTest().studioSearchChanged ("riff");
    EXPECT_FALSE (studio().searchFailed) << "the next change tries again";
}

TEST (StudioTexts, CountsMutedHintsAndTitles)
{
    const std::pair<std::int64_t, const char*> counts[] = {
        { 0, "0" }, { 999, "999" }, { 1000, "1,000" }, { 1234, "1,234" }, { 1234567, "1,234,567" }, { 1000000, "1,000,000" },
    };
    for (const auto& [n, text] : counts)
        EXPECT_EQ (StudioFeature::studioCountText (n), text) << n;

    // The second number is the total. When all are muted the count is left out, so 5 of 5 gives
    // just "muted".
    EXPECT_EQ (StudioFeature::mutedHintText (3, 5), "3 muted");
    EXPECT_EQ (StudioFeature::mutedHintText (5, 5), "muted");
    EXPECT_EQ (StudioFeature::mutedHintText (0, 5), "");
    EXPECT_EQ (StudioFeature::mutedHintText (1200, 5000), "1,200 muted");
    // JUCE takes ownership of the new object, and the mapping holds for the whole process.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings ("language: German\n", false));
    EXPECT_EQ (StudioFeature::studioCountText (4720), "4.720") << "in the language's form";
    // Without this, tests that run later in the same process would get German separators.
    juce::LocalisedStrings::setCurrentMappings (nullptr);

    EXPECT_EQ (StudioFeature::studioClipTitle ("Riff", "Bass"), "Riff");
    EXPECT_EQ (StudioFeature::studioClipTitle ("", "Bass"), "Bass (unnamed)");
    EXPECT_EQ (StudioFeature::studioClipTitle ("", ""), "Unnamed clip");
}

// A project without a time signature (a tracker module) has clip lengths in beats on its
// project page; the tile and the dock give the same, not "unknown length".
TEST (StudioTexts, ALengthWithoutBarsIsGivenInBeatsAsOnTheProjectPage)
{
    // A beat has 960 ticks, so these 337,920 ticks are 352 beats.
    const auto ticks = std::int64_t (352) * 960;
    const auto group = [] (tonvik::Value<tonvik::LengthBand> length)
    {
        FilterStudioModel::Group made;
        made.clipIds = { 1 };
        made.length = std::move (length);
        return made;
    };
    const auto row = [&] (const char* num, const char* den, bool automated)
    {
        TonvikStudioQueries::ClipRow made;
        made.usedTicks = ticks;
        made.timeSigNum = num;
        made.timeSigDen = den;
        made.timeSigAutomated = automated;
        return made;
    };
    const auto noSignature = tonvik::Value<tonvik::LengthBand>::none ("Taktart fehlt");
    EXPECT_EQ (StudioFeature::studioLengthInBeats (group (noSignature), row ("", "", false)),
               std::optional<juce::String> (ProjectViewModel::shownLength (ticks, std::nullopt)));
    // The check above has the same function on its expected side, so this one fixes the actual
    // text.
    EXPECT_EQ (ProjectViewModel::shownLength (ticks, std::nullopt), "352 beats");

    // The last two cases use the same clip row as the one that gives beats. Only the reason held
    // in the length differs, so its exact wording decides.
    const struct
    {
        const char* label;
        tonvik::Value<tonvik::LengthBand> length;
        TonvikStudioQueries::ClipRow row;
    } stayUnknown[] = {
        { "in bars", tonvik::Value<tonvik::LengthBand>::of (tonvik::LengthBand::overSixteenBars), row ("4", "4", false) },
        { "signature varies", tonvik::Value<tonvik::LengthBand>::none ("Taktart wechselt"), row ("4", "4", true) },
        { "mixed", tonvik::Value<tonvik::LengthBand>::none ("mixed"), row ("", "", false) },
        { "not recorded", tonvik::Value<tonvik::LengthBand>::none ("Rechenweg wie-benutzt@1 nicht vermerkt"), row ("", "", false) },
    };
    for (const auto& c : stayUnknown)
        EXPECT_FALSE (StudioFeature::studioLengthInBeats (group (c.length), c.row).has_value()) << c.label;
    // Even with the right reason, a clip without ticks has nothing to convert.
    auto noTicks = row ("", "", false);
    noTicks.usedTicks.reset();
    EXPECT_FALSE (StudioFeature::studioLengthInBeats (group (noSignature), noTicks).has_value());
}

TEST_F (StudioController, TheViewsWidthsSwitchesAndSectionsAreStored)
{
    auto& c = start();
    auto& view = c.studioViewForTest();
    // The callbacks are called by hand in place of a user's drags and clicks.
    view.onDockWidthChanged (333);
    view.onFilterWidthChanged (210);
    view.onFilterOpenChanged (false);
    view.filterPanel().setExpanded (0, false);
    // Carries no state, so the panel has to be changed first and is then asked for it. The
    // expected text comes from the panel too.
    view.onSectionsChanged();
    view.onGrouped (false);
    auto settings = storedSettings();
    EXPECT_EQ (settings["filter_studio_dock_width"], "333");
    EXPECT_EQ (settings["filter_studio_filter_width"], "210");
    EXPECT_EQ (settings["filter_studio_filter_open"], "0");
    EXPECT_EQ (settings["filter_studio_sections"], view.filterPanel().sectionState());
    EXPECT_EQ (settings["filter_studio_grouped"], "0");
}
