/*
 * A button whose tooltip, label, colours, glyph and enablement all derive from the current state.
 * setState() and setNote() ignore an unchanged value and otherwise rebuild the tooltip; only a
 * state change repaints, because the note appears in the tooltip alone.
 */
#include "UI/Arrangement/ArrangementPlayButton.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"

namespace
{
constexpr float glyphWidth = 16.0f;

juce::Font labelFont()
{
    return TonvikLookAndFeel::font (11.0f, false);
}
} // namespace

ArrangementPlayButton::ArrangementPlayButton()
    : juce::Button (TRANS ("Play arrangement"))
{
    // setState() returns early for the state the button starts in, so the first tooltip has to be
    // set here.
    updateTooltip();
}

void ArrangementPlayButton::setState (State s)
{
    if (s == current)
        return;
    current = s;
    setEnabled (s != State::Preparing);
    updateTooltip();
    repaint();
}

void ArrangementPlayButton::setNote (const juce::String& text)
{
    if (text == noteText)
        return;
    noteText = text;
    updateTooltip();
}

void ArrangementPlayButton::updateTooltip()
{
    auto tip = current == State::Playing     ? TRANS ("Stop arrangement")
             : current == State::Preparing ? TRANS ("Preparing the arrangement")
                                             : TRANS ("Play arrangement");
    if (noteText.isNotEmpty())
        tip << "\n" << noteText;
    setTooltip (tip);
}

juce::String ArrangementPlayButton::label() const
{
    // Preparing shares the "Play" label; only the tooltip and the fainter ink tell it apart.
    return current == State::Playing ? TRANS ("Stop") : TRANS ("Play");
}

bool ArrangementPlayButton::showsLabel() const
{
    const float group = glyphWidth + labelFont().getStringWidthFloat (label());
    // The 12 px leave 6 on each side: a text 24 px wide makes a group of 40 and needs a button of
    // 52.
    return (float) getWidth() >= 12.0f + group;
}

void ArrangementPlayButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat().reduced (0.5f);
    const bool playing = current == State::Playing;
    g.setColour (playing ? Palette::accent : Palette::inset);
    g.fillRoundedRectangle (bounds, 3.0f);
    g.setColour (highlighted || down ? Palette::outlineStrong : Palette::outline);
    g.drawRoundedRectangle (bounds, 3.0f, 1.0f);

    const auto ink = playing ? Palette::onAccent : (current == State::Preparing ? Palette::textFaint : Palette::text);
    const auto font = labelFont();
    const auto text = label();
    const float tw = font.getStringWidthFloat (text);
    const float group = glyphWidth + tw;
    const auto centre = bounds.getCentre();
    // Start for the glyph alone: with the 5 px added below, its centre falls on the button's
    // centre.
    float left = centre.x - 5.0f;
    g.setColour (ink);
    if (showsLabel())
    {
        left = centre.x - group / 2.0f;
        g.setFont (font);
        g.drawText (text, juce::Rectangle<float> (left + glyphWidth, bounds.getY(), tw + 1.0f, bounds.getHeight()),
                    juce::Justification::centredLeft, false);
    }

    // The triangle reaches from left + 1 to left + 10, which leaves 6 px before the text at left +
    // 16.
    const float cx = left + 5.0f, cy = centre.y;
    if (playing)
        g.fillRect (juce::Rectangle<float> (9.0f, 9.0f).withCentre ({ cx, cy }));
    else
    {
        juce::Path triangle;
        triangle.addTriangle (cx - 4.0f, cy - 5.0f, cx - 4.0f, cy + 5.0f, cx + 5.0f, cy);
        g.fillPath (triangle);
    }
}
