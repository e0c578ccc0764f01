/*
 * Connects the filter chips, search, year field and batch buttons to the song table, and draws the
 * selection count and column header itself. The table holds songs, selection, filter and sort
 * order; this box asks it for counts and column ranges rather than keeping copies. User actions go
 * through `send` or the table's own callback and leave as requests through `onYears`. New songs
 * come in through `setSongs`, which refreshes the captions and the layout.
 */
#include "UI/MusicDna/MusicDnaUndatedBox.h"

#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Widgets/TonvikDialog.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>

namespace
{
using Filter = MusicDnaUndatedList::Filter;
using Column = MusicDnaUndatedList::Column;

const juce::Colour headerText (0xFF8B9099), lightAccent (0xFFFFA12E), inactive (0xFF6A7078), lines (0xFF333840),
    error (0xFFE04040), accent (0xFFFF8C00);

// The header strip covers y = 70 to 95. `paintHeader` and `updateControls` use literal positions
// that depend on these values, so move them together.
constexpr int headerTop = 70, headerBottom = 96;
// The order must match the captions in `setSongs` and the values of `Filter`, since `chip` uses
// the enum value as an index.
constexpr Filter chipFilters[] { Filter::all, Filter::noReliableYear, Filter::byHand };
constexpr Column columns[] { Column::song, Column::folder, Column::daw, Column::year, Column::origin };

juce::String columnTitle (Column column)
{
    switch (column)
    {
        case Column::song: return TRANS ("Song");
        case Column::folder: return TRANS ("Folder");
        case Column::daw: return TRANS ("DAW");
        case Column::year: return TRANS ("Year");
        case Column::origin: break;
    }
    return TRANS ("Origin");
}
} // namespace

MusicDnaUndatedBox::MusicDnaUndatedBox (std::vector<MusicDnaUndated> songs)
    : chips { TonvikButton ({}, TonvikButton::Tier::Secondary), TonvikButton ({}, TonvikButton::Tier::Secondary),
              TonvikButton ({}, TonvikButton::Tier::Secondary) },
      setForSelection (TRANS ("Set for selection"), TonvikButton::Tier::Primary),
      useFileDate (TRANS ("Use file date"), TonvikButton::Tier::Secondary),
      removeHandYear (TRANS ("Remove year set by hand"), TonvikButton::Tier::Secondary)
{
    // `false` leaves ownership here: the table is a member, and the viewport must not delete it.
    view.setViewedComponent (&table, false);
    view.setScrollBarsShown (true, false);
    addAndMakeVisible (view);
    for (size_t i = 0; i < chips.size(); ++i)
    {
        addAndMakeVisible (chips[i]);
        chips[i].onClick = [this, i] { pickFilter (chipFilters[i]); };
    }
    addAndMakeVisible (search);
    search.setTextToShowWhenEmpty (TRANS ("Search song or folder"), inactive);
    addAndMakeVisible (year);
    year.setInputRestrictions (4, "0123456789");
    for (auto* button : { &setForSelection, &useFileDate, &removeHandYear })
        addAndMakeVisible (*button);
    useFileDate.setTooltip (TRANS ("Saves the year of each file's date as a year set by hand"));

    // Reads `onYears` when called, so the owner can set it after construction.
    table.onYears = [this] (std::vector<YearRequest> requests)
    {
        if (onYears)
            onYears (std::move (requests));
    };
    table.onSelectionChange = [this] { updateControls(); };

    search.onTextChange = [this] { table.setSearch (search.getText()); };
    // The first Escape empties the field, with a notification so that the table's search is
    // emptied too; only an Escape in an empty field goes on to the dialog. The year field works
    // the same way.
    search.onEscapeKey = [this]
    {
        if (search.isEmpty())
            TonvikDialog::escapeFrom (this);
        else
            search.setText ({}, juce::sendNotification);
    };
    year.onTextChange = [this]
    {
        // An empty field isn't marked as an error. Both outline colours are set, so the mark shows
        // with and without focus.
        const bool bad = year.getText().isNotEmpty() && ! MusicDnaUndatedList::validYear (year.getText());
        year.setColour (juce::TextEditor::outlineColourId, bad ? error : lines);
        year.setColour (juce::TextEditor::focusedOutlineColourId, bad ? error : accent);
        year.repaint();
        updateControls();
    };
    year.onReturnKey = [this]
    {
        // Return bypasses the button, so it checks the button's state to demand the same selection
        // and valid year as a click.
        if (setForSelection.isEnabled())
            send (false, year.getText().getIntValue());
    };
    year.onEscapeKey = [this]
    {
        if (year.isEmpty())
            TonvikDialog::escapeFrom (this);
        else
            year.setText ({}, juce::sendNotification);
    };
    setForSelection.onClick = [this] { send (false, year.getText().getIntValue()); };
    useFileDate.onClick = [this] { send (true, std::nullopt); };
    // Neither a file year nor a chosen year: this pair stands for removing the year set by hand.
    removeHandYear.onClick = [this] { send (false, std::nullopt); };

    setSize (720, 432);
    setSongs (std::move (songs));
    // Comes after `setSongs`, because the counts are 0 before it. With 3 songs lacking a reliable
    // year the dialog opens on those; with none it opens on all songs instead of an empty list.
    pickFilter (table.countFor (Filter::noReliableYear) > 0 ? Filter::noReliableYear : Filter::all);
}

MusicDnaUndatedBox::~MusicDnaUndatedBox() = default;

void MusicDnaUndatedBox::setSongs (std::vector<MusicDnaUndated> songs)
{
    // The table takes the songs first, since the captions below ask it for the new counts.
    table.setSongs (std::move (songs));
    auto caption = [this] (const juce::String& text, Filter which)
    { return withPlaceholders (text, { { "COUNT", ShownNumber::count (table.countFor (which)) } }); };
    chips[0].setButtonText (caption (TRANS ("All (COUNT)"), Filter::all));
    chips[1].setButtonText (caption (TRANS ("No reliable year (COUNT)"), Filter::noReliableYear));
    chips[2].setButtonText (caption (TRANS ("By hand (COUNT)"), Filter::byHand));
    // The chips' preferred widths depend on their captions, so everything beside them moves as
    // well.
    resized();
}

void MusicDnaUndatedBox::pickFilter (Filter which)
{
    current = which;
    for (size_t i = 0; i < chips.size(); ++i)
        chips[i].setSelected (chipFilters[i] == which);
    table.setFilter (which);
    // A scroll position from the previous filter would mean nothing in the new list, so it starts
    // at the top.
    view.setViewPosition (0, 0);
}

void MusicDnaUndatedBox::clickHeader (int x)
{
    if (x < 30)
        table.toggleAllVisible();
    else
        for (auto column : columns)
        {
            // Uses the table's width, which leaves out the scroll bar, as `paintHeader` does; with
            // the box's width clicks would miss the drawn columns. Each range excludes its end, so
            // an x on a shared edge belongs to the column starting there.
            const auto [start, end] = MusicDnaUndatedList::columnRange (column, table.getWidth());
            if (x >= start && x < end)
                table.sortBy (column);
        }
    repaint (0, headerTop, getWidth(), headerBottom - headerTop);
}

void MusicDnaUndatedBox::updateControls()
{
    const bool any = table.selectedCount() > 0;
    useFileDate.setEnabled (any);
    removeHandYear.setEnabled (any);
    // The other two buttons need only a selection; this one also needs a valid year. The year
    // field's `onTextChange` therefore calls this method too.
    setForSelection.setEnabled (any && MusicDnaUndatedList::validYear (year.getText()));
    // Covers y = 34 to 96, the selection count and the header, whose check mark depends on the
    // selection.
    repaint (0, 34, getWidth(), 62);
}

void MusicDnaUndatedBox::send (bool useFileYear, std::optional<std::int32_t> chosenYear)
{
    auto requests = table.requestsFor (useFileYear, chosenYear);
    // With no requests, or no callback set, nothing is sent.
    if (! requests.empty() && onYears)
        onYears (std::move (requests));
}

juce::String MusicDnaUndatedBox::headerTitle (Column column) const
{
    auto title = columnTitle (column);
    if (column == table.sortColumn())
        title << juce::String::fromUTF8 (table.sortAscending() ? " \xe2\x96\xb2" : " \xe2\x96\xbc");
    return title;
}

juce::String MusicDnaUndatedBox::selectionText() const
{
    return withPlaceholders (TRANS ("COUNT selected"), { { "COUNT", ShownNumber::count (table.selectedCount()) } });
}

void MusicDnaUndatedBox::resized()
{
    const int w = getWidth(), h = getHeight();
    const int right = w - 4;
    int x = 4;
    for (auto& chip : chips)
    {
        // Each chip gets at most the space left, down to 0. With w = 720 and three chips 100 wide,
        // x runs 4, 108, 212, 316, and the search takes 324 to 716.
        const int cw = std::max (0, std::min (chip.preferredWidth(), right - x));
        chip.setBounds (x, 4, cw, 26);
        x += cw + 4;
    }
    x += 8;
    search.setBounds (x, 1, std::max (0, right - x), 32);

    int rx = right;
    // Places from the right edge inwards, so the calls run opposite to the order on screen. With
    // rx = 716 a button 120 wide covers 596 to 716, and a gap of 6 leaves rx = 590. In a narrow
    // box the last one placed, the year field, loses its width first.
    auto placeRight = [&rx] (juce::Component& c, int width, int y, int height, int gapAfter)
    {
        const int cw = std::max (0, std::min (width, rx - 4));
        c.setBounds (rx - cw, y, cw, height);
        rx -= cw + gapAfter;
    };
    placeRight (setForSelection, setForSelection.preferredWidth(), 39, 26, 6);
    placeRight (removeHandYear, removeHandYear.preferredWidth(), 39, 26, 6);
    placeRight (useFileDate, useFileDate.preferredWidth(), 39, 26, 8);
    placeRight (year, 70, 36, 32, 0);

    view.setBounds (0, headerBottom, w, std::max (h - headerBottom, 0));
    // Only the width is set here; the table keeps its height.
    table.setSize (view.getMaximumVisibleWidth(), table.getHeight());
    // `setSize` calls `resized` only when the size really changes, so this call makes the table
    // lay itself out even at the same width.
    table.resized();
}

void MusicDnaUndatedBox::mouseUp (const juce::MouseEvent& event)
{
    // The last header row is y = 95; 96 already belongs to the viewport.
    if (event.y >= headerTop && event.y <= headerBottom - 1)
        clickHeader (event.x);
}

void MusicDnaUndatedBox::paint (juce::Graphics& g)
{
    const int n = table.selectedCount();
    g.setFont (TonvikLookAndFeel::font (11.0f, n > 0));
    g.setColour (n > 0 ? lightAccent : inactive);
    g.drawText (selectionText(), juce::Rectangle<int> (8, 34, 120, 36), juce::Justification::centredLeft, true);
    paintHeader (g);
}

void MusicDnaUndatedBox::paintHeader (juce::Graphics& g) const
{
    // The 14-pixel box leaves 6 pixels above and below it in the 26-pixel header. It lies inside
    // the x < 30 zone that `clickHeader` treats as the check mark.
    MusicDnaUndatedList::paintCheck (g, { 8.0f, 76.0f, 14.0f, 14.0f }, table.allVisibleSelected());
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    for (auto column : columns)
    {
        const auto [start, end] = MusicDnaUndatedList::columnRange (column, table.getWidth());
        g.setColour (column == table.sortColumn() ? lightAccent : headerText);
        g.drawText (headerTitle (column), juce::Rectangle<int> (start + 4, headerTop, end - start - 4, 26),
                    juce::Justification::centredLeft, true);
    }
    g.setColour (lines);
    // Drawn on the header's last pixel row, directly above the viewport, which would cover it one
    // pixel lower.
    g.fillRect (0, 95, getWidth(), 1);
}
