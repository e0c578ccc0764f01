// The Music DNA tab and the "Years of your songs" dialog of tonvik-viewshot: the figures of a
// library read through the Music DNA loader, and what the views show of them as JSON.
#pragma once

#include "MusicDna/DnaChartTick.h"
#include "MusicDna/DnaLoader.h"
#include "MusicDna/DnaYearRows.h"
#include "UI/Library/DawFilterBar.h"
#include "UI/MusicDna/MusicDnaUndatedBox.h"
#include "UI/MusicDna/MusicDnaView.h"

#include "tonvik-viewshot-bounds.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace viewshotdna
{
/** The figures of the whole library without a filter; an error text when they cannot be read. */
inline juce::String readFigures (const juce::File& database, std::shared_ptr<const DnaFigures>& figures)
{
    // The callback writes into this local and into the caller's figures, both captured by
    // reference. The result is read right after load() returns, so the function relies on the
    // callback having run by then; with a later callback the figures would still be unset at the
    // check and the captured local would be gone.
    juce::String failure;
    DnaLoader loader (
        database,
        [&] (std::int32_t, std::shared_ptr<const DnaFigures> made, juce::String error)
        {
            // Both parts of the answer are taken over as they come: with an error, the caller's
            // pointer holds whatever the loader sent along with it, which may be null.
            figures = std::move (made);
            failure = error;
        },
        true);
    loader.load (1, {});
    // The caller tells success only by an empty text, so an answer with neither error nor figures
    // gets a text of its own. The test looks at the caller's pointer: a callback that never came
    // is noticed only if that pointer was empty before the call.
    if (failure.isEmpty() && figures == nullptr)
        failure = "no figures";
    return failure;
}

/** Bounds of a component in the coordinates of `top`. */
inline juce::var rectIn (const juce::Component& top, const juce::Component& c)
{
    // getLocalArea() walks the parents between the two components, so c may be nested at any
    // depth. A component at (10, 20) in a panel at (100, 0) of top comes out at x 110, y 20.
    return boundsOf (top.getLocalArea (&c, c.getLocalBounds()));
}

// Keeps the order of the lines; an empty list gives an empty JSON array, not a missing value.
inline juce::var texts (const juce::StringArray& lines)
{
    juce::Array<juce::var> values;
    for (const auto& line : lines)
        values.add (line);
    return values;
}

// Mixes two sources: open state, rectangles and texts come from the bar, the DAW entries from the
// view data it was given. Only the bar's own "bounds" are converted to the coordinates of top; the
// rectangles of headers, rows, chips and buttons are written just as the bar returns them.
inline juce::var describeFilters (const juce::Component& top, MusicDnaFilterBar& bar, const MusicDnaFilterView& view)
{
    // DynamicObject is reference counted: the var made from this pointer on return becomes its
    // owner, and the nested objects get theirs when they are added to an array.
    auto* shown = new juce::DynamicObject();
    shown->setProperty ("bounds", rectIn (top, bar));
    juce::Array<juce::var> sections;
    const char* titles[] { "DAW", "Folder", "Years" };
    // Titles and values are matched by position, and the same index goes to isOpen() and
    // sectionHeader(). The order here must therefore stay the bar's own numbering: 0 DAW, 1
    // Folder, 2 Years.
    const juce::String values[] { bar.dawValue(), bar.folderValue(), bar.yearValue() };
    for (int i = 0; i < 3; ++i)
    {
        auto* section = new juce::DynamicObject();
        section->setProperty ("title", titles[i]);
        section->setProperty ("value", values[i]);
        section->setProperty ("open", bar.isOpen (i));
        section->setProperty ("bounds", boundsOf (bar.sectionHeader (i)));
        sections.add (section);
    }
    shown->setProperty ("sections", sections);
    juce::Array<juce::var> rows;
    // Rectangle and data are paired by index, so the loop stops at the shorter list: with four
    // DAWs in the data and three rows laid out, three entries are written.
    for (size_t i = 0; i < bar.dawRows().size() && i < view.daws.size(); ++i)
    {
        auto* row = new juce::DynamicObject();
        row->setProperty ("key", view.daws[i].key);
        // The key identifies the DAW for a reader of the JSON, the name is the text made from it
        // for display.
        row->setProperty ("name", DawFilterBar::dawName (view.daws[i].key));
        row->setProperty ("count", view.daws[i].songs);
        row->setProperty ("selected", view.daws[i].selected);
        row->setProperty ("bounds", boundsOf (bar.dawRows()[i]));
        rows.add (row);
    }
    shown->setProperty ("dawRows", rows);
    juce::Array<juce::var> chips;
    for (const auto& chip : bar.folders().chipList())
    {
        auto* made = new juce::DynamicObject();
        made->setProperty ("label", chip.label);
        made->setProperty ("count", chip.count);
        made->setProperty ("selected", chip.selected);
        made->setProperty ("bounds", boundsOf (chip.bounds));
        chips.add (made);
    }
    shown->setProperty ("folderChips", chips);
    shown->setProperty ("folderSearch", bar.folders().searchField().isVisible());
    juce::Array<juce::var> years;
    // A year is a pair read by position, for example [2019, 12] for twelve songs in 2019.
    for (const auto& [year, count] : bar.yearsPicker().yearList())
        years.add (juce::Array<juce::var> { year, count });
    shown->setProperty ("years", years);
    juce::Array<juce::var> periodChips;
    // For the period chips only the rectangles are written, without a text or a selected state.
    for (const auto& chip : bar.yearsPicker().chips())
        periodChips.add (boundsOf (chip));
    shown->setProperty ("periodChips", periodChips);
    shown->setProperty ("favouritesOnly", bar.favouritesToggle().isOn());
    shown->setProperty ("favouritesBounds", boundsOf (bar.favouritesBounds()));
    shown->setProperty ("clearBounds", boundsOf (bar.clearBounds()));
    shown->setProperty ("clearActive", bar.filterSet());
    shown->setProperty ("counts", texts (bar.counts()));
    return shown;
}

// Writes one of three shapes, told apart by "kind", which a reader must check before expecting
// other keys. Visibility decides, and the history is asked first: were both views visible, only
// the history would be described. With neither visible, "none" is the whole answer.
inline juce::var describeDetail (MusicDnaView& view)
{
    auto* shown = new juce::DynamicObject();
    if (view.history().isVisible())
    {
        auto& history = view.history();
        const auto& record = history.shown();
        shown->setProperty ("kind", "history");
        shown->setProperty ("title", record.title);
        shown->setProperty ("state", record.state);
        shown->setProperty ("bounds", rectIn (view, history));
        // The height the view asks for at its present width; set against the height in "bounds" it
        // shows whether the view got the room it needs.
        shown->setProperty ("height", history.heightForWidth (history.getWidth()));
        const auto axis = history.valueAxis();
        juce::Array<juce::var> ticks;
        // An axis without dots or periods gets no ticks. The hundredth of a step added to the
        // upper end makes up for rounding in the repeated addition: from 0 to 0.3 in steps of 0.1
        // the third sum is slightly above 0.3, yet below the limit of 0.301, so the last tick is
        // kept, while 0.4 ends the loop. The step must be above zero for the loop to end.
        if (! record.dots.empty() || ! record.periods.empty())
            for (double v = axis.low; v <= axis.high + 0.01 * axis.step; v += axis.step)
                ticks.add (charttick::text (v));
        shown->setProperty ("valueTicks", ticks);
        juce::Array<juce::var> years;
        for (int year : history.yearLabels())
            years.add (year);
        shown->setProperty ("yearTicks", years);
        juce::Array<juce::var> periods;
        for (const auto& period : record.periods)
        {
            auto* made = new juce::DynamicObject();
            made->setProperty ("first", period.period.first);
            made->setProperty ("last", period.period.last);
            made->setProperty ("value", period.value);
            made->setProperty ("text", period.text);
            periods.add (made);
        }
        shown->setProperty ("periods", periods);
        juce::Array<juce::var> rows;
        // A table row is an array read by position: period, songs, value.
        for (const auto& row : record.rows)
            rows.add (juce::Array<juce::var> { row.period, row.songs, row.value });
        shown->setProperty ("rows", rows);
        shown->setProperty ("comparisons", texts (record.comparisons));
        shown->setProperty ("setYearsButton", history.setYearsButtonForTest().isVisible());
    }
    else if (view.barChart().isVisible())
    {
        auto& bars = view.barChart();
        const auto& record = bars.shown();
        shown->setProperty ("kind", "bars");
        shown->setProperty ("title", record.title);
        shown->setProperty ("bounds", rectIn (view, bars));
        shown->setProperty ("height", bars.heightForWidth (bars.getWidth()));
        juce::Array<juce::var> rows;
        // Read by position as well: label, count text, value, DAW key. A new field belongs at the
        // end, or the readers' indexes shift.
        for (const auto& row : record.rows)
            rows.add (juce::Array<juce::var> { row.label, row.countText, row.value, row.dawKey });
        shown->setProperty ("rows", rows);
        shown->setProperty ("columns", (int) record.columns.size());
        juce::Array<juce::var> sections;
        for (const auto& section : record.deviceSections)
        {
            auto* made = new juce::DynamicObject();
            made->setProperty ("title", section.title);
            made->setProperty ("rows", (int) section.rows.size());
            // Without alpha the colour is six hex digits, such as "FF8800". It is looked up by the
            // section's title, so a changed title can change the colour too.
            made->setProperty ("colour", MusicDnaBarsView::sectionColour (section.title).toDisplayString (false));
            sections.add (made);
        }
        shown->setProperty ("deviceSections", sections);
    }
    else
        shown->setProperty ("kind", "none");
    return shown;
}

// Gathers the whole tab in one object and leaves filters and detail area to describeFilters() and
// describeDetail(). Child components go through rectIn() into the view's coordinates.
inline juce::var describe (MusicDnaView& view)
{
    auto* shown = new juce::DynamicObject();
    const auto& data = view.shownData();
    shown->setProperty ("title", data.title);
    shown->setProperty ("intro", data.intro);
    shown->setProperty ("titleBounds", boundsOf (view.titleBounds()));
    auto* buttons = new juce::DynamicObject();
    buttons->setProperty ("export", view.exportReportButton().getButtonText());
    buttons->setProperty ("exportBounds", rectIn (view, view.exportReportButton()));
    buttons->setProperty ("describe", view.describeMusicButton().getButtonText());
    buttons->setProperty ("describeBounds", rectIn (view, view.describeMusicButton()));
    shown->setProperty ("buttons", buttons);
    shown->setProperty ("groups", texts (data.sections));
    shown->setProperty ("filters", describeFilters (view, view.filters(), data.filter));
    shown->setProperty ("filterPanel", rectIn (view, view.filterPort()));
    shown->setProperty ("page", rectIn (view, view.pagePort()));

    juce::Array<juce::var> cards;
    auto& grid = view.cardGrid();
    // Every card is written in grid order, so a position in "cards" is the same index that
    // cardBounds() takes. The card rectangles are the grid's own and are not converted to the
    // view's coordinates as the panels above are.
    for (int i = 0; i < (int) grid.cardList().size(); ++i)
    {
        const auto& card = grid.cardList()[(size_t) i];
        auto* made = new juce::DynamicObject();
        made->setProperty ("label", card.title);
        made->setProperty ("value", card.value);
        made->setProperty ("state", card.state);
        made->setProperty ("tone", MusicDnaCards::toneColour (card.tone).toDisplayString (false));
        made->setProperty ("bounds", boundsOf (grid.cardBounds (i)));
        cards.add (made);
    }
    shown->setProperty ("cards", cards);
    shown->setProperty ("selected", grid.selectedIndex());
    shown->setProperty ("detail", describeDetail (view));
    shown->setProperty ("yearsRow", view.years().shownText());
    shown->setProperty ("summaryHeight", view.summary().getHeight());
    shown->setProperty ("footNote", view.footNote());
    return shown;
}

// The dialog's counterpart to the overload for the tab: filter chips, column headers and the
// list's rows, with component bounds in the box's coordinates.
inline juce::var describe (MusicDnaUndatedBox& box)
{
    auto* shown = new juce::DynamicObject();
    using Filter = MusicDnaUndatedList::Filter;
    using Column = MusicDnaUndatedList::Column;
    juce::Array<juce::var> chips;
    // This order is also the order in the JSON; caption and selected state are read from the real
    // chips.
    for (auto which : { Filter::all, Filter::noReliableYear, Filter::byHand })
    {
        auto* chip = new juce::DynamicObject();
        chip->setProperty ("text", box.chip (which).getButtonText());
        chip->setProperty ("selected", box.chip (which).isSelected());
        chip->setProperty ("bounds", rectIn (box, box.chip (which)));
        chips.add (chip);
    }
    shown->setProperty ("chips", chips);
    juce::Array<juce::var> columns;
    auto& list = box.list();
    for (auto column : { Column::song, Column::folder, Column::daw, Column::year, Column::origin })
    {
        // The range is worked out from the list's present width, so the box must have been laid
        // out before this is called.
        const auto [start, end] = MusicDnaUndatedList::columnRange (column, list.getWidth());
        auto* made = new juce::DynamicObject();
        made->setProperty ("title", box.headerTitle (column));
        made->setProperty ("start", start);
        made->setProperty ("end", end);
        columns.add (made);
    }
    shown->setProperty ("columns", columns);
    shown->setProperty ("selection", box.selectionText());
    juce::Array<juce::var> rows;
    // Counts through the list's visible songs, so a row's position in the JSON is the index
    // visibleSong() takes.
    for (int i = 0; i < list.visibleCount(); ++i)
    {
        const auto& song = list.visibleSong (i);
        auto* row = new juce::DynamicObject();
        row->setProperty ("name", song.name);
        row->setProperty ("folder", song.folder);
        row->setProperty ("daw", song.daw);
        row->setProperty ("year", song.year);
        // Written as the text for the kind, not as its number, so a reader needs no knowledge of
        // the enum.
        row->setProperty ("origin", MusicDnaUndatedList::originText (song.kind));
        rows.add (row);
    }
    shown->setProperty ("rows", rows);
    shown->setProperty ("listBounds", rectIn (box, list));
    return shown;
}
} // namespace viewshotdna
