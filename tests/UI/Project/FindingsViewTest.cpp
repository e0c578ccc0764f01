/*
 * Checks the list of notes from a project import: its footer, the bar that marks losses, the
 * selection and the sorting. A note has no id, so the view remembers the selected one by a key
 * made from its contents. Notes with the same text and detail share that key and look selected
 * together, although the list holds one selected row. The key also brings the selection back after
 * a sort or new rows, as long as such a note is still there.
 */
#include "UI/Theme/Palette.h"
#include "UI/Project/FindingsView.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// `loss` and `named` come in the other order here than in the row type. Both are bools, so
// swapping them would still compile.
FindingRowView finding (const juce::String& text, const juce::String& detail, bool loss = false, bool named = true)
{
    return { text, detail, named, loss };
}

// Rows 0 and 2 are equal on purpose, for the tests of twins. Rows 1 and 3 are losses, and the last
// row is not named, which gives it a fainter colour.
std::vector<FindingRowView> notes()
{
    return { finding ("Automation was not imported", "3"), finding ("Clips were left out", "2", true),
             finding ("Automation was not imported", "3"), finding ("Bends were dropped", "12", true),
             finding ("code_x", "1", false, false) };
}

// Starts without rows, so each test sets its own.
struct View : FindingsView
{
    View() { setSize (1000, 400); }

    juce::StringArray texts() const
    {
        juce::StringArray shown;
        for (const auto& row : rowsShown())
            shown.add (row.text);
        return shown;
    }
};
} // namespace

TEST (FindingsView, EmptyListExplainsItself)
{
    View view;
    view.setRows ({});
    EXPECT_EQ (FindingsView::emptyText(), "Nothing was reported while importing this project.\n"
                                          "That is not the same as nothing being left out: it means nothing was flagged.");
    // The footer is about losses, so it says the same for an empty list as for notes without a
    // loss.
    EXPECT_EQ (view.footerText(), "None of these is a loss. Tonvik says what it did not take over instead of quietly leaving it out.");
    const auto text = paintedText (view);
    EXPECT_TRUE (text.has ("Nothing was reported while importing this project."));
    EXPECT_TRUE (text.has ("None of these is a loss."));
}

TEST (FindingsView, LossesAreCountedByRowAndMarked)
{
    View view;
    view.setRows (notes());
    EXPECT_EQ (view.footerText(),
               "2 of these mean something was actually left out; they are marked. The rest say what Tonvik did not take over.");
    const auto picture = render (view);
    const int rowTop = FindingsView::headerHeight;
    for (int row = 0; row < 5; ++row)
    {
        const int y = rowTop + row * FindingsView::rowHeight + FindingsView::rowHeight / 2;
        // Compares both ways: the two leftmost pixels show the warning colour in rows with a loss
        // and must not show it in the others. The middle of the row is used because the bar does
        // not reach the row's edges.
        EXPECT_EQ (picture.getPixelAt (0, y) == Palette::warning && picture.getPixelAt (1, y) == Palette::warning, view.rowAt (row)->loss) << row;
    }
    EXPECT_NE (picture.getPixelAt (1, rowTop + FindingsView::rowHeight + 3), Palette::warning) << "the bar keeps 6 px from the row's edge";
    EXPECT_NE (picture.getPixelAt (2, rowTop + FindingsView::rowHeight + 17), Palette::warning) << "2 px wide";

    const auto text = paintedText (view);
    EXPECT_EQ (text.colourOf ("Clips were left out"), Palette::text);
    EXPECT_EQ (text.colourOf ("code_x"), Palette::textFaint);
    EXPECT_EQ (text.colourOf ("12"), Palette::textMuted);
}

TEST (FindingsView, SelectedNoteSurvivesSortsAndNewRowsAndHighlightsItsTwins)
{
    View view;
    view.setRows (notes());
    // Row 2 is selected, but the key equals that of row 0, its twin.
    view.listBox().selectRow (2);
    EXPECT_EQ (view.selectedKey(), FindingsView::keyOf (notes()[0]));
    EXPECT_TRUE (view.rowLooksSelected (0)) << "the same text and detail";
    EXPECT_TRUE (view.rowLooksSelected (2));
    EXPECT_FALSE (view.rowLooksSelected (1));

    view.sortRows (FindingsView::noteColumn, true);
    EXPECT_EQ (view.texts(), juce::StringArray ({ "Automation was not imported", "Automation was not imported", "Bends were dropped",
                                                  "Clips were left out", "code_x" }));
    EXPECT_TRUE (view.rowLooksSelected (0));
    EXPECT_TRUE (view.rowLooksSelected (1));
    // The details are 3, 2, 3, 12 and 1. Compared as plain text, "12" would come right after "1";
    // as numbers it is last, in row 4.
    view.sortRows (FindingsView::detailsColumn, true);
    EXPECT_EQ (view.rowAt (4)->detail, "12") << "natural order of the counts";
    view.sortRows (7, true);
    EXPECT_EQ (view.rowAt (4)->detail, "12") << "unknown columns do nothing";

    auto fewer = notes();
    // Removes the loss in row 1, which is not selected, so the key survives. Both twins are left,
    // yet one row is selected in the list.
    fewer.erase (fewer.begin() + 1);
    view.setRows (fewer);
    EXPECT_EQ (view.selectedKey(), FindingsView::keyOf (notes()[0]));
    EXPECT_EQ (view.listBox().getNumSelectedRows(), 1);

    // No note with the remembered key is left, so key and selection are cleared and do not move on
    // to the new row.
    view.setRows ({ finding ("Other", "1") });
    EXPECT_EQ (view.selectedKey(), "");
    EXPECT_EQ (view.listBox().getNumSelectedRows(), 0);
    EXPECT_FALSE (view.rowLooksSelected (0));
}

TEST (FindingsView, RestoredLayoutSortsOnlyByItsColumns)
{
    View sorted;
    sorted.setRows (notes());
    // Sorting through the header puts the sort into the layout text. The view's own rows need not
    // be sorted for that.
    sorted.header().setSortColumnId (FindingsView::detailsColumn, false);
    const auto saved = sorted.layoutState();

    View restored;
    restored.setRows (notes());
    restored.restoreLayout (saved);
    EXPECT_EQ (restored.rowAt (0)->detail, "12");

    View refused;
    refused.setRows (notes());
    // Replaces the sorted column in the text by one this table does not have. If the replacement
    // found nothing, the saved sort would apply and "Bends were dropped" with its 12 would come
    // first, so the test would fail.
    refused.restoreLayout (saved.replace ("sortedCol=\"2\"", "sortedCol=\"5\""));
    EXPECT_EQ (refused.texts()[0], "Automation was not imported") << "the model's order";
    EXPECT_EQ (refused.texts()[1], "Clips were left out");
}
