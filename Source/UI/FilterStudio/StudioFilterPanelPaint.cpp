/*
 * Draws the filter panel from state that is already laid out: hit records, rectangles, the mode
 * and the current choices. paint fills the background and then passes the graphics context to
 * paintModes and, hit by hit, to paintRow, paintSwitch or paintHeader, picked by row and section
 * number. The helpers at the top turn a section or mode index into a vector icon. The overlay of a
 * running drag is painted separately in paintOverChildren. Colour and font stay set in the context
 * between calls, so the order of the setters and the drawing matters.
 */
#include "UI/FilterStudio/StudioFilterPanel.h"

#include "Library/Places/UpperCase.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/KeyNameText.h"
#include "ViewModel/ShownNumber.h"

namespace
{
/** A section's icon on its 16 x 16 grid: stroked, except the DAW icon, which is filled by the
    caller in two shades. */
juce::Path sectionIcon (int section)
{
    // Sections 4, 5 and 6 have no case: 4 is filled by paintSectionIcon itself, while 5 and 6 are
    // painted as switches without an icon. A section not listed gives an empty path, which strokes
    // to nothing.
    juce::Path p;
    const auto line = [&p] (float x0, float y0, float x1, float y1)
    {
        p.startNewSubPath (x0, y0);
        p.lineTo (x1, y1);
    };
    switch (section)
    {
        case 0:
            line (2.5f, 8.0f, 13.5f, 8.0f);
            line (2.5f, 5.0f, 2.5f, 11.0f);
            line (13.5f, 5.0f, 13.5f, 11.0f);
            break;
        case 1:
            line (4.7f, 11.7f, 11.3f, 4.3f);
            p.addEllipse (2.3f, 10.3f, 3.4f, 3.4f);
            p.addEllipse (10.3f, 2.3f, 3.4f, 3.4f);
            break;
        case 2:
            p.addEllipse (2.7f, 3.2f, 10.6f, 10.6f);
            line (8.0f, 8.5f, 8.0f, 4.8f);
            line (8.0f, 8.5f, 10.6f, 8.5f);
            line (6.2f, 2.0f, 9.8f, 2.0f);
            break;
        case 3:
            line (5.5f, 2.0f, 5.0f, 14.0f);
            line (10.5f, 2.0f, 10.0f, 14.0f);
            line (3.0f, 5.6f, 12.4f, 4.8f);
            line (3.4f, 10.6f, 12.8f, 9.8f);
            break;
        case 7:
            // Squares of 4.5 at 2.5 and 9.0 cover 2.5 to 7.0 and 9.0 to 13.5, so the gap is 2 and
            // the margin is 2.5 on either side of the grid.
            for (const auto corner : { juce::Point<float> (2.5f, 2.5f), { 9.0f, 2.5f }, { 2.5f, 9.0f }, { 9.0f, 9.0f } })
                p.addRoundedRectangle (corner.x, corner.y, 4.5f, 4.5f, 1.0f);
            break;
        default: break;
    }
    return p;
}

void paintSectionIcon (juce::Graphics& g, int section, juce::Point<float> origin, juce::Colour colour)
{
    const auto at = juce::AffineTransform::translation (origin);
    if (section == 4)
    {
        juce::Path back, front;
        back.addRoundedRectangle (2.0f, 6.0f, 9.0f, 8.0f, 1.5f);
        front.addRoundedRectangle (4.5f, 3.0f, 9.0f, 8.0f, 1.5f);
        g.setColour (colour.withMultipliedAlpha (0.45f));
        g.fillPath (back, at);
        g.setColour (colour);
        g.fillPath (front, at);
        return;
    }
    g.setColour (colour);
    g.strokePath (sectionIcon (section), juce::PathStrokeType (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded), at);
}

/** A mode button's icon on its 16 x 16 grid, scaled and placed by `at`. */
void paintModeIcon (juce::Graphics& g, int modeIndex, const juce::AffineTransform& at, juce::Colour colour)
{
    // JUCE applies the transform to the points before it strokes them, so the line stays 1.25
    // thick however much `at` shrinks the icon. The filled dots of index 0 do shrink with it.
    g.setColour (colour);
    const juce::PathStrokeType stroke (1.25f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Path p;
    if (modeIndex == 0)
    {
        p.addEllipse (2.2f, 9.7f, 2.6f, 2.6f);
        p.addEllipse (6.7f, 5.7f, 2.6f, 2.6f);
        p.addEllipse (11.2f, 8.2f, 2.6f, 2.6f);
        g.fillPath (p, at);
        return;
    }
    if (modeIndex == 1)
    {
        p.startNewSubPath (2.0f, 8.0f);
        p.cubicTo (3.4f, 8.0f, 3.4f, 4.0f, 4.8f, 4.0f);
        p.cubicTo (6.2f, 4.0f, 6.2f, 12.0f, 7.6f, 12.0f);
        p.cubicTo (9.0f, 12.0f, 9.0f, 4.0f, 10.4f, 4.0f);
        p.cubicTo (11.8f, 4.0f, 11.8f, 8.0f, 13.2f, 8.0f);
    }
    else
    {
        p.addEllipse (1.8f, 4.0f, 8.0f, 8.0f);
        p.addEllipse (6.2f, 4.0f, 8.0f, 8.0f);
    }
    g.strokePath (p, stroke, at);
}

// Draws in the colour the context already holds, so the caller must set it first. The tip lies 1
// pixel past (x, y), downwards or to the right.
void paintChevron (juce::Graphics& g, int x, int y, bool down)
{
    const auto fx = (float) x, fy = (float) y;
    juce::Path p;
    if (down)
    {
        p.startNewSubPath (fx - 3.0f, fy - 2.0f);
        p.lineTo (fx, fy + 1.0f);
        p.lineTo (fx + 3.0f, fy - 2.0f);
    }
    else
    {
        p.startNewSubPath (fx - 2.0f, fy - 3.0f);
        p.lineTo (fx + 1.0f, fy);
        p.lineTo (fx - 2.0f, fy + 3.0f);
    }
    g.strokePath (p, juce::PathStrokeType (1.5f));
}

// Six dots of 2 pixels near the right edge. With w = 300 they lie between x 286 and 291, clear of
// the header's cross at 277 to 283.
void paintGrip (juce::Graphics& g, int w, int centre)
{
    g.setColour (Palette::textMuted);
    for (const int x : { w - 13, w - 10 })
        for (const int y : { centre - 5, centre, centre + 5 })
            g.fillEllipse ((float) x - 1.0f, (float) y - 1.0f, 2.0f, 2.0f);
}
} // namespace

void StudioFilterPanel::paint (juce::Graphics& g)
{
    g.fillAll (Palette::surface);

    g.setColour (Palette::text);
    g.strokePath (TonvikLookAndFeel::filterIcon(), juce::PathStrokeType (1.2f),
                  juce::AffineTransform::scale (1.25f).translated ((float) iconRect.getX(), (float) iconRect.getY()));
    auto titleFont = TonvikLookAndFeel::font (13.0f, true);
    titleFont.setExtraKerningFactor (0.06f);
    g.setFont (titleFont);
    g.drawText (TonvikLocalisation::upperCase (TRANS ("Filters")), titleRect, juce::Justification::centredLeft, true);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.setColour (Palette::accent);
    g.drawText (TRANS ("Clear"), clearRect, juce::Justification::centred, true);
    g.setColour (Palette::outline);
    g.fillRect (separatorRect);

    paintModes (g);

    // A hit with a row is a list entry; one without is the section's own line. The row test must
    // come first, because the section number alone would send a row to paintHeader.
    for (const auto& hit : hits)
    {
        if (hit.row >= 0)
            paintRow (g, hit);
        else if (hit.section == 5 || hit.section == 6)
            paintSwitch (g, hit);
        else
            paintHeader (g, hit);
    }

    if (mode != StudioMode::both && expanded[7])
        chips.paint (g, hoverPos);

    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.setColour (Palette::textMuted);
    if (! tempoNoteRect.isEmpty())
        g.drawText (more.tempoNote, tempoNoteRect, juce::Justification::centredLeft, true);
    if (! keyNoteRect.isEmpty())
        g.drawText (more.keyNote, keyNoteRect, juce::Justification::centredLeft, true);
}

void StudioFilterPanel::paintModes (juce::Graphics& g) const
{
    // The order must match the numeric values of StudioMode: the loop index is compared with the
    // cast mode and also picks the rectangle and the icon.
    const juce::String labels[] = { TRANS ("MIDI"), TRANS ("Audio"), TRANS ("Both") };
    const auto font = TonvikLookAndFeel::font (11.0f, false);
    for (int i = 0; i < 3; ++i)
    {
        const auto r = modeRects[(size_t) i];
        const bool current = static_cast<int> (mode) == i;
        g.setColour (current ? Palette::accentTint : Palette::raised);
        g.fillRoundedRectangle (r.toFloat(), 4.0f);

        const auto colour = current ? Palette::accent : Palette::text;
        const auto& label = labels[i];
        const int tw = TextMeasure::width (label, font);
        // Icon and label are centred as one block: the icon is 16 x 0.8125 = 13 wide and a gap of
        // 5 makes 18. For a button at x 10 that is 100 wide, with a label of 30, left is 10 + 50 -
        // 24 = 36 and the label covers 54 to 84.
        const int left = r.getX() + r.getWidth() / 2 - (tw + 18) / 2;
        paintModeIcon (g, i, juce::AffineTransform::scale (0.8125f).translated ((float) left, (float) r.getCentreY() - 6.0f), colour);
        g.setColour (colour);
        g.setFont (font);
        g.drawText (label, left + 18, r.getY(), tw, r.getHeight(), juce::Justification::centredLeft, false);
    }
}

void StudioFilterPanel::paintHeader (juce::Graphics& g, const Hit& hit) const
{
    const int w = getWidth();
    g.setColour (Palette::outline);
    g.fillRect (0, hit.y, w, 1);

    // The text of the current choice doubles as the active flag: while it is empty the header
    // keeps the plain colour, shows "Any" and gets no cross.
    const auto choice = selected (hit.section);
    const auto colour = choice.isNotEmpty() ? Palette::accent : Palette::text;
    const int centre = hit.y + hit.height / 2;
    g.setColour (colour);
    paintChevron (g, 17, centre, expanded[(size_t) hit.section]);
    paintSectionIcon (g, hit.section, { 24.0f, (float) centre - 8.0f }, colour);

    const auto bold = TonvikLookAndFeel::font (13.0f, true);
    g.setColour (colour);
    g.setFont (bold);
    g.drawText (sectionTitle (hit.section), 48, hit.y, w - 134, hit.height, juce::Justification::centredLeft, true);

    // Either box ends at w - 36, which leaves room for the cross and the grip. At w = 300 a choice
    // gets 182 to 264 and "Any" gets 194 to 264.
    const int box = choice.isNotEmpty() ? 82 : 70;
    g.drawFittedText (choice.isNotEmpty() ? choice : TRANS ("Any"), w - 36 - box, hit.y, box, hit.height,
                      juce::Justification::centredRight, 1);
    if (choice.isNotEmpty())
    {
        const auto cx = (float) (w - 20), cy = (float) centre;
        g.drawLine (cx - 3.0f, cy - 3.0f, cx + 3.0f, cy + 3.0f, 1.5f);
        g.drawLine (cx + 3.0f, cy - 3.0f, cx - 3.0f, cy + 3.0f, 1.5f);
    }
    if (hit.bounds().contains (hoverPos))
        paintGrip (g, w, centre);
}

void StudioFilterPanel::paintSwitch (juce::Graphics& g, const Hit& hit) const
{
    const int w = getWidth();
    g.setColour (Palette::outline);
    g.fillRect (0, hit.y, w, 1);

    const bool on = switchOn (hit.section);
    g.setColour (on ? Palette::accent : Palette::text);
    g.setFont (TonvikLookAndFeel::font (13.0f, true));
    // The 0.9 lets the title be squeezed to 90 % of its width before it is shortened; jmax keeps
    // the width from going negative in a narrow panel.
    g.drawFittedText (sectionTitle (hit.section), hit.x + 30, hit.y, juce::jmax (w - 118, 0), hit.height,
                      juce::Justification::centredLeft, 1, 0.9f);

    const auto track = (hit.section == 5 ? severalSwitchRect : unnamedSwitchRect).toFloat();
    g.setColour (on ? Palette::accentTint : Palette::raised);
    g.fillRoundedRectangle (track, 8.0f);
    g.setColour (on ? Palette::accent : Palette::textMuted);
    const float knob = 12.0f;
    // The knob keeps 2 pixels from the end of the track. On a track from x 10 to 40 it starts at
    // 40 - 2 - 12 = 26 when on and at 12 when off.
    g.fillEllipse (on ? track.getRight() - 2.0f - knob : track.getX() + 2.0f, track.getCentreY() - knob / 2.0f, knob, knob);

    g.setColour (Palette::textMuted);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.drawText (count (hit.section, -1, -1), w - 44, hit.y, 32, hit.height, juce::Justification::centredRight, true);
}

void StudioFilterPanel::paintRow (juce::Graphics& g, const Hit& hit) const
{
    const int w = getWidth();
    // Section 2 has two levels: tempo rows, with an option below 0, and the options under them. A
    // tempo row takes its flag from more.tempo; other rows go through rowValue, where a null
    // result counts as not chosen.
    const bool option = hit.section == 2 && hit.option >= 0;
    const bool tempoRow = hit.section == 2 && ! option;
    const bool chosen = tempoRow ? more.tempo[(size_t) hit.row].selected
                                 : [&] { const auto* v = rowValue (hit.section, hit.row, hit.option); return v != nullptr && v->selected; }();
    if (chosen)
    {
        g.setColour (Palette::accentTint);
        g.fillRect (hit.bounds());
        g.setColour (Palette::accent);
        g.fillRect (hit.x, hit.y, 2, hit.height);
    }
    const auto colour = chosen ? Palette::accent : Palette::text;

    int x = option ? 34 : 20;
    if (hit.section == 4)
    {
        TonvikLookAndFeel::drawDawBadge (g, { (float) x, (float) (hit.y + (hit.height - 14) / 2), 22.0f, 14.0f },
                                         more.daws[(size_t) hit.row].key, 9.0f);
        x += 28;
    }
    g.setColour (colour);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    // A key or tempo option's text is also the filter value; only what is painted follows the language.
    const auto shown = text (hit.section, hit.row, hit.option);
    // The text ends where the count begins, at w - 56. With w = 300 and a badge, x is 48 and the
    // width 300 - 56 - 48 = 196, so the text stops at 244.
    g.drawText (hit.section == 3 ? shownKeyName (shown) : option ? ShownNumber::decimal (shown) : shown, x, hit.y,
                juce::jmax (0, w - 56 - x), hit.height, juce::Justification::centredLeft, true);
    g.drawText (count (hit.section, hit.row, hit.option), w - 56, hit.y, 42, hit.height, juce::Justification::centredRight, true);
    if (tempoRow)
        paintChevron (g, w - 8, hit.y + hit.height / 2, openTempo == hit.row);
}

// JUCE calls this after the children are painted, so the overlay lies above them; drawn in paint,
// it would be covered by them.
void StudioFilterPanel::paintOverChildren (juce::Graphics& g)
{
    if (dragging)
        paintDragOverlay (g);
}

void StudioFilterPanel::paintDragOverlay (juce::Graphics& g) const
{
    const auto header = headerBoundsForTest (draggedSection);
    if (header.isEmpty())
        return;
    g.setColour (Palette::surface.withAlpha (0.62f));
    g.fillRect (header);

    // A negative drop target means unset, and dropBefore wins over dropAfter. With neither set,
    // the line stays at the dragged header's own bottom edge. The line straddles its edge: an edge
    // at 120 fills the pixel rows 119 and 120.
    int lineY = header.getBottom();
    if (dropBefore >= 0)
        lineY = headerBoundsForTest (dropBefore).getY();
    else if (dropAfter >= 0)
        lineY = headerBoundsForTest (dropAfter).getBottom();
    g.setColour (Palette::accent);
    g.fillRect (0, lineY - 1, getWidth(), 2);

    // The copy follows the pointer vertically but not sideways, with its middle at dragPos.y. It
    // is painted last so that it lies over the drop line.
    const auto floating = header.withY (dragPos.y - header.getHeight() / 2);
    g.setColour (Palette::raised.withAlpha (0.9f));
    g.fillRect (floating);
    g.setColour (Palette::outlineStrong);
    g.drawRect (floating, 1);
    g.setColour (Palette::text);
    g.setFont (TonvikLookAndFeel::font (13.0f, true));
    g.drawFittedText (sectionTitle (draggedSection), floating.withTrimmedLeft (48), juce::Justification::centredLeft, 1);
}
