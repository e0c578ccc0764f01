/*
 * Flows items into three status rows and draws them beside translated labels in a rounded box.
 * layoutFor is the one source of geometry: painting, hover detection and the required height each
 * call it afresh, so nothing has to be invalidated when items or width change. The item rectangles
 * keep the order of the item list, which lets one index serve both.
 */
#include "UI/Export/ExportFeatureBand.h"

#include "Library/Places/UpperCase.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/ListMark.h"

#include <cmath>

namespace
{
// The position is the item status, as it is for the label colours in paint.
const char* const labels[3] = { "Complete", "Partly", "Not included" };

juce::Font itemFont()
{
    return TonvikLookAndFeel::font (12.0f, false);
}

// Measures the labels as paint shows them, translated and in capitals. The extra 14 px match the
// deeper indent of the first label, which starts at 26 instead of 12 to clear the check mark.
int labelWidth()
{
    const auto font = TonvikLookAndFeel::font (10.0f, true);
    int widest = 0;
    for (auto* label : labels)
        widest = juce::jmax (widest, TextMeasure::width (TonvikLocalisation::upperCase (juce::translate (label)), font));
    return widest + 14;
}
} // namespace

ExportFeatureBand::~ExportFeatureBand() = default;

int ExportFeatureBand::lineHeight()
{
    return (int) std::ceil (itemFont().getHeight());
}

void ExportFeatureBand::setItems (std::vector<Item> newItems)
{
    items = std::move (newItems);
    repaint();
}

ExportFeatureBand::Layout ExportFeatureBand::layoutFor (int width) const
{
    Layout layout;
    layout.items.resize (items.size());
    const auto font = itemFont();
    const auto line = lineHeight();
    const auto x0 = labelWidth() + 24;
    const auto separator = TextMeasure::width (ListMark::current(), font);
    auto top = 6;
    for (int status = 0; status < 3; ++status)
    {
        // A status without items still takes one line, so its label keeps its place.
        int lines = 1, x = x0;
        for (size_t i = 0; i < items.size(); ++i)
        {
            if (items[i].status != status)
                continue;
            const auto w = TextMeasure::width (items[i].text, font);
            // The first item of a line is never wrapped, so one too wide for the row does not
            // leave a blank line above it. At a width of 400 the limit is 388: an item 90 wide at
            // x 300 would end at 390 and moves down.
            if (x > x0 && x + w > width - 12)
            {
                x = x0;
                ++lines;
            }
            layout.items[i] = { x, top + (lines - 1) * line, w, line };
            x += w + separator;
        }
        layout.rows[(size_t) status] = { 0, top, width, lines * line };
        top = layout.rows[(size_t) status].getBottom() + 2;
    }
    layout.height = layout.rows[2].getBottom() + 6;
    return layout;
}

int ExportFeatureBand::requiredHeight (int width) const
{
    // The 20 px are the note's gap of 6 and its height of 14 in paint.
    return layoutFor (width).height + 20;
}

bool ExportFeatureBand::isLastOfRow (int index) const
{
    if (index < 0 || index >= (int) items.size())
        return true;
    // A row here means a status, not a wrapped line, so an item at the end of a wrapped line still
    // carries its separator.
    for (auto i = (size_t) index + 1; i < items.size(); ++i)
        if (items[i].status == items[(size_t) index].status)
            return false;
    return true;
}

void ExportFeatureBand::mouseMove (const juce::MouseEvent& e)
{
    const auto layout = layoutFor (getWidth());
    hovered = -1;
    for (size_t i = 0; i < layout.items.size(); ++i)
        if (layout.items[i].contains (e.getPosition()))
            hovered = (int) i;
}

juce::String ExportFeatureBand::getTooltip()
{
    // setItems leaves the hovered index alone, so it can lie past the end of a shorter list.
    if (hovered < 0 || hovered >= (int) items.size())
        return {};
    return items[(size_t) hovered].tooltip;
}

void ExportFeatureBand::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto layout = layoutFor (width);
    const auto line = lineHeight();
    g.setColour (juce::Colour (0xff121417));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) layout.height, 6.0f);
    g.setColour (juce::Colour (0xff333840));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (0, width - 1), (float) juce::jmax (0, layout.height - 1), 6.0f,
                            1.0f);

    const auto top = (float) layout.rows[0].getY();
    juce::Path check;
    check.startNewSubPath (12.0f, top + 9.0f);
    check.lineTo (15.0f, top + 12.0f);
    check.lineTo (20.0f, top + 5.0f);
    g.setColour (juce::Colour (0xff4caf50));
    g.strokePath (check, juce::PathStrokeType (1.5f));

    const auto lw = labelWidth();
    const juce::uint32 labelColours[3] = { 0xff4caf50, 0xffecd23c, 0xff6a7078 };
    g.setFont (TonvikLookAndFeel::font (10.0f, true));
    for (int status = 0; status < 3; ++status)
    {
        g.setColour (juce::Colour (labelColours[status]));
        g.drawText (TonvikLocalisation::upperCase (juce::translate (labels[status])), status == 0 ? 26 : 12, layout.rows[(size_t) status].getY(),
                    lw, line, juce::Justification::centredLeft, true);
    }

    const auto font = itemFont();
    const auto mark = ListMark::current();
    const auto separator = TextMeasure::width (mark, font);
    g.setFont (font);
    for (size_t i = 0; i < items.size(); ++i)
    {
        g.setColour (juce::Colour (items[i].status == 2 ? 0xff6a7078 : 0xffb4b9c0));
        const auto text = isLastOfRow ((int) i) ? items[i].text : items[i].text + mark;
        const auto r = layout.items[i];
        // The measured width excludes the separator mark, so its width is added to make room for
        // it.
        g.drawText (text, r.getX(), r.getY(), juce::jmax (0, r.getWidth() + separator), r.getHeight(),
                    juce::Justification::centredLeft, false);
    }

    g.setFont (TonvikLookAndFeel::font (10.0f, false));
    g.setColour (juce::Colour (0xff6a7078));
    g.drawText (juce::translate ("Anything that drops out in a single case is listed in the export report."), 0,
                layout.height + 6, width, 14, juce::Justification::centredLeft, true);
}
