/*
 * Paints the button through ClipRowPainter and words its tooltip from two public fields, playing
 * and extraTooltip. Nothing watches those fields, so whoever changes one must call
 * refreshTooltip() and repaint() afterwards, as the track row's setPreview() does.
 */
#include "UI/ExportSounds/ExportSoundPlayButton.h"

#include "UI/Pictures/ClipRowPainter.h"

ExportSoundPlayButton::ExportSoundPlayButton() : juce::Button (TRANS ("Play"))
{
    refreshTooltip();
}

void ExportSoundPlayButton::refreshTooltip()
{
    if (playing)
    {
        setTooltip (TRANS ("Stop"));
        return;
    }
    auto tip = TRANS ("Play runs the plugin as it is installed on this computer.");
    if (extraTooltip.isNotEmpty())
        tip << "\n" << extraTooltip;
    setTooltip (tip);
}

void ExportSoundPlayButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    highlighted = shouldDrawButtonAsHighlighted;
    // The layer fades the finished picture as a whole to 35 %, so overlapping shapes do not show
    // through each other. It must be closed under the same condition.
    if (! isEnabled())
        g.beginTransparencyLayer (0.35f);
    ClipRowPainter::paintPlayButton (g, getLocalBounds(), playing, shouldDrawButtonAsHighlighted);
    if (! isEnabled())
        g.endTransparencyLayer();
}
