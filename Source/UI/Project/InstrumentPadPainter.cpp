/*
 * Splits a pad into three strips with rowsOf, then paints from back to front: face, outline, top
 * strip, name, and last the waveform or the reason for its absence. waveArea uses the same split,
 * so callers get exactly the rectangle that paint draws the waveform in. Sounding takes precedence
 * over hovering in the face and outline colours.
 */
#include "UI/Project/InstrumentPadPainter.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Pictures/ClipPicture.h"
#include "UI/Pictures/SoundFocus.h"
#include "ViewModel/ShownNumber.h"

namespace
{
const juce::Colour waveQuiet (0xFFB86A20), waveLit (0xFFD17D2C);

struct Rows
{
    juce::Rectangle<int> top, label, wave;
};

// Height goes to the top strip first, then the label, and the waveform gets what is left. A 60 px
// pad has 52 px inside: top 4 to 18, waveform 20 to 39, label 41 to 56, with 2 px between strips.
// A 30 px pad has 22 px inside: 14 for the top, 8 for the label and none for the waveform.
Rows rowsOf (juce::Rectangle<int> r)
{
    const int innerWidth = juce::jmax (r.getWidth() - 12, 0);
    const int innerHeight = juce::jmax (r.getHeight() - 8, 0);
    const int top = juce::jmin (innerHeight, 14);
    const int label = juce::jmin (innerHeight - top, 15);
    return { { r.getX() + 6, r.getY() + 4, innerWidth, top },
             { r.getX() + 6, r.getY() + 4 + innerHeight - label, innerWidth, label },
             { r.getX() + 6, r.getY() + 6 + top, innerWidth, juce::jmax (innerHeight - top - label - 4, 0) } };
}
} // namespace

namespace InstrumentPadPainter
{
juce::Rectangle<int> waveArea (juce::Rectangle<int> pad)
{
    return rowsOf (pad).wave;
}

void paint (juce::Graphics& g, juce::Rectangle<int> r, const InstrumentPadView& pad, bool hovered, bool sounding,
            std::optional<double> playhead)
{
    // The half pixel offset centres the 1 px outline on whole pixels, which keeps it sharp and
    // inside the pad.
    const juce::Rectangle<float> face (r.getX() + 0.5f, r.getY() + 0.5f, (float) juce::jmax (r.getWidth() - 1, 0),
                                       (float) juce::jmax (r.getHeight() - 1, 0));
    g.setColour (sounding ? Palette::accentTint : Palette::raised);
    g.fillRoundedRectangle (face, 4.0f);
    if (hovered && ! sounding)
    {
        g.setColour (Palette::hoverWash);
        g.fillRoundedRectangle (face, 4.0f);
    }
    g.setColour (sounding ? Palette::accent : hovered ? Palette::outlineStrong : Palette::outline);
    g.drawRoundedRectangle (face, 4.0f, 1.0f);

    const auto rows = rowsOf (r);
    g.setFont (TonvikLookAndFeel::font (10.0f, false));
    g.setColour (Palette::textFaint);
    // The count shares the top strip with the keys, on the opposite side, and is left out for a
    // single use.
    if (pad.useCount >= 2)
        g.drawText (TRANS ("COUNTx").replace ("COUNT", ShownNumber::count (pad.useCount)), rows.top, juce::Justification::centredRight, false);
    g.drawFittedText (pad.keys, rows.top, juce::Justification::centredLeft, 1);

    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.setColour (pad.missing ? Palette::textMuted : Palette::text);
    g.drawText (pad.name, rows.label, juce::Justification::centredLeft, true);

    if (! pad.wavePoints.empty())
    {
        const auto focus = SoundFocus::of (pad.wavePoints);
        ClipPicture::paintWaveform (g, rows.wave, focus.points, hovered || sounding ? waveLit : waveQuiet);
        if (sounding && playhead && focus.shown > 0.0)
        {
            // The playhead counts in the whole sample but the picture covers only the part up to
            // focus.shown, so it is rescaled: 0.3 with 0.6 shown lands in the middle. Past 0.6 the
            // line rests at the right end. The check above keeps the divisor from being zero.
            const int x = ClipPicture::xAt (rows.wave, juce::jmin (*playhead / focus.shown, 1.0));
            g.setColour (Palette::accentBright);
            g.fillRect (x, rows.wave.getY(), 1, rows.wave.getHeight());
        }
        return;
    }

    // Reached only without wave points, so the reason never overlaps a waveform.
    const auto reason = pad.waveCell.text.isNotEmpty() ? pad.waveCell.text : TRANS ("unknown");
    g.setFont (TonvikLookAndFeel::font (10.0f, false));
    g.setColour (pad.missing ? Palette::warning : Palette::textMuted);
    g.drawFittedText (reason, rows.wave, juce::Justification::centred, 1, 0.85f);
}
} // namespace InstrumentPadPainter
