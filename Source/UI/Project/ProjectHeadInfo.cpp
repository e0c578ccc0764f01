/*
 * Draws the title, chips and warnings of the project head and turns the mouse over them into
 * hover, tooltips and callbacks. setData() stores the texts and asks for a repaint; paint() lays
 * everything out from the current bounds and records where the chips, warnings and link went. The
 * mouse handlers and tooltipAt() test against those recorded areas, so they follow the last paint
 * and find nothing before the first one. Folder parts are passed over by both rows.
 */
#include "UI/Project/ProjectHeadInfo.h"

#include "UI/Theme/IconPaths.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/ShownNumber.h"

#include <cmath>

namespace
{
using Kind = ProjectHeadPart::Kind;

constexpr int maxNamesInTooltip = 10;
/** A chip cut to fit still reads as one only from this width on. */
constexpr int shortestChip = 40;

void strokeFolderIcon (juce::Graphics& g, float x, float middle, juce::Colour colour)
{
    auto icon = folderIconPath (false);
    // The scale comes before the move, so x and the 6.8 px lift are component pixels and are not
    // shrunk by 0.85.
    icon.applyTransform (juce::AffineTransform::scale (0.85f).translated (x, middle - 6.8f));
    g.setColour (colour);
    g.strokePath (icon, juce::PathStrokeType (1.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

ProjectHeadInfo::ProjectHeadInfo() = default;
ProjectHeadInfo::~ProjectHeadInfo() = default;

void ProjectHeadInfo::setData (const ProjectHeadView& newHead, const std::vector<ProjectHeadPart>& newParts,
                               bool foldersSet, std::vector<juce::String> names)
{
    head = newHead;
    parts = newParts;
    sampleFoldersSet = foldersSet;
    missingNames = std::move (names);
    // The recorded areas belong to the old parts until the next paint, so the hover is dropped and
    // comes back with the next mouse move.
    missingHover = linkHover = false;
    repaint();
}

void ProjectHeadInfo::paint (juce::Graphics& g)
{
    // Each paint collects the areas anew, so a part that no longer fits leaves nothing clickable
    // behind. The chip and warning painters append to these lists and count on them starting
    // empty.
    missing = link = {};
    warnings.clear();
    chips.clear();

    const auto bounds = getLocalBounds();
    const int x = bounds.getX(), y = bounds.getY();
    // 6 px stay free on each side, as far as the hover fill reaches past an item.
    const int iw = juce::jmax (0, bounds.getWidth() - 12);
    const int H = juce::jmax (0, bounds.getHeight());
    // Height is given out from the top, so a low component loses the warning row first. At H = 72
    // the title takes 26, a gap 4, the chips 20, a gap 4 and the warnings 18. At H = 40 the chips
    // are left with 10 and the warnings with 0.
    const int b1 = juce::jmin (H, 50), r = H - b1;
    const int tw = juce::jmax (0, juce::jmin (iw, textWidthLimit));
    const int nh = juce::jmin (H, 26);
    const int g1 = juce::jmin (b1 - nh, 4);
    const int ch = juce::jmin (b1 - nh - g1, 20);
    const int g2 = juce::jmin (r, 4);
    const int wh = juce::jmin (r - g2, 18);
    const int x0 = x + 6;

    int nameX = x0, nameWidth = tw;
    if (TonvikLookAndFeel::dawBadgeCode (head.sourceFormat).isNotEmpty())
    {
        // The badge keeps its 24 px and is centred on a slot that may be narrower. With enough
        // width the title moves right by 24 + 8 = 32 px and loses as much of its own width.
        const int s = juce::jmin (tw, 24);
        TonvikLookAndFeel::drawDawBadge (g, { (float) x0 - (float) (24 - s) / 2.0f, (float) y + (float) (nh - 16) / 2.0f, 24.0f, 16.0f },
                                         head.sourceFormat, 9.0f);
        const int shift = s + juce::jmin (tw - s, 8);
        nameX += shift;
        nameWidth -= shift;
    }
    g.setFont (TonvikLookAndFeel::font (17.0f, true));
    g.setColour (Palette::text);
    g.drawText (head.title, nameX, y, juce::jmax (0, nameWidth), nh, juce::Justification::centredLeft, true);

    paintChips (g, x0, y + nh + g1, tw, ch);
    paintWarnings (g, x0, y + b1 + g2, iw, wh);
}

// Lays chips from left to right while budget counts down the width left. With a budget of 120, a
// 50 px text makes a 64 px chip and leaves 56, then 51 after the gap. A next chip needing 80 is
// cut to 51 and ends the row. Starting from 100, only 31 would be left, under shortestChip, so
// that chip would not be drawn at all.
void ProjectHeadInfo::paintChips (juce::Graphics& g, int x, int y2, int budget, int height)
{
    const auto font = TonvikLookAndFeel::font (11.0f, false);
    g.setFont (font);
    bool first = true;
    for (const auto& part : parts)
    {
        if (part.kind != Kind::Info)
            continue;
        if (! first)
        {
            const int gap = juce::jmin (budget, 5);
            x += gap;
            budget -= gap;
        }
        first = false;
        const int textWidth = TextMeasure::width (part.text, font);
        const int cw = textWidth + 14;
        // The minimum width holds only for a cut chip; a short text that fits whole may give a
        // narrower one.
        const bool shortened = budget < cw;
        if (shortened && budget < shortestChip)
            return;
        const int width = shortened ? budget : cw;
        const juce::Rectangle<int> chip (x, y2, width, height);
        chips.push_back (chip);
        g.setColour (Palette::surface);
        g.fillRoundedRectangle (chip.toFloat(), 4.0f);
        g.setColour (Palette::outline);
        // The half-pixel inset keeps the 1 px outline inside the chip's area.
        g.drawRoundedRectangle ({ (float) x + 0.5f, (float) y2 + 0.5f, (float) width - 1.0f, (float) height - 1.0f }, 4.0f, 1.0f);
        g.setColour (Palette::textSecondary);
        g.drawText (part.text, x + 7, y2, shortened ? budget - 14 : textWidth, height, juce::Justification::centredLeft, true);
        if (shortened)
            return;
        x += cw;
        budget -= cw;
    }
}

void ProjectHeadInfo::paintWarnings (juce::Graphics& g, int x, int y3, int budget, int height)
{
    const auto font = TonvikLookAndFeel::font (12.0f, false);
    g.setFont (font);
    for (const auto& part : parts)
    {
        const bool isLink = part.kind == Kind::SampleFoldersLink;
        if (part.kind != Kind::Warning && ! isLink)
            continue;
        // Recorded areas show that something already stands in the row, so a gap is due before
        // this item.
        if (! warnings.empty() || ! link.isEmpty())
        {
            const int gap = juce::jmin (budget, isLink ? 8 : 14);
            x += gap;
            budget -= gap;
        }
        // A warning needs 11 for the triangle, 4 for the gap and 2 spare, 17 in all; the link
        // needs 16 + 4 + 2 = 22.
        const int itemWidth = TextMeasure::width (part.text, font) + 17 + (isLink ? 5 : 0);
        // The link is drawn whole or not at all, while a warning may be cut down to 40 px. The
        // first item that does not fit ends the row, and the parts after it are left out too.
        const int needed = isLink ? itemWidth : juce::jmin (itemWidth, 40);
        if (budget < needed)
            return;
        const juce::Rectangle<int> area (x, y3, juce::jmin (itemWidth, budget), height);
        x += area.getWidth();
        budget -= area.getWidth();
        const float middle = (float) y3 + (float) height / 2.0f;

        if (isLink)
        {
            link = area;
            if (linkHover)
            {
                g.setColour (Palette::accentTint);
                g.fillRoundedRectangle (area.withX (area.getX() - 6).withWidth (area.getWidth() + 12).toFloat(), 4.0f);
            }
            const auto colour = linkHover ? Palette::accentBright : Palette::accent;
            strokeFolderIcon (g, (float) area.getX(), middle, colour);
            // While no sample folders are set, two crossing lines put a plus on the folder. They
            // use the colour that strokeFolderIcon() left in g.
            if (! sampleFoldersSet)
            {
                const float px = (float) area.getX();
                g.drawLine (px + 7.2f, middle - 1.0f, px + 7.2f, middle + 3.0f, 1.1f);
                g.drawLine (px + 5.2f, middle + 1.0f, px + 9.2f, middle + 1.0f, 1.1f);
            }
            const int i = juce::jmin (area.getWidth(), 16);
            const int textX = area.getX() + i + juce::jmin (area.getWidth() - i, 4);
            g.setColour (colour);
            g.drawText (part.text, textX, y3, area.getRight() - textX, height, juce::Justification::centredLeft, true);
            continue;
        }

        // Missing samples and missing plugins share one kind, so the text tells which warning
        // takes hover and clicks.
        const bool isMissing = part.text == head.missingSamples;
        if (isMissing)
            missing = area;
        warnings.push_back (area);
        const bool hovered = isMissing && missingHover;
        if (hovered)
        {
            g.setColour (Palette::warning.withAlpha (0.12f));
            g.fillRoundedRectangle (area.withX (area.getX() - 6).withWidth (area.getWidth() + 12).toFloat(), 4.0f);
        }
        const auto colour = hovered ? Palette::warning.brighter (0.3f) : Palette::warning;
        const int t = juce::jmin (area.getWidth(), 11);
        const float tx = (float) area.getX() - (float) (11 - t) / 2.0f;
        const float ty = (float) y3 + (float) (height - 10) / 2.0f;
        juce::Path triangle;
        triangle.addTriangle (tx, ty + 10.0f, tx + 5.0f, ty, tx + 11.0f, ty + 10.0f);
        g.setColour (colour);
        g.fillPath (triangle);
        const int textX = area.getX() + t + juce::jmin (area.getWidth() - t, 4);
        g.drawText (part.text, textX, y3, area.getRight() - textX, height, juce::Justification::centredLeft, true);
    }
}

juce::String ProjectHeadInfo::tooltipAt (juce::Point<int> point) const
{
    if (link.contains (point))
        return TRANS ("Tonvik looks in these folders for samples a project cannot find.");
    if (! missing.contains (point))
        return {};
    // Without names the tooltip repeats the warning, which may be cut short in the row.
    if (missingNames.empty())
        return head.missingSamples;
    juce::StringArray lines;
    for (size_t i = 0; i < missingNames.size() && i < (size_t) maxNamesInTooltip; ++i)
        lines.add (missingNames[i]);
    // With 13 names the tooltip has ten of them and a last line for the other 3.
    if (missingNames.size() > (size_t) maxNamesInTooltip)
        lines.add (TRANS ("and COUNT more").replace ("COUNT", ShownNumber::count ((std::int64_t) missingNames.size() - maxNamesInTooltip)));
    return lines.joinIntoString ("\n");
}

juce::String ProjectHeadInfo::getTooltip()
{
    return tooltipAt (getMouseXYRelative());
}

void ProjectHeadInfo::setHover (bool missingNow, bool linkNow)
{
    // The repainted strip must cover the 6 px that the hover fill reaches past each side, or its
    // edges would stay on screen after the hover ends.
    const auto widened = [] (juce::Rectangle<int> r) { return r.withX (r.getX() - 6).withWidth (r.getWidth() + 12); };
    // Only an item whose state changed is repainted, so moving the mouse within one item costs no
    // painting.
    if (missingNow != missingHover)
    {
        missingHover = missingNow;
        repaint (widened (missing));
    }
    if (linkNow != linkHover)
    {
        linkHover = linkNow;
        repaint (widened (link));
    }
}

void ProjectHeadInfo::mouseMove (const juce::MouseEvent& event)
{
    const auto p = event.getPosition();
    const bool overMissing = missing.contains (p), overLink = link.contains (p);
    setMouseCursor (overMissing || overLink ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    setHover (overMissing, overLink);
}

void ProjectHeadInfo::mouseExit (const juce::MouseEvent&)
{
    setHover (false, false);
}

void ProjectHeadInfo::mouseUp (const juce::MouseEvent& event)
{
    // Letting go after a drag does not count as a click.
    if (event.mouseWasDraggedSinceMouseDown())
        return;
    const auto p = event.getPosition();
    if (link.contains (p))
    {
        if (onSampleFolders)
            onSampleFolders();
    }
    else if (missing.contains (p) && onShowMissingSamples)
    {
        onShowMissingSamples();
    }
}
