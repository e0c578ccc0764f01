/*
 * Lays out and switches a page that is loading, showing an error, or showing data. Incoming data
 * is passed on to the filter bar, the cards and the notes, then one card's detail is opened and
 * everything is placed anew. The outer layout divides the window into title, filter column and
 * scrolling body; a second pass stacks the body's content and can run alone when only a height in
 * there changes. What the user does in the child components is forwarded to callbacks that the
 * owner may leave unset.
 */
#include "UI/MusicDna/MusicDnaView.h"

#include "UI/LoadingRoll.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace
{
juce::Font font (float size, bool bold = false)
{
    return TonvikLookAndFeel::font (size, bold);
}

// Taken from a running counter, not the calendar clock, so it serves only for differences such as
// the time since loading began.
double nowSeconds()
{
    return juce::Time::getMillisecondCounterHiRes() / 1000.0;
}

/** A band of up to `wanted` pixels from the top of what is left. */
int take (int& left, int wanted)
{
    const int got = std::max (0, std::min (wanted, left));
    left -= got;
    return got;
}
} // namespace

MusicDnaView::Body::~Body() = default;

// Both the text and its area are filled in by layoutBody; nothing is measured here.
void MusicDnaView::Body::paint (juce::Graphics& g)
{
    g.setFont (font (11.0f));
    g.setColour (juce::Colour (0xFF8B9099));
    g.drawFittedText (note, noteArea, juce::Justification::topLeft, 2);
}

MusicDnaView::MusicDnaView()
    : exportButton (TRANS ("Export report"), TonvikButton::Tier::Secondary),
      describeButton (TRANS ("Describe my music"), TonvikButton::Tier::Secondary)
{
    exportButton.setGlyph (TonvikButton::Glyph::Export);
    describeButton.setGlyph (TonvikButton::Glyph::Sparkle);
    describeButton.setTooltip (TRANS (
        "Tonvik's description service writes a short description of your music from the numbers on this page. Before anything "
        "is sent, a window shows exactly what goes out. You get 5 descriptions per day; the number on the button shows how many "
        "are left today. Tonvik keeps only your latest description. It is shown again without using one while the filters and "
        "language stay the same."));
    exportButton.setTooltip (TRANS ("Saves this page as one HTML file in your Downloads folder and opens it in your browser: cards, "
                                    "details, plugin lists and the description, if there is one for the current filters. Nothing "
                                    "is sent anywhere."));

    // The false argument leaves ownership here: the viewed components are members, and the
    // viewport must not delete them.
    filterViewport.setViewedComponent (&filterBar, false);
    filterViewport.setScrollBarsShown (true, false);
    filterViewport.setScrollBarThickness (6);
    bodyViewport.setViewedComponent (&body, false);
    bodyViewport.setScrollBarsShown (true, false);

    body.addAndMakeVisible (summaryBox);
    body.addAndMakeVisible (yearsRow);
    body.addAndMakeVisible (cards);
    // Both detail views start hidden; showDetail makes at most one of them visible.
    body.addChildComponent (historyView);
    body.addChildComponent (barsView);

    // These stay hidden until setData shows them, so an empty page has no live buttons.
    for (auto* child : std::initializer_list<juce::Component*> { &exportButton, &describeButton, &filterViewport, &resizer, &bodyViewport })
        addChildComponent (child);

    // The owner's callback is looked up at the click, not now, so it can be set or replaced after
    // construction. The other forwarding handlers work the same way.
    exportButton.onClick = [this]
    {
        if (onExportReport)
            onExportReport();
    };
    describeButton.onClick = [this]
    {
        if (onDescribe)
            onDescribe();
    };
    // A new summary height only shifts what lies below it in the body, so the outer layout is left
    // alone.
    summaryBox.onHeightChanged = [this] { layoutBody(); };
    filterBar.onDawClicked = [this] (const juce::String& key)
    {
        if (onDawClicked)
            onDawClicked (key);
    };
    filterBar.onDawCleared = [this]
    {
        if (onDawCleared)
            onDawCleared();
    };
    filterBar.onClearFilters = [this]
    {
        if (onClearFilters)
            onClearFilters();
    };
    filterBar.onFoldersChosen = [this] (juce::StringArray paths)
    {
        if (onFoldersChosen)
            onFoldersChosen (std::move (paths));
    };
    filterBar.onYearsChosen = [this] (std::optional<std::int32_t> from, std::optional<std::int32_t> to)
    {
        if (onYearsChosen)
            onYearsChosen (from, to);
    };
    filterBar.onFavouritesOnly = [this] (bool on)
    {
        if (onFavouritesOnly)
            onFavouritesOnly (on);
    };
    // Needs the full layout, because a taller filter bar may require a scroll bar and therefore a
    // narrower width.
    filterBar.onLayoutChanged = [this] { resized(); };
    auto setYears = [this]
    {
        if (onSetYears)
            onSetYears();
    };
    historyView.onSetYears = setYears;
    yearsRow.onSetYears = setYears;
    cards.onCardClicked = [this] (int index) { showDetail (index); };
    // Each dx is added to the width left by the previous call and clamped at once, with the page
    // laid out live. The owner hears of the width only when the drag ends.
    resizer.onDrag = [this] (int dx)
    {
        filterWidth = std::clamp (filterWidth + dx, (int) minFilterWidth, (int) maxFilterWidth);
        resized();
    };
    resizer.onDragEnd = [this]
    {
        if (onFilterWidthChanged)
            onFilterWidthChanged (filterWidth);
    };
}

MusicDnaView::~MusicDnaView()
{
    stopTimer();
}

juce::String MusicDnaView::waitingText()
{
    return TRANS ("Please wait a few seconds, the database is loading");
}

// Drops the data as well as hiding the children, so no title or intro of the previous page can be
// painted. Hiding the two viewports hides all they contain.
void MusicDnaView::hideAll()
{
    data = {};
    for (auto* child : std::initializer_list<juce::Component*> { &exportButton, &describeButton, &filterViewport, &resizer, &bodyViewport })
        child->setVisible (false);
}

void MusicDnaView::stopLoading()
{
    // A negative start time means that nothing is loading. Returning here lets setError and
    // setData call this without asking first.
    if (loadingSince < 0)
        return;
    loadingSince = -1;
    stopTimer();
    repaint();
}

void MusicDnaView::setLoading (bool on)
{
    // Repeating the current state does nothing, so a second call with true does not restart the
    // animation. Switching loading off does not bring the old page back, as hideAll dropped its
    // data; setData or setError supplies what comes next.
    if (on == isLoading())
        return;
    if (! on)
    {
        stopLoading();
        return;
    }
    loadingSince = nowSeconds();
    hideAll();
    errorText.clear();
    startTimerHz (30);
    repaint();
}

void MusicDnaView::setError (const juce::String& text)
{
    // Loading has to end first, because paint tests for it before it looks at the error text.
    stopLoading();
    hideAll();
    errorText = text;
    repaint();
}

void MusicDnaView::setData (MusicDnaViewData newData)
{
    data = std::move (newData);
    ++dataShown;
    errorText.clear();
    stopLoading();

    juce::StringArray counts;
    // Empty notes are left out, so the filter bar gets no blank lines.
    for (const auto* line : { &data.scope, &data.yearFilterNote, &data.foreignNote })
        if (line->isNotEmpty())
            counts.add (*line);
    filterBar.setFilter (data.filter);
    filterBar.setCounts (counts);
    yearsRow.show (data.undatedNote);
    for (auto* child : std::initializer_list<juce::Component*> { &filterViewport, &resizer, &exportButton, &describeButton, &bodyViewport })
        child->setVisible (true);

    // Read before the cards are replaced, so the choice carries over by position: with card 4
    // selected, six new cards keep 4, while three new cards fall back to 0.
    const int previous = cards.selectedIndex();
    cards.setCards (data.cards, data.sections);
    // With no cards nothing stays selected, so nothing shows below the empty grid.
    showDetail (data.cards.empty() ? -1 : previous >= 0 && previous < (int) data.cards.size() ? previous : 0);
    // Runs after showDetail because the title, the filter bar and the notes may all need different
    // space now. It also does the body layout that showDetail skips when there is no card.
    resized();
    repaint();
}

void MusicDnaView::setSummary (MusicDnaSummaryView summary)
{
    summaryBox.show (std::move (summary));
    layoutBody();
}

void MusicDnaView::setDescribeNote (const juce::String& note)
{
    auto caption = TRANS ("Describe my music");
    if (note.isNotEmpty())
        caption << juce::String::fromUTF8 (" \xc2\xb7 ") << note;
    describeButton.setButtonText (caption);
    // The button's preferred width depends on its caption, and a longer one can push both buttons
    // onto a line of their own.
    resized();
}

// Applies the same limits as dragging but does not call onFilterWidthChanged, so a width set by
// the owner is not reported back to it.
void MusicDnaView::setFilterWidth (int width)
{
    filterWidth = std::clamp (width, (int) minFilterWidth, (int) maxFilterWidth);
    resized();
}

// Hides both detail views first, then shows the history if the card has a valid history index,
// otherwise the bars. A card with neither shows no detail. An index outside the cards, such as -1,
// leaves both hidden and returns before the layout.
void MusicDnaView::showDetail (int index)
{
    cards.setSelected (index);
    historyView.setVisible (false);
    barsView.setVisible (false);
    if (index < 0 || index >= (int) data.cards.size())
        return;
    const auto& card = data.cards[(size_t) index];
    if (card.historyIndex >= 0 && card.historyIndex < (int) data.histories.size())
    {
        historyView.show (data.histories[(size_t) card.historyIndex]);
        historyView.setVisible (true);
    }
    else if (card.barsIndex >= 0 && card.barsIndex < (int) data.bars.size())
    {
        barsView.show (data.bars[(size_t) card.barsIndex]);
        barsView.setVisible (true);
    }
    layoutBody();
}

void MusicDnaView::visibilityChanged()
{
    // Passed on by hand because hiding this view does not change the summary box's own visible
    // flag, so the box gets no visibilityChanged of its own.
    summaryBox.showingChanged();
}

// Only asks for a repaint. The animation's position comes from the elapsed time in paint, so late
// ticks make it coarser, not slower.
void MusicDnaView::timerCallback()
{
    repaint();
}

void MusicDnaView::resized()
{
    const int x = 0, y = 0, w = getWidth(), h = getHeight();
    const int contentW = std::max (w - 48, 0);
    // `left` and `top` move together: each band taken from the height also moves the top down,
    // inside a margin of 24 px on all sides.
    int left = std::max (h - 48, 0);
    int top = y + 24;

    titleArea = { x + 24, top, contentW, take (left, 28) };
    top += titleArea.getHeight();

    const int eW = exportButton.preferredWidth(), dW = describeButton.preferredWidth(), bH = TonvikButton::height (false);
    const int tW = (int) std::ceil (font (19.0f, true).getStringWidthFloat (data.title));
    // The 24 px are two gaps of 12, one between the buttons and one between them and the title. If
    // the title does not fit beside them unshortened, the buttons move to a line below it.
    if (contentW - eW - dW - 24 >= tW)
    {
        const int ex = titleArea.getRight() - eW, by = titleArea.getCentreY() - bH / 2;
        exportButton.setBounds (ex, by, eW, bH);
        describeButton.setBounds (ex - dW - 12, by, dW, bH);
        // Narrowed last, since the buttons are placed from the right edge of the full title area.
        titleArea.setWidth (contentW - eW - dW - 24);
    }
    else
    {
        top += take (left, 4);
        const int rowH = take (left, bH);
        const int ex = x + 24 + contentW - eW, by = top + rowH / 2 - bH / 2;
        exportButton.setBounds (ex, by, eW, bH);
        describeButton.setBounds (ex - dW - 12, by, dW, bH);
        top += rowH;
    }
    top += take (left, 4);
    subtitleArea = { x + 24, top, contentW, take (left, 36) };
    top += subtitleArea.getHeight();
    top += take (left, 12);
    const int panelTop = top, panelHeight = left;

    // In a narrow window the filter column gives way so that the page keeps its minimum. The
    // stored filterWidth is not changed, so the column grows back when the window does.
    const int f = std::clamp (std::min (contentW - bodyViewport.getScrollBarThickness() - (int) pageKeeps, filterWidth), 0, contentW);
    filterViewport.setBounds (x + 24, panelTop, f, panelHeight);
    // Resizer, gap and body each take from what remains, so the parts add up to contentW and none
    // turns negative. With contentW 952 and a column of 240 they get 6, 9 and 697.
    const int rw = std::min (contentW - f, 6);
    resizer.setBounds (x + 24 + f, panelTop, rw, panelHeight);
    const int gap = std::min (contentW - f - rw, 9);
    bodyViewport.setBounds (x + 24 + f + rw + gap, panelTop, contentW - f - rw - gap, panelHeight);

    int v = filterViewport.getWidth();
    // If the bar is taller than its viewport, room for the scroll bar plus 2 px is taken off and
    // the height is measured again, as a narrower bar may need more of it.
    if (filterBar.heightForWidth (v) > filterViewport.getHeight())
        v -= filterViewport.getScrollBarThickness() + 2;
    filterBar.setSize (std::max (v, 0), filterBar.heightForWidth (v));

    layoutBody();
}

// Stacks the content from the top at the viewport's visible width. A summary or years row of
// height 0 adds no gap either: a summary of 80 starts the next part at 92, an absent one at 0.
void MusicDnaView::layoutBody()
{
    const int b = bodyViewport.getMaximumVisibleWidth();
    if (b <= 0)
        return;
    int y = 0;
    const int summaryHeight = summaryBox.heightForWidth (b);
    summaryBox.setBounds (0, 0, b, summaryHeight);
    if (summaryHeight > 0)
        y = summaryBox.getBottom() + 12;
    const int rowHeight = yearsRow.heightForWidth (b);
    yearsRow.setBounds (0, y, b, rowHeight);
    if (rowHeight > 0)
        y = yearsRow.getBottom() + 12;
    cards.setBounds (0, y, b, cards.heightForWidth (b));
    y = cards.getBottom() + 8;
    // Asks for the view's own flag, which holds even while the viewport around it is hidden.
    if (historyView.isVisible())
    {
        historyView.setBounds (0, y, b, historyView.heightForWidth (b));
        y = historyView.getBottom();
    }
    if (barsView.isVisible())
    {
        barsView.setBounds (0, y, b, barsView.heightForWidth (b));
        y = barsView.getBottom();
    }
    body.note = data.footnote;
    body.noteArea = { 0, y + 12, b, 36 };
    // The 48 px are the 12 px gap and the 36 px note area set above; a change there has to be
    // matched here or the note is cut off.
    body.setSize (b, y + 48);
    // The note may have changed while the size did not, and then setSize alone would not redraw
    // it.
    body.repaint();
}

void MusicDnaView::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll (juce::Colour (0xFF17191C));
    // Loading wins over an error, and an error over the page; each of the two returns before the
    // title is drawn.
    if (loadingSince >= 0)
    {
        const double t = nowSeconds() - loadingSince;
        // The waiting text is drawn only when the roll reports true, and fades with it because its
        // alpha comes from the same time.
        if (LoadingRoll::paint (g, { (w - 300) / 2, (h - 96) / 2 - 30, 300, 96 }, t))
        {
            g.setFont (font (15.0f));
            g.setColour (juce::Colour (0xFFB4B9C0).withMultipliedAlpha (LoadingRoll::alphaAt (t)));
            g.drawText (waitingText(), juce::Rectangle<int> (0, (h - 96) / 2 + 76, w, 24), juce::Justification::centred, true);
        }
        return;
    }
    if (errorText.isNotEmpty())
    {
        g.setFont (font (14.0f));
        g.setColour (juce::Colour (0xFFB4B9C0));
        g.drawFittedText (errorText, { 24, 24, std::max (w - 48, 0), std::max (h - 48, 0) }, juce::Justification::centred, 3);
        return;
    }
    // Must match the font with which resized measures the title, or the choice between one line
    // and two would rest on a wrong width.
    g.setFont (font (19.0f, true));
    g.setColour (juce::Colour (0xFFE6E8EA));
    g.drawText (data.title, titleArea, juce::Justification::centredLeft, true);
    g.setFont (font (12.0f));
    g.setColour (juce::Colour (0xFFB4B9C0));
    g.drawFittedText (data.intro, subtitleArea, juce::Justification::topLeft, 2);
}
