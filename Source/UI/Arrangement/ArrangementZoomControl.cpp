/*
 * Shows the zoom between a zoom-out and a zoom-in button, and turns clicks, vertical drags and
 * double-clicks into callbacks. It does not change its own zoom on input: the owner reacts to a
 * callback and passes the result back through setZoom. A press records the starting zoom, and once
 * it has become a drag its release no longer counts as a click.
 */
#include "UI/Arrangement/ArrangementZoomControl.h"

#include "UI/Arrangement/ArrangementGeometry.h"
#include "UI/Theme/LineIcon.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <cmath>

namespace
{
constexpr int sideWidth = 32;
// Beyond this the press becomes a zoom drag; below it a click still counts.
constexpr int dragThreshold = 4;
// Dragging up this far doubles the zoom, and dragging down as far halves it.
constexpr double pixelsPerDoubling = 90.0;

constexpr const char* zoomOutIcon = "<circle cx=\"10.5\" cy=\"10.5\" r=\"6\"/><path d=\"M7.8 10.5h5.4\"/>"
                                    "<path d=\"M14.9 14.9L18 18\" stroke-width=\"2.2\"/>";
constexpr const char* zoomInIcon = "<circle cx=\"10.5\" cy=\"10.5\" r=\"6\"/><path d=\"M10.5 7.8v5.4M7.8 10.5h5.4\"/>"
                                   "<path d=\"M14.9 14.9L18 18\" stroke-width=\"2.2\"/>";
} // namespace

int ArrangementZoomControl::preferredWidth()
{
    const auto font = TonvikLookAndFeel::font (13.0f, false);
    int widest = 0;
    for (const auto& text : { TRANS ("Fit"), juce::String ("128x"), juce::String ("9.9x") })
        widest = juce::jmax (widest, TextMeasure::width (text, font));
    // The extra 76 pixels hold the two 32 pixel sides and 12 pixels of room for the label.
    return widest + 76;
}

void ArrangementZoomControl::setZoom (double newZoom)
{
    zoom = newZoom;
    repaint();
}

juce::Rectangle<int> ArrangementZoomControl::sideArea (Side side) const
{
    const int s = juce::jmin (getWidth(), sideWidth);
    if (side == Side::Out)
        return { 0, 0, s, getHeight() };
    return { getWidth() - s, 0, s, getHeight() };
}

juce::Rectangle<int> ArrangementZoomControl::middleArea() const
{
    // The middle is empty up to a width of 64; at 65 it is one pixel wide.
    return { sideWidth, 0, getWidth() >= 2 * sideWidth + 1 ? getWidth() - 2 * sideWidth : 0, getHeight() };
}

ArrangementZoomControl::Side ArrangementZoomControl::sideAt (int x) const
{
    // Out is tested first, so it wins where the sides overlap in a narrow control.
    if (x < sideWidth)
        return Side::Out;
    return x < getWidth() - sideWidth ? Side::None : Side::In;
}

void ArrangementZoomControl::setHovered (Side side)
{
    if (side == hovered)
        return;
    hovered = side;
    repaint();
}

juce::String ArrangementZoomControl::getTooltip()
{
    return tooltipAt (getMouseXYRelative());
}

// Also serves as the hit test for mouseDoubleClick, so changing where the tooltip shows changes
// where a double-click fits the view.
juce::String ArrangementZoomControl::tooltipAt (juce::Point<int> p) const
{
    if (getWidth() <= 2 * sideWidth || p.x < sideWidth || p.x >= getWidth() - sideWidth || p.y < 0 || p.y >= getHeight())
        return {};
    return TRANS ("Double-click to show the whole arrangement");
}

void ArrangementZoomControl::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setColour (Palette::raised);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) juce::jmax (0, w - 1), (float) juce::jmax (0, h - 1), 11.0f);
    g.setColour (Palette::outline);
    g.drawRoundedRectangle (0.5f, 0.5f, (float) (w - 1), (float) (h - 1), 11.0f, 1.0f);

    g.setFont (TonvikLookAndFeel::font (13.0f, false));
    const int s = juce::jmin (w, sideWidth);
    // Centres the 24 pixel icon and lowers it by one: a height of 22 gives -1 + 1 = 0.
    const float iconY = (float) ((h - 24) / 2 + 1);
    drawLineIcon (g, zoomOutIcon, { (float) ((s - 24) / 2), iconY, 24.0f, 24.0f },
                  hovered == Side::Out ? Palette::accent : Palette::text);
    drawLineIcon (g, zoomInIcon, { (float) (w - s + (s - 24) / 2), iconY, 24.0f, 24.0f },
                  hovered == Side::In ? Palette::accent : Palette::text);

    g.setColour (Palette::text);
    g.drawText (ArrangementGeometry::zoomLabel (zoom), middleArea(), juce::Justification::centred, true);
}

void ArrangementZoomControl::mouseMove (const juce::MouseEvent& event)
{
    setHovered (sideAt (event.x));
}

void ArrangementZoomControl::mouseExit (const juce::MouseEvent&)
{
    setHovered (Side::None);
}

void ArrangementZoomControl::mouseDown (const juce::MouseEvent&)
{
    // Each drag step is worked out from this value, so zooms set during the drag do not add up.
    zoomAtPress = zoom;
    dragged = false;
}

void ArrangementZoomControl::mouseDrag (const juce::MouseEvent& event)
{
    const int dy = event.getDistanceFromDragStartY();
    // Four pixels still count as a click, five start the drag. Once started, it goes on even when
    // the mouse returns near the press point.
    if (! dragged && std::abs (dy) <= dragThreshold)
        return;
    dragged = true;
    // From zoom 3, 90 pixels up gives 2 * 3 = 6. No limit is applied here, so the receiver gets
    // the raw value.
    if (onZoomTo)
        onZoomTo (std::pow (2.0, dy / -pixelsPerDoubling) * zoomAtPress);
}

void ArrangementZoomControl::mouseUp (const juce::MouseEvent& event)
{
    if (dragged)
        return;
    // The press position decides, so a small slip off the button before release still counts. A
    // click in the middle does nothing.
    const int x = event.getMouseDownX();
    if (x <= sideWidth - 1)
    {
        if (onZoomOut)
            onZoomOut();
    }
    else if (x >= getWidth() - sideWidth)
    {
        if (onZoomIn)
            onZoomIn();
    }
}

void ArrangementZoomControl::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (tooltipAt (event.getPosition()).isNotEmpty() && onFit)
        onFit();
}
