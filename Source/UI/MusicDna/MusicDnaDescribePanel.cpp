/*
 * Lays out, paints and handles clicks for a scrolling form with a fixed quota bar beneath it. The
 * setters store texts and rows; layout() turns them into child bounds and rectangles in body
 * coordinates, which paintBody() draws and clickBody() tests, so whatever changes a height has to
 * pass through layout() first. Edits travel the other way: the switches, the text fields and the
 * mode cards end in changed(), which repaints the body and raises onChange, and the owner can then
 * read the state with choices(). The two fold-out sections are view state and are not part of the
 * choices.
 */
#include "UI/MusicDna/MusicDnaDescribePanel.h"

#include "Library/Places/UpperCase.h"
#include "UI/Theme/InterfaceFont.h"
#include "UI/Theme/TextWrap.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <cmath>

namespace
{
const juce::Colour primaryText (0xFFE6E8EA), secondaryText (0xFF8B9099), mutedText (0xFF6A7078),
    expanderTitle (0xFFB4B9C0), lines (0xFF333840), scopeFill (0xFF121417), chipFill (0xFF212429),
    chipOutline (0xFF454B56), chipText (0xFFB4B9C0), cardFill (0xFF1A1D21), chosenFill (0xFF2A1F10),
    accent (0xFFFF8C00), chosenTitle (0xFFFFA12E);

// The 40 px of the bar are used up by paint(): 4 px margin, 18 px headline, 14 px detail and 4 px
// margin.
constexpr int panelWidth = 560, bottomBarHeight = 40;

juce::Font font (float size, bool bold = false)
{
    return TonvikLookAndFeel::font (size, bold);
}

// The number is the card's index from left to right, as paintBody() passes it. modeDescription()
// has to keep the same numbering, or a card would carry another one's text.
juce::String modeTitle (int mode)
{
    switch (mode)
    {
        case 1: return TRANS ("Next idea");
        case 2: return TRANS ("How you work");
        default: return TRANS ("Overview");
    }
}

juce::String modeDescription (int mode)
{
    switch (mode)
    {
        case 1: return TRANS ("One finding, one question, one thing to try in your next project.");
        case 2: return TRANS ("Versions, DAWs, song structure and track types: a mirror of your routine.");
        default: return TRANS ("What stands out in your numbers and what changed over the years.");
    }
}

// -1 becomes 0 and 7 becomes 2. With a number outside the range no card would be drawn as chosen,
// and choices() would hand it on.
int clampedMode (int mode)
{
    return juce::jlimit (0, 2, mode);
}

// Lays the text out at the given width and rounds the height up, so 26.4 px become 27 and the last
// line keeps its room. Empty text takes no height.
int textHeight (const juce::String& text, const juce::Font& f, int width)
{
    if (text.isEmpty() || width <= 0)
        return 0;
    juce::AttributedString shaped;
    shaped.append (text, f);
    juce::TextLayout layout;
    TextWrap::layOut (layout, shaped, (float) width);
    return (int) std::ceil (layout.getHeight());
}
} // namespace

//==============================================================================
void MusicDnaDescribePanel::Body::mouseUp (const juce::MouseEvent& event)
{
    // The position is relative to the body and so already includes the scrolling: with the view
    // scrolled by 100 px, a click 50 px below its top edge arrives as y = 150, which is how
    // layout() measures.
    panel.clickBody (event.getPosition());
}

void MusicDnaDescribePanel::Body::paint (juce::Graphics& g)
{
    panel.paintBody (g);
}

//==============================================================================
MusicDnaDescribePanel::MusicDnaDescribePanel (const Choices& choices, int height)
    : baseHeight (height), copyAll (TRANS ("Copy all as text"), TonvikButton::Tier::Quiet)
{
    mode = clampedMode (choices.mode);

    // One table wires all three switches alike. A further switch needs an entry here, a line in
    // choices() and a place in layout().
    const std::pair<TonvikToggle*, bool> switches[] {
        { &aboutSwitch, choices.aboutOn }, { &sampleSwitch, choices.sampleNames }, { &projectSwitch, choices.projectNames }
    };
    for (auto [toggle, on] : switches)
    {
        // The starting state is set before the handler, so restoring it cannot reach changed().
        toggle->setOn (on, false);
        toggle->onChange = [this] (bool) { changed(); };
        bodyView.addAndMakeVisible (*toggle);
    }
    // Names for screen readers; the visible words beside the switches are painted by paintBody()
    // and have to be kept in step.
    aboutSwitch.setTitle (TRANS ("Send this"));
    sampleSwitch.setTitle (TRANS ("Send sample names too"));
    projectSwitch.setTitle (TRANS ("Send project names too"));

    const std::pair<TonvikTextField*, juce::String> fields[] { { &musicField, choices.aboutMusic },
                                                               { &exploreField, choices.aboutExplore } };
    for (const auto& [field, text] : fields)
    {
        field->setInputRestrictions (maxAboutCharacters);
        // Escape and Return belong to the dialog: cancel and send.
        field->setEscapeAndReturnKeysConsumed (false);
        // Filled without a change message and before the handler exists, so the stored texts do
        // not count as an edit.
        field->setText (text, false);
        field->onTextChange = [this] { changed(); };
        // Added hidden; layout() shows the fields when their section is open. The table and the
        // copy button below work the same way.
        bodyView.addChildComponent (*field);
    }
    musicField.setTitle (TRANS ("Your music, for example genre and style"));
    exploreField.setTitle (TRANS ("What you want to explore or change"));
    // A stored text opens the section even when its switch is off.
    aboutShown = choices.aboutMusic.isNotEmpty() || choices.aboutExplore.isNotEmpty();

    copyAll.onClick = [this]
    {
        if (onCopyAll)
            onCopyAll();
    };
    bodyView.addChildComponent (table);
    bodyView.addChildComponent (copyAll);

    view.setScrollBarsShown (true, false);
    // The false keeps ownership here: the body is a member, and the viewport must not delete it.
    view.setViewedComponent (&bodyView, false);
    addAndMakeVisible (view);

    // Comes last because the new size runs resized() and with it layout(), which reads aboutShown
    // and places the children added above.
    setSize (panelWidth, baseHeight);
}

MusicDnaDescribePanel::~MusicDnaDescribePanel()
{
    // Members are destroyed in reverse order, so the body goes before the viewport that shows it.
    // Detaching it first leaves the viewport nothing to refer to.
    view.setViewedComponent (nullptr, false);
}

// Reads the controls as they are now, also those in a folded section: closing "About you" neither
// clears its texts nor switches them off.
MusicDnaDescribePanel::Choices MusicDnaDescribePanel::choices() const
{
    Choices now;
    now.mode = mode;
    now.aboutOn = aboutSwitch.isOn();
    now.sampleNames = sampleSwitch.isOn();
    now.projectNames = projectSwitch.isOn();
    now.aboutMusic = musicField.getText().trim();
    now.aboutExplore = exploreField.getText().trim();
    return now;
}

void MusicDnaDescribePanel::setScope (const MusicDnaScope& scope)
{
    scopeLine = scope.text;
    scopeParts = scope.parts;
    // Has to run before setSize, since the new height is taken from the scopeBox it computes.
    layout();
    // The growth equals the shift of the cards in layout(), from y = 22 to box height + 34. One
    // row of chips makes a box of 62 px, so the cards move to 96 and the panel grows by 74.
    setSize (getWidth(), scopeBox.isEmpty() ? baseHeight : scopeBox.getHeight() + baseHeight + 12);
}

void MusicDnaDescribePanel::setRows (std::vector<MusicDnaSendRow> rows, const juce::String& rowsNote)
{
    table.setRows (std::move (rows));
    note = rowsNote;
    // The rows decide the height of the table, and so the place of everything below it.
    layout();
}

void MusicDnaDescribePanel::setTableMessage (const juce::String& text)
{
    table.setMessage (text);
    note.clear();
    layout();
}

void MusicDnaDescribePanel::setQuota (const juce::String& headline, const juce::String& detail)
{
    quotaHeadline = headline;
    quotaDetail = detail;
    // The bar has a fixed height, so new quota texts need no layout.
    repaint();
}

void MusicDnaDescribePanel::setPrivacy (const juce::String& text)
{
    privacy = text;
    layout();
}

void MusicDnaDescribePanel::setMode (int newMode)
{
    mode = clampedMode (newMode);
    changed();
}

void MusicDnaDescribePanel::changed()
{
    // The chosen card and the words "Sent" or "Not sent" are painted by the body from the current
    // state, so they would go stale without this.
    bodyView.repaint();
    if (onChange)
        onChange();
}

// Works on the trimmed texts: with the switch on and only spaces in both fields this is false, and
// the row reads "Not sent".
bool MusicDnaDescribePanel::aboutIsSent() const
{
    const auto now = choices();
    return now.aboutOn && (now.aboutMusic.isNotEmpty() || now.aboutExplore.isNotEmpty());
}

//==============================================================================
void MusicDnaDescribePanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // The bar has priority when space is short: at a height of 600 the view gets 560, at 30 it
    // gets 0 and the bar takes all 30.
    view.setBounds (0, 0, w, juce::jmax (h, bottomBarHeight) - bottomBarHeight);
    const int bar = juce::jmin (h, bottomBarHeight);
    bottomBar = { 0, h - bar, w, bar };
    layout();
}

void MusicDnaDescribePanel::layout()
{
    // Room for the scroll bar is kept free even while it is hidden, so the content does not change
    // width, and wrap anew, when the bar appears.
    const int b = view.getWidth() - view.getScrollBarThickness();
    if (b <= 0)
        return;

    int y = 22;
    chips.clear();
    if (scopeLine.isEmpty())
    {
        scopeBox = {};
    }
    else
    {
        const auto chipFont = font (11.0f);
        int x = 10, top = 30;
        for (const auto& part : scopeParts)
        {
            // The 16 px are the 8 px on each side that paintBody() trims off again before drawing
            // the text.
            const int width = (int) std::ceil (chipFont.getStringWidthFloat (part)) + 16;
            // A chip that would pass the right margin starts a new row. The first one stays where
            // it is however wide it is, so no empty row is left above it.
            if (! chips.empty() && x + width > b - 10)
            {
                x = 10;
                top += 28;
            }
            chips.emplace_back (x, top, width, 22);
            x += width + 6;
        }
        // Without parts the box only holds the scope line; otherwise it ends 10 px below the last
        // row of chips.
        const int h = chips.empty() ? 34 : chips.back().getBottom() + 10;
        scopeBox = { 0, 0, b, h };
        y = h + 34;
    }

    // Three cards and two gaps of 8 px: a width of 550 gives cards of 178 at 0, 186 and 372,
    // ending at 550. A remainder of the division stays free on the right.
    const int cardWidth = (b - 16) / 3;
    for (int i = 0; i < 3; ++i)
        cards[(size_t) i] = { i * (cardWidth + 8), y, cardWidth, 78 };

    aboutRow = { 0, y + 90, b, 28 };
    // Folding only hides the controls; their values stay.
    aboutSwitch.setVisible (aboutShown);
    musicField.setVisible (aboutShown);
    exploreField.setVisible (aboutShown);
    if (aboutShown)
    {
        aboutSwitch.setBounds (4, y + 122, 34, 20);
        musicLabel = { 0, y + 146, b, 18 };
        musicField.setBounds (0, y + 164, b, 32);
        exploreLabel = { 0, y + 202, b, 18 };
        exploreField.setBounds (0, y + 220, b, 32);
        // Ends 6 px below the second field, which runs from 220 to 252.
        y += 258;
    }
    else
    {
        y += 118;
    }

    sampleSwitch.setBounds (4, y + 10, 34, 20);
    sampleLabel = { 48, y + 6, b - 48, 28 };
    projectSwitch.setBounds (4, y + 38, 34, 20);
    projectLabel = { 48, y + 34, b - 48, 28 };
    sentRow = { 0, y + 68, b, 28 };
    y += 96;

    table.setVisible (sendShown);
    copyAll.setVisible (sendShown);
    if (sendShown)
    {
        table.setBounds (0, y, b, table.heightForWidth (b));
        copyAll.setBounds (0, table.getBottom() + 4, copyAll.preferredWidth(), 24);
        y = copyAll.getBottom();
    }

    // Font and width have to match those paintBody() draws with, or the measured height would not
    // fit the text.
    const int privacyHeight = textHeight (privacy, font (11.0f), b);
    privacyArea = { 0, y + 12, b, privacyHeight };
    bodyView.setSize (b, y + privacyHeight + 16);
    // An unchanged size triggers no repaint by itself, though the rectangles may have moved inside
    // it.
    bodyView.repaint();
}

//==============================================================================
void MusicDnaDescribePanel::paintExpander (juce::Graphics& g, juce::Rectangle<int> row, bool open,
                                           const juce::String& title, const juce::String& side) const
{
    g.setColour (lines);
    g.fillRect (row.getX(), row.getY(), row.getWidth(), 1);
    // The arrows are UTF-8 bytes and need fromUTF8; a plain juce::String takes a char literal as
    // ASCII.
    InterfaceFont::drawLine (g, juce::String::fromUTF8 (open ? "\xe2\x96\xbe " : "\xe2\x96\xb8 ") + title, row,
                             font (13.0f), expanderTitle, juce::Justification::centredLeft);
    g.setColour (mutedText);
    g.setFont (font (11.0f));
    g.drawText (side, row, juce::Justification::centredRight, true);
}

void MusicDnaDescribePanel::paintBody (juce::Graphics& g)
{
    const int width = bodyView.getWidth();

    g.setColour (secondaryText);
    g.setFont (font (10.0f, true));
    const auto heading = TonvikLocalisation::upperCase (TRANS ("What should the description be about?"));
    if (scopeBox.isEmpty())
        g.drawText (heading, 0, 0, width, 16, juce::Justification::centredLeft, true);
    else
        g.drawText (heading, 0, cards[0].getY() - 22, width, 16, juce::Justification::centredLeft, true);

    if (! scopeBox.isEmpty())
    {
        const auto box = scopeBox.toFloat();
        g.setColour (scopeFill);
        g.fillRoundedRectangle (box, 6.0f);
        g.setColour (lines);
        g.drawRoundedRectangle (box.reduced (0.5f), 6.0f, 1.0f);
        g.setFont (font (11.0f));
        g.setColour (secondaryText);
        g.drawText (scopeLine, scopeBox.getX() + 10, scopeBox.getY() + 6, scopeBox.getWidth() - 20, 18,
                    juce::Justification::centredLeft, true);
        // Both limits are needed: layout() returns early when there is no width and then leaves
        // the old chips beside the new parts.
        for (size_t i = 0; i < chips.size() && i < (size_t) scopeParts.size(); ++i)
        {
            const auto chip = chips[i].toFloat();
            g.setColour (chipFill);
            g.fillRoundedRectangle (chip, 4.0f);
            g.setColour (chipOutline);
            g.drawRoundedRectangle (chip.reduced (0.5f), 4.0f, 1.0f);
            g.setColour (chipText);
            g.drawText (scopeParts[(int) i], chips[i].reduced (8, 1), juce::Justification::centred, true);
        }
    }

    for (int i = 0; i < 3; ++i)
    {
        const auto card = cards[(size_t) i];
        const bool chosen = i == mode;
        g.setColour (chosen ? chosenFill : cardFill);
        g.fillRoundedRectangle (card.toFloat(), 6.0f);
        g.setColour (chosen ? accent : lines);
        g.drawRoundedRectangle (card.toFloat().reduced (0.5f), 6.0f, 1.0f);
        g.setColour (chosen ? chosenTitle : primaryText);
        g.setFont (font (13.0f, true));
        g.drawText (modeTitle (i), card.getX() + 10, card.getY() + 8, card.getWidth() - 20, 18,
                    juce::Justification::centredLeft, true);
        g.setColour (secondaryText);
        g.setFont (font (11.0f));
        // Leaves 44 of the card's 78 px for up to three lines; the scale of 1.0 keeps the text
        // from being squeezed.
        const auto rest = card.withTrimmedTop (26).reduced (10, 0).withTrimmedBottom (8);
        g.drawFittedText (modeDescription (i), rest, juce::Justification::topLeft, 3, 1.0f);
    }

    paintExpander (g, aboutRow, aboutShown, TRANS ("About you (optional)"), aboutIsSent() ? TRANS ("Sent") : TRANS ("Not sent"));
    paintExpander (g, sentRow, sendShown, sendShown ? TRANS ("Hide what is sent") : TRANS ("Show what is sent"), note);

    if (aboutShown)
    {
        g.setColour (primaryText);
        g.setFont (font (12.0f));
        g.drawText (TRANS ("Send this"), aboutSwitch.getRight() + 10, aboutSwitch.getY(), 300, aboutSwitch.getHeight(),
                    juce::Justification::centredLeft, true);
        g.setColour (secondaryText);
        g.setFont (font (11.0f));
        g.drawText (TRANS ("Your music, for example genre and style"), musicLabel, juce::Justification::centredLeft, true);
        g.drawText (TRANS ("What you want to explore or change"), exploreLabel, juce::Justification::centredLeft, true);
    }

    g.setColour (primaryText);
    g.setFont (font (12.0f));
    g.drawText (TRANS ("Send sample names too"), sampleLabel, juce::Justification::centredLeft, true);
    g.drawText (TRANS ("Send project names too"), projectLabel, juce::Justification::centredLeft, true);

    g.setColour (mutedText);
    g.setFont (font (11.0f));
    g.drawFittedText (privacy, privacyArea, juce::Justification::topLeft, 6, 1.0f);
}

void MusicDnaDescribePanel::clickBody (juce::Point<int> position)
{
    // Before the first layout the rectangles are empty and contain no point, so such a click does
    // nothing.
    for (int i = 0; i < 3; ++i)
        if (cards[(size_t) i].contains (position))
        {
            setMode (i);
            return;
        }
    if (aboutRow.contains (position))
    {
        // Does not go through changed(): unfolding alters nothing that choices() returns.
        aboutShown = ! aboutShown;
        layout();
    }
    else if (sentRow.contains (position))
    {
        sendShown = ! sendShown;
        layout();
    }
}

void MusicDnaDescribePanel::paint (juce::Graphics& g)
{
    g.setColour (lines);
    g.fillRect (bottomBar.getX(), bottomBar.getY(), getWidth(), 1);
    const int headlineHeight = juce::jmin (bottomBar.getHeight() - 8, 18);
    g.setColour (primaryText);
    g.setFont (font (12.0f, true));
    g.drawText (quotaHeadline, bottomBar.getX(), bottomBar.getY() + 4, bottomBar.getWidth(), headlineHeight,
                juce::Justification::centredLeft, true);
    g.setColour (mutedText);
    g.setFont (font (11.0f));
    const auto rest = bottomBar.withTrimmedTop (4 + headlineHeight).withTrimmedBottom (4);
    g.drawText (quotaDetail, rest, juce::Justification::centredLeft, true);
}
