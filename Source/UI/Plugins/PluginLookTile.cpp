/*
 * Draws a small clickable tile whose look, cursor and timer all follow one state value. setState
 * is the one place that starts or stops the 30 Hz timer, and each tick just asks for a repaint.
 * The tile never changes its own state on a click; it calls onClick and leaves the next step to
 * the owner.
 */
#include "UI/Plugins/PluginLookTile.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Motion/ProgressBorder.h"

#include <cmath>

PluginLookTile::PluginLookTile()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

PluginLookTile::~PluginLookTile() = default;

void PluginLookTile::setState (State newState)
{
    state = newState;
    if (state == State::making)
        startTimerHz (30);
    else
        stopTimer();
    setMouseCursor (state == State::unavailable ? juce::MouseCursor::NormalCursor : juce::MouseCursor::PointingHandCursor);
    repaint();
}

// The image can be set in any state, but paint draws it only in the ready state.
void PluginLookTile::setThumbnail (juce::Image image)
{
    thumbnail = std::move (image);
    repaint();
}

// A release outside the tile does nothing, so a press can be taken back by dragging away.
void PluginLookTile::mouseUp (const juce::MouseEvent& e)
{
    if (state == State::unavailable)
        return;
    if (getLocalBounds().contains (e.getPosition()) && onClick)
        onClick();
}

void PluginLookTile::timerCallback()
{
    repaint();
}

void PluginLookTile::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const bool unavailable = state == State::unavailable, making = state == State::making;
    const bool hot = isMouseOver() && ! unavailable;

    g.setColour (unavailable ? Palette::raised : hot ? Palette::surface : Palette::inset);
    g.fillRoundedRectangle (bounds, 5.0f);
    g.setColour (making ? Palette::accent : hot ? Palette::outlineStrong : Palette::outline);
    // Half a pixel inwards puts the 1 px line fully inside the tile.
    g.drawRoundedRectangle (bounds.reduced (0.5f), 5.0f, 1.0f);

    if (making)
    {
        double whole = 0.0;
        // The fraction of the current second is the position, so one round takes a second whatever
        // the frame rate. The segment is an eighth of the round; its end can pass 1, as 0.95 gives
        // 1.075.
        const double p = std::modf (juce::Time::getMillisecondCounterHiRes() / 1000.0, &whole);
        paintProgressBorder (g, bounds, 5.0f, p, p + 0.125, Palette::accentBright, 1.5f);
    }

    // Ready without a valid image falls through to the icon and label.
    if (state == State::ready && thumbnail.isValid())
    {
        g.drawImage (thumbnail, bounds.reduced (3.0f), juce::RectanglePlacement::centred);
        return;
    }

    const auto colour = making ? Palette::accent : unavailable ? Palette::textFaint : hot ? Palette::text : Palette::textSecondary;
    g.setColour (colour);
    // Left edge that centres a 16 px wide icon: a 60 px tile gives 22.
    const float x = bounds.getX() + bounds.getWidth() / 2.0f - 8.0f;
    g.drawRoundedRectangle ({ x + 0.7f, 9.7f, 14.6f, 10.6f }, 1.5f, 1.4f);
    g.drawLine (x + 0.7f, 12.5f, x + 16.0f - 0.7f, 12.5f, 1.4f);
    g.setFont (TonvikLookAndFeel::font (10.0f, true));
    const int labelHeight = juce::jmin (getHeight(), 15);
    g.drawText (TRANS ("Look"), 0, getHeight() - labelHeight, getWidth(), labelHeight, juce::Justification::centred, false);
}
