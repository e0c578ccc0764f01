/*
 * Draws a push button in its tiers and states and animates its release. paintButton asks lookFor
 * for the colours, draws the face, border and focus ring, and then either the side-panel icon or
 * the optional glyph and the caption. buttonStateChanged notes when a press begins and ends; on
 * its end it stores the time and starts a timer that repaints until releaseMs has passed. The
 * setters repaint and leave the bounds alone, so a caller whose change affects preferredWidth must
 * lay the button out again.
 */
#include "UI/Widgets/TonvikButton.h"

#include "UI/Theme/LineIcon.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Theme/TopBarIcons.h"

#include <cmath>

namespace
{
const juce::Colour dangerFace (0xFFA83A3A), dangerFaceHover (0xFFC04A4A), dangerFacePressed (0xFF7F2A2A);
const juce::Colour dangerBorder (0xFF7F2A2A), dangerCaption (0xFFF6ECEC);

// A 1 px stroke is centred on its outline, so moving the outline in by half a pixel keeps the
// stroke inside the area and on whole pixels.
juce::Rectangle<float> halfPixelInset (juce::Rectangle<float> r)
{
    return { r.getX() + 0.5f, r.getY() + 0.5f, juce::jmax (0.0f, r.getWidth() - 1.0f),
             juce::jmax (0.0f, r.getHeight() - 1.0f) };
}

void strokeRound (juce::Graphics& g, const juce::Path& path, float width)
{
    g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

TonvikButton::TonvikButton (const juce::String& caption, Tier t)
    : juce::Button (caption), tier (t)
{
    setButtonText (caption);
    setWantsKeyboardFocus (true);
    // A click leaves the focus where it was, for example in a text field; the button can still be
    // reached by Tab.
    setMouseClickGrabsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

TonvikButton::~TonvikButton() = default;

void TonvikButton::setTier (Tier t) { tier = t; repaint(); }
// Also makes the caption bold, which can widen it: see captionFont and preferredWidth.
void TonvikButton::setSelected (bool on) { selected = on; repaint(); }
void TonvikButton::setSuccess (bool on) { success = on; repaint(); }
void TonvikButton::setNarrow (bool on) { narrow = on; repaint(); }
void TonvikButton::setSidebar (Sidebar s) { sidebar = s; repaint(); }
void TonvikButton::setGlyph (Glyph g) { glyph = g; repaint(); }

int TonvikButton::height (bool isNarrow)
{
    return isNarrow ? 24 : 32;
}

juce::Font TonvikButton::captionFont() const
{
    const bool bold = selected || tier == Tier::Primary || tier == Tier::Danger;
    return TonvikLookAndFeel::font (narrow ? 11.0f : 13.0f, bold);
}

// Without a glyph this is the caption plus 30 px, or plus 20 when narrow; a glyph adds 18. A 50 px
// caption gives 80, narrow 70, and with a glyph 98 or 88. paintButton takes 28 or 18 px for the
// side margins and 18 for the glyph, which leaves 2 px to spare, so the numbers in both places
// must change together.
int TonvikButton::preferredWidth() const
{
    const int caption = (int) std::ceil (captionFont().getStringWidthFloat (getButtonText()));
    return caption + 38 + (narrow ? 0 : 10) - (glyph == Glyph::None ? 18 : 0);
}

// Runs from 0 at release to 1 after releaseMs: 70 ms gives 0.5. The subtraction is unsigned, so it
// stays right when the millisecond counter wraps round to 0.
float TonvikButton::releaseProgress() const
{
    const auto elapsed = juce::Time::getMillisecondCounter() - releaseStart;
    return juce::jmin (1.0f, (float) elapsed / (float) releaseMs);
}

float TonvikButton::pressAmount() const
{
    if (isDown())
        return 1.0f;
    // The fourth power drops fast and then settles: halfway through the release it is 0.5^4 =
    // 0.0625.
    if (releasing)
        return std::pow (1.0f - releaseProgress(), 4.0f);
    return 0.0f;
}

// The first match wins: success, then selected or Primary, then Secondary, Danger and last Quiet.
// A selected Danger button therefore has the accent look, and a success look ignores hover and
// press.
TonvikButton::Look TonvikButton::lookFor (bool highlighted, bool down) const
{
    Look look;
    if (success)
        look = { Palette::surface, Palette::success, Palette::success };
    else if (selected || tier == Tier::Primary)
        look = { down ? Palette::accentDeep : highlighted ? Palette::accentBright : Palette::accent,
                 Palette::accentDeep, Palette::onAccent };
    else if (tier == Tier::Secondary)
        look = { Palette::surface,
                 down ? Palette::accentDeep : highlighted ? Palette::outlineStrong : Palette::outline,
                 Palette::text };
    else if (tier == Tier::Danger)
        look = { down ? dangerFacePressed : highlighted ? dangerFaceHover : dangerFace, dangerBorder, dangerCaption };
    else
        look = { highlighted ? Palette::raised : juce::Colours::transparentBlack, juce::Colours::transparentBlack,
                 highlighted || down ? Palette::text : Palette::textMuted };

    // An owner may tint the caption for a moment, as a confirmation does.
    if (isColourSpecified (juce::TextButton::textColourOffId))
        look.caption = findColour (juce::TextButton::textColourOffId);

    // Applied last, so that a tinted caption also goes through the treatment for disabled buttons.
    const bool enabled = isEnabled();
    return { Palette::forState (look.face, enabled), Palette::forState (look.border, enabled),
             Palette::forState (look.caption, enabled) };
}

void TonvikButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const bool enabled = isEnabled();
    // A disabled button shows neither hover nor press.
    highlighted = highlighted && enabled;
    down = down && enabled;
    const auto look = lookFor (highlighted, down);
    const auto bounds = getLocalBounds().toFloat();

    // The face shrinks by 3 % while held, so a 200 px button draws 194 px wide, and grows back
    // along the same curve as pressAmount. The focus ring, icon, glyph and caption are placed from
    // the full bounds and stay still.
    float shrink = 0.0f;
    if (down)
        shrink = 0.03f;
    else if (releasing)
        shrink = 0.03f * std::pow (1.0f - releaseProgress(), 4.0f);
    const auto face = bounds.withSizeKeepingCentre (bounds.getWidth() * (1.0f - shrink),
                                                    bounds.getHeight() * (1.0f - shrink));

    g.setColour (look.face);
    g.fillRoundedRectangle (face, 5.0f);
    g.setColour (look.border);
    g.drawRoundedRectangle (halfPixelInset (face), 5.0f, 1.0f);

    if (enabled && focusRing)
    {
        g.setColour (Palette::accent);
        g.drawRoundedRectangle (bounds.getX() + 1.5f, bounds.getY() + 1.5f, juce::jmax (0.0f, bounds.getWidth() - 3.0f),
                                juce::jmax (0.0f, bounds.getHeight() - 3.0f), 5.0f, 1.0f);
    }

    // The side-panel forms end here, so their button text and glyph are not drawn.
    if (sidebar != Sidebar::None)
    {
        paintSidebarIcon (g, look.caption);
        return;
    }

    auto captionArea = narrow ? getLocalBounds().reduced (9, 0) : getLocalBounds().reduced (14, 7);
    if (glyph != Glyph::None)
    {
        paintGlyph (g, captionArea, look.caption);
        // Takes the glyph's 18 px off the left; the caption is centred in the rest, not in the
        // whole button.
        captionArea.removeFromLeft (juce::jmin (18, captionArea.getWidth()));
    }

    g.setColour (look.caption);
    g.setFont (captionFont());
    g.drawText (getButtonText(), captionArea, juce::Justification::centred, true);
}

// A 14 by 12 px frame in the middle of the button with a 5 px panel at its left: filled when open,
// marked off by a line when closed.
void TonvikButton::paintSidebarIcon (juce::Graphics& g, juce::Colour colour) const
{
    const auto centre = getLocalBounds().toFloat().getCentre();
    const juce::Rectangle<float> box (centre.x - 7.0f, centre.y - 6.0f, 14.0f, 12.0f);
    g.setColour (colour);
    if (sidebar == Sidebar::Open)
    {
        // Filled before the frame is drawn, so that the stroke covers its outer edge. Only the
        // left corners are rounded, to follow the frame; the right side is straight.
        juce::Path leftPart;
        leftPart.addRoundedRectangle (box.getX(), box.getY(), 5.0f, box.getHeight(), 2.0f, 2.0f,
                                      true, false, true, false);
        g.fillPath (leftPart);
    }
    g.drawRoundedRectangle (box, 2.0f, 1.5f);
    if (sidebar == Sidebar::Closed)
    {
        juce::Path divider;
        divider.startNewSubPath (box.getX() + 5.0f, box.getY());
        divider.lineTo (box.getX() + 5.0f, box.getY() + 12.0f);
        g.strokePath (divider, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
    }
}

// Places each glyph from the left edge of the caption area and the vertical centre of the button.
// The shapes drawn here stay within 13 px across, which leaves a gap before the caption in the 18
// px that paintButton sets aside.
void TonvikButton::paintGlyph (juce::Graphics& g, juce::Rectangle<int> captionArea, juce::Colour colour) const
{
    const float x0 = (float) captionArea.getX();
    const float cy = getLocalBounds().toFloat().getCentreY();
    g.setColour (colour);

    switch (glyph)
    {
        case Glyph::Back:
        {
            juce::Path p;
            p.startNewSubPath (x0 + 8.0f, cy - 4.0f);
            p.lineTo (x0 + 4.0f, cy);
            p.lineTo (x0 + 8.0f, cy + 4.0f);
            strokeRound (g, p, 1.6f);
            break;
        }
        case Glyph::More:
            for (const float dx : { 1.0f, 5.0f, 9.0f })
                g.fillEllipse (x0 + dx, cy - 1.5f, 3.0f, 3.0f);
            break;
        case Glyph::Audio:
        {
            // Each bar starts half its height above the centre line, so a new bar needs dy = -h /
            // 2.
            const struct { float dx, dy, h; } bars[] = {
                { 0.0f, -2.5f, 5.0f }, { 2.5f, -4.5f, 9.0f }, { 5.0f, -6.0f, 12.0f },
                { 7.5f, -4.0f, 8.0f }, { 10.0f, -2.5f, 5.0f } };
            for (const auto& bar : bars)
                g.fillRoundedRectangle (x0 + bar.dx, cy + bar.dy, 1.5f, bar.h, 0.75f);
            break;
        }
        case Glyph::TextSize:
            // Has its own muted colour, so hover and a tinted caption do not change it.
            drawLineIcon (g, TopBarIcons::textsize, { x0, cy - 6.5f, 13.0f, 13.0f },
                          Palette::forState (Palette::textMuted, isEnabled()));
            break;
        case Glyph::Export:
        case Glyph::ExportUp:
        {
            auto p = glyph == Glyph::Export ? TonvikLookAndFeel::exportIcon() : TonvikLookAndFeel::exportUpIcon();
            p.applyTransform (juce::AffineTransform::translation (x0, cy - 7.0f));
            strokeRound (g, p, 1.4f);
            break;
        }
        case Glyph::Add:
        {
            // Drawn around the point (7, 7) and then moved up by 7, which puts the crossing on the
            // centre line.
            juce::Path p;
            p.startNewSubPath (7.0f, 2.0f);
            p.lineTo (7.0f, 12.0f);
            p.startNewSubPath (2.0f, 7.0f);
            p.lineTo (12.0f, 7.0f);
            p.applyTransform (juce::AffineTransform::translation (x0, cy - 7.0f));
            strokeRound (g, p, 1.4f);
            break;
        }
        case Glyph::Sparkle:
        {
            auto p = TonvikLookAndFeel::sparkleIcon();
            p.applyTransform (juce::AffineTransform::translation (x0, cy));
            g.fillPath (p);
            break;
        }
        case Glyph::Check:
        {
            juce::Path p;
            p.startNewSubPath (x0 + 1.0f, cy);
            p.lineTo (x0 + 5.0f, cy + 4.0f);
            p.lineTo (x0 + 11.0f, cy - 4.0f);
            // Replaces the caption colour, so the tick looks the same in every tier.
            g.setColour (Palette::forState (Palette::success, isEnabled()));
            strokeRound (g, p, 1.8f);
            break;
        }
        case Glyph::None:
            break;
    }
}

// Hover changes arrive here too, so `wasDown` tells the end of a press from the pointer merely
// coming or going. A new press during the release stops the timer and drops the rest of the
// animation.
void TonvikButton::buttonStateChanged()
{
    if (getState() == buttonDown)
    {
        wasDown = true;
        releasing = false;
        stopTimer();
    }
    else if (wasDown)
    {
        wasDown = false;
        releasing = true;
        releaseStart = juce::Time::getMillisecondCounter();
        startTimerHz (60);
    }
    repaint();
}

void TonvikButton::timerCallback()
{
    // This only marks the button for painting. The paint comes after `releasing` is cleared below,
    // so the last frame shows the face at full size.
    repaint();
    if (juce::Time::getMillisecondCounter() - releaseStart >= (juce::uint32) releaseMs)
    {
        releasing = false;
        stopTimer();
    }
}

void TonvikButton::focusGained (FocusChangeType cause)
{
    // Focus gained in another way, such as from code, shows no ring.
    focusRing = cause == focusChangedByTabKey;
    repaint();
}

void TonvikButton::focusLost (FocusChangeType)
{
    focusRing = false;
    repaint();
}
