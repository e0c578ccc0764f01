/*
 * Checks the window in which a user picks an instrument, then a project and track whose preset to
 * use, or the default preset. Most tests go through a Picker helper that turns each callback into
 * a line of text, so the order of stopping, preparing, playing and handing over can be compared as
 * a list. Projects and tracks are chosen by index but reported to the owner by id, and -1 -1
 * stands for the default preset. The rest covers saved columns and window place, filtering,
 * preview states and layout.
 */
#include "UI/Export/ExportSoundPicker.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include "../PaintedText.h"
#include "../Plugins/SoundProjectsForTest.h"
#include "../UiTestSupport.h"
#include "Support/MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using tonvik::test::soundProject;
using tonvik::test::soundProjects;
using tonvik::test::soundTrack;

// The format is the part of the id before the first colon, so "vst3:pads" gives "vst3". The vendor
// is left empty.
ExportInstrumentItem instrument (const char* name, const char* id)
{
    ExportInstrumentItem i;
    i.name = name;
    i.pluginId = id;
    i.format = juce::String (id).upToFirstOccurrenceOf (":", false, false);
    i.selectable = true;
    return i;
}

/** A picker with its calls recorded, offering presets of "Pads" (VST3). */
struct Picker
{
    // The callbacks are attached before the setters run, so calls made during setup are recorded
    // too. Tests that compare the full list clear it first. A preset is marked as available
    // because without one the window offers no projects and no default track.
    Picker()
    {
        picker.onStopPreview = [this] { calls.add ("stop"); };
        picker.onPreparePreview = [this] (std::int64_t p, std::int64_t t) { calls.add ("prepare " + juce::String (p) + " " + juce::String (t)); };
        picker.onPlayPreview = [this] (std::int64_t p, std::int64_t t) { calls.add ("play " + juce::String (p) + " " + juce::String (t)); };
        picker.onProjectChosen = [this] (std::int64_t p) { calls.add ("project " + juce::String (p)); };
        picker.onUseTrack = [this] (std::int64_t p, std::int64_t t) { calls.add ("use " + juce::String (p) + " " + juce::String (t)); };
        picker.onUseDefault = [this] { calls.add ("use default"); };
        picker.onClosed = [this] { calls.add ("closed"); };
        picker.setPluginName ("Pads");
        picker.setInstrumentChoice ("vst3:pads", "Pads", "Maker");
        picker.setPresetAvailable (true);
    }
    ExportSoundPicker picker;
    juce::StringArray calls;
};

juce::StringArray rowNames (const ExportSoundPicker& picker)
{
    juce::StringArray names;
    for (const auto& row : picker.projectRows())
        names.add (row->nameText());
    return names;
}
} // namespace

TEST (ExportSoundPicker, WindowSizeAndLimits)
{
    ExportSoundPicker picker;
    EXPECT_EQ (picker.getName(), "Instrument for MIDI tracks");
    EXPECT_EQ (picker.getWidth(), 900);
    EXPECT_EQ (picker.getHeight(), 600);
    EXPECT_EQ (picker.body().getWidth(), 900) << "the native title bar takes nothing from the content";
    // The smallest size, 760 by 480, is used again below to check columns and facts where room is
    // tightest.
    auto* limits = picker.getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 760);
    EXPECT_EQ (limits->getMinimumHeight(), 480);
    EXPECT_EQ (limits->getMaximumWidth(), 10000);
    EXPECT_TRUE (picker.isResizable());
    EXPECT_TRUE (picker.isUsingNativeTitleBar());
    EXPECT_EQ (picker.selectedProject(), -1);
    EXPECT_EQ (picker.currentFacts().size(), 3u) << "facts are computed at construction";
}

TEST (ExportSoundPicker, ColumnWidthsAndSavedColumns)
{
    ExportSoundPicker picker;
    ASSERT_EQ (picker.firstColumnMinimum(), 200) << "without a list only the title counts";
    struct Case
    {
        const char* columns;
        int width, first, second;
        const char* kept;
    };
    // A saved text counts as a whole or not at all. "150,300" falls below the first column's
    // minimum of 200, "300,280,10" has one part too many and "300,x" is no number; each falls back
    // to the defaults. A huge width is kept as 1000000 and limited when laid out: at 900 px the
    // first column gets 900 - 236 - 200 = 464 and the second drops to 200, although 250 stays
    // stored.
    for (const auto& c : { Case { "", 900, 270, 260, "" }, Case { "", 760, 250, 200, "" }, Case { "320,280", 900, 320, 280, "320,280" },
                           Case { "150,300", 900, 270, 260, "" }, Case { "300,280,10", 900, 270, 260, "" },
                           Case { "300,x", 900, 270, 260, "" }, Case { "2000000,250", 900, 464, 200, "1000000,250" } })
    {
        picker.setSavedLayout ({}, c.columns);
        EXPECT_EQ (picker.columnWidths (c.width), std::make_pair (c.first, c.second)) << c.columns << " at " << c.width;
        EXPECT_EQ (picker.columnsText(), c.kept) << c.columns;
    }

    std::vector<ExportInstrumentItem> items { instrument ("Pads", "vst3:pads") };
    picker.setSavedLayout ({}, {});
    picker.setInstrumentChoices (items, nullptr);
    // With a list the sort buttons share the line with the title, so the minimum grows with the
    // title's width, both buttons and fixed gaps, but stays at least 200. The expected value is
    // computed from the same font and buttons because text widths differ between systems.
    const int minimum = picker.firstColumnMinimum();
    auto& list = *picker.instrumentList();
    EXPECT_EQ (minimum, juce::jmax (200, (int) std::ceil (TonvikLookAndFeel::font (14.0f, true).getStringWidthFloat ("Instrument")) + 52
                                              + ExportInstrumentList::sortWidth (list.alphabeticButton())
                                              + ExportInstrumentList::sortWidth (list.mostUsedButton()) + 12));
    // The default widths 270 and 250 give way when the minimum is larger.
    EXPECT_EQ (picker.columnWidths (900).first, juce::jmax (270, minimum));
    EXPECT_EQ (picker.columnWidths (760).first, juce::jmax (250, minimum));
}

TEST (ExportSoundPicker, DividersStoreTheirWidthsWithinLimits)
{
    ExportSoundPicker picker;
    juce::String state, columns;
    picker.onLayoutChanged = [&] (const juce::String& s, const juce::String& c) { state = s, columns = c; };
    // The drag position counts from the left edge of the content, where the first column starts at
    // 18. So 18 + 330 makes it 330 wide, and the untouched second column is stored with its
    // default of 260.
    picker.divider (0).onDrag (18 + 330);
    EXPECT_EQ (picker.columnsText(), "330,260");
    // This position would leave the second column 10 px, so it is raised to its minimum.
    picker.divider (1).onDrag (18 + 330 + 10);
    EXPECT_EQ (picker.columnsText(), "330,200") << "the second column keeps 200 px";
    // A drag far past the right edge leaves the first column 900 - 236 - 200 = 464 px, so the
    // second keeps its 200 px.
    picker.divider (0).onDrag (5000);
    EXPECT_EQ (picker.columnWidths (900), std::make_pair (900 - 236 - 200, 200));
    EXPECT_TRUE (columns.isEmpty()) << "the owner hears of widths only on notifyLayout or hiding";
    picker.notifyLayout();
    EXPECT_EQ (columns, picker.columnsText());
    EXPECT_EQ (state, picker.getWindowStateAsString());
    // The divider follows the width in use: it starts 3 px before the column's edge, here at 18 +
    // 464 - 3 = 479.
    EXPECT_EQ (picker.divider (0).getX(), 18 + picker.columnWidths (900).first - 3);
}

TEST (ExportSoundPicker, SavedWindowPlace)
{
    ExportSoundPicker picker;
    // A fixed area replaces the real screen, so the expected positions hold on machines with other
    // displays.
    picker.placementArea = { 0, 0, 1920, 1080 };
    // "fs" is JUCE's mark for a window saved in full screen. The bounds after it are restored, but
    // the window opens at normal size.
    picker.setSavedLayout ("fs 40 60 1000 700", {});
    EXPECT_TRUE (picker.restoreSavedWindow());
    EXPECT_EQ (picker.getBounds(), juce::Rectangle<int> (40, 60, 1000, 700));
    EXPECT_FALSE (picker.isFullScreen());

    for (auto* unreadable : { "", "40 60 wide 700", "40 60" })
    {
        ExportSoundPicker other;
        other.placementArea = { 0, 0, 1920, 1080 };
        other.setSavedLayout (unreadable, {});
        EXPECT_FALSE (other.restoreSavedWindow()) << unreadable;
        // Centred in 1920 by 1080, a window of 900 by 600 starts at (1920 - 900) / 2 = 510 and
        // (1080 - 600) / 2 = 240.
        EXPECT_EQ (other.getBounds(), juce::Rectangle<int> (510, 240, 900, 600)) << unreadable << ": centred at its size";
    }
}

TEST (ExportSoundPicker, ProjectRowsAndNotes)
{
    Picker p;
    EXPECT_EQ (rowNames (p.picker), juce::StringArray ("Default preset"));
    EXPECT_EQ (p.picker.projectRows()[0]->detailText(), "Pads as it opens");
    EXPECT_EQ (p.picker.projectRows()[0]->tagText(), "Plugin default");
    EXPECT_EQ (p.picker.projectNote(), "No project in your library uses Pads yet. The default preset is the only choice.");
    p.picker.setLoading (true);
    EXPECT_EQ (p.picker.projectNote(), "") << "no empty-library note while loading";
    EXPECT_EQ (p.picker.statusText(), "Loading projects");
    // The error replaces the loading text at once, without setLoading (false) in between. Projects
    // arriving afterwards clear the status.
    p.picker.setError ("The library could not be read");
    EXPECT_EQ (p.picker.statusText(), "The library could not be read");

    p.picker.setProjects (soundProjects());
    EXPECT_EQ (rowNames (p.picker), juce::StringArray ({ "Default preset", "Night Drive", "Pad Sketches", "Demo Song" }));
    EXPECT_EQ (p.picker.statusText(), "");

    // Without a preset to take over, the projects disappear from the rows although they were set
    // before. The default row remains but has no track to play.
    p.picker.setPresetAvailable (false);
    EXPECT_EQ (rowNames (p.picker), juce::StringArray ("Default preset"));
    EXPECT_TRUE (p.picker.trackRows().empty()) << "not even the default track row";
    EXPECT_EQ (p.picker.projectNote(), "");
}

TEST (ExportSoundPicker, DefaultTrackRowOnlyForPluginsThatRenderHere)
{
    for (auto* id : { "au:pads", "stock:ableton:simpler", "vst3:pads", "clap:pads" })
    {
        Picker p;
        p.picker.setInstrumentChoice (id, "Pads", "Maker");
        // The helper has already set a vst3 choice, so calls from setup are dropped; a "prepare -1
        // -1" found later must come from the id under test.
        p.calls.clear();
        p.picker.chooseDefault();
        const bool renders = juce::String (id).startsWith ("vst3:") || juce::String (id).startsWith ("clap:");
        ASSERT_EQ (p.picker.trackRows().size(), renders ? 1u : 0u) << id;
        EXPECT_EQ (p.calls.contains ("prepare -1 -1"), renders) << id;
    }
}

TEST (ExportSoundPicker, SearchShowsProjectsByTrackNamesAndClicksPickTheRightOne)
{
    Picker p;
    p.picker.setProjects (soundProjects());
    // "warm" is in none of the project names, so Night Drive has to be found through its tracks.
    // The default preset stays in place whatever is typed.
    p.picker.searchField().setText ("warm", true);
    tonvik::test::pumpMessagesFor (10);
    ASSERT_EQ (rowNames (p.picker), juce::StringArray ({ "Default preset", "Night Drive" }));

    p.picker.searchField().setText ("demo", true);
    tonvik::test::pumpMessagesFor (10);
    ASSERT_EQ (rowNames (p.picker), juce::StringArray ({ "Default preset", "Demo Song" }));
    // Under the filter Demo Song is row 1, but it is entry 2 of the full list and has id 3. The
    // click must translate the row to the full index, or it would select Pad Sketches.
    auto& row = *p.picker.projectRows()[1];
    row.mouseUp (tonvik::test::mouseAt (row, { 20, 20 }, { 20, 20 }));
    EXPECT_EQ (p.picker.selectedProject(), 2) << "the index in the full list";
    EXPECT_TRUE (p.calls.contains ("project 3"));

    p.picker.searchField().setText ("", true);
    tonvik::test::pumpMessagesFor (10);
    EXPECT_EQ (p.picker.projectRows().size(), 4u);
}

TEST (ExportSoundPicker, ChoosingProjectsAndTracks)
{
    Picker p;
    // The third argument false makes a track unusable. The three projects cover one usable track,
    // one unusable track, and a mix of both.
    std::vector<ExportSoundProject> projects { soundProject (1, "One", { soundTrack (11, "Only") }),
                                               soundProject (2, "Locked", { soundTrack (21, "Held", false) }),
                                               soundProject (3, "Two", { soundTrack (31, "A"), soundTrack (32, "B", false) }) };
    p.picker.setProjects (projects);

    p.calls.clear();
    p.picker.chooseProject (0);
    EXPECT_EQ (p.picker.selectedTrack(), 0) << "a project with one track selects it at once";
    // The old preview is stopped before a new one is prepared, and the owner hears of the chosen
    // project last.
    EXPECT_EQ (p.calls, juce::StringArray ({ "stop", "stop", "prepare 1 11", "project 1" }));
    EXPECT_TRUE (p.picker.useButton().isEnabled());

    p.picker.chooseProject (1);
    EXPECT_EQ (p.picker.selectedTrack(), -1) << "its one track cannot be used";
    EXPECT_FALSE (p.picker.useButton().isEnabled());
    EXPECT_TRUE (p.picker.currentFacts().empty());
    EXPECT_EQ (p.picker.trackRows()[0]->message(), "The plugin is not installed");

    // Two tracks are no automatic choice, so one has to be picked. Track 1 cannot be used, and
    // track 5 and project 7 do not exist; those calls leave the selection as it was.
    p.picker.chooseProject (2);
    p.picker.chooseTrack (1);
    EXPECT_EQ (p.picker.selectedTrack(), -1) << "not selectable";
    p.picker.chooseTrack (5);
    p.picker.chooseProject (7);
    EXPECT_EQ (p.picker.selectedProject(), 2);
    p.picker.chooseTrack (0);
    // The four facts include the preset with its track, the project and the MIDI track count. The
    // count is 0 until the owner sets midiTrackCount.
    ASSERT_EQ (p.picker.currentFacts().size(), 4u);
    EXPECT_EQ (p.picker.currentFacts()[1].label, "Preset from track");
    EXPECT_EQ (p.picker.currentFacts()[1].value, "A");
    EXPECT_EQ (p.picker.currentFacts()[2].value, "Two");
    EXPECT_EQ (p.picker.currentFacts()[3].value, "0 MIDI tracks");

    p.picker.setReading (true);
    EXPECT_EQ (p.picker.statusText(), "Reading settings");
    EXPECT_FALSE (p.picker.useButton().isEnabled());
    // The handlers are called directly, past the disabled button, so the picker itself has to
    // refuse while settings are read. The selection must survive, because "use 3 31" is expected
    // right after reading ends.
    p.calls.clear();
    p.picker.chooseDefault();
    p.picker.chooseProject (0);
    p.picker.useButton().onClick();
    EXPECT_EQ (p.calls, juce::StringArray ("stop")) << "reading ignores every choice and Use this";
    EXPECT_EQ (p.picker.selectedProject(), 2);
    p.picker.setReading (false);
    p.picker.useButton().onClick();
    EXPECT_TRUE (p.calls.contains ("use 3 31"));

    p.picker.chooseDefault();
    p.picker.useButton().onClick();
    EXPECT_TRUE (p.calls.contains ("use default"));
    // midiTrackCount is a plain member, so updateFacts() has to follow a change. 1 gives the
    // singular form, and -1 leaves the fact out, which takes the three facts of the default preset
    // down to two.
    p.picker.midiTrackCount = 1;
    p.picker.updateFacts();
    EXPECT_EQ (p.picker.currentFacts()[1].value, "Default preset");
    EXPECT_EQ (p.picker.currentFacts().back().value, "1 MIDI track");
    p.picker.midiTrackCount = -1;
    p.picker.updateFacts();
    EXPECT_EQ (p.picker.currentFacts().size(), 2u);
}

TEST (ExportSoundPicker, SavedSourceIsPreselected)
{
    Picker p;
    // The saved source holds ids, not indexes, and is applied when the projects arrive: id 2 is
    // found at index 1 and track 21 at index 0 in it.
    p.picker.setSavedSource (2, 21);
    p.calls.clear();
    p.picker.setProjects (soundProjects());
    EXPECT_EQ (p.picker.selectedProject(), 1);
    EXPECT_EQ (p.picker.selectedTrack(), 0);
    EXPECT_TRUE (p.calls.contains ("prepare 2 21"));

    // Track 99 does not exist in project 2. The project is still selected so the user starts in
    // the right place, but no track is.
    p.picker.setSavedSource (2, 99);
    p.calls.clear();
    p.picker.setProjects (soundProjects());
    EXPECT_EQ (p.picker.selectedProject(), 1);
    EXPECT_EQ (p.picker.selectedTrack(), -1);
    EXPECT_EQ (p.calls, juce::StringArray ("stop")) << "no preparation without a track";
}

TEST (ExportSoundPicker, PreviewStatesReachTheRows)
{
    Picker p;
    p.picker.setProjects (soundProjects());
    p.picker.chooseProject (0);
    p.picker.chooseTrack (0);
    // Looks the row up again on each use, because the picker rebuilds its rows and a kept
    // reference would then point to a destroyed one.
    auto row = [&] (size_t i) -> ExportSoundTrackRow& { return *p.picker.trackRows()[i]; };

    p.calls.clear();
    // The row shows itself as preparing and playing right after the click, before the owner has
    // answered with setPreviewState.
    row (0).playButton().onClick();
    EXPECT_EQ (p.calls, juce::StringArray ("play 1 11"));
    EXPECT_EQ (row (0).busy(), "Preparing preview");
    EXPECT_TRUE (row (0).isPlaying());
    EXPECT_FALSE (row (1).isPlaying());

    p.picker.setPreviewState (11, {}, true);
    // A position is accepted just for the track that plays. Track 12 is not that one, so the
    // playhead stays at 0.
    p.picker.setPreviewPlayhead (12, 0.5);
    EXPECT_EQ (p.picker.previewPlayhead(), 0.0) << "another track's playhead";
    // Positions are limited to 0 to 1, so 1.7 becomes 1 and -0.3 becomes 0. Not a number counts as
    // the start here, unlike a station's fraction, where it counts as complete.
    for (const auto& [given, kept] : { std::pair { 1.7, 1.0 }, std::pair { -0.3, 0.0 }, std::pair { 0.25, 0.25 },
                                       std::pair { std::nan (""), 0.0 } })
    {
        p.picker.setPreviewPlayhead (11, given);
        EXPECT_EQ (p.picker.previewPlayhead(), kept) << given;
        EXPECT_EQ (row (0).playheadPosition(), kept) << given;
    }

    // An error text together with false ends the playing state and leaves its message on the row.
    // A late position for the same track must then be ignored.
    p.picker.setPreviewState (11, "The preview could not be prepared", false);
    EXPECT_FALSE (row (0).isPlaying());
    EXPECT_EQ (row (0).message(), "The preview could not be prepared");
    EXPECT_EQ (row (0).playButton().getTooltip(), "Play runs the plugin as it is installed on this computer.");
    p.picker.setPreviewPlayhead (11, 0.5);
    EXPECT_EQ (p.picker.previewPlayhead(), 0.0) << "nothing plays";
    const auto text = tonvik::test::paintedText (row (0));
    EXPECT_TRUE (tonvik::test::near (text.colourOf ("Thepreviewcouldnotbeprepared"), juce::Colour (0xffecd23c)));

    // Rows are rebuilt with their preview text from the map.
    p.picker.setTrackPictures (1, {});
    EXPECT_EQ (row (0).message(), "The preview could not be prepared");
}

TEST (ExportSoundPicker, DefaultRowPlaysTheDemoNotes)
{
    Picker p;
    p.picker.chooseDefault();
    ASSERT_EQ (p.picker.trackRows().size(), 1u);
    auto& row = *p.picker.trackRows()[0];
    const auto text = tonvik::test::paintedText (row);
    EXPECT_TRUE (text.has ("Demonotes"));
    p.calls.clear();
    // The default row is played under the ids -1 -1, since it belongs to no project or track.
    row.playButton().onClick();
    EXPECT_EQ (p.calls, juce::StringArray ("play -1 -1"));
    EXPECT_TRUE (p.picker.isPreviewPlaying());
    EXPECT_TRUE (p.picker.previewTimerRuns());
    // The same button stops what it started. The row is fetched from the picker again in case the
    // first click rebuilt it.
    p.picker.trackRows()[0]->playButton().onClick();
    EXPECT_EQ (p.calls, juce::StringArray ({ "play -1 -1", "stop" }));
    EXPECT_FALSE (p.picker.isPreviewPlaying());
    EXPECT_FALSE (p.picker.previewTimerRuns());
}

TEST (ExportSoundPicker, CancelCloseAndEscapeEndThePreviewAndHide)
{
    for (int way = 0; way < 4; ++way)
    {
        Picker p;
        // No column was moved, so the reported text is empty. Starting from "unset" tells an empty
        // report apart from no report.
        juce::String columns = "unset";
        p.picker.onLayoutChanged = [&] (const juce::String&, const juce::String& c) { columns = c; };
        p.picker.setVisible (true);
        p.picker.setProjects (soundProjects());
        p.picker.chooseProject (0);
        p.picker.chooseTrack (0);
        // A running preview is set up so that each way out has something to stop. A fresh Picker
        // per round keeps the four ways independent.
        p.picker.setPreviewState (11, {}, true);
        p.calls.clear();
        switch (way)
        {
            case 0: p.picker.cancelButton().onClick(); break;
            case 1: p.picker.closeButtonPressed(); break;
            case 2: EXPECT_TRUE (p.picker.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); break;
            default: p.picker.searchField().onEscapeKey(); break;
        }
        // The preview has to end before the owner is told that the window closed, whichever way
        // out was taken.
        EXPECT_EQ (p.calls, juce::StringArray ({ "stop", "closed" })) << way;
        EXPECT_FALSE (p.picker.isVisible()) << way;
        EXPECT_FALSE (p.picker.isPreviewPlaying()) << way;
        EXPECT_FALSE (p.picker.trackRows()[0]->isPlaying()) << way;
        EXPECT_EQ (columns, "") << way << ": hiding reports the layout";
    }
}

TEST (ExportSoundPicker, InstrumentChoicesAndUnlistedChoice)
{
    Picker p;
    std::vector<ExportInstrumentItem> items { instrument ("Pads", "vst3:pads"), instrument ("Keys", "clap:keys") };
    std::vector<int> chosen;
    // The helper's stored choice is "vst3:pads", which is among these items, so it is not
    // unlisted.
    p.picker.setInstrumentChoices (items, [&] (int i) { chosen.push_back (i); return true; });
    ASSERT_NE (p.picker.instrumentList(), nullptr);
    EXPECT_FALSE (p.picker.instrumentState().unlisted);
    EXPECT_TRUE (p.picker.showsInstruments (items));
    // Row 0 is the default, so row 1 holds Keys, which is item 1. This relies on the shared sort
    // mode being A to Z.
    EXPECT_TRUE (p.picker.instrumentList()->choose (1)) << "Keys comes first by name";
    EXPECT_EQ (chosen, (std::vector<int> { 1 }));

    // A vendor learned later is what both compare.
    auto learned = items;
    // showsInstruments() must notice this difference; an owner that relied on a match would
    // otherwise keep showing the list without the learned vendor.
    learned[1].displayVendor = "Maker";
    EXPECT_FALSE (p.picker.showsInstruments (learned));

    // An item without identity matches by name when its format begins the stored identity.
    auto unnamed = instrument ("Pads", "vst3:x");
    // The id served to set the format to "vst3" and is then removed. The stored "vst3:pads" begins
    // with that format and the names agree, so the item counts as the stored choice although its
    // vendor is empty and not "Maker".
    unnamed.pluginId = "";
    p.picker.setInstrumentChoices ({ unnamed }, nullptr);
    EXPECT_FALSE (p.picker.instrumentState().unlisted);

    // The stored choice is now neither in the list nor marked missing, so there is nothing valid
    // to hand over and Use this is disabled.
    p.picker.setInstrumentChoices ({ instrument ("Other", "vst3:other") }, nullptr);
    EXPECT_TRUE (p.picker.instrumentState().unlisted);
    EXPECT_FALSE (p.picker.useButton().isEnabled());
    p.calls.clear();
    // Called past the disabled button, the handler still stops a preview but reports no use.
    p.picker.useButton().onClick();
    EXPECT_EQ (p.calls, juce::StringArray ("stop"));

    // Missing and unlisted exclude each other. Once marked missing, the choice stays so when new
    // items arrive, and the button works again.
    p.picker.setInstrumentMissing (true);
    EXPECT_FALSE (p.picker.instrumentState().unlisted);
    EXPECT_TRUE (p.picker.useButton().isEnabled());
    p.picker.setInstrumentChoices ({ instrument ("Other", "vst3:other") }, nullptr);
    EXPECT_FALSE (p.picker.instrumentState().unlisted) << "a missing choice is shown as missing";

    // The list holds one instrument. Two counts do not fit it and must do no harm; the single
    // count afterwards has to be painted.
    p.picker.setInstrumentCounts ({ 1, 2 });
    p.picker.setInstrumentCounts ({ 4 });
    EXPECT_TRUE (tonvik::test::paintedText (p.picker.instrumentList()->rowsComponent()).has ("4"));
}

TEST (ExportSoundPicker, TitlesFactsAndFooterLayout)
{
    Picker p;
    std::vector<ExportInstrumentItem> items { instrument ("Pads", "vst3:pads") };
    p.picker.setInstrumentChoices (items, nullptr);
    auto& body = p.picker.body();
    auto& list = *p.picker.instrumentList();
    // The button's position is relative to the list, so the list's own x is added to compare both
    // in the content's coordinates. The title ends 8 px before the first sort button.
    EXPECT_EQ (p.picker.titleBounds (0).getRight() + 8, list.getX() + list.alphabeticButton().getX());
    const auto [first, second] = p.picker.columnWidths (900);
    const int columns[] = { 18, 18 + first, 18 + first + second };
    for (int i = 0; i < 3; ++i)
        EXPECT_GE (p.picker.titleBounds (i).getX(), columns[i] + 12 + 24) << i << ": right of the step number";
    EXPECT_EQ (ExportSoundPicker::columnTitle (3), "");
    // The footer is laid out from the right: Use this starts at 900 - 18 - 112 = 770, Cancel ends
    // 8 px before it at 762, and the facts end 16 px before Cancel.
    EXPECT_EQ (p.picker.useButton().getBounds(), juce::Rectangle<int> (900 - 18 - 112, 600 - 42, 112, 30));
    EXPECT_EQ (p.picker.cancelButton().getRight(), p.picker.useButton().getX() - 8);
    EXPECT_EQ (p.picker.factsArea().getRight(), p.picker.cancelButton().getX() - 16);

    // A narrow window shrinks the widest facts, never below 60 px.
    p.picker.setInstrumentChoice ("vst3:pads", "A very long instrument name that takes far more room than there is", "Maker");
    std::vector<ExportSoundProject> projects { soundProject (1, "A project name much too long for the little room that is left",
                                                             { soundTrack (11, "A track name much too long as well for that room") }) };
    p.picker.setProjects (projects);
    p.picker.chooseProject (0);
    // The smallest allowed window, so the long names set above cannot fit at full width.
    p.picker.setSize (760, 480);
    const auto widths = p.picker.factWidths();
    ASSERT_EQ (widths.size(), 4u);
    // Four facts have three gaps of 22 px between them, 66 px in total. Gaps and shrunken widths
    // together must fit the area left of Cancel, or the facts would run under the buttons.
    int total = 22 * 3;
    for (int w : widths)
    {
        EXPECT_GE (w, 60);
        total += w;
    }
    EXPECT_LE (total, p.picker.factsArea().getWidth());
    const auto text = tonvik::test::paintedText (body);
    EXPECT_TRUE (text.has ("PRESETFROMTRACK"));
    EXPECT_TRUE (text.has ("Presetfrom"));
}
