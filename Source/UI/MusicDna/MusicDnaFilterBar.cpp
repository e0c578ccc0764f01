/*
 * Shows the filters as foldable sections, with the DAW rows painted here and folders and years
 * left to child pickers. layoutChildren() computes the rectangles that paint() draws and clickAt()
 * tests, and heightForWidth() has to add up the same heights. A click on a DAW row or on a cross
 * changes no filter here: it goes out through a callback, and the display follows when the owner
 * passes a new view to setFilter(). Folding is the bar's own state; it lays itself out again and
 * raises onLayoutChanged so that the owner can adjust the height.
 */
#include "UI/MusicDna/MusicDnaFilterBar.h"

#include "Library/Places/UpperCase.h"
#include "UI/Library/DawFilterBar.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TextWrap.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>
#include <cmath>

namespace
{
const juce::Colour panel (0xFF1A1D21), primary (0xFFE6E8EA), body (0xFFB4B9C0), secondary (0xFF8B9099), muted (0xFF6A7078),
    lines (0xFF333840), chosenFill (0xFF2A1F10), accent (0xFFFF8C00);

// heightForWidth() has headerTop and two headers worked into its first number, so a change to
// either has to be made there too.
constexpr int headerTop = 50, headerHeight = 34, dawRowHeight = 28, clearZone = 30;

juce::Font font (float size, bool bold = false)
{
    return TonvikLookAndFeel::font (size, bold);
}

// The number goes in through a placeholder, so a translation can put it anywhere in the phrase.
juce::String countSelected (int n)
{
    return withPlaceholders (TRANS ("COUNT selected"), { { "COUNT", ShownNumber::count (n) } });
}
} // namespace

MusicDnaFilterBar::MusicDnaFilterBar()
{
    addAndMakeVisible (folderPicker);
    addAndMakeVisible (yearPicker);
    addAndMakeVisible (favouritesSwitch);
    // The bar's own callback is looked up at the moment of the event, so the owner can set it
    // after construction, replace it or leave it empty.
    folderPicker.onSelectionChanged = [this] (juce::StringArray paths)
    {
        if (onFoldersChosen)
            onFoldersChosen (std::move (paths));
    };
    folderPicker.onLayoutChanged = [this]
    {
        // The areas below the folder list are moved before the owner hears of it, so they are
        // already right if it does not resize the bar.
        layoutChildren();
        if (onLayoutChanged)
            onLayoutChanged();
    };
    yearPicker.onRangeChosen = [this] (std::optional<std::int32_t> from, std::optional<std::int32_t> to)
    {
        if (onYearsChosen)
            onYearsChosen (from, to);
    };
    favouritesSwitch.onChange = [this] (bool on)
    {
        if (onFavouritesOnly)
            onFavouritesOnly (on);
    };
}

MusicDnaFilterBar::~MusicDnaFilterBar() = default;

// Replaces the whole displayed state. The DAW rows are copied because paint() and clickAt() need
// them later.
void MusicDnaFilterBar::setFilter (const MusicDnaFilterView& view)
{
    daws = view.daws;
    singleDawKey.clear();
    // With several selected the last key wins, but dawValue() reads it only when exactly one is
    // selected.
    for (const auto& daw : daws)
        if (daw.selected)
            singleDawKey = daw.key;
    folderPicker.setFolders (view.folders);
    yearPicker.setYears (view.years, view.periods, view.fromYear, view.toYear);
    favouritesSwitch.setOn (view.favoritesOnly, false);
    // Taken from the view and not derived from the three flags below, which cover only the
    // sections with a header of their own.
    anyActive = view.filtered;
    dawActive = std::any_of (daws.begin(), daws.end(), [] (const auto& d) { return d.selected; });
    folderActive = std::any_of (view.folders.begin(), view.folders.end(), [] (const auto& f) { return f.selected; });
    yearsActive = view.fromYear.has_value() || view.toYear.has_value();
    // Called directly: the size has not changed, so JUCE would not call it, yet the number of rows
    // may have.
    resized();
    repaint();
}

// Here "lines" is the parameter and hides the colour of that name. The method does not raise
// onLayoutChanged itself, so the owner has to ask heightForWidth() again when the lines change.
void MusicDnaFilterBar::setCounts (const juce::StringArray& lines)
{
    countLines = lines;
    resized();
    repaint();
}

int MusicDnaFilterBar::countLineHeight (const juce::String& line, int width) const
{
    juce::AttributedString shaped;
    shaped.append (line, font (11.0f));
    juce::TextLayout layout;
    // Wraps at the width of countArea: a bar of 240 gives 216. The limits keep the width at 1 or
    // more for a very narrow bar.
    TextWrap::layOut (layout, shaped, (float) std::max (1, std::max (width, 25) - 24));
    // At least 16 px, so short lines keep an even spacing.
    return std::max (16, (int) std::ceil (layout.getHeight()));
}

int MusicDnaFilterBar::heightForWidth (int width) const
{
    // The top of 50 and two headers of 34. The third header is added below; the order of the sums
    // does not matter, only that each part of layoutChildren() is counted once.
    int height = 118;
    if (sectionOpen[dawSection])
        height += dawRowHeight * (int) daws.size();
    height += headerHeight;
    if (sectionOpen[folderSection])
        height += folderPicker.contentHeight (width);
    // The favourites row of 34 and the gap of 8 before the counts. With everything folded and no
    // count lines the result is 118 + 34 + 42 + 8 = 202.
    height += 42;
    if (sectionOpen[yearsSection])
        height += yearPicker.contentHeight (width);
    for (const auto& line : countLines)
        height += countLineHeight (line, width) + 2;
    return height + 8;
}

void MusicDnaFilterBar::resized()
{
    layoutChildren();
}

void MusicDnaFilterBar::layoutChildren()
{
    const int w = getWidth(), h = getHeight();
    int y = headerTop;
    dawRowBounds.clear();
    // Runs from top to bottom with y as the running edge, so an open section pushes down all that
    // follows. The section constants are used as indices and have to stay within 0 to 2.
    for (int section = 0; section < 3; ++section)
    {
        sectionBounds[(size_t) section] = { 0, y, w, headerHeight };
        y += headerHeight;
        const bool open = sectionOpen[(size_t) section];
        if (section == dawSection && open)
            for (size_t i = 0; i < daws.size(); ++i, y += dawRowHeight)
                dawRowBounds.push_back ({ 0, y, w, dawRowHeight });
        if (section == folderSection && open)
        {
            const int ph = folderPicker.contentHeight (w);
            folderPicker.setBounds (0, y, w, ph);
            y += ph;
        }
        if (section == yearsSection && open)
        {
            const int ph = yearPicker.contentHeight (w);
            yearPicker.setBounds (0, y, w, ph);
            y += ph;
        }
    }
    // A folded picker gets no height, so it neither shows nor takes clicks. Otherwise it would
    // keep its old place over the sections that moved up.
    if (! sectionOpen[folderSection])
        folderPicker.setBounds (0, y, w, 0);
    if (! sectionOpen[yearsSection])
        yearPicker.setBounds (0, y, w, 0);
    favouritesArea = { 0, y, w, 34 };
    favouritesSwitch.setBounds (w - 46, y + 5, 34, 20);
    countArea = { 12, y + 34 + 8, std::max (w, 25) - 24, h - (y + 34) - 8 };
    // "Clear" takes the room its word needs in the language; 56 px hold the English.
    const int clearWidth = std::max (56, TextMeasure::width (TRANS ("Clear"), font (11.0f)) + 2);
    // Ends 12 px before the right edge: a bar of 240 with the minimum of 56 puts it at 172 to 228.
    // The max keeps the left edge from going below 0.
    clearArea = { std::max (w, clearWidth + 12) - clearWidth - 12, 7, clearWidth, 30 };
}

// None selected reads "Any", one shows its name and more show the number.
juce::String MusicDnaFilterBar::dawValue() const
{
    const int n = (int) std::count_if (daws.begin(), daws.end(), [] (const auto& d) { return d.selected; });
    if (n == 0)
        return TRANS ("Any");
    return n == 1 ? DawFilterBar::dawName (singleDawKey) : countSelected (n);
}

juce::String MusicDnaFilterBar::folderValue() const
{
    // Decided by the last view passed to setFilter(), while the label and the number come from the
    // picker.
    if (! folderActive)
        return TRANS ("Any");
    return folderPicker.selectedCount() == 1 ? folderPicker.selectedLabel() : countSelected (folderPicker.selectedCount());
}

juce::String MusicDnaFilterBar::yearValue() const
{
    if (! yearsActive)
        return TRANS ("Any");
    const auto from = yearPicker.rangeFrom(), to = yearPicker.rangeTo();
    // 2019 and 2022 give "2019-2022"; with one end open only the known year is named.
    if (from && to)
        return juce::String (*from) + "-" + juce::String (*to);
    if (from)
        return withPlaceholders (TRANS ("from YEAR"), { { "YEAR", juce::String (*from) } });
    if (to)
        return withPlaceholders (TRANS ("until YEAR"), { { "YEAR", juce::String (*to) } });
    // Reached when the view had a year but the picker reports neither end.
    return TRANS ("Any");
}

void MusicDnaFilterBar::clearClicked()
{
    // The word stays in place while nothing is filtered, painted muted, and a click on it then
    // does nothing.
    if (anyActive && onClearFilters)
        onClearFilters();
}

// The new rectangles come first, then the owner is told; if it gives the bar another height,
// resized() runs once more.
void MusicDnaFilterBar::fold (int section)
{
    sectionOpen[(size_t) section] = ! sectionOpen[(size_t) section];
    resized();
    repaint();
    if (onLayoutChanged)
        onLayoutChanged();
}

void MusicDnaFilterBar::mouseUp (const juce::MouseEvent& event)
{
    clickAt (event.getPosition());
}

// The areas are tested from the top down and the first hit ends the search.
void MusicDnaFilterBar::clickAt (juce::Point<int> p)
{
    if (clearArea.contains (p))
    {
        clearClicked();
        return;
    }
    // The last 30 px of a header belong to the cross: in a bar of 240 that is x from 210, with the
    // cross drawn around 220. In a section without a filter there is no cross, and the same spot
    // folds it like the rest of the header.
    const bool inClearZone = p.x >= getWidth() - clearZone;
    if (sectionBounds[dawSection].contains (p))
    {
        if (inClearZone && dawActive)
        {
            if (onDawCleared)
                onDawCleared();
        }
        else
            fold (dawSection);
        return;
    }
    if (sectionBounds[folderSection].contains (p))
    {
        if (inClearZone && folderActive)
        {
            if (onFoldersChosen)
                onFoldersChosen ({});
        }
        else
            fold (folderSection);
        return;
    }
    if (sectionBounds[yearsSection].contains (p))
    {
        if (inClearZone && yearsActive)
        {
            if (onYearsChosen)
                onYearsChosen (std::nullopt, std::nullopt);
        }
        else
            fold (yearsSection);
        return;
    }
    // The rows exist only while the section is open. Checking both sizes keeps the index valid in
    // either list.
    if (sectionOpen[dawSection])
        for (size_t i = 0; i < dawRowBounds.size() && i < daws.size(); ++i)
            if (dawRowBounds[i].contains (p))
            {
                if (onDawClicked)
                    onDawClicked (daws[i].key);
                return;
            }
}

void MusicDnaFilterBar::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (panel);
    g.setColour (primary);
    g.fillPath (TonvikLookAndFeel::filterIcon(), juce::AffineTransform::scale (1.1f).translated (12.0f, 14.0f));

    g.setFont (font (13.0f, true));
    // The title stops 10 px before "Clear", whose width depends on the language.
    g.drawText (TonvikLocalisation::upperCase (TRANS ("Filters")), juce::Rectangle<int> (34, 0, std::max (0, clearArea.getX() - 34 - 10), 44),
                juce::Justification::centredLeft, true);
    g.setFont (font (11.0f));
    g.setColour (anyActive ? accent : muted);
    g.drawText (TRANS ("Clear"), clearArea, juce::Justification::centredRight, false);
    g.setColour (lines);
    g.fillRect (0, 43, w, 1);

    paintHeader (g, sectionBounds[dawSection], dawSection, TRANS ("DAW"), dawValue(), dawActive);
    paintHeader (g, sectionBounds[folderSection], folderSection, TRANS ("Folder"), folderValue(), folderActive);
    paintHeader (g, sectionBounds[yearsSection], yearsSection, TRANS ("Years"), yearValue(), yearsActive);

    if (sectionOpen[dawSection])
        for (size_t i = 0; i < dawRowBounds.size() && i < daws.size(); ++i)
        {
            const auto& daw = daws[i];
            const int top = dawRowBounds[i].getY();
            if (daw.selected)
            {
                g.setColour (chosenFill);
                g.fillRect (dawRowBounds[i]);
                g.setColour (accent);
                g.fillRect (0, top, 2, dawRowHeight);
            }
            TonvikLookAndFeel::drawDawBadge (g, juce::Rectangle<float> (22.0f, (float) top + 7, 22.0f, 14.0f), daw.key, 9.0f);
            g.setFont (font (11.0f));
            g.setColour (daw.selected ? accent : primary);
            // In a bar of 240 the name runs from 52 to 184 and the number from 192 to 226, so a
            // long name cannot run into the number.
            g.drawFittedText (DawFilterBar::dawName (daw.key), { 52, top, std::max (w, 118) - 108, dawRowHeight },
                              juce::Justification::centredLeft, 1);
            g.setColour (secondary);
            g.drawText (ShownNumber::count (daw.songs), juce::Rectangle<int> (w - 48, top, 34, dawRowHeight),
                        juce::Justification::centredRight, false);
        }

    g.setColour (lines);
    g.fillRect (0, favouritesArea.getY(), w, 1);
    g.setFont (font (13.0f, true));
    g.setColour (favouritesSwitch.isOn() ? accent : primary);
    g.drawFittedText (TRANS ("Favorites only"), favouritesArea.withWidth (std::max (favouritesArea.getWidth(), 42) - 42),
                      juce::Justification::centredLeft, 1);

    g.setColour (lines);
    g.fillRect (12, countArea.getY() - 5, w - 24, 1);
    // In the colour of the line above they could not be read on the panel.
    g.setColour (secondary);
    g.setFont (font (11.0f));
    int top = countArea.getY();
    for (const auto& line : countLines)
    {
        // The same height and the same gap of 2 as in heightForWidth(), so the lines fill just the
        // room that was asked for.
        const int lh = countLineHeight (line, w);
        g.drawFittedText (line, { countArea.getX(), top, countArea.getWidth(), lh }, juce::Justification::topLeft, 4, 1.0f);
        top += lh + 2;
    }
}

void MusicDnaFilterBar::paintHeader (juce::Graphics& g, juce::Rectangle<int> area, int section, const juce::String& title,
                                     const juce::String& value, bool active) const
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const float m = (float) (y + h / 2);
    g.setColour (lines);
    g.fillRect (x, y, w, 1);

    juce::Path chevron;
    // Points down when open and to the right when folded.
    if (sectionOpen[(size_t) section])
    {
        chevron.startNewSubPath (14.0f, m - 1.5f);
        chevron.lineTo (17.0f, m + 1.5f);
        chevron.lineTo (20.0f, m - 1.5f);
    }
    else
    {
        chevron.startNewSubPath (15.0f, m - 3.0f);
        chevron.lineTo (18.0f, m);
        chevron.lineTo (15.0f, m + 3.0f);
    }
    g.setColour (secondary);
    g.strokePath (chevron, juce::PathStrokeType (1.5f));

    juce::Path icon;
    if (section == dawSection)
    {
        icon.addRoundedRectangle (2.0f, 5.0f, 9.0f, 9.0f, 1.4f);
        icon.addRoundedRectangle (5.0f, 2.0f, 9.0f, 9.0f, 1.4f);
    }
    else if (section == folderSection)
    {
        icon.startNewSubPath (1.5f, 5.0f);
        // The first point is written as a std::pair so that the type of the list can be deduced;
        // the bare braces after it convert to that type.
        for (auto [px, py] : { std::pair { 6.3f, 5.0f }, { 8.0f, 7.0f }, { 14.5f, 7.0f }, { 14.5f, 14.0f }, { 1.5f, 14.0f } })
            icon.lineTo (px, py);
        icon.closeSubPath();
    }
    else
    {
        icon.addRoundedRectangle (2.0f, 3.0f, 12.0f, 11.0f, 1.5f);
        icon.startNewSubPath (2.0f, 6.0f);
        icon.lineTo (14.0f, 6.0f);
        icon.startNewSubPath (5.0f, 1.5f);
        icon.lineTo (5.0f, 4.5f);
        icon.startNewSubPath (11.0f, 1.5f);
        icon.lineTo (11.0f, 4.5f);
    }
    g.setColour (active ? accent : body);
    // The icons are drawn in a square of 16 units; this puts it between the chevron and the title
    // and centres it on the header.
    g.strokePath (icon, juce::PathStrokeType (1.2f), juce::AffineTransform::translation (25.0f, m - 8.0f));

    // Where the value begins. At a width of 240 it takes 122 to 220, or 106 to 204 with an active
    // filter: the same 98 px moved left by 16 to make room for the cross. The lower limit of 78
    // leaves the title 26 px in a narrow bar.
    const int r = std::max (x + w - (active ? 134 : 118), 78);
    g.setFont (font (13.0f, true));
    g.setColour (active ? accent : primary);
    g.drawFittedText (title, { 48, y, r - 52, h }, juce::Justification::centredLeft, 1);
    g.setFont (font (11.0f));
    g.setColour (active ? accent : secondary);
    g.drawFittedText (value, { r, y, std::max (x + w - r - (active ? 36 : 20), 0), h }, juce::Justification::centredRight, 1);

    if (active)
    {
        // The centre of the cross has to stay within clearZone, the strip in which clickAt() takes
        // a click as clearing.
        const float cx = (float) (x + w - 20);
        g.setColour (accent);
        g.drawLine (cx - 3, m - 3, cx + 3, m + 3, 1.4f);
        g.drawLine (cx - 3, m + 3, cx + 3, m - 3, 1.4f);
    }
}
