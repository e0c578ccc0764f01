/*
 * Exercises the filter panel of the Music DNA page and its parts, the folder picker, the year
 * picker and the row about undated songs, without opening a window. The tests feed in made-up view
 * data, call the widgets' own click, drag and commit methods at points read from their layout, and
 * check what the callbacks report, what is painted and how much height is asked for. State builds
 * up within a test, so later expectations rest on the steps before them.
 */
#include "UI/Contrast.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include "UI/Library/DawFilterBar.h"
#include "UI/MusicDna/MusicDnaFilterBar.h"
#include "UI/MusicDna/MusicDnaYearsRow.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
using Folder = MusicDnaFilterView::Folder;

/** A text editor tells of a change asynchronously. */
void type (juce::TextEditor& field, const juce::String& text)
{
    field.setText (text, juce::sendNotification);
    // Without running the loop the change would still be waiting in the queue and the next check
    // would see the old matches.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

// Song counts rise with the index (10, 11, 12 ...), so the last folder made has the most songs.
// The default index of -1 selects none.
std::vector<Folder> foldersOf (int n, int selectedIndex = -1)
{
    std::vector<Folder> made;
    for (int i = 0; i < n; ++i)
        made.push_back ({ "/music/f" + juce::String (i), "Folder " + juce::String (i), 10 + i, i == selectedIndex });
    return made;
}

MusicDnaFilterView viewWithDaws (std::initializer_list<std::pair<const char*, bool>> daws)
{
    MusicDnaFilterView view;
    for (auto [key, selected] : daws)
        view.daws.push_back ({ key, 5, selected });
    // Derived from the entries, so that the flag can't contradict the selection a test asks for.
    view.filtered = std::any_of (view.daws.begin(), view.daws.end(), [] (const auto& d) { return d.selected; });
    return view;
}

TEST (MusicDnaFilterBar, HeaderValuesAndTheClearLink)
{
    MusicDnaFilterBar bar;
    bar.setSize (250, 600);
    bar.setFilter (viewWithDaws ({ { "ableton", false }, { "reaper", false } }));
    EXPECT_EQ (bar.dawValue(), "Any");
    EXPECT_EQ (bar.folderValue(), "Any");
    EXPECT_EQ (bar.yearValue(), "Any");
    int cleared = 0;
    bar.onClearFilters = [&] { ++cleared; };
    // With no filter set the click must not reach the callback, and the link is drawn in grey
    // instead of orange.
    bar.clearClicked();
    EXPECT_EQ (cleared, 0) << "nothing to clear";
    auto painted = paintedText (bar);
    EXPECT_EQ (painted.colourOf ("Clear"), juce::Colour (0xFF6A7078));
    EXPECT_TRUE (painted.has ("FILTERS"));
    EXPECT_TRUE (painted.has ("Favorites only"));

    bar.setFilter (viewWithDaws ({ { "ableton", true }, { "reaper", false } }));
    EXPECT_EQ (bar.dawValue(), DawFilterBar::dawName ("ableton"));
    bar.setFilter (viewWithDaws ({ { "ableton", true }, { "reaper", true } }));
    EXPECT_EQ (bar.dawValue(), "2 selected");
    bar.clearClicked();
    EXPECT_EQ (cleared, 1);
    EXPECT_EQ (paintedText (bar).colourOf ("Clear"), juce::Colour (0xFFFF8C00));
}

// Where "Clear" is a longer word the link is as wide as the word, so none of it is cut off.
TEST (MusicDnaFilterBar, TheClearLinkHoldsItsWordInEveryLanguage)
{
    // The literal is split because "c" is a hex digit: written in one piece, the escape before it
    // would swallow it.
    const auto german = juce::String::fromUTF8 ("Zur\xc3\xbc" "cksetzen");
    // The mappings are global and take ownership of the object. Resetting them to null at the end
    // deletes it and keeps later tests in the same process from seeing German texts.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings ("language: German\n\"Clear\" = \"" + german + "\"\n", false));
    MusicDnaFilterBar bar;
    bar.setSize (250, 600);
    bar.setFilter (viewWithDaws ({ { "ableton", true } }));
    EXPECT_TRUE (paintedText (bar).has (german));
    // The right edge stays 12 px inside the panel, so a longer word widens the link to the left.
    EXPECT_EQ (bar.clearBounds().getRight(), 250 - 12);
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST (MusicDnaFilterBar, CountLinesCanBeReadOnThePanel)
{
    // Checks the measure itself before relying on it: black on white gives the highest possible
    // ratio, 21, and the line colour at 1.43 is far below the 4.5 asked of text further down.
    EXPECT_NEAR (contrastRatio (juce::Colour (0xFF333840), juce::Colour (0xFF1A1D21)), 1.43, 0.01) << "the line colour";
    EXPECT_NEAR (contrastRatio (juce::Colours::black, juce::Colours::white), 21.0, 1e-9);

    MusicDnaFilterBar bar;
    bar.setSize (250, 700);
    bar.setFilter (viewWithDaws ({ { "ableton", false } }));
    bar.setCounts ({ "12 songs from 30 projects", "4 songs without a year" });
    juce::Image picture;
    const auto painted = paintedText (bar, &picture);
    // The background is taken from a painted pixel near the left edge at the height of the count
    // lines, so the ratio is measured against what is really drawn there.
    const auto panel = picture.getPixelAt (2, bar.countBounds().getY());
    EXPECT_EQ (panel, juce::Colour (0xFF1A1D21));
    for (const auto* line : { "12 songs from 30 projects", "4 songs without a year" })
    {
        ASSERT_TRUE (painted.has (line)) << line;
        EXPECT_GE (contrastRatio (painted.colourOf (line), panel), 4.5) << line;
    }
}

TEST (MusicDnaFilterBar, FoldingClicksAndTheClearMarks)
{
    MusicDnaFilterBar bar;
    bar.setSize (250, 800);
    auto view = viewWithDaws ({ { "ableton", true }, { "reaper", false } });
    view.folders = foldersOf (2);
    view.years = { { 2019, 3 }, { 2020, 4 } };
    bar.setFilter (view);
    bar.setCounts ({});

    std::vector<juce::String> clicked;
    int dawsCleared = 0, yearsCleared = 0, layouts = 0;
    bar.onDawClicked = [&] (const juce::String& key) { clicked.push_back (key); };
    bar.onDawCleared = [&] { ++dawsCleared; };
    // Counts only a report with both ends open, which is how a cleared year filter arrives.
    bar.onYearsChosen = [&] (auto from, auto to) { yearsCleared += ! from && ! to; };
    bar.onLayoutChanged = [&] { ++layouts; };

    ASSERT_EQ (bar.dawRows().size(), 2u);
    bar.clickAt (bar.dawRows()[1].getCentre());
    EXPECT_EQ (clicked, std::vector<juce::String> { "reaper" });
    const auto dawHeader = bar.sectionHeader (MusicDnaFilterBar::dawSection);
    // In a 250 px wide bar x = 240 hits the right end of the header. There an active section is
    // cleared and stays open, while an inactive one, like the years below, folds.
    bar.clickAt ({ 240, dawHeader.getCentreY() });
    EXPECT_EQ (dawsCleared, 1) << "the clear mark of an active section";
    EXPECT_TRUE (bar.isOpen (MusicDnaFilterBar::dawSection));

    const auto yearsHeader = bar.sectionHeader (MusicDnaFilterBar::yearsSection);
    bar.clickAt ({ 240, yearsHeader.getCentreY() });
    EXPECT_EQ (yearsCleared, 0) << "no year filter: the right end folds";
    EXPECT_FALSE (bar.isOpen (MusicDnaFilterBar::yearsSection));
    EXPECT_EQ (layouts, 1);

    // x = 100 is left of the clear mark, so even the active DAW section folds. Each header is
    // asked for anew because folding a section moves the ones below it.
    bar.clickAt ({ 100, bar.sectionHeader (MusicDnaFilterBar::dawSection).getCentreY() });
    bar.clickAt ({ 100, bar.sectionHeader (MusicDnaFilterBar::folderSection).getCentreY() });
    EXPECT_EQ (bar.heightForWidth (250), 202) << "all folded, no count lines";
    EXPECT_TRUE (bar.dawRows().empty());

    bar.setCounts ({ "All projects: 60 songs from 70 projects." });
    EXPECT_GT (bar.heightForWidth (250), 202 + 16);
    bar.setFilter (view);
    EXPECT_FALSE (bar.isOpen (MusicDnaFilterBar::dawSection)) << "new data keeps the folding";

    MusicDnaFilterBar empty;
    empty.setSize (250, 400);
    empty.setFilter ({});
    // Without DAWs nothing takes up room between the two headers.
    EXPECT_EQ (empty.sectionHeader (MusicDnaFilterBar::folderSection).getY(),
               empty.sectionHeader (MusicDnaFilterBar::dawSection).getBottom());
}

TEST (MusicDnaFolderPicker, ChipsSearchAndToggles)
{
    MusicDnaFolderPicker picker;
    picker.setSize (250, 300);
    picker.setFolders (foldersOf (5));
    EXPECT_FALSE (picker.searchField().isVisible());
    ASSERT_EQ (picker.chipList().size(), 5u);
    EXPECT_EQ (picker.chipList()[0].label, "Folder 4") << "most songs first";
    EXPECT_TRUE (picker.mostUsedBounds().isEmpty());

    juce::StringArray reported { "unset" };
    picker.onSelectionChanged = [&] (juce::StringArray paths) { reported = paths; };
    // Folder 2 has only 12 songs against 14 for Folder 4, yet once chosen it moves to the front of
    // the chips. Toggling it again reports an empty list, not the removed path.
    picker.toggleFolder ("/music/f2");
    EXPECT_EQ (reported, juce::StringArray { "/music/f2" });
    EXPECT_TRUE (picker.chipList()[0].selected);
    picker.toggleFolder ("/music/f2");
    EXPECT_TRUE (reported.isEmpty());

    // The sixth folder is the threshold: from here on the search field and the "most used" heading
    // appear and the chips stop at five.
    picker.setFolders (foldersOf (6));
    EXPECT_TRUE (picker.searchField().isVisible());
    EXPECT_FALSE (picker.mostUsedBounds().isEmpty());
    EXPECT_EQ (picker.chipList().size(), 5u) << "the five most used";

    auto many = foldersOf (14);
    many.push_back ({ "/gone/Old beats", {}, 0, true });
    picker.setFolders (many);
    // The chosen entry without songs gets a chip but is not counted as available, so 15 entries
    // give 14.
    EXPECT_EQ (picker.availableCount(), 14);
    EXPECT_EQ (picker.chipList()[0].label, "Old beats") << "a chosen folder without songs shows its last path element";
    type (picker.searchField(), "  FOLDER 1");
    EXPECT_EQ (picker.matchList().size(), 5u) << "Folder 1, 10..13";
    type (picker.searchField(), "folder");
    // All 14 folders contain the word, but the list of matches ends at eight.
    EXPECT_EQ (picker.matchList().size(), 8u);
    EXPECT_EQ (picker.chipList().size(), 1u) << "while searching only the chosen chip";
    type (picker.searchField(), "zzz");
    EXPECT_TRUE (picker.matchList().empty());
    EXPECT_EQ (picker.contentHeight (250), 34 + 30 + 4) << "search field's bottom + 8";
    // "/music/f13" does not match, since the 3 has to follow the f directly.
    type (picker.searchField(), "music/f3");
    ASSERT_EQ (picker.matchList().size(), 1u) << "the path matches too";

    MusicDnaFolderPicker none;
    none.setFolders ({});
    EXPECT_EQ (none.contentHeight (250), 8);

    MusicDnaFolderPicker wide;
    wide.setSize (200, 100);
    wide.setFolders ({ { "/x", juce::String::repeatedString ("long name ", 10), 3, false } });
    // A label too long for the picker is held to the picker's width less 32 px, here 168.
    EXPECT_EQ (wide.chipList()[0].bounds.getWidth(), 200 - 32);
}

TEST (MusicDnaYearPicker, BarsDragsClicksAndTypedYears)
{
    MusicDnaYearPicker picker;
    picker.setSize (230, 200);
    picker.setYears ({}, {}, {}, {});
    EXPECT_EQ (picker.contentHeight (230), 40);
    EXPECT_EQ (picker.fromEditor().getY(), 4);

    picker.setYears ({ { 2010, 3 }, { 2011, 6 }, { 2014, 2 } }, {}, {}, {});
    // The list runs from the first to the last year without gaps, so 2012 and 2013 are added with
    // no songs. The tallest bar, 2011 with 6 songs, fills the 44 px and an empty year has no
    // height.
    ASSERT_EQ (picker.yearList().size(), 5u);
    EXPECT_EQ (picker.yearList()[2], std::make_pair (2012, 0));
    EXPECT_FLOAT_EQ (picker.barBounds (1).getHeight(), 44.0f);
    EXPECT_FLOAT_EQ (picker.barBounds (2).getHeight(), 0.0f);
    EXPECT_EQ (picker.contentHeight (230), 106);

    std::vector<std::pair<std::optional<int>, std::optional<int>>> reported;
    picker.onRangeChosen = [&] (auto from, auto to) { reported.emplace_back (from, to); };
    std::vector<MusicDnaFilterView::YearBar> bars;
    for (int y = 2010; y <= 2020; ++y)
        bars.push_back ({ y, 1 });
    picker.setYears (bars, {}, {}, {});
    auto xOf = [&] (int year) { return (int) picker.barBounds (year - 2010).getCentreX(); };
    const int barY = picker.bars().getCentreY();
    // Dragging backwards must still give an ordered range. Only the release reports, and its
    // position decides: 2015 was passed on the way, but the result is 2012 to 2018.
    picker.pressAt ({ xOf (2018), barY });
    picker.dragTo (xOf (2015));
    picker.releaseAt (xOf (2012));
    ASSERT_EQ (reported.size(), 1u);
    EXPECT_EQ (reported.back(), std::make_pair (std::optional<int> (2012), std::optional<int> (2018)));

    // While a single year is selected, a click on another one stretches the range to it, 2019
    // becoming 2015 to 2019. Once a range of several years exists, a click starts over with that
    // year alone.
    picker.selectRange (2019, 2019);
    picker.pressAt ({ xOf (2015), barY });
    picker.releaseAt (xOf (2015));
    EXPECT_EQ (reported.back(), std::make_pair (std::optional<int> (2015), std::optional<int> (2019)));
    picker.pressAt ({ xOf (2017), barY });
    picker.releaseAt (xOf (2017));
    EXPECT_EQ (reported.back(), std::make_pair (std::optional<int> (2017), std::optional<int> (2017)));

    const auto before = reported.size();
    picker.pressAt ({ xOf (2017), picker.bars().getBottom() + 2 });
    picker.releaseAt (xOf (2011));
    EXPECT_EQ (reported.size(), before) << "a press below the bars starts no drag";

    // This call reports the range itself, which is the one extra entry counted below. The typed
    // 2021 lies after the end year 2019, so it adds none and only the field being committed turns
    // red.
    picker.selectRange (2015, 2019);
    picker.fromEditor().setText ("2021", juce::dontSendNotification);
    picker.commitField (picker.fromEditor(), true);
    EXPECT_TRUE (picker.fromFieldInvalid());
    EXPECT_FALSE (picker.toFieldInvalid());
    EXPECT_EQ (picker.fromEditor().findColour (juce::TextEditor::outlineColourId), juce::Colour (0xFFE04040));
    EXPECT_EQ (reported.size(), before + 1) << "the reversed range is refused";
    picker.fromEditor().setText ("2017", juce::dontSendNotification);
    picker.commitField (picker.fromEditor(), true);
    EXPECT_FALSE (picker.fromFieldInvalid());
    EXPECT_EQ (reported.back(), std::make_pair (std::optional<int> (2017), std::optional<int> (2019)));
    // An emptied field is valid and leaves that end of the range open.
    picker.toEditor().setText ({}, juce::dontSendNotification);
    picker.commitField (picker.toEditor(), false);
    EXPECT_EQ (reported.back(), std::make_pair (std::optional<int> (2017), std::optional<int>()));
    // The upper end is open by now, so the range is not reversed and the year alone is the reason
    // for the refusal.
    picker.fromEditor().setText ("1850", juce::dontSendNotification);
    picker.commitField (picker.fromEditor(), true);
    EXPECT_TRUE (picker.fromFieldInvalid()) << "outside 1900..2100";

    std::vector<MusicDnaFilterView::Period> periods { { { 2015, 2019 }, "2015-2019", false }, { { 2019, 2019 }, "2019", false } };
    picker.setYears (bars, periods, {}, {});
    ASSERT_EQ (picker.chips().size(), 2u);
    EXPECT_EQ (picker.chips()[0].getX(), 20);
    picker.mouseUp (mouseAt (picker, picker.chips()[1].getCentre().toFloat()));
    EXPECT_EQ (reported.back(), std::make_pair (std::optional<int> (2019), std::optional<int> (2019)));
    EXPECT_TRUE (paintedText (picker).has ("2019-2019"));
}

TEST (MusicDnaYearsRow, HiddenWhenEmptyAndThreeLinesWhenSqueezed)
{
    MusicDnaYearsRow row;
    row.show ({});
    EXPECT_FALSE (row.isVisible());
    EXPECT_EQ (row.heightForWidth (600), 0);
    row.show ("3 songs have no reliable year.");
    EXPECT_TRUE (row.isVisible());
    EXPECT_EQ (row.heightForWidth (600), 32 + 16);
    // Only 5 px are left beside the button, so the text gets a width of 0, never a negative one,
    // and the height is 70.
    EXPECT_EQ (row.heightForWidth (row.button().preferredWidth() + 5), 70);
    row.setSize (row.button().preferredWidth() + 5, 70);
    EXPECT_EQ (row.textBounds().getWidth(), 0);
}
} // namespace
} // namespace tonvik::test
