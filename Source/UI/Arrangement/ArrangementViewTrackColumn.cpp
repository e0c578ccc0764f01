/*
 * Lays out, paints and handles the track column, where each lane has its name, toggles, volume
 * slider and drag grip. The area methods are the single source of positions: painting, presses and
 * hints all ask them, and an empty rectangle means the lane lacks that control. Presses change the
 * lane data first and then call the listener, while the setters change the same data without
 * calling it. Meter levels and render states are kept apart from the lanes, by lane index, so they
 * must stay in step with the lane list.
 */
#include "UI/Arrangement/ArrangementView.h"

#include "UI/Arrangement/ArrangementGeometry.h"
#include "UI/Arrangement/ArrangementViewLayout.h"
#include "UI/Arrangement/TrackKindIcons.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Motion/ProgressBorder.h"
#include "UI/Pictures/ClipRowPainter.h"

using namespace ArrangementViewLayout;

namespace
{
// Volume 1.0 lies this many pixels from the slider's left edge, for painting and for the mouse
// alike.
constexpr int sliderWidth = 70;
// The grip needs this much room beside the name, else the name keeps the space.
constexpr int gripRoom = 47;
// The instrument box and the render text are left out when less width than this remains.
constexpr int smallestBox = 30;
// A render that has only just started still shows a visible stretch of its outline.
constexpr double leastProgress = 0.04;

juce::Font fontOf (float size, bool bold = false)
{
    return TonvikLookAndFeel::font (size, bold);
}

void paintToggle (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text, bool on)
{
    // The half pixel shift puts the centre of the one pixel outline on whole pixels, so it stays
    // sharp.
    const auto box = area.toFloat().translated (0.5f, 0.5f).withSize ((float) area.getWidth() - 1.0f,
                                                                       (float) area.getHeight() - 1.0f);
    g.setColour (on ? Palette::accent : Palette::inset);
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (on ? Palette::accentDeep : Palette::outline);
    g.drawRoundedRectangle (box, 3.0f, 1.0f);
    g.setColour (on ? Palette::onAccent : Palette::textMuted);
    g.setFont (fontOf (10.0f));
    g.drawText (text, area, juce::Justification::centred, false);
}

/** The pixel a meter value reaches on a slider of this volume; absent values count as 0. */
int meterPixel (const std::vector<float>& values, size_t lane, float volume)
{
    const float value = lane < values.size() ? values[lane] : 0.0f;
    // The level is scaled by the volume, as on the painted slider: value 0.5 at volume 0.8 gives
    // 0.5 * 0.8 * 70 = 28.
    return (int) ArrangementViewLayout::roundAway ((double) value * volume * sliderWidth);
}
} // namespace

bool ArrangementView::validLane (int lane) const noexcept
{
    return juce::isPositiveAndBelow (lane, (int) data.lanes.size());
}

// Reads the lane without a range check, so callers must pass a valid index.
int ArrangementView::indentOf (int lane) const
{
    return ArrangementGeometry::indentX (data.lanes[(size_t) lane].depth);
}

// Returns -1 outside the column and below the last lane. With no scroll, a point 100 pixels below
// the timeline's top gives 100 / 46 = lane 2.
int ArrangementView::laneAt (juce::Point<int> p) const
{
    if (! trackArea.contains (p))
        return -1;
    const int lane = (p.y + scroll.y - timelineArea.getY()) / laneHeight;
    return validLane (lane) ? lane : -1;
}

juce::Rectangle<int> ArrangementView::laneRow (int lane) const
{
    return { trackArea.getX(), laneTop (lane), trackArea.getWidth(), laneHeight };
}

// The controls are placed from the right edge with 3 pixels between neighbours: solo covers -23 to
// -5, mute -44 to -26 and the shared label -81 to -47. Moving one means checking the others, the
// grip and the name's limit in paintTrackColumn.
juce::Rectangle<int> ArrangementView::soloArea (int lane) const
{
    return { trackArea.getRight() - 23, laneTop (lane) + 5, 18, 16 };
}

juce::Rectangle<int> ArrangementView::muteArea (int lane) const
{
    return { trackArea.getRight() - 44, laneTop (lane) + 5, 18, 16 };
}

juce::Rectangle<int> ArrangementView::sharedArea (int lane) const
{
    return { trackArea.getRight() - 81, laneTop (lane) + 6, 34, 14 };
}

juce::Rectangle<int> ArrangementView::gripArea (int lane) const
{
    if (! validLane (lane))
        return {};
    const auto& row = data.lanes[(size_t) lane];
    // The grip sits left of the shared label when there is one, else directly left of mute. In a
    // 180 pixel column it starts at 78 or 115, so it disappears at indents above 31 or 68.
    const int g = trackArea.getRight() - (row.shared ? 102 : 65);
    if (row.kind == TrackLaneKind::Folder || g - trackArea.getX() - indentOf (lane) < gripRoom)
        return {};
    return { g, laneTop (lane) + 5, 18, 16 };
}

juce::Rectangle<int> ArrangementView::sliderArea (int lane) const
{
    if (! validLane (lane) || data.lanes[(size_t) lane].kind == TrackLaneKind::Folder)
        return {};
    return { trackArea.getX() + indentOf (lane), laneTop (lane) + 24, sliderWidth, 17 };
}

juce::Rectangle<int> ArrangementView::choiceArea (int lane) const
{
    if (! validLane (lane) || data.lanes[(size_t) lane].kind != TrackLaneKind::Midi)
        return {};
    // The box starts 6 pixels after the slider and ends 5 before the column's edge, which takes 81
    // pixels. In a 180 pixel column an indent of 69 leaves exactly 30, and a deeper one hides the
    // box.
    const int width = trackArea.getWidth() - indentOf (lane) - 81;
    if (width < smallestBox)
        return {};
    return { trackArea.getX() + indentOf (lane) + 76, laneTop (lane) + 24, width, 17 };
}

// Uses the same place as choiceArea. The two never meet because one needs an audio lane and the
// other a MIDI lane.
juce::Rectangle<int> ArrangementView::renderTextArea (int lane) const
{
    if (! validLane (lane) || data.lanes[(size_t) lane].kind != TrackLaneKind::Audio)
        return {};
    const int width = trackArea.getWidth() - indentOf (lane) - 81;
    if (width < smallestBox)
        return {};
    return { trackArea.getX() + indentOf (lane) + 76, laneTop (lane) + 24, width, 17 };
}

//==============================================================================
void ArrangementView::setTrackControls (int lane, bool muted, bool solo, float volume)
{
    if (! validLane (lane))
        return;
    auto& row = data.lanes[(size_t) lane];
    row.muted = muted;
    row.solo = solo;
    // The stored volume stays within 0 to 1, which keeps the knob on the slider when it is
    // painted.
    row.volume = juce::jlimit (0.0f, 1.0f, volume);
    repaintTrackColumn();
}

void ArrangementView::setTrackShared (int lane, bool shared)
{
    if (! validLane (lane) || data.lanes[(size_t) lane].shared == shared)
        return;
    data.lanes[(size_t) lane].shared = shared;
    repaintTrackColumn();
}

// Takes one value per lane. A list of any other length is replaced by an empty one, which the
// slider paints as having no meters or no peaks.
void ArrangementView::setTrackLevels (const std::vector<float>& newLevels, const std::vector<float>& newPeaks)
{
    const auto lanes = data.lanes.size();
    // The conditional makes a temporary copy in either case, and the const reference keeps it
    // alive until the method ends.
    const auto& keptLevels = newLevels.size() == lanes ? newLevels : std::vector<float>();
    const auto& keptPeaks = newPeaks.size() == lanes ? newPeaks : std::vector<float>();
    if (keptLevels == levels && keptPeaks == peaks)
        return;

    if (isShowing() && lanes > 0)
    {
        // Going between an empty and a filled list changes how the slider is drawn, so every
        // slider is repainted even where its pixels would match.
        const bool levelsChanged = keptLevels.empty() != levels.empty();
        const bool peaksChanged = keptPeaks.empty() != peaks.empty();
        for (size_t lane = 0; lane < lanes; ++lane)
        {
            const auto area = sliderArea ((int) lane);
            if (area.isEmpty())
                continue;
            const float volume = data.lanes[lane].volume;
            // Meter updates too small to move a pixel cost no repaint: at volume 0.5, levels 0.50
            // and 0.51 both round to pixel 18. The old lists are needed here, so they are replaced
            // only after the loop.
            if (levelsChanged || peaksChanged || meterPixel (levels, lane, volume) != meterPixel (keptLevels, lane, volume)
                || meterPixel (peaks, lane, volume) != meterPixel (keptPeaks, lane, volume))
                repaintArea (area.getIntersection (trackArea));
        }
    }
    // Stored even while the view is hidden, so the next paint has the latest values.
    levels = keptLevels;
    peaks = keptPeaks;
}

void ArrangementView::setTrackRender (int lane, std::optional<double> progress, bool ready, const juce::String& text)
{
    if (! validLane (lane))
        return;
    // A lane has an entry only while there is something to show, so the readers treat a missing
    // entry as no render.
    if (progress.has_value() || ready || text.isNotEmpty())
        renders[lane] = { progress, ready, text };
    else
        renders.erase (lane);
    repaintArea (laneRow (lane).getIntersection (trackArea));
}

bool ArrangementView::laneFaded (int lane) const
{
    bool anySolo = false;
    for (const auto& row : data.lanes)
        anySolo = anySolo || row.solo;
    // A negative lane asks only whether any lane is soloed; fadedLanes relies on this.
    if (lane < 0)
        return anySolo;
    return validLane (lane) && fadedWith (lane, anySolo);
}

// Walks from the lane up through its parents. A mute anywhere on the way fades the lane, even if
// it is soloed. Otherwise a solo on the lane or a parent keeps it bright while any solo is on.
// Soloing a folder therefore keeps its children bright, but soloing a child does not keep its
// folder bright.
bool ArrangementView::fadedWith (int lane, bool anySolo) const
{
    bool soloOnChain = false;
    int at = lane;
    // Bounded by the lane count, so a parent chain that loops cannot hang the paint.
    for (size_t steps = 0; validLane (at) && steps < data.lanes.size(); ++steps)
    {
        const auto& row = data.lanes[(size_t) at];
        if (row.muted)
            return true;
        soloOnChain = soloOnChain || row.solo;
        at = row.parentLane;
    }
    return anySolo && ! soloOnChain;
}

std::vector<bool> ArrangementView::fadedLanes() const
{
    // The solo scan runs once for the whole list instead of once per lane.
    const bool anySolo = laneFaded (-1);
    std::vector<bool> faded (data.lanes.size(), false);
    for (size_t lane = 0; lane < faded.size(); ++lane)
        faded[lane] = fadedWith ((int) lane, anySolo);
    return faded;
}

void ArrangementView::repaintTrackColumn()
{
    repaintArea (trackArea);
}

void ArrangementView::endVolumeDrag()
{
    volumeDragLane = -1;
}

//==============================================================================
bool ArrangementView::trackColumnPressed (const juce::MouseEvent& event)
{
    // True means the press was used up by a control, false that the caller may still act on it.
    const auto p = event.getPosition();
    const int lane = laneAt (p);
    if (lane < 0)
        return false;
    auto& row = data.lanes[(size_t) lane];

    if (gripArea (lane).contains (p))
    {
        // A silent track's grip still takes the press but starts nothing, so no drag can follow
        // from it.
        if (! row.silent)
        {
            gripPressedLane = lane;
            dragStarted = false;
            if (onTrackGripDown)
                onTrackGripDown (lane);
        }
        return true;
    }
    if (muteArea (lane).contains (p))
    {
        row.muted = ! row.muted;
        // One toggle can change the fading of other lanes through fadedWith, so more than this row
        // needs a repaint. The same goes for solo below.
        repaintAll();
        if (onTrackMuteChanged)
            onTrackMuteChanged (lane, row.muted);
        return true;
    }
    if (soloArea (lane).contains (p))
    {
        row.solo = ! row.solo;
        repaintAll();
        if (onTrackSoloChanged)
            onTrackSoloChanged (lane, row.solo);
        return true;
    }
    if (sliderArea (lane).contains (p))
    {
        // Must be set before the call, since setVolumeFromMouse takes its lane from here.
        volumeDragLane = lane;
        setVolumeFromMouse (p.x);
        return true;
    }
    if (choiceArea (lane).contains (p))
    {
        openTrackPicker (lane);
        return true;
    }
    return false;
}

void ArrangementView::setVolumeFromMouse (int x)
{
    const int lane = volumeDragLane;
    // Without a drag the lane is -1 and nothing happens. The check also covers a lane list that
    // became shorter during the drag.
    if (! validLane (lane) || data.lanes[(size_t) lane].kind == TrackLaneKind::Folder)
        return;
    // A point 35 pixels into the slider gives 35 / 70 = 0.5. Positions past either end are held at
    // 0 or 1, so a drag may leave the slider.
    const float volume = juce::jlimit (0.0f, 1.0f, (float) (x - trackArea.getX() - indentOf (lane)) / (float) sliderWidth);
    data.lanes[(size_t) lane].volume = volume;
    repaintTrackColumn();
    if (onTrackVolumeChanged)
        onTrackVolumeChanged (lane, volume);
}

void ArrangementView::mouseDoubleClick (const juce::MouseEvent& event)
{
    const auto p = event.getPosition();
    const int lane = laneAt (p);
    if (lane < 0 || ! sliderArea (lane).contains (p))
        return;
    data.lanes[(size_t) lane].volume = 1.0f;
    // With the drag ended, a further setVolumeFromMouse call returns early and cannot overwrite
    // the reset.
    volumeDragLane = -1;
    repaintTrackColumn();
    // The change is reported before the end of the edit, so a listener that acts on the latter
    // already has the new volume.
    if (onTrackVolumeChanged)
        onTrackVolumeChanged (lane, 1.0f);
    if (onTrackVolumeDone)
        onTrackVolumeDone (lane);
}

juce::String ArrangementView::trackColumnHint (juce::Point<int> p) const
{
    const int lane = laneAt (p);
    if (lane < 0)
        return {};
    const auto& row = data.lanes[(size_t) lane];
    const auto render = renders.find (lane);

    if (gripArea (lane).contains (p))
    {
        if (row.silent)
            return TRANS ("This track has no notes to export");
        auto hint = row.kind == TrackLaneKind::Audio ? TRANS ("Drag the whole track as a WAV file")
                                                     : TRANS ("Drag the whole track as a MIDI file");
        // The ready line goes above the usual hint instead of replacing it.
        if (render != renders.end() && render->second.ready)
            hint = TRANS ("Ready to drag") + "\n" + hint;
        return hint;
    }
    if (muteArea (lane).contains (p))
        return row.muted && row.mutedInProject ? TRANS ("This track is muted in the DAW") : TRANS ("Mute this track");
    if (soloArea (lane).contains (p))
        return TRANS ("Solo this track");
    if (row.shared && sharedArea (lane).contains (p))
        return TRANS ("This track shares a MIDI channel with another track. Their volume controls act together");
    if (sliderArea (lane).contains (p))
        return TRANS ("Track volume. Double-click to reset");
    if (render != renders.end() && renderTextArea (lane).contains (p))
        return render->second.text;
    if (row.kind == TrackLaneKind::Midi)
    {
        const auto choice = choiceArea (lane);
        // When the lane is too narrow for the instrument box, the rest of the row shows the
        // instrument's hint instead.
        if (choice.contains (p) || choice.isEmpty())
            return row.instrumentTooltip.isNotEmpty() ? row.instrumentTooltip : row.instrumentLabel;
    }
    return {};
}

//==============================================================================
void ArrangementView::paintTrackColumn (juce::Graphics& g) const
{
    // Painted before the early return and the clip, so the corner text appears even when the
    // column is empty and is not cut off by it.
    paintCornerText (g);
    if (trackArea.isEmpty())
        return;
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (trackArea);

    const int X = trackArea.getX(), C = trackArea.getRight();
    const auto faded = fadedLanes();
    // Starts at the first lane that can be visible: a scroll of 100 gives lane 2, which covers 92
    // to 137. The loop stops at the first lane below the column.
    const int first = juce::jmax (0, scroll.y / laneHeight);
    for (int lane = first; lane < (int) data.lanes.size(); ++lane)
    {
        const int y = laneTop (lane);
        if (y >= trackArea.getBottom())
            break;
        if (y + laneHeight <= trackArea.getY())
            continue;
        const auto& row = data.lanes[(size_t) lane];
        const float alpha = faded[(size_t) lane] ? 0.5f : 1.0f;
        const int indent = indentOf (lane);
        const auto grip = gripArea (lane);

        g.setColour (Palette::outline);
        g.fillRect (X, y + laneHeight - 1, trackArea.getWidth(), 1);
        if (! row.colour.isTransparent())
        {
            g.setColour (row.colour);
            g.fillRect (X, y, 4, laneHeight);
        }
        TrackKindIcons::paint (g, row.kind, { (float) (X + indent), (float) (y + 6), 13.0f, 13.0f },
                               Palette::textMuted.withMultipliedAlpha (alpha));

        // The name ends before the leftmost control present: the grip, else the shared label, else
        // mute. Of the 19 pixels taken off below, 16 are for the icon and 3 are a gap.
        const int limit = ! grip.isEmpty() ? grip.getX() : (row.shared ? C - 81 : C - 44);
        g.setColour (Palette::text.withMultipliedAlpha (alpha));
        g.setFont (fontOf (11.0f));
        g.drawFittedText (row.name, { X + indent + 16, y + 4, juce::jmax (0, limit - (X + indent) - 19), 18 },
                          juce::Justification::centredLeft, 1, 0.8f);

        if (row.shared)
        {
            g.setColour (Palette::outline);
            g.drawRoundedRectangle ((float) (C - 81) + 0.5f, (float) (y + 6) + 0.5f, 33.0f, 13.0f, 3.0f, 1.0f);
            g.setColour (Palette::textMuted);
            g.setFont (fontOf (10.0f));
            g.drawText (TRANS ("shared"), sharedArea (lane), juce::Justification::centred, false);
        }

        if (! grip.isEmpty())
        {
            const bool hot = gripHoverLane == lane && ! row.silent;
            const auto render = renders.find (lane);
            // Dims the whole grip as one picture. The layer must be closed under the same
            // condition after the last grip drawing.
            if (row.silent)
                g.beginTransparencyLayer (0.5f);
            const juce::Rectangle<float> face ((float) grip.getX() + 0.5f, (float) grip.getY() + 0.5f, 17.0f, 15.0f);
            g.setColour (hot ? Palette::accentTint : Palette::inset);
            g.fillRoundedRectangle (face, 3.0f);
            const bool ready = render != renders.end() && render->second.ready;
            g.setColour (hot ? Palette::accentDeep : (ready ? Palette::success : Palette::outline));
            g.drawRoundedRectangle (face, 3.0f, 1.0f);
            if (render != renders.end() && render->second.progress.has_value())
                paintProgressBorder (g, grip.toFloat(), 3.0f, 0.0,
                                     juce::jmax (leastProgress, juce::jlimit (0.0, 1.0, *render->second.progress)),
                                     Palette::success, 1.0f);
            ClipRowPainter::paintDragGrip (g, grip, hot, std::nullopt, 0.6f);
            if (row.silent)
                g.endTransparencyLayer();
        }

        // The toggles take no alpha, so they keep full strength on a faded lane and their state
        // stays readable.
        paintToggle (g, muteArea (lane), TRANS ("M"), row.muted);
        paintToggle (g, soloArea (lane), TRANS ("S"), row.solo);

        if (row.kind != TrackLaneKind::Folder)
            paintVolumeSlider (g, lane, alpha);

        if (row.kind == TrackLaneKind::Audio)
        {
            const auto render = renders.find (lane);
            const auto area = renderTextArea (lane);
            // A ready render shows no text here; the grip's outline colour tells it instead.
            if (render != renders.end() && ! render->second.ready && ! area.isEmpty())
            {
                const auto& state = render->second;
                g.setFont (fontOf (9.0f));
                if (state.progress.has_value())
                {
                    g.setColour (Palette::accentBright);
                    g.drawText (TRANS ("Rendering PERCENT %")
                                    .replace ("PERCENT", juce::String ((int) roundAway (*state.progress * 100.0))),
                                area, juce::Justification::centredLeft, true);
                }
                else
                {
                    // Without progress, a render that is not ready has only its message to show.
                    g.setColour (Palette::warning);
                    g.drawText (state.text, area, juce::Justification::centredLeft, true);
                }
            }
        }

        if (row.kind == TrackLaneKind::Midi)
            paintChoiceBox (g, lane, alpha);
    }
}

void ArrangementView::paintVolumeSlider (juce::Graphics& g, int lane, float alpha) const
{
    const auto area = sliderArea (lane);
    const auto& row = data.lanes[(size_t) lane];
    const int sx = area.getX(), mid = area.getY() + 8;
    const int k = (int) roundAway ((double) row.volume * sliderWidth);
    const int knob = sx + k;
    // setTrackLevels keeps a list only if it has one value per lane. The unchecked reads of levels
    // and peaks below depend on that, so code that changes the lane count must keep the lists
    // matched.
    const bool meters = ! levels.empty();
    const auto at = [alpha] (juce::Colour c) { return c.withMultipliedAlpha (alpha); };

    g.setColour (at (meters ? Palette::inset : Palette::outline));
    g.fillRect (sx, mid - 3, sliderWidth, 6);
    if (meters)
    {
        g.setColour (at (Palette::outline));
        g.drawRect (sx, mid - 3, sliderWidth, 6, 1);
        const float level = juce::jlimit (0.0f, 1.0f, levels[(size_t) lane]);
        // Scaled by the knob's offset, so the meter never passes the knob: volume 0.5 puts the
        // knob at 35, and level 0.6 then fills 21 pixels.
        const int w = (int) roundAway ((double) level * k);
        if (w > 0)
        {
            auto gradient = TonvikLookAndFeel::trackMeterGradient ((float) sx, (float) (sx + w), (float) mid);
            gradient.multiplyOpacity (alpha);
            g.setGradientFill (gradient);
            g.fillRect (sx, mid - 2, w, 4);
        }
        const float peak = peaks.empty() ? 0.0f : juce::jlimit (0.0f, 1.0f, peaks[(size_t) lane]);
        if (peak > 0.0f)
        {
            g.setColour (at (Palette::accentBright));
            // Moved one pixel left to centre the two pixel mark on the peak.
            g.fillRect (sx + (int) roundAway ((double) peak * k) - 1, mid - 4, 2, 8);
        }
    }
    else
    {
        g.setColour (at (Palette::textFaint));
        g.fillRect (sx, mid - 3, juce::jmax (sx, knob) - sx, 6);
    }
    g.setColour (at (Palette::text));
    g.fillRoundedRectangle ((float) (knob - 3), (float) (mid - 5), 6.0f, 10.0f, 2.0f);
}
