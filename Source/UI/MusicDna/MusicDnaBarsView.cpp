/*
 * Paints one chart record from top to bottom by cutting strips off the remaining rectangle, so the
 * order of the band calls is the layout. After the title and note, an empty deviceSections selects
 * stacked columns and horizontal bars; otherwise a table of small bars per period is drawn.
 * heightForWidth adds up the same strip heights without painting, so a height changed in one place
 * must be changed in the other. The owner calls show first, then asks for the height.
 */
#include "UI/MusicDna/MusicDnaBarsView.h"

#include "UI/Theme/TonvikLookAndFeel.h"

#include <algorithm>

namespace
{
const juce::Colour neutral (0xFF7A8494), secondary (0xFF8B9099), body (0xFFB4B9C0), title (0xFFE6E8EA), accent (0xFFFF8C00);

juce::Font font (float size, bool bold = false)
{
    return TonvikLookAndFeel::font (size, bold);
}

// Shrinks rest as a side effect. When too little height is left, the strip is shorter or empty
// rather than reaching past the bottom.
juce::Rectangle<int> band (juce::Rectangle<int>& rest, int wanted)
{
    return rest.removeFromTop (std::min (wanted, rest.getHeight()));
}

void drawNote (juce::Graphics& g, const juce::String& note, juce::Rectangle<int>& rest)
{
    if (note.isEmpty())
        return;
    g.setFont (font (11.0f));
    g.setColour (secondary);
    g.drawFittedText (note, band (rest, 30), juce::Justification::centredLeft, 2);
}
} // namespace

void MusicDnaBarsView::show (MusicDnaBars record)
{
    bars = std::move (record);
    repaint();
}

// The width is ignored because no text grows with wrapping; each has a fixed strip. The 66 is the
// title's 26 plus the note's 40, and 162 is the columns' 150 plus a gap of 12.
int MusicDnaBarsView::heightForWidth (int) const
{
    const int note = bars.extraNote.isNotEmpty() ? 30 : 0;
    if (! bars.deviceSections.empty())
    {
        // Starts at 1 for the line of period labels, and each section adds one for its title.
        // Sections of 3 and 2 rows make 1 + 4 + 3 = 8 lines, or 226 px without the extra note.
        int lines = 1;
        for (const auto& section : bars.deviceSections)
            lines += 1 + (int) section.rows.size();
        return 66 + 20 * lines + note;
    }
    return 66 + (bars.columns.empty() ? 0 : 162) + note + 20 * (int) bars.rows.size();
}

juce::Colour MusicDnaBarsView::barColour (const MusicDnaBars::Row& row)
{
    if (row.dawKey.isNotEmpty())
    {
        const auto badge = TonvikLookAndFeel::dawBadgeColour (row.dawKey);
        return badge.getAlpha() == 0 ? secondary : badge;
    }
    // The key mode counts only for rows without a DAW key.
    return row.minorKey ? accent : neutral;
}

juce::Colour MusicDnaBarsView::sectionColour (const juce::String& sectionTitle)
{
    // Compares with the translated text, so the title has to come from the same string in the
    // language now in use.
    return sectionTitle == TRANS ("DAW devices") ? neutral : accent;
}

int MusicDnaBarsView::columnWidth (int width, int columns)
{
    // Gaps of 16 px lie between columns only: five columns in 600 px get (600 - 64) / 5 = 107
    // each, while in 800 px the limit of 140 applies.
    return columns <= 0 ? 0 : std::min (140, (width - 16 * (columns - 1)) / columns);
}

void MusicDnaBarsView::paint (juce::Graphics& g)
{
    auto rest = getLocalBounds();
    const int x = rest.getX(), w = rest.getWidth();

    g.setFont (font (15.0f, true));
    g.setColour (title);
    g.drawText (bars.title, band (rest, 26), juce::Justification::centredLeft, true);
    g.setFont (font (14.0f));
    g.setColour (body);
    g.drawFittedText (bars.note, band (rest, 40), juce::Justification::centredLeft, 2);

    if (bars.deviceSections.empty())
    {
        if (! bars.columns.empty())
        {
            paintColumns (g, band (rest, 150));
            // The returned strip is dropped on purpose; the call only leaves the gap above the
            // rows.
            band (rest, 12);
        }
        paintRows (g, band (rest, 20 * (int) bars.rows.size()));
        drawNote (g, bars.extraNote, rest);
        return;
    }

    // Splits the width into names, period cells and 45 px for the count. At 600 px that is 180 for
    // names and 375 for cells, so five periods get 75 each.
    const int nw = std::min (180, w), cellsRest = w - nw, cw = cellsRest - std::min (45, cellsRest);
    auto header = band (rest, 20);
    {
        const int c = cw / std::max (1, bars.columnLabels.size());
        g.setFont (font (11.0f));
        g.setColour (secondary);
        int cx = x + nw, left = cw;
        for (const auto& label : bars.columnLabels)
        {
            // The same cell rule is used for the bars below. Labels stand over their bars only if
            // a row has as many periods as there are labels.
            const int bw = std::max (0, std::min ({ c, left, 100 }));
            g.drawText (label, juce::Rectangle<int> (cx, header.getY(), bw, header.getHeight()), juce::Justification::centred, true);
            cx += bw;
            left -= bw;
        }
    }
    for (const auto& section : bars.deviceSections)
    {
        g.setFont (font (11.0f, true));
        g.setColour (secondary);
        g.drawText (section.title, band (rest, 20), juce::Justification::centredLeft, true);
        const auto fillColour = sectionColour (section.title);
        for (const auto& row : section.rows)
        {
            const auto line = band (rest, 20);
            const int top = line.getY(), rh = line.getHeight();
            g.setFont (font (12.0f));
            g.setColour (body);
            g.drawText (row.name, juce::Rectangle<int> (x, top, nw, rh), juce::Justification::centredLeft, true);

            const int c = cw / std::max (1, (int) row.perPeriod.size());
            int cx = x + nw, left = cw;
            for (double value : row.perPeriod)
            {
                const int cell = std::max (0, std::min ({ c, left, 100 }));
                const int bw = std::max (0, cell - 6), bh = std::max (0, rh - 6);
                // A bar shows the period's share of its own row's count, so heights cannot be
                // compared between rows as amounts. In a full 20 px line, 3 of 12 fills 14 * 3 /
                // 12, cut to 3 px. The lower limit of 1 avoids a division by zero.
                const int filled = std::max (0, (int) (bh * value / std::max (row.count, 1.0)));
                g.setColour (neutral.withAlpha (0.35f));
                g.fillRect (cx + 3, top + 3, bw, bh);
                g.setColour (fillColour);
                g.fillRect (cx + 3, top + 3 + bh - filled, bw, filled);
                cx += cell;
                left -= cell;
            }
            g.setFont (font (12.0f));
            g.setColour (secondary);
            g.drawText (row.countText, juce::Rectangle<int> (getWidth() - 45, top, 45, 20), juce::Justification::centredRight, true);
        }
    }
    drawNote (g, bars.extraNote, rest);
}

void MusicDnaBarsView::paintColumns (juce::Graphics& g, juce::Rectangle<int> area) const
{
    const int n = (int) bars.columns.size();
    if (n == 0)
        return;
    // The lowest 18 px belong to the column title, so the minimum keeps the plot height from going
    // negative.
    const int h = std::max (18, area.getHeight());
    const int cw = columnWidth (area.getWidth(), n);
    const float base = (float) (area.getY() + h - 18);
    for (int i = 0; i < n; ++i)
    {
        const auto& column = bars.columns[(size_t) i];
        const int cx = area.getX() + i * (cw + 16);
        double total = 0;
        for (const auto& segment : column.rows)
            total += segment.value;
        float top = base;
        for (const auto& segment : column.rows)
        {
            // Segments are scaled to their own column's total, so a column shows proportions, not
            // amounts. In the usual 150 px band the plot is 132 px high, and values 3 and 1 become
            // 99 and 33 px.
            const float s = total > 0 ? (float) (segment.value / total * (h - 18)) : 0.0f;
            // Stacks upwards from the base, so the first segment is the lowest. Half a pixel is
            // left free at each end to separate neighbours.
            top -= s;
            g.setColour (barColour (segment));
            g.fillRect (juce::Rectangle<float> ((float) cx, top + 0.5f, (float) std::max (0, cw), std::max (0.0f, s - 1.0f)));
        }
        g.setFont (font (11.0f));
        g.setColour (secondary);
        g.drawText (column.title, juce::Rectangle<int> (cx, area.getY() + h - 15, cw, 14), juce::Justification::centred, true);
    }
}

void MusicDnaBarsView::paintRows (juce::Graphics& g, juce::Rectangle<int> area) const
{
    // Unlike the columns, the rows share one scale: the largest value gets the longest bar.
    double most = 0;
    for (const auto& row : bars.rows)
        most = std::max (most, row.value);
    const int lw = std::min (220, area.getWidth()), bx = area.getX() + lw, rest = area.getWidth() - lw;
    // Keeps 80 px beside the longest bar for the count text. With 380 px right of the labels the
    // bar may reach 300, and the count starts 8 px after that at the same x in every row.
    const int longest = std::min (rest, std::max (120, rest) - 80);
    const int countX = bx + longest + 8, countW = std::max (0, rest - longest - 8);

    g.setFont (font (12.0f));
    for (const auto& row : bars.rows)
    {
        const auto line = band (area, 20);
        const int top = line.getY(), rh = line.getHeight();
        g.setColour (body);
        g.drawText (row.label, juce::Rectangle<int> (area.getX(), top, lw, rh), juce::Justification::centredLeft, true);
        const float length = most > 0 ? (float) (row.value / most * longest) : 0.0f;
        g.setColour (barColour (row));
        g.fillRoundedRectangle (juce::Rectangle<float> ((float) bx, (float) (top + rh / 2 - 5), length, 10.0f), 2.0f);
        g.setColour (secondary);
        g.drawText (row.countText, juce::Rectangle<int> (countX, top, countW, rh), juce::Justification::centredLeft, true);
    }
}
