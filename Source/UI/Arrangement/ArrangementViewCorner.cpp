/*
 * Holds the instrument choice of each lane and lays out and paints the corner above the track
 * column, where the play button, the clock and the auto button share one row. Choices run parallel
 * to the lanes by index, while the label and tooltip shown sit in the lane data. One picker serves
 * every lane: it is loaded silently with a lane's choice, and its text is read back as that lane's
 * label. Code that changes choices ends in updateAutoButton, which lays the corner out again when
 * the button appears or goes.
 */
#include "UI/Arrangement/ArrangementView.h"

#include "UI/Arrangement/ArrangementViewLayout.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <algorithm>

using namespace ArrangementViewLayout;

namespace
{
constexpr int autoButtonSize = 22;
constexpr int cornerGap = 5;
// The joined clock is used only when the play button keeps more than this.
constexpr int playButtonRoom = 52;

// Measuring in layoutCorner and drawing in paintCornerText must use the same font, or the text
// would not fit its area.
juce::Font clockFont()
{
    return TonvikLookAndFeel::font (9.0f, false);
}
} // namespace

void ArrangementView::resetChoices()
{
    // Needs the new lanes in place, since it makes one Auto entry for each. With pickerLane at -1,
    // a picker change that still arrives is dropped.
    choices.assign (data.lanes.size(), { InstrumentPicker::Kind::Auto, 0 });
    pickerLane = -1;
    updateAutoButton();
}

std::pair<InstrumentPicker::Kind, int> ArrangementView::trackChoiceForTest (int lane) const
{
    return juce::isPositiveAndBelow (lane, (int) choices.size()) ? choices[(size_t) lane]
                                                                  : std::pair { InstrumentPicker::Kind::Auto, 0 };
}

void ArrangementView::setTrackChoice (int lane, InstrumentPicker::Kind kind, int program)
{
    if (! validLane (lane) || ! juce::isPositiveAndBelow (lane, (int) choices.size()))
        return;
    // A stored program outside General MIDI would leave the picker, and so the lane's label,
    // at whatever another lane chose last.
    if (kind == InstrumentPicker::Kind::Program && ! juce::isPositiveAndBelow (program, 128))
        return;
    {
        // While this is set, pickerChanged returns at once, so loading the picker neither
        // overwrites the lane it was last opened for nor reports a user change.
        const juce::ScopedValueSetter<bool> silent (pickerSilent, true);
        picker.chooseForTest (kind, program);
    }
    auto& row = data.lanes[(size_t) lane];
    row.instrumentLabel = picker.getButtonText();
    row.instrumentTooltip = picker.getTooltip();
    choices[(size_t) lane] = { kind, program };
    updateAutoButton();
    repaintTrackColumn();
}

void ArrangementView::setTrackAutoLabel (int lane, const juce::String& label, const juce::String& tooltip)
{
    // Only a lane still on Auto takes the label, so a result that comes after a program was chosen
    // cannot replace that program's name.
    if (! validLane (lane) || ! juce::isPositiveAndBelow (lane, (int) choices.size())
        || choices[(size_t) lane].first != InstrumentPicker::Kind::Auto)
        return;
    data.lanes[(size_t) lane].instrumentLabel = label;
    data.lanes[(size_t) lane].instrumentTooltip = tooltip;
    repaintTrackColumn();
}

void ArrangementView::setTrackInstrumentLabel (int lane, const juce::String& label, const juce::String& tooltip)
{
    if (! validLane (lane))
        return;
    // Changes the shown text alone. The stored choice stays, and openTrackPicker still loads the
    // picker from it.
    data.lanes[(size_t) lane].instrumentLabel = label;
    data.lanes[(size_t) lane].instrumentTooltip = tooltip;
    repaintTrackColumn();
}

void ArrangementView::openTrackPicker (int lane)
{
    if (! validLane (lane) || ! juce::isPositiveAndBelow (lane, (int) choices.size()))
        return;
    {
        // The picker may still hold another lane's choice, so this lane's own is loaded before it
        // opens.
        const juce::ScopedValueSetter<bool> silent (pickerSilent, true);
        picker.chooseForTest (choices[(size_t) lane].first, choices[(size_t) lane].second);
    }
    // Tells pickerChanged which lane the coming choice belongs to.
    pickerLane = lane;
    picker.setBounds (choiceArea (lane));
    picker.setVisible (true);
    picker.triggerClick();
}

void ArrangementView::pickerChanged()
{
    if (pickerSilent || ! validLane (pickerLane) || ! juce::isPositiveAndBelow (pickerLane, (int) choices.size()))
        return;
    const int lane = pickerLane;
    auto& row = data.lanes[(size_t) lane];
    row.instrumentLabel = picker.getButtonText();
    row.instrumentTooltip = picker.getTooltip();
    choices[(size_t) lane] = { picker.kind(), picker.program() };
    updateAutoButton();
    repaintTrackColumn();
    // Comes last, so a listener that reads the choice or label back already finds the new one.
    if (onTrackInstrumentChanged)
        onTrackInstrumentChanged (lane, picker.kind(), picker.program());
}

void ArrangementView::setAllTracksAuto()
{
    for (size_t lane = 0; lane < choices.size(); ++lane)
    {
        choices[lane] = { InstrumentPicker::Kind::Auto, 0 };
        // The label stays plain until setTrackAutoLabel supplies a fuller one.
        if (lane < data.lanes.size())
        {
            data.lanes[lane].instrumentLabel = TRANS ("Auto");
            data.lanes[lane].instrumentTooltip = {};
        }
    }
    updateAutoButton();
    repaintTrackColumn();
    if (onAllTracksAuto)
        onAllTracksAuto();
}

void ArrangementView::updateAutoButton()
{
    const bool visible = std::any_of (data.lanes.begin(), data.lanes.end(),
                                      [] (const TrackLaneView& lane) { return lane.kind == TrackLaneKind::Midi; });
    autoButton.setAnyChanged (std::any_of (choices.begin(), choices.end(), [] (const auto& choice)
                                           { return choice.first != InstrumentPicker::Kind::Auto; }));
    // Only a change of visibility alters the room left for the clock and the play button.
    if (visible != autoButton.isVisible())
    {
        autoButton.setVisible (visible);
        layoutCorner();
    }
}

void ArrangementView::setClock (const juce::String& position, const juce::String& length)
{
    if (position == clockPosition && length == clockLength)
        return;
    clockPosition = position;
    clockLength = length;
    layoutCorner();
    repaintArea (cornerArea());
}

juce::Rectangle<int> ArrangementView::cornerArea() const
{
    return { trackArea.getX(), 0, trackArea.getWidth(), rulerHeight };
}

// Shares the width out from the right: auto button, clock, then play with the rest. A column 200
// wide has 188 free; the button and gap leave 161, and a clock 60 wide with its gap leaves 96 for
// play.
void ArrangementView::layoutCorner()
{
    const int x0 = trackArea.getX() + 6;
    int free = trackArea.getWidth() >= 13 ? trackArea.getWidth() - 12 : 0;

    if (autoButton.isVisible())
    {
        const int s = juce::jmin (free, autoButtonSize);
        autoButton.setBounds (juce::Rectangle<int> (autoButtonSize, autoButtonSize)
                                  .withCentre (juce::Rectangle<int> (x0 + free - s, 4, s, autoButtonSize).getCentre()));
        // The gap takes only what is left, so free never drops below zero: 24 free gives 22 to the
        // slot and 2 to the gap.
        free -= s + juce::jmin (free - s, cornerGap);
    }

    const auto font = clockFont();
    cornerText = clockPosition;
    if (clockPosition.isNotEmpty() && clockLength.isNotEmpty())
    {
        const auto joined = clockPosition + " / " + clockLength;
        // With 161 free, a joined text 108 wide leaves 53 and is used; at 109 it leaves 52 and the
        // position stands alone.
        if (free - TextMeasure::width (joined, font) > playButtonRoom)
            cornerText = joined;
    }

    if (cornerText.isNotEmpty())
    {
        const int e = juce::jmin (free, TextMeasure::width (cornerText, font));
        cornerTextArea = { x0 + free - e, 0, e, rulerHeight };
        free -= e + juce::jmin (free - e, cornerGap);
    }
    else
        cornerTextArea = {};

    play.setBounds (x0, 4, free, autoButtonSize);
}

void ArrangementView::paintCornerText (juce::Graphics& g) const
{
    if (cornerText.isEmpty())
        return;
    g.setColour (Palette::textSecondary);
    g.setFont (clockFont());
    g.drawText (cornerText, cornerTextArea, juce::Justification::centredRight, false);
}

void ArrangementView::paintChoiceBox (juce::Graphics& g, int lane, float alpha) const
{
    const auto area = choiceArea (lane);
    if (area.isEmpty())
        return;
    const int L = area.getWidth(), bx = area.getX(), y = laneTop (lane);
    // The half-pixel offsets put the one-pixel outline on whole pixels, rows 24 to 40 of the lane,
    // the same 17 rows the label is centred in.
    const juce::Rectangle<float> box ((float) bx + 0.5f, (float) y + 24.5f, (float) juce::jmax (0, L - 1), 16.0f);
    g.setColour (Palette::inset);
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (Palette::outline);
    g.drawRoundedRectangle (box, 3.0f, 1.0f);
    // Alpha dims the label only; box and arrow keep their full colours.
    g.setColour (Palette::textSecondary.withMultipliedAlpha (alpha));
    g.setFont (TonvikLookAndFeel::font (9.0f, false));
    g.drawText (data.lanes[(size_t) lane].instrumentLabel, juce::Rectangle<int> (bx + 5, y + 24, L - 16, 17),
                juce::Justification::centredLeft,
                true);

    // The arrow is placed from the right edge of the track column, not from the box.
    const float r = (float) trackArea.getRight();
    juce::Path arrow;
    arrow.addTriangle (r - 16.0f, (float) y + 30.0f, r - 10.0f, (float) y + 30.0f, r - 13.0f, (float) y + 34.0f);
    g.setColour (Palette::textMuted);
    g.fillPath (arrow);
}
