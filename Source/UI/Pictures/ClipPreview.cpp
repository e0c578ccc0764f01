/*
 * Splits a clip tile into grip, picture and play button, finds the part under a point and paints
 * the tile. Both hit and paint start from layout, so a change there moves drawing and clicking
 * together. An audio tile shows just the share of the file that SoundFocus keeps: paint divides
 * the playhead by that share to place its line, and hit multiplies a picture position by it to get
 * back to the file. The caller passes the share to hit and should take it from shownOf with the
 * same points.
 */
#include "UI/Pictures/ClipPreview.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Pictures/ClipPicture.h"
#include "UI/Pictures/ClipRowPainter.h"
#include "UI/Pictures/SoundFocus.h"

namespace ClipPreview
{
namespace
{
constexpr int gripWidth = 22, buttonSize = 24, buttonInset = 30, buttonEdge = 6;
const juce::Colour audioBarBase (0xFF78440E);
const juce::Colour audioBarBright (0xFFB86A20);
constexpr float playedShadeAlpha = 0.55f;
} // namespace

// Clamping keeps the grip and picture from getting negative sizes in tiny tiles. A 200 x 80 area
// at the origin with a limit of 60 gives a 22 x 78 grip at (1, 1), a 176 x 60 picture at (23, 1)
// and a button at (169, 31).
Layout layout (juce::Rectangle<int> area, int maxPictureHeight)
{
    const int iw = juce::jmax (area.getWidth() - 2, 0), ih = juce::jmax (area.getHeight() - 2, 0);
    const int gw = juce::jmin (iw, gripWidth), ph = juce::jmin (ih, maxPictureHeight);
    const int x = area.getX() + 1, y = area.getY() + 1;
    return { { x, y, gw, ih },
             { x + gw, y, iw - gw, ph },
             { x + iw - buttonInset, y + ph - buttonInset, buttonSize, buttonSize } };
}

double shownOf (bool isAudio, const std::vector<WavePoint>* points)
{
    if (! isAudio || points == nullptr || points->empty())
        return 1.0;
    return SoundFocus::of (*points).shown;
}

Hit hit (juce::Rectangle<int> area, int maxPictureHeight, juce::Point<int> point, bool showsPlayButton,
         double shownFraction)
{
    const auto parts = layout (area, maxPictureHeight);
    if (parts.grip.contains (point))
        return { HitPart::grip, 0.0 };

    // paint draws the button while the tile is hovered or playing, so the flag has to follow the
    // same rule for clicks to match the picture. The whole square counts, including the corners
    // outside the disc.
    if (showsPlayButton)
    {
        const int right = area.getX() + 1 + juce::jmax (area.getWidth() - 2, 0);
        const int pictureBottom = parts.picture.getBottom();
        if (point.x >= right - buttonInset && point.x < right - buttonEdge
            && point.y >= pictureBottom - buttonInset && point.y < pictureBottom - buttonEdge)
            return { HitPart::playButton, 0.0 };
    }
    // With 0.4 of the file shown, a point halfway across the picture gives 0.5 * 0.4 = 0.2 of the
    // file.
    if (parts.picture.contains (point))
        return { HitPart::picture, ClipPicture::fractionAt (parts.picture, point.x) * shownFraction };
    return {};
}

void paint (juce::Graphics& g, juce::Rectangle<int> area, int maxPictureHeight, const State& state)
{
    const auto parts = layout (area, maxPictureHeight);
    const int ih = parts.grip.getHeight(), ph = parts.picture.getHeight();

    std::vector<WavePoint> shownPoints;
    double shown = 1.0;
    const bool audioWave = state.isAudio && state.wave != nullptr && ! state.wave->empty();
    if (audioWave)
    {
        auto focus = SoundFocus::of (*state.wave);
        shownPoints = std::move (focus.points);
        shown = focus.shown;
    }

    g.setColour (Palette::surface);
    g.fillRect (parts.grip);
    g.setColour (Palette::outline);
    g.fillRect (parts.grip.getRight() - 1, parts.grip.getY(), parts.grip.getWidth() > 0 ? 1 : 0, ih);
    ClipRowPainter::paintDragGrip (g, parts.grip, state.hovered, std::nullopt, 1.0f);

    g.setColour (Palette::inset);
    g.fillRect (parts.picture);
    if (state.message.isNotEmpty())
    {
        const juce::Rectangle<int> textArea (parts.picture.getX() + 7, area.getY() + 8,
                                             juce::jmax (0, parts.picture.getWidth() - 14), juce::jmax (0, ph - 14));
        g.setColour (Palette::textMuted);
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.drawFittedText (state.message, textArea, juce::Justification::centred, 2);
    }
    else
    {
        // The bars take the playhead to mark what has played. The note picture gets none, because
        // its line has to come after the shade drawn further down.
        const auto playhead = state.playing ? state.playhead : std::nullopt;
        if (audioWave)
            ClipPicture::paintWaveformBars (g, parts.picture, shownPoints, audioBarBase, audioBarBright, state.motion,
                                            playhead, state.now, shown, 1.0f);
        else if (state.notes != nullptr)
            ClipPicture::paintNotePicture (g, parts.picture, *state.notes, Palette::accent, std::nullopt, state.motion,
                                           state.now);
    }

    if (state.playing && state.playhead.has_value())
    {
        if (! state.isAudio)
        {
            const int shadeRight = ClipPicture::xAt (parts.picture, *state.playhead);
            g.setColour (Palette::accentTint.withAlpha (playedShadeAlpha));
            g.fillRect (parts.picture.getX(), parts.picture.getY(), shadeRight - parts.picture.getX(), ph);
        }
        // A playhead of 0.2 with 0.4 shown lands at 0.5 of the picture. Once playback passes the
        // shown part, the line rests at the right edge.
        ClipPicture::paintPlayhead (g, parts.picture, juce::jmin (*state.playhead / shown, 1.0));
    }

    if (state.hovered || state.playing)
        ClipRowPainter::paintPlayButton (g, parts.playButton, state.playing, false);
}
} // namespace ClipPreview
