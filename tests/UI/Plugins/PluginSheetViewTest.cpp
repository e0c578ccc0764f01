/*
 * Checks the sheet that describes one plugin: its hint text, painted head, actions, wrapping and
 * project tab. Each test feeds a row through setRow, whose second argument says whether counting
 * is still going on, and the tab tests also fill soundList with projects. Results are read from
 * accessors, from the painted text, or from callbacks that the test records.
 */
#include "../PaintedText.h"
#include "SoundProjectsForTest.h"
#include "UI/Theme/Palette.h"
#include "UI/Plugins/PluginSheetView.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// A missing instrument that fills every part of the sheet; tests change single fields from here.
// The counts are set apart from the list: the facts line says 3 projects although projects holds 5
// entries.
PluginOverviewRow missingPlugin()
{
    PluginOverviewRow row;
    row.key = "serum";
    row.name = "Serum";
    row.maker = "Xfer Records";
    row.subtype = "synthesizer";
    row.formats = { "VST3", "AU" };
    row.projectCount = 3;
    row.trackCount = 5;
    row.uncheckedProjectCount = 1;
    row.newestYear = 2024;
    row.status = PluginOverviewStatus::missing;
    row.isInstrument = true;
    row.similarInstalled = { "Serum 2", "Vital" };
    row.projects.resize (5);
    return row;
}

// Gives the sheet its size on construction, so that layout and painting have room. The width of
// 420 lets the find and export actions share a line, which the wrapping test relies on.
struct Sheet : PluginSheetView
{
    Sheet() { setSize (420, 800); }
};
} // namespace

TEST (PluginSheetView, HintSentencesInTheirOrder)
{
    auto row = missingPlugin();
    // The parts are joined by single spaces in a fixed order, and the list of similar plugins ends
    // without a full stop.
    EXPECT_EQ (PluginSheetView::hintText (row),
               "Not installed on this computer. 3 projects may not open correctly without it. "
               "Similar installed: Serum 2, Vital 1 project could not be checked");
    row.projectCount = 1;
    row.similarInstalled.clear();
    row.uncheckedProjectCount = 4;
    EXPECT_EQ (PluginSheetView::hintText (row),
               "Not installed on this computer. 1 project may not open correctly without it. 4 projects could not be checked");
    // Both changes are needed for an empty hint: the status removes the missing sentence and the
    // zero removes the unchecked one.
    row.status = PluginOverviewStatus::installed;
    row.uncheckedProjectCount = 0;
    EXPECT_EQ (PluginSheetView::hintText (row), "");
}

TEST (PluginSheetView, HeadFactsAndHintArePainted)
{
    Sheet sheet;
    EXPECT_FALSE (sheet.soundList.isVisible());
    EXPECT_FALSE (sheet.tabs().isVisible());

    const auto row = missingPlugin();
    sheet.setRow (&row, false);
    sheet.soundList.setProjects (soundProjects());
    const auto text = paintedText (sheet);
    const auto* name = text.find ("Serum");
    // ASSERT rather than EXPECT, because the next line dereferences the pointer and the test has
    // to stop if the name was not painted.
    ASSERT_NE (name, nullptr);
    EXPECT_FLOAT_EQ (name->height, 19.0f);
    EXPECT_EQ (sheet.factsText(), "3 projects, 5 tracks, newest 2024");
    EXPECT_TRUE (text.has ("3 projects, 5 tracks, newest 2024"));
    EXPECT_TRUE (text.has ("Similar installed: Serum 2, Vital"));
    EXPECT_EQ (text.colourOf ("Missing"), Palette::danger);
    // The middle dot is not ASCII, so the literal has to be decoded as UTF-8 to compare equal.
    EXPECT_EQ (sheet.typeText(), juce::String::fromUTF8 ("Instrument · Synthesizer"));
    EXPECT_TRUE (text.has ("VST3") && text.has ("AU"));
    EXPECT_FALSE (sheet.hintBounds().isEmpty());
    EXPECT_TRUE (text.has ("Instrument only, without the track's effects."));
    EXPECT_EQ (sheet.tabs().getTabComponent (0)->getName(), "Projects (5)");
    EXPECT_EQ (sheet.foldAllButton().getButtonText(), "Collapse all");

    auto undated = row;
    // Without a year the facts line keeps its shape and shows a dash instead of dropping the last
    // part.
    undated.newestYear.reset();
    sheet.setRow (&undated, false);
    EXPECT_EQ (sheet.factsText(), "3 projects, 5 tracks, newest -");
}

TEST (PluginSheetView, ActionsFollowTheRowAndRaiseTheirCallbacks)
{
    Sheet sheet;
    // The three callbacks write to one list with their own prefix, so a single comparison later
    // checks order and arguments. Find and export receive the row's key, while show receives the
    // file paths.
    juce::StringArray calls;
    sheet.onFindClips = [&] (const juce::String& key) { calls.add ("find " + key); };
    sheet.onExportProjectList = [&] (const juce::String& key) { calls.add ("export " + key); };
    sheet.onShowPluginFile = [&] (const juce::StringArray& files) { calls.add ("show " + files.joinIntoString (",")); };

    auto row = missingPlugin();
    // A shared name rules out finding clips but not exporting. The show action is off for another
    // reason: this row has no plugin files yet.
    row.uniqueName = false;
    sheet.setRow (&row, false);
    EXPECT_FALSE (sheet.showFileAction().isEnabled());
    EXPECT_FALSE (sheet.findClipsAction().isEnabled());
    EXPECT_EQ (sheet.findClipsAction().getTooltip(), "Several plugins share this name. Choose it in the Filter studio.");
    EXPECT_TRUE (sheet.exportListAction().isEnabled());
    // Calling onClick bypasses the disabled state, so this checks that the handler itself does
    // nothing when the file list is empty.
    sheet.showFileAction().onClick();
    EXPECT_TRUE (calls.isEmpty()) << "no files, nothing to show";

    row.uniqueName = true;
    row.pluginFiles = { "/p/Serum.vst3" };
    // Counting switches off find and export even though the name is unique again; showing the file
    // needs only the paths.
    sheet.setRow (&row, true);
    EXPECT_FALSE (sheet.exportListAction().isEnabled()) << "not while counting";
    EXPECT_FALSE (sheet.findClipsAction().isEnabled());
    EXPECT_TRUE (sheet.showFileAction().isEnabled());
    sheet.setRow (&row, false);
    sheet.findClipsAction().onClick();
    sheet.exportListAction().onClick();
    sheet.showFileAction().onClick();
    EXPECT_EQ (calls, (juce::StringArray { "find serum", "export serum", "show /p/Serum.vst3" }));
    EXPECT_EQ (sheet.getTooltip(), "");

    row.status = PluginOverviewStatus::otherFormat;
    row.installedFormats = { "AU" };
    sheet.setRow (&row, false);
    EXPECT_EQ (sheet.getTooltip(), "Your projects use VST3, AU. On this computer only AU is installed.");

    // A null row empties the sheet. The click below must not reuse the key of the row shown
    // before, so the count of calls stays at 3.
    sheet.setRow (nullptr, false);
    EXPECT_FALSE (sheet.findClipsAction().isVisible());
    EXPECT_TRUE (sheet.shownKey().isEmpty());
    sheet.findClipsAction().onClick();
    EXPECT_EQ (calls.size(), 3);
}

TEST (PluginSheetView, ANarrowSheetWrapsItsActions)
{
    Sheet sheet;
    const auto row = missingPlugin();
    sheet.setRow (&row, false);
    const int firstLine = sheet.findClipsAction().getY();
    EXPECT_EQ (sheet.exportListAction().getY(), firstLine);
    // Positions are compared with each other, not with fixed pixels, so the checks hold whatever
    // height the buttons have.
    sheet.setSize (200, 800);
    EXPECT_GT (sheet.exportListAction().getY(), firstLine);
    EXPECT_FALSE (sheet.exportListAction().getBounds().intersects (sheet.findClipsAction().getBounds()));
    EXPECT_FALSE (sheet.showFileAction().getBounds().intersects (sheet.exportListAction().getBounds()));
    EXPECT_GT (sheet.hintBounds().getY(), sheet.showFileAction().getBottom()) << "the hint moves below the last line";
}

TEST (PluginSheetView, TheTabCountsWhatTheSearchFindsAndTheFoldButtonNeedsTracks)
{
    Sheet sheet;
    const auto row = missingPlugin();
    sheet.setRow (&row, false);
    sheet.soundList.setProjects (soundProjects());
    sheet.soundList.searchField().setTextSilently ("pad");
    // Called by hand so that the filter runs at once. Two of the five projects match "pad", and
    // the title returns to the plain total when the search is cleared.
    sheet.soundList.searchChanged();
    EXPECT_EQ (sheet.tabs().getTabComponent (0)->getName(), "Projects (2 of 5)");
    sheet.soundList.clearSearch();
    EXPECT_EQ (sheet.tabs().getTabComponent (0)->getName(), "Projects (5)");

    sheet.foldAllButton().onClick();
    EXPECT_FALSE (sheet.soundList.allOpen());
    EXPECT_EQ (sheet.foldAllButton().getButtonText(), "Expand all");

    // With no match the button is only disabled; with the trackless project further down it
    // disappears altogether.
    sheet.soundList.searchField().setTextSilently ("xyz");
    sheet.soundList.searchChanged();
    EXPECT_FALSE (sheet.foldAllButton().isEnabled());
    const auto text = paintedText (sheet);
    EXPECT_TRUE (text.has ("No project or track matches \"xyz\"."));

    sheet.soundList.setProjects ({ soundProject (9, "Empty", {}) });
    EXPECT_FALSE (sheet.foldAllButton().isVisible());
}
