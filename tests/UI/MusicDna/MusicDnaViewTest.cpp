/*
 * Checks the whole Music DNA page: its loading, error and data states, the layout of title,
 * buttons and filter panel, the card selection with its detail view, and the summary text. Made-up
 * data goes in through the setters, and each new state replaces the one before it. Clicks in the
 * child widgets are expected to come out of the page's own callbacks. Most tests need no window;
 * the spinner test puts the page on a real desktop.
 */
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include "UI/MusicDna/MusicDnaView.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
// Cards take turns between the two sections. Card 1 is the odd one: its history index 7 points
// past the single history and it has a bar chart instead, while the others use history 0 and no
// bars.
MusicDnaViewData dataWith (int cards, const juce::String& title = "Your Music DNA")
{
    MusicDnaViewData data;
    data.title = title;
    data.intro = "How you make music, read from your projects.";
    data.scope = "All projects: 60 songs from 70 projects.";
    data.footnote = "Each song counts once.";
    data.sections = { "Your sound", "How you work" };
    data.histories.push_back ({});
    data.histories[0].title = "Tempo history";
    MusicDnaBars bars;
    bars.title = "DAWs";
    data.bars.push_back (bars);
    for (int i = 0; i < cards; ++i)
    {
        MusicDnaCard card;
        card.title = "Card " + juce::String (i);
        card.section = i % 2;
        card.historyIndex = i == 1 ? 7 : 0;
        card.barsIndex = i == 1 ? 0 : -1;
        data.cards.push_back (card);
    }
    return data;
}

TEST (MusicDnaView, LoadingErrorAndDataStates)
{
    MusicDnaView view;
    view.setSize (1280, 800);
    view.setLoading (true);
    const double start = view.loadingStart();
    EXPECT_TRUE (view.animating());
    // Lets the clock move on, so that a second call restarting the animation would give a
    // different start time.
    juce::Thread::sleep (5);
    view.setLoading (true);
    EXPECT_EQ (view.loadingStart(), start) << "the first start stays";
    EXPECT_FALSE (paintedText (view).has (MusicDnaView::waitingText())) << "nothing but the animation before 0.4 s";
    view.setLoading (false);
    EXPECT_FALSE (view.animating());

    view.setError ("Music DNA could not be read. Details are in the log.");
    // Compares everything painted, so no title, button or card may be left beside the error.
    EXPECT_EQ (paintedText (view).all(), PaintedText::squeezed ("Music DNA could not be read. Details are in the log."));
    EXPECT_FALSE (view.exportReportButton().isVisible());

    view.setData (dataWith (4));
    EXPECT_TRUE (view.error().isEmpty());
    EXPECT_TRUE (view.exportReportButton().isVisible());
    EXPECT_TRUE (view.pagePort().isVisible());
    const auto painted = paintedText (view);
    EXPECT_TRUE (painted.has ("Your Music DNA"));
    EXPECT_TRUE (painted.has ("Export report"));
    EXPECT_TRUE (painted.has ("Describe my music"));
    EXPECT_TRUE (painted.has ("YOUR SOUND"));

    view.setDescribeNote ("3 left");
    EXPECT_EQ (view.describeMusicButton().getButtonText(), juce::String::fromUTF8 ("Describe my music \xc2\xb7 3 left"));
    view.setLoading (true);
    EXPECT_FALSE (view.exportReportButton().isVisible());
    EXPECT_TRUE (view.shownData().cards.empty());
    // New data ends the loading state by itself, without a call to setLoading (false).
    view.setData (dataWith (4));
    EXPECT_FALSE (view.animating());
}

TEST (MusicDnaView, WaitingTextShowsOnceTheAnimationFadesIn)
{
    MusicDnaView view;
    view.setSize (1280, 800);
    view.setLoading (true);
    // Sleeping blocks the message thread, so no timer can run meanwhile. The text has to follow
    // from the time passed since the start, here more than 0.4 s, when the page is painted.
    juce::Thread::sleep (450);
    EXPECT_TRUE (paintedText (view).has (MusicDnaView::waitingText()));
}

TEST (MusicDnaView, FilterWidthClampsAndOnlyTheReleaseReports)
{
    MusicDnaView view;
    view.setSize (1280, 800);
    view.setData (dataWith (2));
    view.setFilterWidth (100);
    EXPECT_EQ (view.wantedFilterWidth(), 190);
    view.setFilterWidth (1000);
    EXPECT_EQ (view.wantedFilterWidth(), 420);
    EXPECT_EQ (view.filterPort().getWidth(), 420);

    int reported = 0;
    view.onFilterWidthChanged = [&] (int width) { reported = width; };
    view.divider().onDrag (50);
    EXPECT_EQ (view.wantedFilterWidth(), 420);
    // 420 - 400 would be 20, which is raised to the minimum of 190. Dragging changes the width at
    // once, but the callback waits for the release.
    view.divider().onDrag (-400);
    EXPECT_EQ (view.wantedFilterWidth(), 190);
    EXPECT_EQ (reported, 0);
    view.divider().onDragEnd();
    EXPECT_EQ (reported, 190);

    view.setFilterWidth (420);
    // 48 px of margins, the filter panel and 375 px for the page leave nothing for the page's
    // scroll bar, so the panel gives up that much.
    view.setSize (48 + 420 + 375, 800);
    const int bar = view.pagePort().getScrollBarThickness();
    EXPECT_EQ (view.filterPort().getWidth(), 420 - bar) << "the page keeps 375 px and its scroll bar";
    // Smaller than the margins alone: widths must stop at 0 and painting must still work.
    view.setSize (40, 30);
    EXPECT_EQ (view.filterPort().getWidth(), 0);
    EXPECT_EQ (view.pagePort().getWidth(), 0);
    EXPECT_NO_THROW (paintedText (view));
}

TEST (MusicDnaView, ALongTitleMovesTheButtonsToTheirOwnRow)
{
    MusicDnaView view;
    view.setSize (1000, 800);
    view.setData (dataWith (2));
    EXPECT_EQ (view.exportReportButton().getBounds().getCentreY(), view.titleBounds().getCentreY());
    EXPECT_LT (view.titleBounds().getWidth(), 1000 - 48);

    // A title of 144 characters takes the full width between the 24 px margins. The buttons then
    // move below it, lined up at the right with 12 px between them.
    view.setData (dataWith (2, juce::String::repeatedString ("A very long title ", 8)));
    EXPECT_GT (view.exportReportButton().getY(), view.titleBounds().getBottom());
    EXPECT_EQ (view.titleBounds().getWidth(), 1000 - 48);
    EXPECT_EQ (view.exportReportButton().getRight(), 1000 - 24);
    EXPECT_EQ (view.describeMusicButton().getRight(), view.exportReportButton().getX() - 12);
}

TEST (MusicDnaView, SelectionAndDetailFollowTheCards)
{
    MusicDnaView view;
    view.setSize (1280, 800);
    view.setData (dataWith (4));
    EXPECT_EQ (view.cardGrid().selectedIndex(), 0);
    EXPECT_TRUE (view.history().isVisible());

    view.showDetail (1);
    EXPECT_FALSE (view.history().isVisible()) << "history index out of range";
    EXPECT_TRUE (view.barChart().isVisible());
    EXPECT_EQ (view.barChart().shown().title, "DAWs");

    // Card 3 no longer exists among three cards, so the selection falls back to the first one and
    // its history. Card 2 exists in both sets and stays selected.
    view.showDetail (3);
    view.setData (dataWith (3));
    EXPECT_EQ (view.cardGrid().selectedIndex(), 0);
    EXPECT_TRUE (view.history().isVisible());
    view.showDetail (2);
    view.setData (dataWith (4));
    EXPECT_EQ (view.cardGrid().selectedIndex(), 2) << "a selection that still exists survives";

    view.setData (dataWith (0));
    // Without cards there is nothing to select, and both detail views are hidden.
    EXPECT_EQ (view.cardGrid().selectedIndex(), -1);
    EXPECT_FALSE (view.history().isVisible());
    EXPECT_FALSE (view.barChart().isVisible());
}

TEST (MusicDnaView, TheSummaryMovesTheCardsAndTheCallbacksPassThrough)
{
    MusicDnaView view;
    view.setSize (1280, 800);
    view.setData (dataWith (2));
    const int cardsTop = view.cardGrid().getY();
    MusicDnaSummaryView summary;
    summary.state = MusicDnaSummaryView::stored;
    summary.text.headline = "Steady grooves";
    summary.text.paragraphs = { "One.", "Two." };
    summary.text.why = { "a", "b", "c" };
    view.setSummary (summary);
    const int collapsedTop = view.cardGrid().getY();
    EXPECT_GT (collapsedTop, cardsTop);
    paintedText (view.summary()); // the link is placed as it is drawn
    // No messages are run between this click and the check, so the cards must be moved within the
    // click itself.
    view.summary().mouseUp (mouseAt (view.summary(), view.summary().linkBounds().getCentre().toFloat()));
    EXPECT_GT (view.cardGrid().getY(), collapsedTop) << "Read more moves the cards at once";

    juce::String key;
    int describe = 0, exported = 0, setYears = 0;
    view.onDawClicked = [&] (const juce::String& k) { key = k; };
    view.onDescribe = [&] { ++describe; };
    view.onExportReport = [&] { ++exported; };
    view.onSetYears = [&] { ++setYears; };
    // Calls the callback that the page has set on its filter panel, which shows that the page
    // passes it on to whatever handler is set by then.
    view.filters().onDawClicked ("reaper");
    view.describeMusicButton().triggerClick();
    view.exportReportButton().triggerClick();
    view.years().onSetYears();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (key, "reaper");
    EXPECT_EQ (describe, 1);
    EXPECT_EQ (exported, 1);
    EXPECT_EQ (setYears, 1);
}
TEST (MusicDnaView, TheSpinnerRunsOnlyWhileWritingOnScreen)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (run under Xvfb)";
    MusicDnaView view;
    view.setSize (1280, 800);
    view.setData (dataWith (2));
    // A component only counts as showing once it has a native window, so the spinner could not
    // start without this.
    view.addToDesktop (0);
    view.setVisible (true);
    MusicDnaSummaryView writing;
    writing.state = MusicDnaSummaryView::writing;
    view.setSummary (writing);
    EXPECT_TRUE (view.summary().spinnerRunning());
    view.setVisible (false);
    EXPECT_FALSE (view.summary().spinnerRunning()) << "hiding the tab stops it";
    // The summary is still in its writing state, so showing the page again restarts the spinner
    // without new data.
    view.setVisible (true);
    EXPECT_TRUE (view.summary().spinnerRunning());
    MusicDnaSummaryView message;
    message.state = MusicDnaSummaryView::message;
    view.setSummary (message);
    EXPECT_FALSE (view.summary().spinnerRunning());
    view.removeFromDesktop();
}
} // namespace
} // namespace tonvik::test
