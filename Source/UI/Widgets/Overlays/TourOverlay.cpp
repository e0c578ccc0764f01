/*
 * Runs a step by step tour: it dims the window, leaves a hole around the current step's target and
 * places a card beside it. start() takes the steps, goTo() makes one current and calls layout(),
 * which computes highlight, card and the button bounds that the paint methods then use. Code that
 * reads steps[current] relies on running being true, which start() allows only for a non-empty
 * list. The card's height is summed in layout() and spent again in paintContent(), so a gap
 * changed in one has to change in the other. finish() ends the tour and reports whether it was
 * completed.
 */
#include "UI/Widgets/Overlays/TourOverlay.h"

#include "Plugins/Catalogue/PluginReaderFormats.h"

#include "UI/Library/DawFilterBar.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextWrap.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Widgets/FocusCycle.h"

#include <cmath>

namespace
{
juce::AttributedString styled (const juce::String& text, float size, bool bold, float spacing, juce::Colour colour)
{
    juce::AttributedString s (text);
    const auto font = TonvikLookAndFeel::font (size, bold);
    s.setFont (font);
    s.setColour (colour);
    // JUCE takes the extra space between lines, not a factor: a spacing of 1.5 adds half the
    // font's height.
    s.setLineSpacing (font.getHeight() * (spacing - 1.0f));
    s.setWordWrap (juce::AttributedString::byWord);
    return s;
}

// Lays the text out just as drawTextBlock() does, so the measured height fits what is drawn; the
// colour plays no part. Empty text gives 0, which leaves only the fixed gaps around it.
int textHeight (const juce::String& text, float size, bool bold, float spacing, int width)
{
    if (text.isEmpty() || width <= 0)
        return 0;
    juce::TextLayout layout;
    TextWrap::layOut (layout, styled (text, size, bold, spacing, Palette::text), (float) width);
    return (int) std::ceil (layout.getHeight());
}

void drawTextBlock (juce::Graphics& g, const juce::String& text, float size, bool bold, float spacing,
                    juce::Colour colour, juce::Rectangle<int> area)
{
    if (text.isEmpty() || area.getWidth() <= 0)
        return;
    juce::TextLayout layout;
    TextWrap::layOut (layout, styled (text, size, bold, spacing, colour), (float) area.getWidth());
    layout.draw (g, area.toFloat().withHeight (juce::jmax ((float) area.getHeight(), layout.getHeight())));
}

int roundedWidth (const juce::String& text, float size, bool bold)
{
    return (int) std::ceil (TonvikLookAndFeel::font (size, bold).getStringWidthFloat (text));
}

int chipWidth (const juce::String& name)
{
    // The 42 is the 33 pixels before the name, which hold the badge, plus 9 after it.
    // paintContent() uses the same 33.
    return roundedWidth (name, 12.0f, false) + 42;
}

const juce::Colour backdrop (0xA80A0B0D);
} // namespace

TourOverlay::TourOverlay()
    : back (TRANS ("Back"), TonvikButton::Tier::Secondary),
      nextStep (TRANS ("Next"), TonvikButton::Tier::Primary),
      skipTour (TRANS ("Skip tour"), TonvikButton::Tier::Quiet)
{
    back.onClick = [this]
    {
        if (current > 0)
            goTo (current - 1);
    };
    nextStep.onClick = [this] { next(); };
    skipTour.onClick = [this] { skip(); };
    addAndMakeVisible (back);
    addAndMakeVisible (nextStep);
    addAndMakeVisible (skipTour);

    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);
    // Tab cycles among the card's buttons, never into the window beneath.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    setVisible (false);
}

TourOverlay::~TourOverlay() = default;

std::vector<std::pair<juce::String, juce::String>> TourOverlay::formatChips()
{
    std::vector<std::pair<juce::String, juce::String>> chips;
    // The chips appear in this order, less the formats without a reader, so their number and rows
    // can only be known by asking.
    for (const auto* key : { "acid", "sonar", "mixcraft", "maschine", "tracktion", "audition", "renoise", "ableton", "bitwig",
                             "cubase", "nuendo", "flstudio", "reaper", "logic", "mpc", "digitalperformer", "morningdaw", "kcs",
                             "tracker", "c64", "garageband", "dawproject", "protools", "studioone", "luna", "reason" })
        if (tonvik::hasContentReader (key)) // a format stored without its content is not read
            chips.emplace_back (key, DawFilterBar::dawName (key));
    return chips;
}

juce::Colour TourOverlay::segmentColour (int segment, int currentIndex)
{
    return segment < currentIndex ? Palette::accentDeep : segment == currentIndex ? Palette::accent : Palette::outline;
}

void TourOverlay::start (std::vector<Step> newSteps)
{
    steps = std::move (newSteps);
    // An empty list hides the overlay and clears its rectangles; onFinished is not called for it.
    running = ! steps.empty();
    setVisible (running);
    if (! running)
    {
        card = highlight = {};
        return;
    }
    // The overlay is made visible and brought forward before the first step is laid out. The focus
    // is taken only if it is really on screen, as JUCE expects of grabKeyboardFocus().
    toFront (true);
    if (isShowing())
        grabKeyboardFocus();
    goTo (0);
}

void TourOverlay::goTo (int index)
{
    if (! juce::isPositiveAndBelow (index, stepCount()))
        return;
    current = index;
    // Runs before layout(), so whatever it changes in the window is in place when the step's
    // target is measured.
    if (steps[(size_t) index].onShow)
        steps[(size_t) index].onShow();
    back.setVisible (index > 0);
    // The caption has to be set before layout(), which takes the button's width from it. With five
    // steps, step 0 shows Start tour, steps 1 to 3 Next and step 4 Done.
    nextStep.setButtonText (index == 0 ? TRANS ("Start tour") : index == stepCount() - 1 ? TRANS ("Done") : TRANS ("Next"));
    layout();
    repaint();
}

void TourOverlay::next()
{
    if (! running)
        return;
    if (current >= stepCount() - 1)
        finish (true);
    else
        goTo (current + 1);
}

void TourOverlay::finish (bool completed)
{
    if (! running)
        return;
    // Cleared first, so a further finish() returns early and onFinished is called once per tour.
    // The callback comes last, when all state is settled, so it may start another tour.
    running = false;
    setVisible (false);
    card = highlight = {};
    if (onFinished)
        onFinished (completed);
}

// The widest label in bold decides, but never less than 58, so short labels still line up. The
// result also widens the card in layout().
int TourOverlay::labelColumnWidth() const
{
    int width = 58;
    for (const auto& point : steps[(size_t) current].points)
        width = juce::jmax (width, roundedWidth (point.first, 14.0f, true));
    return width;
}

// Counts rows with the same wrapping rule as paintContent(). In a width of 200, chips of 80 and 90
// end at 176 and share a row; another of 80 would end at 262 and starts the next. The first chip
// of a row never wraps, so one wider than the card takes a row without leaving an empty one above.
int TourOverlay::chipRows (int innerWidth) const
{
    int rows = 1, x = 0;
    bool firstInRow = true;
    for (const auto& chip : formatChips())
    {
        const int w = chipWidth (chip.second);
        if (! firstInRow && x + w > innerWidth)
        {
            ++rows;
            x = 0;
            firstInRow = true;
        }
        x += w + 6;
        firstInRow = false;
    }
    return rows;
}

void TourOverlay::resized()
{
    layout();
}

void TourOverlay::layout()
{
    if (! running)
        return;
    const int W = getWidth(), H = getHeight();
    const auto& step = steps[(size_t) current];

    highlight = {};
    if (step.target)
    {
        // The target is in overlay coordinates, as it is cut to the local bounds. An empty one
        // leaves highlight empty. A target at (100, 0) sized 50 by 20 grows by 6 on each side and
        // is cut to (94, 0) sized 62 by 26.
        const auto target = step.target();
        if (target.getWidth() > 0 && target.getHeight() > 0)
            highlight = target.expanded (6).getIntersection (getLocalBounds());
    }
    const bool isAnchored = anchored();
    const int P = inset();
    const int LW = labelColumnWidth();
    // With the smallest label column of 58 the card is 440 wide beside a target and 540 otherwise,
    // and always leaves 32 of the window's width free.
    const int CW = juce::jmin (LW + (isAnchored ? 382 : 482), W - 32);
    const int IW = CW - 2 * P;

    int CH = step.title.isEmpty() ? 10 : textHeight (step.title, 19.0f, true, 1.3f, IW) + 10;
    CH += textHeight (step.body, 14.0f, false, 1.55f, IW);
    // The space above the title: 22 or 28 down to the counter plus 36 from there to the title.
    CH += isAnchored ? 58 : 64;
    if (step.note.isNotEmpty())
        CH += textHeight (step.note, 12.0f, false, 1.5f, IW - 24) + 34;
    if (! step.points.empty())
        CH += 28 * (int) step.points.size() + 16;
    // Each chip row takes 26: 22 for the chip and 4 between rows. The 38 is the gap of 18 plus 20
    // for the heading line.
    if (step.showFormats)
        CH += 26 * chipRows (IW) + 38;
    // The foot: 23 above the dividing line, 16 from it to the buttons, and 52 or 56 from the
    // buttons' top to the card's bottom.
    CH += isAnchored ? 91 : 95;
    CH = juce::jmin (CH, H - 32);

    // The limits never drop below 16, so in a window too small for the card its left and top edges
    // win over the right and bottom ones.
    const int maxX = juce::jmax (16, W - CW - 16), maxY = juce::jmax (16, H - CH - 16);
    const auto clampX = [maxX] (int v) { return v < 16 ? 16 : juce::jmin (v, maxX); };
    const auto clampY = [maxY] (int v) { return v < 16 ? 16 : juce::jmin (v, maxY); };
    const juce::Rectangle<int> centred (W / 2 - CW / 2, H / 2 - CH / 2, CW, CH);

    if (! isAnchored)
    {
        card = centred;
    }
    else
    {
        const int tx = highlight.getX(), ty = highlight.getY(), tw = highlight.getWidth(), th = highlight.getHeight();
        // Tries below, above, left and right, in that order, each with a gap of 16 to the
        // highlight and 16 to the window's edge. With H 800, CH 300 and a highlight 40 high at y
        // 100, the card ends at 456 and goes below, at 156. At y 600 it would end at 956, past the
        // limit of 784, so it goes above, at 284.
        if (ty + th + CH + 16 <= H - 16)
            card = { clampX (tx + tw / 2 - CW / 2), ty + th + 16, CW, CH };
        else if (ty - CH - 16 >= 16)
            card = { clampX (tx + tw / 2 - CW / 2), ty - CH - 16, CW, CH };
        else if (tx - CW - 16 >= 16)
            card = { tx - CW - 16, clampY (ty + th / 2 - CH / 2), CW, CH };
        else if (tx + tw + CW + 16 <= W - 16)
            card = { tx + tw + 16, clampY (ty + th / 2 - CH / 2), CW, CH };
        else
            card = centred.constrainedWithin (getLocalBounds().reduced (16));
    }

    // paintContent() derives its dividing line from the same row position.
    const int rowY = card.getBottom() - (isAnchored ? 52 : 56);
    const int nextWidth = nextStep.preferredWidth();
    // Placed from the right edge inwards, because the width of Next changes with its caption and
    // Back has to follow it.
    const int nextX = card.getX() + card.getWidth() - P - nextWidth;
    nextStep.setBounds (nextX, rowY, nextWidth, 32);
    const int backWidth = back.preferredWidth();
    back.setBounds (nextX - 8 - backWidth, rowY, backWidth, 32);
    skipTour.setBounds (card.getX() + P, rowY, skipTour.preferredWidth(), 32);
}

void TourOverlay::paint (juce::Graphics& g)
{
    if (! running)
        return;

    juce::Path shade;
    shade.addRectangle (getLocalBounds().toFloat());
    if (anchored())
        shade.addRoundedRectangle (highlight.toFloat(), 8.0f);
    // With the even-odd rule the highlight lies inside two shapes and stays unfilled, which cuts
    // the hole in the shade.
    shade.setUsingNonZeroWinding (false);
    g.setColour (backdrop);
    g.fillPath (shade);
    if (anchored())
    {
        g.setColour (Palette::accent);
        g.drawRoundedRectangle (highlight.toFloat().reduced (1.0f), 8.0f, 2.0f);
    }

    juce::Path cardShape;
    cardShape.addRoundedRectangle (card.toFloat(), 10.0f);
    // The shadow goes first so that the card covers the part beneath it.
    juce::DropShadow (juce::Colour (0x8C000000), 50, { 0, 18 }).drawForPath (g, cardShape);
    g.setColour (Palette::raised);
    g.fillPath (cardShape);
    g.setColour (Palette::outlineStrong);
    g.strokePath (cardShape, juce::PathStrokeType (1.0f));

    paintPointer (g);
    paintContent (g);
}

void TourOverlay::paintPointer (juce::Graphics& g) const
{
    if (! anchored() || card.intersects (highlight))
        return;
    const auto c = card.toFloat();
    const auto t = highlight.toFloat();
    juce::Path pointer;
    if (c.getY() >= t.getBottom() || c.getBottom() <= t.getY())
    {
        const bool below = c.getY() >= t.getBottom();
        // The pointer aims at the highlight's centre but stays 24 from the card's corners, clear
        // of their rounding. For a card from 16 to 456 and a centre at 20, it sits at 40.
        const float ax = juce::jlimit (c.getX() + 24.0f, c.getRight() - 24.0f, t.getCentreX());
        const float edge = below ? c.getY() : c.getBottom();
        // The tip reaches 8 out from the card, half of the 16 pixel gap that layout() leaves.
        pointer.addTriangle (ax - 8.0f, edge, ax + 8.0f, edge, ax, below ? edge - 8.0f : edge + 8.0f);
    }
    else
    {
        // Neither above nor below and not overlapping, so the card is beside the highlight and the
        // pointer leaves its left or right edge.
        const bool onLeftEdge = c.getX() >= t.getRight();
        const float ay = juce::jlimit (c.getY() + 24.0f, c.getBottom() - 24.0f, t.getCentreY());
        const float edge = onLeftEdge ? c.getX() : c.getRight();
        pointer.addTriangle (edge, ay - 8.0f, edge, ay + 8.0f, onLeftEdge ? edge - 8.0f : edge + 8.0f, ay);
    }
    g.setColour (Palette::raised);
    g.fillPath (pointer);
    g.setColour (Palette::outlineStrong);
    g.strokePath (pointer, juce::PathStrokeType (1.0f));
}

void TourOverlay::paintContent (juce::Graphics& g) const
{
    const auto& step = steps[(size_t) current];
    const int P = inset();
    const int IW = card.getWidth() - 2 * P;
    const int left = card.getX() + P;
    const int innerRight = card.getRight() - P;

    // Counter and progress bar.
    const auto counter = TRANS ("Step CURRENT of TOTAL")
                             .replace ("CURRENT", juce::String (current + 1))
                             .replace ("TOTAL", juce::String (stepCount()));
    const int counterTop = card.getY() + (anchored() ? 22 : 28);
    const int counterWidth = roundedWidth (counter, 12.0f, true) + 2;
    g.setColour (Palette::textMuted);
    g.setFont (TonvikLookAndFeel::font (12.0f, true));
    g.drawText (counter, left, counterTop, counterWidth, 16, juce::Justification::centredLeft, false);

    // Reserving at least 84 for the counter keeps the bar's start in place while the counter's
    // text grows or shrinks below that.
    const int segmentsLeft = left + juce::jmax (counterWidth, 84) + 14;
    const int count = stepCount();
    // Whole pixels only: five segments in 300 get (300 - 16) / 5 = 56 each, and the 4 left over
    // stay empty at the right. On a very narrow card the result can be negative, hence the jmax
    // when drawing.
    const int segmentWidth = (innerRight - segmentsLeft - 4 * (count - 1)) / count;
    for (int i = 0; i < count; ++i)
    {
        g.setColour (segmentColour (i, current));
        g.fillRoundedRectangle ((float) (segmentsLeft + i * (segmentWidth + 4)), (float) counterTop + 6.0f,
                                (float) juce::jmax (0, segmentWidth), 4.0f, 2.0f);
    }

    // Texts, going down the card.
    int y = counterTop + 36;
    // From here on each step of y has its counterpart in the sum of CH in layout().
    const int titleHeight = textHeight (step.title, 19.0f, true, 1.3f, IW);
    drawTextBlock (g, step.title, 19.0f, true, 1.3f, Palette::text, { left, y, IW, titleHeight });
    y += titleHeight + 10;
    const int bodyHeight = textHeight (step.body, 14.0f, false, 1.55f, IW);
    drawTextBlock (g, step.body, 14.0f, false, 1.55f, Palette::textSecondary, { left, y, IW, bodyHeight });
    y += bodyHeight;

    if (step.note.isNotEmpty())
    {
        y += 14;
        const int noteHeight = textHeight (step.note, 12.0f, false, 1.5f, IW - 24);
        const juce::Rectangle<float> box ((float) left, (float) y, (float) IW, (float) noteHeight + 20.0f);
        g.setColour (Palette::inset);
        g.fillRoundedRectangle (box, 6.0f);
        g.setColour (Palette::outline);
        g.drawRoundedRectangle (box, 6.0f, 1.0f);
        drawTextBlock (g, step.note, 12.0f, false, 1.5f, Palette::textMuted, { left + 12, y + 10, IW - 24, noteHeight });
        y += noteHeight + 20;
    }

    if (! step.points.empty())
    {
        y += 16;
        const int LW = labelColumnWidth();
        for (const auto& point : step.points)
        {
            g.setColour (Palette::accent);
            g.setFont (TonvikLookAndFeel::font (14.0f, true));
            g.drawText (point.first, left, y, LW, 22, juce::Justification::centredLeft, true);
            g.setColour (Palette::textSecondary);
            g.setFont (TonvikLookAndFeel::font (14.0f, false));
            // Labels share one column, and the text beside them gets what is left after a gap of
            // 12. Each is a single line, shortened with an ellipsis if too long, so a point always
            // takes 28.
            g.drawText (point.second, left + LW + 12, y, IW - LW - 12, 22, juce::Justification::centredLeft, true);
            y += 28;
        }
    }

    if (step.showFormats)
    {
        y += 18;
        g.setColour (Palette::textFaint);
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.drawText (TRANS ("Reads projects from"), left, y, IW, 14, juce::Justification::centredLeft, true);
        y += 20;
        int x = 0;
        bool firstInRow = true;
        for (const auto& chip : formatChips())
        {
            const int w = chipWidth (chip.second);
            // The same test as in chipRows(); if they differed, the chips would run into the foot
            // or leave a gap above it.
            if (! firstInRow && x + w > IW)
            {
                x = 0;
                y += 26;
                firstInRow = true;
            }
            const juce::Rectangle<float> box ((float) (left + x), (float) y, (float) w, 22.0f);
            g.setColour (Palette::inset);
            g.fillRoundedRectangle (box, 11.0f);
            g.setColour (Palette::outline);
            g.drawRoundedRectangle (box.reduced (0.5f), 11.0f, 1.0f);
            TonvikLookAndFeel::drawDawBadge (g, { box.getX() + 5.0f, box.getY() + 3.0f, 22.0f, 16.0f }, chip.first, 9.0f);
            g.setColour (Palette::textSecondary);
            g.setFont (TonvikLookAndFeel::font (12.0f, false));
            g.drawText (chip.second, (int) box.getX() + 33, (int) box.getY() + 2, w - 33, 18,
                        juce::Justification::centredLeft, false);
            x += w + 6;
            firstInRow = false;
        }
    }

    const int rowY = card.getBottom() - (anchored() ? 52 : 56);
    g.setColour (Palette::outline);
    g.fillRect (left, rowY - 16, IW, 1);
}

bool TourOverlay::keyPressed (const juce::KeyPress& key)
{
    if (! running)
        return false;
    const auto mods = key.getModifiers();
    // Tab is always consumed here, so the focus stays among the card's buttons; Shift reverses the
    // direction.
    if (key.isKeyCode (juce::KeyPress::tabKey) && ! mods.isCommandDown())
    {
        FocusCycle::tabWithin (*this, ! mods.isShiftDown());
        return true;
    }
    // Only bare keys steer the tour. Left is consumed on the first step too, where it does
    // nothing.
    if (! mods.isAnyModifierKeyDown())
    {
        if (key.isKeyCode (juce::KeyPress::escapeKey))
        {
            finish (false);
            return true;
        }
        if (key.isKeyCode (juce::KeyPress::rightKey) || key.isKeyCode (juce::KeyPress::returnKey))
        {
            next();
            return true;
        }
        if (key.isKeyCode (juce::KeyPress::leftKey))
        {
            if (current > 0)
                goTo (current - 1);
            return true;
        }
    }
    // Shortcuts of the window (Command, which is Ctrl here) still work under the tour.
    return ! mods.isCommandDown();
}
