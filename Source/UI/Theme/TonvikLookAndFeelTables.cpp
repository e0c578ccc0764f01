/*
 * Paints table headers with their sort marks and filter buttons, and the background of call-out
 * boxes. A header column is laid out from the left as inset, label and sort mark, and a filter
 * column keeps its right end free. drawTableHeaderColumn works out how much room the label may
 * take before it draws anything, then hands drawSortMark the area just behind the label. The sort
 * mark and the filter button place themselves by the centre of the area they are given.
 */
#include "UI/Theme/TonvikLookAndFeel.h"

#include "UI/Theme/Palette.h"
#include "UI/Widgets/TonvikTableHeader.h"

#include <cmath>

namespace
{
constexpr int labelInset = 8;
// The room is the gap plus the mark, 4 + 12 = 16, so a change to either must be carried into
// sortMarkRoom.
constexpr int sortMarkRoom = 16, sortMarkWidth = 12, sortMarkGap = 4;
constexpr int filterColumnRoom = 50;
} // namespace

void TonvikLookAndFeel::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    g.fillAll (Palette::background);
    auto bounds = header.getLocalBounds();
    if (bounds.getHeight() <= 0)
        return;
    g.setColour (Palette::outline);
    g.fillRect (bounds.removeFromBottom (1));
}

void TonvikLookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent& header,
                                               const juce::String& columnName, int columnId, int width, int height,
                                               bool isMouseOver, bool isMouseDown, int columnFlags)
{
    // Any other kind of header gives null here, and its columns are then laid out as plain,
    // left-aligned ones.
    const auto* ours = dynamic_cast<const TonvikTableHeader*> (&header);
    const bool filterColumn = ours != nullptr && ours->isFilterColumn (columnId);
    const bool centred = ours != nullptr && ours->centredColumns.count (columnId) > 0;

    // Hovering a filter column is the filter button's business; only a press fills it.
    if (isMouseDown || (isMouseOver && ! filterColumn))
    {
        g.setColour (Palette::surface);
        g.fillRect (0, 0, width, height);
    }

    g.setColour (Palette::outline);
    g.fillRect (width - 1, height / 4, 1, height / 2);

    const auto font = TonvikLookAndFeel::font (10.0f, false);
    const bool sortable = (columnFlags & juce::TableHeaderComponent::sortable) != 0;
    const bool forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
    const bool sorted = forwards || (columnFlags & juce::TableHeaderComponent::sortedBackwards) != 0;

    // A column 100 px wide leaves 84 px for text, or 50 as a filter column, where the text ends at
    // 58 and 42 px stay free on the right. Sorting takes 16 px more from the label.
    int textSpace = juce::jmax (0, width - (filterColumn ? filterColumnRoom : 2 * labelInset));
    const int available = juce::jmax (0, sorted ? textSpace - sortMarkRoom : textSpace);
    // Rounding up and adding 2 px keeps a label that fits from being cut with an ellipsis through
    // fractional widths.
    int labelWidth = juce::jmin (available, (int) std::ceil (font.getStringWidthFloat (columnName)) + 2);

    int labelX = labelInset;
    if (centred)
    {
        // The label is centred on the whole column, but only as far as the free room lets it move.
        // At width 100 an unsorted 30 px label gets c = 35 and a shift of 27, so it starts at 35.
        // In a sorted filter column only 34 px are available, so the shift stops at 4 and the mark
        // ends at 58, the end of the text space.
        const int c = width / 2 - labelWidth / 2;
        if (c >= labelInset)
        {
            const int shift = juce::jmin (juce::jmax (0, available - labelWidth), c - labelInset, textSpace);
            labelX += shift;
            textSpace -= shift;
        }
    }
    labelWidth = juce::jmin (labelWidth, juce::jmax (0, textSpace));

    g.setColour (sortable ? Palette::textMuted : Palette::textFaint);
    g.setFont (font);
    g.drawText (columnName, labelX, 0, labelWidth, height, juce::Justification::centredLeft, true);

    if (sorted)
        drawSortMark (g, { labelX + labelWidth + sortMarkGap, 0, sortMarkWidth, height },
                      forwards ? SortMark::Ascending : SortMark::Descending);
}

void TonvikLookAndFeel::drawSortMark (juce::Graphics& g, juce::Rectangle<int> area, SortMark mark)
{
    const float cx = (float) (area.getX() + area.getWidth() / 2);
    const float cy = (float) (area.getY() + area.getHeight() / 2);
    // y grows downwards, so a negative apex puts the tip above the base: ascending points up.
    // Descending and None both point down and differ by colour.
    const float apex = mark == SortMark::Ascending ? -2.5f : 2.5f;

    juce::Path triangle;
    triangle.addTriangle (cx, cy + apex, cx + 4.0f, cy - apex, cx - 4.0f, cy - apex);
    g.setColour (mark == SortMark::None ? Palette::textFaint.withMultipliedAlpha (0.6f) : Palette::accent);
    g.fillPath (triangle);
}

void TonvikLookAndFeel::drawTableHeaderFilterButton (juce::Graphics& g, juce::Rectangle<int> area, bool active,
                                                     bool hovered)
{
    if (area.getWidth() < 1 || area.getHeight() < 1)
        return;

    juce::Colour fill = Palette::inset, border = Palette::outline, funnel = Palette::textMuted;
    if (active)
        fill = border = Palette::accent, funnel = Palette::onAccent;
    else if (hovered)
        fill = Palette::raised, border = Palette::outlineStrong, funnel = Palette::text;

    const auto bounds = area.toFloat();
    g.setColour (fill);
    g.fillRoundedRectangle (bounds, 5.0f);
    g.setColour (border);
    // Half a pixel inwards puts the 1 px stroke on whole pixels and inside the area.
    g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                            juce::jmax (0.0f, bounds.getHeight() - 1.0f), 5.0f, 1.0f);

    auto icon = filterIcon();
    // The scale comes first, so the offsets that follow are in screen pixels and are not shrunk
    // with the icon.
    icon.applyTransform (juce::AffineTransform::scale (0.72f).translated (
        (float) (area.getX() + area.getWidth() / 2 - 5), (float) (area.getY() + area.getHeight() / 2 - 5)));
    g.setColour (funnel);
    g.strokePath (icon, juce::PathStrokeType (1.2f));
}

void TonvikLookAndFeel::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                                  juce::Image& cachedImage)
{
    // The blurred shadow is rendered once and reused for as long as the caller's image stays
    // valid. The size is held to at least 1 by 1, so that there is an image to draw into.
    if (! cachedImage.isValid())
    {
        cachedImage = juce::Image (juce::Image::ARGB, juce::jmax (1, box.getWidth()), juce::jmax (1, box.getHeight()), true);
        juce::Graphics shadow (cachedImage);
        juce::DropShadow (juce::Colour (0x8C000000), 10, { 0, 4 }).drawForPath (shadow, path);
    }

    // Images are drawn with the opacity of the current colour, so it is set to full first.
    g.setOpacity (1.0f);
    g.drawImageAt (cachedImage, 0, 0);
    g.setColour (Palette::raised);
    g.fillPath (path);
    g.setColour (Palette::outlineStrong);
    g.strokePath (path, juce::PathStrokeType (1.0f));
}
