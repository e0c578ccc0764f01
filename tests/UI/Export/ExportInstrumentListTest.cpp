/*
 * Checks how the instrument list turns items, a stored choice and a search text into rows, and how
 * it answers clicks, keys, sort buttons and scrolling. A fixture records chosen item numbers, and
 * the tests compare shownRows() with expected vectors. Numbers from 0 up are indexes into the
 * items passed in; -1 is the default row, -2 the note that nothing was found, -3 the missing
 * choice, -4 the stock heading and -5 the installed heading. Sort mode and its callback are
 * process-wide, so tests restore them through SortReset.
 */
#include "UI/Export/ExportInstrumentList.h"

#include "../PaintedText.h"
#include "Support/MessagePump.h"
#include "../UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using List = ExportInstrumentList;
using Mode = ExportInstrumentSort::SortMode;

// Builds a selectable item from literals. An empty id makes an item that can be recognised by name
// and vendor alone, and the count stays at -1 unless a test sets a number of uses.
ExportInstrumentItem item (const char* name, const char* format, const char* id = "", const char* vendor = "", int count = -1)
{
    ExportInstrumentItem i;
    i.name = name;
    i.format = format;
    i.pluginId = id;
    i.vendor = vendor;
    i.projectCount = count;
    i.selectable = true;
    return i;
}

/** The process-wide order is shared by every list: each case starts from "A to Z". */
struct SortReset
{
    SortReset() { ExportInstrumentSort::setMode (Mode::alphabetic), ExportInstrumentSort::setChangedCallback (nullptr); }
    ~SortReset() { ExportInstrumentSort::setMode (Mode::alphabetic), ExportInstrumentSort::setChangedCallback (nullptr); }
};

/** The field tells its listeners asynchronously. */
void typeInto (juce::TextEditor& field, const juce::String& text)
{
    // The flag true makes the editor send its change message; without it the filter would not hear
    // of the new text. The short pump then delivers that message before the caller looks at the
    // rows.
    field.setText (text, true);
    tonvik::test::pumpMessagesFor (10);
}

// Member order matters. reset is built first, so the list opens in A to Z order, and is destroyed
// last, after the list is gone. items, chosen and dismissed come before view because its
// constructor receives the items and callbacks that write to them. Those callbacks capture this,
// so a Fixture must stay where it was built.
struct Fixture
{
    // The choice callback notes the item number and answers true, like an owner that accepts the
    // choice. No closed callback is given; the Escape test covers that one.
    explicit Fixture (std::vector<ExportInstrumentItem> list, List::State state = {}, int height = 400)
        : items (std::move (list)),
          view (items, state, [this] (int i) { chosen.push_back (i); return true; }, [this] { ++dismissed; }, nullptr)
    {
        view.setSize (300, height);
    }
    SortReset reset;
    std::vector<ExportInstrumentItem> items;
    std::vector<int> chosen;
    int dismissed = 0;
    List view;
};
} // namespace

TEST (ExportInstrumentList, RowsFooterAndFilterTable)
{
    // The position in this vector is the number expected in the rows: Zebra is 0, Simpler 1 and
    // Alpha 2. So { -1, -4, 1, -5, 2, 0 } reads as default row, stock heading, Simpler, installed
    // heading, Alpha, Zebra: grouping comes before name order.
    const std::vector<ExportInstrumentItem> mixed { item ("Zebra", "vst3", "vst3:z", "Maker"), item ("Simpler", "stock", "stock:ableton:s"),
                                                    item ("Alpha", "clap", "clap:a", "Other") };
    List::State missing;
    missing.name = "Gone";
    missing.missing = true;
    auto missingOsc = missing;
    missingOsc.defaultIsOsc = true;
    struct Case
    {
        const char* what;
        std::vector<ExportInstrumentItem> items;
        List::State state;
        juce::String filter;
        std::vector<int> rows;
        juce::String footer;
    };
    // "OTHER" finds Alpha through its vendor, ignoring case, and keeps the installed heading
    // although Simpler is filtered out. Stock in the full list decides whether headings are used
    // at all, and a passing item decides whether its heading is shown. A missing choice outranks
    // the search result: with "qqq" its row -3 replaces -2, and its text replaces "0 matches".
    const std::vector<Case> cases {
        { "empty list", {}, {}, "", { -1, -2 }, "" },
        { "empty with a missing choice", {}, missing, "", { -1, -3 }, "Your last choice is not installed. Export adds no instrument." },
        { "missing, 3x Osc default", {}, missingOsc, "", { -1, -3 }, "Your last choice is not installed. Export uses 3x Osc." },
        { "stock heading first, then installed plugins", mixed, {}, "", { -1, -4, 1, -5, 2, 0 }, "" },
        { "no stock: no headings", { mixed[0], mixed[2] }, {}, "", { -1, 1, 0 }, "" },
        { "nothing matches", mixed, {}, "qqq", { -1, -2 }, "0 matches" },
        { "nothing matches with a missing choice", mixed, missing, "qqq", { -1, -3 }, "Your last choice is not installed. Export adds no instrument." },
        { "vendor matches, headings only above passing items", mixed, {}, "OTHER", { -1, -5, 2 }, "1 matches" },
    };
    for (const auto& c : cases)
    {
        Fixture f (c.items, c.state);
        typeInto (f.view.searchField(), c.filter);
        EXPECT_EQ (f.view.shownRows(), c.rows) << c.what;
        EXPECT_EQ (f.view.footerText(), c.footer) << c.what;
        // A missing choice or a non-empty filter opens the footer; with neither it stays closed.
        EXPECT_EQ (f.view.footerShown(), c.state.missing || c.filter.isNotEmpty()) << c.what;
        EXPECT_EQ (f.view.visibleCount(), (int) c.rows.size()) << c.what;
    }
}

TEST (ExportInstrumentList, DisplayVendorIsSearchedWhenVendorIsEmpty)
{
    // vendor stays empty, so both the match and the painted maker have to come from displayVendor.
    // Painted text is compared without spaces, hence "LearnedMaker".
    auto learned = item ("Pads", "vst3");
    learned.displayVendor = "Learned Maker";
    Fixture f ({ learned });
    typeInto (f.view.searchField(), "learned");
    EXPECT_EQ (f.view.shownRows(), (std::vector<int> { -1, 0 }));
    const auto text = tonvik::test::paintedText (f.view.rowsComponent()).all();
    EXPECT_TRUE (text.contains ("LearnedMaker"));
}

TEST (ExportInstrumentList, CurrentChoice)
{
    std::vector<ExportInstrumentItem> items { item ("Pads", "vst3", "vst3:p", "Maker"), item ("Keys", "au", "", "Maker"),
                                              item ("Twin", "au", "", "Same"), item ("Twin", "au", "", "Same") };
    auto state = [] (const char* id, const char* name, const char* vendor) {
        List::State s;
        s.pluginId = id;
        s.name = name;
        s.vendor = vendor;
        return s;
    };
    struct Case
    {
        const char* what;
        List::State state;
        std::vector<bool> selected;
    };
    // An identity decides by itself: "vst3:p" selects Pads although the stored name differs. Name
    // and vendor serve for items without identity and must point to a single one; Twin from Same
    // fits items 2 and 3, so neither is marked. "au:x" with Pads and Maker fits item 0 by name,
    // but that item has an identity of its own and stays unselected.
    for (const auto& c : { Case { "by identity", state ("vst3:p", "Other name", ""), { true, false, false, false } },
                           Case { "by name and vendor without identity", state ("", "Keys", "Maker"), { false, true, false, false } },
                           Case { "two alike are never the choice", state ("", "Twin", "Same"), { false, false, false, false } },
                           Case { "an item with identity is not matched by name", state ("au:x", "Pads", "Maker"), { false, false, false, false } },
                           Case { "nothing chosen", state ("", "", ""), { false, false, false, false } } })
    {
        Fixture f (items, c.state);
        for (int i = 0; i < (int) items.size(); ++i)
            EXPECT_EQ (f.view.isSelectedPlugin (i), c.selected[(size_t) i]) << c.what << " item " << i;
    }

    Fixture none (items);
    EXPECT_TRUE (none.view.selectedChoiceIsVisible()) << "the default row shows the empty choice";
    // A missing choice gets its own row -3, while an unlisted one is reported as not visible.
    List::State unlisted;
    unlisted.name = "Elsewhere";
    unlisted.unlisted = true;
    Fixture elsewhere (items, unlisted);
    EXPECT_FALSE (elsewhere.view.selectedChoiceIsVisible());
}

TEST (ExportInstrumentList, ChoosingAndClicks)
{
    auto locked = item ("Locked", "vst3", "vst3:l");
    locked.selectable = false;
    List::State missing;
    missing.name = "Gone";
    missing.missing = true;
    Fixture f ({ item ("Simpler", "stock", "stock:ableton:s"), locked, item ("Open", "vst3", "vst3:o") }, missing);
    ASSERT_EQ (f.view.shownRows(), (std::vector<int> { -1, -3, -4, 0, -5, 1, 2 }));

    // choose() takes a row number, not an item index. Rows 1, 2 and 4 are the missing choice and
    // the two headings, row 5 holds the locked item, 7 and 99 lie past the last row 6, and -2
    // names no row. A refusal must not reach the callback either.
    for (int r : { 1, 2, 4, 5, 7, 99, -2 })
        EXPECT_FALSE (f.view.choose (r)) << "row " << r;
    EXPECT_TRUE (f.chosen.empty());
    // Row 6 holds item 2. Row 0 is the default, which the callback receives as -1, and passing -1
    // itself as the row takes the default as well.
    EXPECT_TRUE (f.view.choose (6));
    EXPECT_TRUE (f.view.choose (0));
    EXPECT_TRUE (f.view.choose (-1));
    EXPECT_EQ (f.chosen, (std::vector<int> { 2, -1, -1 }));

    // A release on the rows picks the row under it; below the last row nothing.
    f.chosen.clear();
    auto& rows = f.view.rowsComponent();
    // A height of 3.5 rows is the middle of row 3, which shows item 0. Seven rows end at 7 row
    // heights, so 7.5 lands below them and adds nothing to chosen.
    rows.mouseUp (tonvik::test::mouseAt (rows, { 20.0f, 3.5f * List::rowHeight }, { 20.0f, 3.5f * List::rowHeight }));
    rows.mouseUp (tonvik::test::mouseAt (rows, { 20.0f, 7.5f * List::rowHeight }, { 20.0f, 7.5f * List::rowHeight }));
    EXPECT_EQ (f.chosen, (std::vector<int> { 0 }));
}

TEST (ExportInstrumentList, EscapeDismissesAndDestructionTellsClosed)
{
    SortReset reset;
    std::vector<ExportInstrumentItem> items;
    int dismissed = 0, closed = 0;
    {
        // The inner scope destroys the list before the counters are read, because closed is called
        // on destruction and not on Escape: it is still 0 after both dismissals. Escape typed in
        // the search field arrives through onEscapeKey, which accounts for the second dismissal.
        List view (items, {}, nullptr, [&] { ++dismissed; }, [&] { ++closed; });
        EXPECT_TRUE (view.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_FALSE (view.keyPressed (juce::KeyPress ('a')));
        view.searchField().onEscapeKey();
        EXPECT_TRUE (view.choose (0)) << "without a callback a choice counts as taken";
        EXPECT_EQ (closed, 0);
    }
    EXPECT_EQ (dismissed, 2);
    EXPECT_EQ (closed, 1);
}

TEST (ExportInstrumentList, SortButtonsSetTheSharedModeAndTellTheOwner)
{
    // Item 1 is named "a", so A to Z shows it above item 0.
    Fixture f ({ item ("b", "vst3", "vst3:b", "", 1), item ("a", "vst3", "vst3:a", "", 9) });
    std::vector<Mode> told;
    ExportInstrumentSort::setChangedCallback ([&] (Mode m) { told.push_back (m); });
    EXPECT_TRUE (f.view.alphabeticButton().getToggleState());
    EXPECT_EQ (f.view.shownRows(), (std::vector<int> { -1, 1, 0 }));

    // triggerClick() posts the click instead of running it, so messages are pumped until the
    // callback has been told. The vector with one entry also checks that one click has told the
    // owner once.
    f.view.mostUsedButton().triggerClick();
    tonvik::test::pumpMessagesUntil ([&] { return ! told.empty(); });
    EXPECT_EQ (ExportInstrumentSort::mode(), Mode::mostUsed);
    EXPECT_TRUE (f.view.mostUsedButton().getToggleState());
    EXPECT_FALSE (f.view.alphabeticButton().getToggleState());
    EXPECT_EQ (told, (std::vector<Mode> { Mode::mostUsed }));

    // A list opened later shows the mode chosen last.
    std::vector<ExportInstrumentItem> items { item ("x", "vst3") };
    List later (items, {}, nullptr, nullptr, nullptr);
    EXPECT_TRUE (later.mostUsedButton().getToggleState());
    // A change made through this second list reaches the callback installed before the list
    // existed, since the callback belongs to the shared mode and not to a list.
    later.setMode (Mode::alphabetic);
    EXPECT_EQ (told.back(), Mode::alphabetic);
}

TEST (ExportInstrumentList, ScrollKeepsOrCentresTheChoice)
{
    std::vector<ExportInstrumentItem> items;
    // Two-digit numbers make A to Z agree with index order; unpadded, "Synth 10" could come before
    // "Synth 2". The raw pointer stays valid because the formatted string lives until the end of
    // the statement, by which time item() has stored the text.
    for (int i = 0; i < 60; ++i)
        items.push_back (item (juce::String::formatted ("Synth %02d", i).toRawUTF8(), "vst3", "", "", 60 - i));
    items[30].pluginId = "vst3:chosen";
    List::State chosen;
    chosen.pluginId = "vst3:chosen";
    chosen.name = items[30].name;
    Fixture f (items, chosen, 84 + 240 + 30);
    auto& view = f.view.viewport();
    const int viewHeight = view.getHeight();
    // Row 0 is the default and without stock items there are no headings, so item 30 sits in row
    // 31.
    const int rowTop = List::rowHeight * 31;
    EXPECT_EQ (view.getViewPositionY(), rowTop - (viewHeight - List::rowHeight) / 2) << "opening centres the choice";

    // The choice now starts two row heights below the top edge, still inside the view, so a
    // refresh has no reason to scroll.
    view.setViewPosition (0, rowTop - 2 * List::rowHeight);
    f.view.refreshRows (true);
    EXPECT_EQ (view.getViewPositionY(), rowTop - 2 * List::rowHeight) << "a visible choice keeps the position";
    view.setViewPosition (0, 0);
    f.view.refreshRows (true);
    // Coming from the top, the smallest move that shows the whole row brings its lower edge to the
    // lower edge of the view.
    EXPECT_EQ (view.getViewPositionY(), rowTop + List::rowHeight - viewHeight) << "scrolled only as far as needed";
    EXPECT_TRUE (f.view.selectedChoiceIsVisible());
}

TEST (ExportInstrumentList, RowPaintingAndTagPlace)
{
    List::State missing;
    missing.name = "Gone Synth";
    missing.vendor = "Old Maker";
    missing.missing = true;
    Fixture f ({ item ("Simpler", "stock", "stock:ableton:s"), item ("Pads.vst3", "vst3", "vst3:p", "Maker", 7) }, missing);
    juce::Image picture;
    const auto text = tonvik::test::paintedText (f.view.rowsComponent(), &picture);
    for (auto* word : { "Noinstrument(default)", "GoneSynth(notfound)", "OldMaker", "STOCKINSTRUMENTS", "INSTALLEDPLUGINS", "Pads", "VST3", "7" })
        EXPECT_TRUE (text.has (word)) << word;
    EXPECT_FALSE (text.has ("Pads.vst3"));
    EXPECT_TRUE (tonvik::test::near (text.colourOf ("GoneSynth"), juce::Colour (0xffecd23c)));

    // The rows are -1, -3, -4, 0, -5, 1, which puts Simpler in row 3 and Pads in row 5.
    const int pads = 5;
    ASSERT_EQ (f.view.shownRows()[(size_t) pads], 1);
    const auto tag = f.view.formatTagBounds (pads);
    const juce::Rectangle<int> row (0, List::rowHeight * pads, f.view.rowsComponent().getWidth(), List::rowHeight);
    EXPECT_TRUE (row.contains (tag));
    // The tag starts where the name area ends or further right, so a long name cannot run under
    // it.
    EXPECT_GE (tag.getX(), f.view.nameBounds (pads).getRight());
    EXPECT_TRUE (f.view.formatTagBounds (3).isEmpty()) << "stock instruments have no tag";

    Fixture empty ({});
    EXPECT_TRUE (tonvik::test::paintedText (empty.view.rowsComponent()).all().contains ("Noinstrumentsfound"));
}

TEST (ExportInstrumentList, LayoutOfTheHeader)
{
    Fixture f ({}, {}, 100);
    auto& most = f.view.mostUsedButton();
    auto& az = f.view.alphabeticButton();
    // The header is measured from the right: the last button ends 8 px before the edge and A to Z
    // ends 4 px before that button. The search field runs from 12 to 292, which is 300 - 12 - 8 =
    // 280 px, and ends at y 78.
    EXPECT_EQ (most.getRight(), 300 - 8);
    EXPECT_EQ (most.getWidth(), List::sortWidth (most));
    EXPECT_EQ (az.getRight(), most.getX() - 4);
    EXPECT_EQ (f.view.searchField().getBounds(), juce::Rectangle<int> (12, 48, 280, 30));
    EXPECT_EQ (f.view.viewport().getHeight(), 0) << "below 115 px the rows get no room";
    // At 10 px the margins alone exceed the width; the rows are held at 1 px instead of going to
    // zero or below.
    f.view.setSize (10, 300);
    EXPECT_EQ (f.view.rowsComponent().getWidth(), 1);
}
