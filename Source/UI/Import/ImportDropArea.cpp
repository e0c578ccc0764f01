/*
 * Paints the dashed drop target and animates a folder sinking into a tray. The running timer is
 * also the animation's flag: play() notes the start time and starts it, currentMotion() turns the
 * elapsed time into a pose while it runs, and a stopped timer means the resting pose. A drag,
 * rest(), deactivation or too little height stops it, and only play() starts it again.
 */
#include "UI/Import/ImportDropArea.h"

#include "UI/Theme/TonvikLookAndFeel.h"

#include <cmath>

namespace
{
constexpr juce::uint32 cycleMs = 2600;

// Slow at both ends and fast in the middle, for x from 0 to 1. Both halves meet at 0.5.
float ease (float x)
{
    if (x < 0.5f)
        return 8.0f * x * x * x * x;
    const float y = 1.0f - x;
    return 1.0f - 8.0f * y * y * y * y;
}

// The rounded bottom that the folder's back and front share, from the right edge round to the left.
void closeFolderBottom (juce::Path& p)
{
    p.lineTo (42, 27);
    p.quadraticTo (42, 30, 39, 30);
    p.lineTo (5, 30);
    p.quadraticTo (2, 30, 2, 27);
    p.closeSubPath();
}

juce::Path folderBack()
{
    juce::Path p;
    p.startNewSubPath (2, 6);
    p.quadraticTo (2, 3, 5, 3);
    p.lineTo (16, 3);
    p.lineTo (20, 7);
    p.lineTo (39, 7);
    p.quadraticTo (42, 7, 42, 10);
    closeFolderBottom (p);
    return p;
}

juce::Path folderFront()
{
    juce::Path p;
    p.startNewSubPath (2, 11);
    p.lineTo (42, 11);
    closeFolderBottom (p);
    return p;
}

// Left open at the top because it is stroked, not filled.
juce::Path tray()
{
    juce::Path p;
    p.startNewSubPath (20, 54);
    p.lineTo (20, 72);
    p.quadraticTo (20, 78, 26, 78);
    p.lineTo (94, 78);
    p.quadraticTo (100, 78, 100, 72);
    p.lineTo (100, 54);
    return p;
}
} // namespace

ImportDropArea::ImportDropArea (Clock c) : clock (std::move (c))
{
    // An opaque component must paint every pixel, which is why paint() fills the corners outside
    // the rounded shape too.
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void ImportDropArea::setActive (bool on)
{
    active = on;
    if (! on)
    {
        stopTimer();
        repaint();
    }
}

void ImportDropArea::setDragState (bool isDragging, bool isRejected)
{
    dragging = isDragging;
    rejected = isRejected;
    if (dragging)
        stopTimer();
    repaint();
}

void ImportDropArea::rest()
{
    stopTimer();
    repaint();
}

void ImportDropArea::play()
{
    // A call during a running animation is ignored instead of restarting it.
    if (! active || dragging || getHeight() < pictureHeight || isTimerRunning())
        return;
    // The start time must be set before the timer runs, as currentMotion() relies on it from then
    // on.
    startMs = clock();
    startTimerHz (30);
    repaint();
}

ImportDropArea::Motion ImportDropArea::motionAt (juce::uint32 elapsedMs)
{
    if (elapsedMs >= animationMs)
        return {};

    // c is the position in the cycle. The folder sinks from -6 to 40 until 0.55, fades out by 0.75
    // and stays invisible, which hides its jump back to the top. At c = 0.275 the eased half gives
    // 46 * 0.5 - 6 = 17.
    const float c = (float) (elapsedMs % cycleMs) / (float) cycleMs;
    Motion m;
    m.dropOffset = 46.0f * ease (juce::jmin (c / 0.55f, 1.0f)) - 6.0f;
    if (c < 0.15f)
        m.alpha = c / 0.15f;
    else if (c < 0.55f)
        m.alpha = 1.0f;
    else if (c < 0.75f)
        m.alpha = 1.0f - (c - 0.55f) / 0.2f;
    else
        m.alpha = 0.0f;
    m.lift = c < 0.45f ? ease (c / 0.45f) : 1.0f - ease ((c - 0.45f) / 0.55f);
    return m;
}

ImportDropArea::Motion ImportDropArea::currentMotion() const
{
    if (! isTimerRunning())
        return {};
    // Unsigned subtraction keeps the elapsed time right across a wrap of the clock.
    return motionAt (clock() - startMs);
}

juce::Colour ImportDropArea::outlineColour() const
{
    if (dragging)
        return juce::Colour (rejected ? 0xFFE04040 : 0xFFFF8C00);
    return juce::Colour (0xFF454B56).interpolatedWith (juce::Colour (0xFFFF8C00), currentMotion().lift);
}

juce::String ImportDropArea::headline() const
{
    if (dragging)
        return rejected ? TRANS ("Drop folders, not files") : TRANS ("Drop one or more folders here");
    return TRANS ("Drop project folders here");
}

void ImportDropArea::timerCallback()
{
    // The repaint after stopping is needed to replace the last moving frame with the resting pose.
    if (clock() - startMs >= animationMs)
        stopTimer();
    repaint();
}

void ImportDropArea::resized()
{
    if (getHeight() < pictureHeight)
    {
        stopTimer();
        repaint();
    }
}

void ImportDropArea::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    const float w = (float) getWidth(), h = (float) getHeight();

    g.fillAll (juce::Colour (0xFF212429));
    g.setColour (juce::Colour (0xFF121417));
    g.fillRoundedRectangle (bounds.toFloat(), 8.0f);

    juce::Path outline;
    // The inset is half the 1.5 px stroke, so the outline is not clipped at the edges.
    outline.addRoundedRectangle (0.75f, 0.75f, juce::jmax (0.0f, w - 1.5f), juce::jmax (0.0f, h - 1.5f), 8.0f);
    juce::Path dashed;
    const float dashes[] = { 6.0f, 4.0f };
    juce::PathStrokeType (1.5f).createDashedStroke (dashed, outline, dashes, 2);
    g.setColour (outlineColour());
    g.fillPath (dashed);

    const int height = getHeight();
    // The full block is 96 px of picture plus a 42 px text band. At a height of 100 without the
    // picture, the block is 46 and starts at 27.
    const int block = height >= pictureHeight ? 138 : height >= 56 ? 46 : 24;
    const int top = (height - block) / 2;
    const int textLeft = 8, textWidth = getWidth() - 16;

    int bandTop = top, bandHeight = block;
    if (height >= pictureHeight)
    {
        const auto motion = currentMotion();
        // Centres a picture 120 px wide: a width of 400 gives 8 + 132 = 140. The folder's own 38
        // px shift puts its middle at 60, the middle of the tray.
        const auto frame = juce::AffineTransform::translation ((float) (8 + (getWidth() - 136) / 2), (float) top);
        const auto dropped = juce::AffineTransform::translation (38.0f, motion.dropOffset).followedBy (frame);

        g.setColour (juce::Colour (0xFFFF8C00).withAlpha (motion.alpha));
        g.fillPath (folderBack(), dropped);
        g.setColour (juce::Colour (0xFFFFA12E).withAlpha (motion.alpha));
        g.fillPath (folderFront(), dropped);
        g.setColour (juce::Colour (0xFF8B9099));
        g.strokePath (tray(), juce::PathStrokeType (2.0f), frame);

        bandTop = top + 96;
        bandHeight = 42;
    }

    g.setColour (juce::Colour (dragging && rejected ? 0xFFE04040 : 0xFFE6E8EA));
    g.setFont (TonvikLookAndFeel::font (15.0f, true));
    g.drawFittedText (headline(), textLeft, bandTop, textWidth, 24, juce::Justification::centred, 1, 0.0f);

    if (height > 55)
    {
        const int gap = juce::jmin (bandHeight - 24, 4);
        g.setColour (juce::Colour (0xFF8B9099));
        g.setFont (TonvikLookAndFeel::font (12.0f, false));
        g.drawText (TRANS ("or anywhere in this window"), textLeft, bandTop + 24 + gap, textWidth,
                    juce::jmax (0, bandHeight - 24 - gap), juce::Justification::centred, true);
    }
}
