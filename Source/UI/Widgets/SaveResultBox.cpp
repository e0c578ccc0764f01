/*
 * Shows the outcome of a save as up to two framed boxes: a list of failures with their reasons
 * and, below it, a line with label, folder and file name. The constructor fixes the size from the
 * texts it gets; paint() divides the actual height by the same measures and shrinks rows, gap and
 * boxes when there is less.
 */
#include "UI/Widgets/SaveResultBox.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"

namespace
{
constexpr int padding = 10, listGap = 10, headBoxHeight = 30;

void paintBox (juce::Graphics& g, juce::Rectangle<int> box)
{
    const auto b = box.toFloat();
    g.setColour (Palette::inset);
    g.fillRoundedRectangle (b, 6.0f);
    g.setColour (Palette::outline);
    // Moved in by half a pixel so the 1 px line falls on whole pixels; the limits keep a box
    // without height from getting a negative size.
    g.drawRoundedRectangle (b.getX() + 0.5f, b.getY() + 0.5f, juce::jmax (0.0f, b.getWidth() - 1.0f),
                            juce::jmax (0.0f, b.getHeight() - 1.0f), 6.0f, 1.0f);
}
} // namespace

SaveResultBox::SaveResultBox (std::vector<Failure> allFailures, const juce::String& labelText,
                              const juce::String& folder, const juce::String& file, const juce::String& more)
    : failures (std::move (allFailures)), label (labelText), folderText (folder), fileName (file), moreText (more)
{
    // Must come before the height is worked out, which counts the kept rows.
    if (failures.size() > (size_t) maximumRows)
        failures.resize ((size_t) maximumRows);
    // The extra text takes a row of its own, but only below failures: three of them with it make
    // four rows.
    if (! failures.empty())
        list = rowHeight * (int) failures.size() + (moreText.isNotEmpty() ? rowHeight : 0);
    if (label.isNotEmpty() || folderText.isNotEmpty() || fileName.isNotEmpty())
        head = headBoxHeight;
    // Clicks go through to whatever lies beneath.
    setInterceptsMouseClicks (false, false);
    setSize (boxWidth, head + list + (head > 0 && list > 0 ? listGap : 0));
}

juce::String SaveResultBox::fittedFolderLine (const juce::String& line, const juce::Font& font, int room)
{
    // The ellipsis counts too, so the file name after the line still fits.
    const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
    if (TextMeasure::width (line, font) <= room)
        return line;
    auto rest = line;
    // Cuts from the front, so the innermost folder stays readable. At least one character remains,
    // which ends the loop even when the room is 0.
    while (rest.length() >= 2 && TextMeasure::width (ellipsis + rest, font) > room)
        rest = rest.substring (1);
    return ellipsis + rest;
}

void SaveResultBox::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int inner = juce::jmax (0, w - 2 * padding);
    const auto font = TonvikLookAndFeel::font (12.0f, false);
    g.setFont (font);

    int y = 0;
    if (list > 0)
    {
        const int boxHeight = juce::jmin (h, list);
        paintBox (g, { 0, 0, w, boxHeight });

        // The part of a row that still lies in the box: with rows of 20 in a box 50 high, the
        // heights are 20, 20, 10 and then 0.
        const auto rowAt = [&] (int index) { return juce::jmax (0, juce::jmin (rowHeight, boxHeight - index * rowHeight)); };
        const auto separator = [&] (int index)
        {
            if (index > 0 && index * rowHeight < boxHeight)
            {
                g.setColour (Palette::outline);
                g.fillRect (0, index * rowHeight, w, 1);
            }
        };

        int index = 0;
        for (const auto& failure : failures)
        {
            separator (index);
            const int top = index * rowHeight, height = rowAt (index);
            // The reason takes its width first and the name gets the rest less a gap of 12: of 300
            // inside, a reason of 100 leaves 188, and a longer name ends in an ellipsis.
            const int reasonWidth = juce::jmin (inner, TextMeasure::width (failure.reason, font));
            g.setColour (Palette::danger);
            g.drawText (failure.reason, w - padding - reasonWidth, top, reasonWidth, height,
                        juce::Justification::centredRight, false);
            g.setColour (Palette::text);
            g.drawText (failure.name, padding, top, juce::jmax (0, inner - reasonWidth - 12), height,
                        juce::Justification::centredLeft, true);
            ++index;
        }
        if (moreText.isNotEmpty())
        {
            separator (index);
            g.setColour (Palette::textMuted);
            g.drawText (moreText, padding, index * rowHeight, inner, rowAt (index), juce::Justification::centredLeft, true);
        }
        // The gap shrinks to what is left, so y never passes the bottom edge.
        y = boxHeight + juce::jmin (listGap, juce::jmax (0, h - boxHeight));
    }

    if (head > 0)
    {
        const int boxHeight = juce::jmin (headBoxHeight, juce::jmax (0, h - y));
        paintBox (g, { 0, y, w, boxHeight });

        const auto bold = TonvikLookAndFeel::font (12.0f, true);
        const int nameWidth = TextMeasure::width (fileName, bold);
        // The file name's width is set aside first; only the folder line gives way.
        const int room = juce::jmax (0, inner - nameWidth);
        const auto line = fittedFolderLine (label + folderText, font, room);
        const int drawnWidth = juce::jmin (room, TextMeasure::width (line, font));

        g.setColour (Palette::textSecondary);
        g.setFont (font);
        g.drawText (line, padding, y, room, boxHeight, juce::Justification::centredLeft, false);
        if (nameWidth > 0)
        {
            g.setColour (Palette::text);
            g.setFont (bold);
            g.drawText (fileName, padding + drawnWidth, y, nameWidth, boxHeight, juce::Justification::centredLeft, false);
        }
    }
}
