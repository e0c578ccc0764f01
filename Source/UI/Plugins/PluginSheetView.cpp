/*
 * Shows the details of one plugin: name, facts, an optional hint, three action buttons and a
 * searchable list of its projects. setRow() stores a copy of the row, then updates the buttons,
 * lays out and repaints, in that order, because the layout measures the fold button's caption.
 * layoutAll() leaves the rectangles and the wrapped hint that paint() reads, so the two must agree
 * on the paddings. The list reports changes through onContentChanged, which refreshes the tab name
 * and the fold button. Without a row the children are hidden and only the background is painted.
 */
#include "UI/Plugins/PluginSheetView.h"

#include "UI/Theme/IconPaths.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TextWrap.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Plugins/PluginProjectListBox.h"
#include "UI/Plugins/PluginStatusLook.h"
#include "UI/Plugins/PluginSubtypes.h"
#include "UI/ExportSounds/FormatTag.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

#include <cmath>

namespace
{
constexpr int inset = 12, gap = 8, tabRowHeight = 34;

// Instrument wins if both flags are set; with neither the word is empty.
juce::String roleWord (const PluginOverviewRow& row)
{
    return row.isInstrument ? TRANS ("Instrument") : row.isEffect ? TRANS ("Effect") : juce::String();
}
} // namespace

PluginSheetView::PluginSheetView()
    : tabBar ({ TRANS ("Projects") }, TRANS ("Plugin views"), TonvikTabBar::Style::Folder),
      foldButton (TRANS ("Collapse all"), TonvikButton::Tier::Quiet),
      findClipsButton (TRANS ("Find clips in Filter studio"), TonvikButton::Tier::Secondary),
      exportListButton (TRANS ("Export project list..."), TonvikButton::Tier::Secondary),
      showFileButton (TRANS ("Show plugin file"), TonvikButton::Tier::Secondary)
{
    setTitle (TRANS ("Plugins"));
    tabBar.setRestingTabsFilled (true);
    tabBar.setTabIcons ({ listIconPath() }, { false });
    foldButton.setNarrow (true);
    for (auto* button : { &findClipsButton, &exportListButton, &showFileButton })
    {
        button->setNarrow (true);
        addChildComponent (button);
    }
    // Added hidden like the buttons; updateButtons() and updateFoldAll() decide what shows.
    addChildComponent (tabBar);
    addChildComponent (foldButton);
    addChildComponent (soundList);

    soundList.onSearchCommitted = [this] (const juce::String& text)
    {
        if (onSearchCommitted)
            onSearchCommitted (text);
    };
    soundList.onClearRecentSearches = [this]
    {
        if (onClearRecentSearches)
            onClearRecentSearches();
    };
    soundList.onContentChanged = [this]
    {
        updateTabNames();
        updateFoldAll();
        // The fold button's caption may have changed, and the tab bar gets the width it leaves.
        layoutAll();
        repaint();
    };

    foldButton.onClick = [this]
    {
        soundList.setAllOpen (! soundList.allOpen());
        updateFoldAll();
    };
    findClipsButton.onClick = [this]
    {
        // The handlers test the row as well as the callback, since the row is optional and gets
        // dereferenced.
        if (row.has_value() && onFindClips)
            onFindClips (row->key);
    };
    exportListButton.onClick = [this]
    {
        if (row.has_value() && onExportProjectList)
            onExportProjectList (row->key);
    };
    showFileButton.onClick = [this]
    {
        if (row.has_value() && ! row->pluginFiles.isEmpty() && onShowPluginFile)
            onShowPluginFile (row->pluginFiles);
    };
    updateButtons();
}

PluginSheetView::~PluginSheetView() = default;

void PluginSheetView::setRow (const PluginOverviewRow* shown, bool isCounting)
{
    counting = isCounting;
    // Copied, so the caller's pointer only has to be valid during this call; null clears the
    // sheet.
    if (shown != nullptr)
        row = *shown;
    else
        row.reset();
    setTooltip (row.has_value() ? PluginStatusLook::tooltip (*row) : juce::String());
    rowKey = row.has_value() ? row->key : juce::String();
    updateButtons();
    layoutAll();
    repaint();
}

void PluginSheetView::setRecentSearches (juce::StringArray searches)
{
    soundList.searchField().setRecentSearches (searches);
}

// Joins up to three sentences and is empty when none applies, in which case layoutAll() reserves
// no hint box. A missing plugin with 3 projects and two similar ones gives "... 3 projects may not
// open correctly without it. Similar installed: A, B".
juce::String PluginSheetView::hintText (const PluginOverviewRow& shown)
{
    juce::StringArray sentences;
    if (shown.status == PluginOverviewStatus::missing)
        sentences.add (countedText (shown.projectCount, "Not installed on this computer. 1 project may not open correctly without it.",
                                    "Not installed on this computer. COUNT projects may not open correctly without it."));
    if (! shown.similarInstalled.isEmpty())
        sentences.add (TRANS ("Similar installed:") + " " + shown.similarInstalled.joinIntoString (", "));
    if (shown.uncheckedProjectCount > 0)
        sentences.add (countedText (shown.uncheckedProjectCount, "1 project could not be checked", "COUNT projects could not be checked"));
    return sentences.joinIntoString (" ");
}

// For 3 projects, 5 tracks and 2021 this reads "3 projects, 5 tracks, newest 2021"; with no known
// year it ends in "newest -".
juce::String PluginSheetView::factsText() const
{
    if (! row.has_value())
        return {};
    return PluginProjectListBox::subtitle (row->projectCount, row->trackCount) + ", "
         + TRANS ("newest YEAR").replace ("YEAR", row->newestYear.has_value() ? juce::String (*row->newestYear) : juce::String ("-"));
}

juce::String PluginSheetView::typeText() const
{
    if (! row.has_value())
        return {};
    const auto role = roleWord (*row);
    const auto subtype = PluginSubtypes::label (row->subtype);
    // A subtype without a role gives an empty text, not the subtype alone.
    return role.isNotEmpty() && subtype.isNotEmpty() ? role + juce::String::fromUTF8 (" · ") + subtype : role;
}

void PluginSheetView::updateButtons()
{
    const bool shown = row.has_value();
    // The casts give the braced list one element type. The fold button is absent because its
    // visibility also depends on the track count, see updateFoldAll().
    for (juce::Component* child : { (juce::Component*) &findClipsButton, (juce::Component*) &exportListButton,
                                    (juce::Component*) &showFileButton, (juce::Component*) &soundList, (juce::Component*) &tabBar })
        child->setVisible (shown);
    updateTabNames();
    updateFoldAll();
    if (shown)
    {
        exportListButton.setEnabled (! counting);
        showFileButton.setEnabled (! row->pluginFiles.isEmpty());
        // Needs a name that no other plugin shares, and a finished count; the tooltip explains
        // only the first reason.
        findClipsButton.setEnabled (row->uniqueName && ! counting);
        findClipsButton.setTooltip (row->uniqueName ? juce::String()
                                                    : TRANS ("Several plugins share this name. Choose it in the Filter studio."));
    }
    else
    {
        for (auto* button : { &findClipsButton, &exportListButton, &showFileButton })
            button->setEnabled (false);
        findClipsButton.setTooltip ({});
    }
}

// With a search the tab counts matches against the row's projects, as in "Projects (3 of 12)",
// otherwise just "Projects (12)".
void PluginSheetView::updateTabNames()
{
    const int total = row.has_value() ? (int) row->projects.size() : 0;
    const auto name = soundList.searchText().isNotEmpty()
                        ? withPlaceholders (TRANS ("Projects (COUNT of TOTAL)"),
                                            { { "COUNT", ShownNumber::count ((std::int64_t) soundList.shownMatches().size()) },
                                              { "TOTAL", ShownNumber::count (total) } })
                        : TRANS ("Projects") + " (" + ShownNumber::count (total) + ")";
    // Renames only on a real change; the count is tested first so that tab 0 exists when its name
    // is read.
    if (tabBar.tabCount() != 1 || tabBar.getTabComponent (0)->getName() != name)
        tabBar.setTabNames ({ name });
}

void PluginSheetView::updateFoldAll()
{
    foldButton.setButtonText (soundList.allOpen() ? TRANS ("Collapse all") : TRANS ("Expand all"));
    foldButton.setVisible (row.has_value() && soundList.trackCount() > 0);
    // Stays visible but disabled when a search matches nothing, as there is nothing to fold.
    foldButton.setEnabled (! soundList.shownMatches().empty());
}

void PluginSheetView::resized()
{
    layoutAll();
}

void PluginSheetView::layoutAll()
{
    // Cleared first, so a row without a hint leaves no old box behind: paint() tests the size of
    // hintArea.
    titleArea = factsArea = hintArea = listArea = {};
    hintLayout = {};
    if (! row.has_value())
        return;

    const int W = juce::jmax (getWidth() - 2 * inset, 0), H = juce::jmax (getHeight() - 2 * inset, 0);
    const int L = inset, T = inset, R = L + W;
    int left = H, y = T;
    // Hands out height from the top down, so in a short sheet the lower parts shrink first. With H
    // 70 the title gets 50, the gap 8 and the facts 12.
    const auto takeHeight = [&] (int want)
    {
        const int got = juce::jlimit (0, juce::jmax (0, left), want);
        left -= got;
        return got;
    };

    titleArea = { L, y, W, takeHeight (50) };
    y += titleArea.getHeight() + takeHeight (gap);
    factsArea = { L, y, W, takeHeight (18) };
    y += factsArea.getHeight() + takeHeight (gap);

    const int narrow = TonvikButton::height (true);
    int lineY = y, x = L;
    // Places buttons left to right and wraps when the next would pass R. With L 12, R 312 and
    // widths 160, 150 and 120, the second would end at 330 and starts a new line; the third then
    // ends at 290 and stays beside it.
    const auto placeButton = [&] (TonvikButton& button, bool first)
    {
        const int width = juce::jmin (button.preferredWidth(), W);
        if (! first)
        {
            if (x + gap + width > R)
            {
                x = L;
                lineY += narrow + gap;
            }
            else
            {
                x += gap;
            }
        }
        button.setBounds (x, lineY, width, narrow);
        x += width;
    };
    placeButton (findClipsButton, true);
    placeButton (exportListButton, false);
    placeButton (showFileButton, false);
    // Covers all button lines and the gaps between them: two lines of 24 take 24 + 8 + 24 = 56.
    const int blockHeight = takeHeight (lineY + narrow - y);
    y += blockHeight + takeHeight (gap);

    if (const auto hint = hintText (*row); hint.isNotEmpty())
    {
        juce::AttributedString attributed;
        attributed.setJustification (juce::Justification::topLeft);
        attributed.append (hint, TonvikLookAndFeel::font (12.0f, false), Palette::textSecondary);
        // The 19 px are 11 on the left, including the 3 px bar, and 8 on the right; paint() draws
        // with the same offsets.
        TextWrap::layOut (hintLayout, attributed, (float) juce::jmax (W - 19, 1));
        // Rounded up so the last line isn't cut, plus 8 px above and below: a text 29.3 high needs
        // 30 + 16 = 46.
        hintArea = { L, y, W, takeHeight ((int) std::ceil (hintLayout.getHeight()) + 16) };
        y += hintArea.getHeight() + takeHeight (gap);
    }

    const int tabRow = takeHeight (tabRowHeight);
    const int preferred = foldButton.preferredWidth();
    const int foldWidth = juce::jmin (W, preferred);
    // Right-aligned while it fits. In a narrower sheet it keeps its preferred width and overflows
    // equally on both sides: W 60 and preferred 80 put it 10 px left of L.
    foldButton.setBounds (R - foldWidth + (foldWidth - preferred) / 2, y + (tabRow - narrow) / 2, preferred, narrow);
    const int rest = W - foldWidth;
    tabBar.setBounds (L, y, rest - juce::jmin (rest, gap), tabRow);
    y += tabRow;

    // The list takes all remaining height, directly under the tabs with no gap.
    listArea = { L, y, W, left };
    soundList.setBounds (listArea);
}

void PluginSheetView::paint (juce::Graphics& g)
{
    g.fillAll (Palette::surface);
    g.setColour (Palette::outline);
    g.fillRect (0, 0, 1, getHeight());
    if (! row.has_value())
        return;

    paintHead (g);
    g.setColour (Palette::textMuted);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.drawText (factsText(), factsArea, juce::Justification::centredLeft, true);

    if (hintArea.getWidth() > 0 && hintArea.getHeight() > 0)
    {
        g.setColour (Palette::inset);
        g.fillRoundedRectangle (hintArea.toFloat(), 4.0f);
        g.setColour (Palette::warning);
        g.fillRect (hintArea.getX(), hintArea.getY(), 3, hintArea.getHeight());
        hintLayout.draw (g, juce::Rectangle<int> (hintArea.getX() + 11, hintArea.getY() + 8, juce::jmax (hintArea.getWidth() - 19, 0),
                                                  juce::jmax (hintArea.getHeight() - 16, 0))
                                .toFloat());
    }
}

// Dereferences the row unchecked, so it may only be called after the test in paint().
void PluginSheetView::paintHead (juce::Graphics& g) const
{
    const int x = titleArea.getX(), y = titleArea.getY(), w = titleArea.getWidth(), h = titleArea.getHeight();
    const int nameHeight = juce::jmin (h, 28);
    g.setColour (Palette::text);
    g.setFont (TonvikLookAndFeel::font (19.0f, true));
    g.drawText (row->name, x, y, w, nameHeight, juce::Justification::centredLeft, true);

    const int lineY = y + nameHeight, lineHeight = h - nameHeight;
    const int middle = lineY + lineHeight / 2;
    const int end = x + w;
    const auto font = TonvikLookAndFeel::font (11.0f, false);
    const auto tagFont = TonvikLookAndFeel::font (9.0f, false);
    g.setFont (font);
    int at = x;
    // Draws nothing and returns false if the text would pass the right edge. It doesn't move "at";
    // the caller does that after a success, so a skipped item leaves its space to the next.
    const auto drawItem = [&] (const juce::String& text, juce::Colour colour)
    {
        const int width = TextMeasure::width (text, font) + 2;
        if (at + width > end)
            return false;
        g.setColour (colour);
        g.setFont (font);
        g.drawText (text, at, lineY, width, lineHeight, juce::Justification::centredLeft, false);
        return true;
    };

    if (row->maker.isNotEmpty() && drawItem (row->maker, Palette::textMuted))
        at += TextMeasure::width (row->maker, font) + 10;

    for (const auto& format : row->formats)
    {
        const int width = format.isEmpty() ? 0 : juce::roundToInt (tagFont.getStringWidthFloat (format)) + 10;
        // Stops at the first tag that doesn't fit, so no later format appears out of order.
        if (at + width > end)
            break;
        drawFormatTag (g, { at, middle - 8, width, 16 }, format);
        at += width + 6;
    }

    at += 2;
    const auto status = PluginStatusLook::text (*row);
    if (drawItem (status, PluginStatusLook::colour (row->status)))
        at += TextMeasure::width (status, font) + 12;

    const auto role = roleWord (*row);
    // If role and subtype don't fit together, the role is tried alone; when the type is just the
    // role, that same text has already failed and isn't tried again.
    if (const auto type = typeText(); type.isNotEmpty() && ! drawItem (type, Palette::textMuted) && type != role)
        drawItem (role, Palette::textMuted);
}
