/*
 * Draws a pill whose content follows from two separate states, a running read and an update note;
 * the read wins while both are set. The setters store state and repaint, and those that can change
 * whether there is something to say also go through refreshVisibility(), which reports only real
 * changes. Text, ring and pill area are worked out anew from that state at each paint, so no
 * derived value can go stale.
 */
#include "UI/Widgets/ReadingProgressChip.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/ShownNumber.h"

#include <cmath>

namespace
{
// The counts go in after translation, so a translation may place DONE and TOTAL freely but must
// keep both words in capitals.
juce::String withCounts (const juce::String& translated, int done, int total)
{
    return translated.replace ("DONE", ShownNumber::count (done)).replace ("TOTAL", ShownNumber::count (total));
}

juce::Font chipFont()
{
    return TonvikLookAndFeel::font (11.0f, false);
}
} // namespace

ReadingProgressChip::ReadingProgressChip()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Matches the initial state, no read and no note, against which refreshVisibility() compares.
    setVisible (false);
}

void ReadingProgressChip::setReadingKind (ReadingKind k)
{
    kind = k;
    // The old counts belong to the previous kind; with a total of 0 the ring stays away until new
    // progress arrives.
    done = total = 0;
    repaint();
}

void ReadingProgressChip::setReading (bool isReading)
{
    reading = isReading;
    // Only the end of a read clears the counts; a repeated call with true keeps the ring where it
    // stands.
    if (! reading)
        done = total = 0;
    refreshVisibility();
    repaint();
}

void ReadingProgressChip::setReadingProgress (int newDone, int newTotal)
{
    // Progress implies a read, so setReading (true) need not come first.
    reading = true;
    done = newDone;
    total = newTotal;
    refreshVisibility();
    repaint();
}

void ReadingProgressChip::setUpdateNote (UpdateNote n, int newDone, int newTotal)
{
    note = n;
    // Kept apart from the read's counts, so the end of a read does not wipe the numbers of a
    // paused update.
    noteDone = newDone;
    noteTotal = newTotal;
    refreshVisibility();
    repaint();
}

void ReadingProgressChip::setForm (Form f)
{
    form = f;
    repaint();
}

void ReadingProgressChip::refreshVisibility()
{
    const bool shouldShow = hasSomethingToSay();
    if (shouldShow == isVisible())
        return;
    // Set before the callback, so a listener that lays out its row already sees the new
    // visibility.
    setVisible (shouldShow);
    if (onVisibilityChanged)
        onVisibilityChanged();
}

juce::String ReadingProgressChip::progressText() const
{
    if (reading)
    {
        const bool update = kind == ReadingKind::LibraryUpdate;
        // A total of 0 means the amount is not known yet, so the text does without counts.
        if (total > 0)
            return withCounts (update ? TRANS ("Updating DONE / TOTAL") : TRANS ("DONE / TOTAL"), done, total);
        return update ? TRANS ("Updating...") : TRANS ("Reading...");
    }
    switch (note)
    {
        case UpdateNote::Paused:   return withCounts (TRANS ("Update paused DONE / TOTAL"), noteDone, noteTotal);
        case UpdateNote::Finished: return TRANS ("Library updated");
        case UpdateNote::Failed:   return TRANS ("Update failed");
        case UpdateNote::None:     break;
    }
    return {};
}

float ReadingProgressChip::ringFraction() const
{
    if (total <= 0)
        return 0.0f;
    // The casts keep the fraction: 3 of 12 gives 0.25, a quarter turn, where whole numbers would
    // give 0. A done count above the total stays at a full ring.
    return juce::jlimit (0.0f, 1.0f, (float) done / (float) total);
}

juce::String ReadingProgressChip::shownText() const
{
    // The shorter forms apply to a read only; a note keeps its full text in every form.
    if (reading && form == Form::RingOnly)
        return {};
    if (reading && form == Form::NumbersOnly && total > 0)
        return withCounts (TRANS ("DONE / TOTAL"), done, total);
    return progressText();
}

juce::Rectangle<float> ReadingProgressChip::pillBounds() const
{
    // The half pixel at each edge keeps the 1 px outline inside the component. At 40 high the pill
    // is 28 high and starts at 6; at 20 high it is 19 and starts at 0.5.
    const float height = juce::jlimit (0.0f, 28.0f, (float) getHeight() - 1.0f);
    const float width = juce::jmax (0.0f, (float) getWidth() - 1.0f);
    return { 0.5f, ((float) getHeight() - height) * 0.5f, width, height };
}

bool ReadingProgressChip::showsNoteSymbol() const
{
    // The text needs 6 px free on either side: a pill 100 wide holds at most 88 of text before the
    // symbol takes over.
    return hasSomethingToSay() && ! reading
        && chipFont().getStringWidthFloat (shownText()) > pillBounds().getWidth() - 12.0f;
}

juce::Colour ReadingProgressChip::textColour() const
{
    if (reading && kind == ReadingKind::LibraryUpdate)
        return Palette::text;
    if (! reading && note == UpdateNote::Failed)
        return Palette::danger;
    if (! reading && note == UpdateNote::Finished)
        return Palette::success;
    return Palette::textMuted;
}

void ReadingProgressChip::paint (juce::Graphics& g)
{
    if (! hasSomethingToSay())
        return;

    const auto pill = pillBounds();
    g.setColour (Palette::inset);
    g.fillRoundedRectangle (pill, 14.0f);
    g.setColour (isMouseOver() ? Palette::accent : Palette::outline);
    g.drawRoundedRectangle (pill, 14.0f, 1.0f);

    const auto text = shownText();
    const auto font = chipFont();
    const bool ring = showsRing();
    // The ring is 12 wide, with a gap of 6 only when a text follows.
    const float ringSpace = ring ? (text.isEmpty() ? 12.0f : 18.0f) : 0.0f;
    // Ring and text are centred as one block. A text of 60 with a ring makes 78; in a pill 100
    // wide starting at 0.5 the block begins at 11.5. The cap keeps the start 6 px inside the pill.
    const float content = juce::jmin (ringSpace + font.getStringWidthFloat (text), pill.getWidth() - 12.0f);
    const float left = pill.getCentreX() - content * 0.5f;

    if (ring)
    {
        const juce::Point<float> c (left + 6.0f, pill.getCentreY());
        g.setColour (Palette::outlineStrong);
        g.drawEllipse (c.x - 6.0f, c.y - 6.0f, 12.0f, 12.0f, 2.0f);
        juce::Path arc;
        // Angle 0 is at the top and the arc grows clockwise over the full grey circle.
        arc.addCentredArc (c.x, c.y, 6.0f, 6.0f, 0.0f, 0.0f,
                           juce::MathConstants<float>::twoPi * ringFraction(), true);
        g.setColour (Palette::accent);
        g.strokePath (arc, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // Holds only without a read, so symbol and ring never share the pill.
    if (showsNoteSymbol())
    {
        paintNoteSymbol (g, pill);
        return;
    }

    const int textX = juce::roundToInt (left + ringSpace);
    g.setColour (textColour());
    g.setFont (font);
    g.drawFittedText (text, textX, (int) pill.getY(), juce::jmax (1, getWidth() - textX - 6), (int) pill.getHeight(),
                      juce::Justification::centredLeft, 1);
}

void ReadingProgressChip::paintNoteSymbol (juce::Graphics& g, juce::Rectangle<float> pill) const
{
    // All symbols are drawn in a square of 12: the pause bars span 2 to 5 and 7 to 10, the tick
    // runs from (0, 6) over (4.8, 11) to (12, 1).
    const auto box = juce::Rectangle<float> (12.0f, 12.0f).withCentre (pill.getCentre());
    switch (note)
    {
        case UpdateNote::Paused:
            g.setColour (Palette::textMuted);
            g.fillRect (box.getX() + 2.0f, box.getY(), 3.0f, box.getHeight());
            g.fillRect (box.getX() + 7.0f, box.getY(), 3.0f, box.getHeight());
            break;
        case UpdateNote::Finished:
        {
            juce::Path tick;
            tick.startNewSubPath (box.getX(), box.getCentreY());
            tick.lineTo (box.getX() + 0.4f * box.getWidth(), box.getBottom() - 1.0f);
            tick.lineTo (box.getRight(), box.getY() + 1.0f);
            g.setColour (Palette::success);
            g.strokePath (tick, juce::PathStrokeType (1.8f));
            break;
        }
        case UpdateNote::Failed:
            g.setColour (Palette::danger);
            g.fillRect (box.getX() + 5.0f, box.getY(), 2.0f, 8.0f);
            g.fillRect (box.getX() + 5.0f, box.getY() + 10.0f, 2.0f, 2.0f);
            break;
        case UpdateNote::None:
            break;
    }
}

// The outline colour is read from isMouseOver() in paint(), so entering and leaving only need a
// repaint.
void ReadingProgressChip::mouseEnter (const juce::MouseEvent&) { repaint(); }
void ReadingProgressChip::mouseExit (const juce::MouseEvent&) { repaint(); }

void ReadingProgressChip::mouseUp (const juce::MouseEvent&)
{
    if (hasSomethingToSay() && onClick)
        onClick();
}
