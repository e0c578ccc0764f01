/*
 * Keeps two copies of the rows: allRows in arrival order and shownRows in display order, which the
 * nested list model reads for counting and painting. setRows replaces both, and sortRows rebuilds
 * shownRows from allRows. The list selects by row index, while the view remembers the chosen note
 * by its text key in selected, so a reorder deselects, updates the list and then looks the key up
 * again. Sort and column changes come back through the callbacks given to the header in the
 * constructor.
 */
#include "UI/Project/FindingsView.h"

#include "UI/Library/ProjectRowPainter.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Widgets/CellOrder.h"
#include "ViewModel/CountedText.h"

#include <algorithm>

namespace
{
// Id 0, which the header reports when no column is sorted, is not sortable, so callers can pass
// getSortColumnId() straight in.
bool sortable (int columnId)
{
    return columnId == FindingsView::noteColumn || columnId == FindingsView::detailsColumn;
}
} // namespace

class FindingsView::Model : public juce::TableListBoxModel
{
public:
    explicit Model (FindingsView& v) : view (v) {}

    int getNumRows() override { return (int) view.shownRows.size(); }

    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool) override
    {
        // The list may ask to paint a row number past the last row, so null is an ordinary answer
        // here.
        const auto* shown = view.rowAt (row);
        if (shown == nullptr)
            return;
        ProjectRowPainter::paintBackground (g, { 0, 0, width, height }, view.rowLooksSelected (row));
        if (shown->loss)
        {
            // The loss mark is a 2 px stripe at the left edge, inset 6 px at top and bottom: 22 px
            // high in a 34 px row.
            g.setColour (Palette::warning);
            g.fillRect (0, 6, 2, juce::jmax (0, height - 12));
        }
    }

    void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool) override
    {
        const auto* shown = view.rowAt (row);
        if (shown == nullptr)
            return;
        const bool note = columnId == noteColumn;
        g.setFont (TonvikLookAndFeel::font (note ? 12.0f : 11.0f, false));
        g.setColour (note ? (shown->named ? Palette::text : Palette::textFaint) : Palette::textMuted);
        g.drawFittedText (note ? shown->text : shown->detail, 8, 0, width - 16, height, juce::Justification::centredLeft, 2);
        g.setColour (Palette::outline);
        g.fillRect (0, height - 1, width, 1);
    }

    void sortOrderChanged (int columnId, bool forwards) override { view.header().requestSort (columnId, forwards); }

    void selectedRowsChanged (int lastRow) override
    {
        // A deselect reports row -1, for which rowAt gives null, so the remembered key survives
        // it. setRows and sortRows rely on this.
        if (const auto* shown = view.rowAt (lastRow))
            view.selected = keyOf (*shown);
        // Repaints the whole list because other rows with the same key are drawn selected too,
        // though the list did not select them.
        view.list.repaint();
    }

private:
    FindingsView& view;
};

FindingsView::FindingsView() : model (std::make_unique<Model> (*this))
{
    setTitle (TRANS ("Import notes"));
    auto header = std::make_unique<TonvikTableHeader> (
        sortable, TRANS ("Import notes"), [this] (int columnId, bool forwards) { sortRows (columnId, forwards); },
        [this] { layoutChanged(); }, [] (int) { return juce::String(); }, 0);
    // The list takes ownership of the header below; this raw pointer stays usable for as long as
    // the list holds that header.
    tableHeader = header.get();
    using Header = juce::TableHeaderComponent;
    constexpr int flags = Header::visible | Header::resizable | Header::draggable | Header::appearsOnColumnMenu | Header::sortable;
    tableHeader->addColumn (TRANS ("Note"), noteColumn, 610, 100, 1200, flags);
    tableHeader->addColumn (TRANS ("Details"), detailsColumn, 374, 100, 1200, flags);
    // Starts with no sort column, so rows appear in arrival order until a sort is asked for or
    // restored.
    tableHeader->setSortColumnId (0, true);
    tableHeader->focusOn (noteColumn);
    tableHeader->updateTitle();

    list.setHeader (std::move (header));
    list.setHeaderHeight (headerHeight);
    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, Palette::background);
    list.setModel (model.get());
    addAndMakeVisible (list);
}

FindingsView::~FindingsView()
{
    // Detaches the model first, so the list cannot call into it while the members are being
    // destroyed.
    list.setModel (nullptr);
}

// The separator keeps the two texts apart: "ab" with "c" and "a" with "bc" give different keys. It
// also means that a key is never empty, so an empty selected can stand for no selection.
juce::String FindingsView::keyOf (const FindingRowView& row)
{
    return row.text + juce::String::charToString ((juce::juce_wchar) 0x1F) + row.detail;
}

void FindingsView::setRows (const std::vector<FindingRowView>& rows)
{
    allRows = rows;
    shownRows = rows;
    // Cleared before the list learns the new rows, so that it reports no stale row.
    list.deselectAllRows();
    // sortRows updates the list itself, so only the unsorted case has to call updateContent here.
    if (sortable (tableHeader->getSortColumnId()))
        sortRows (tableHeader->getSortColumnId(), tableHeader->isSortedForwards());
    else
        list.updateContent();
    // An empty selected matches no row and ends in the clearing branch, as does a note that the
    // new rows no longer contain.
    const bool present = std::any_of (shownRows.begin(), shownRows.end(), [this] (const FindingRowView& row) { return keyOf (row) == selected; });
    if (! present)
    {
        selected.clear();
        list.deselectAllRows();
    }
    else
    {
        selectKeyRows (false);
    }
    repaint();
}

// Searches from the end and selects one row, so among duplicates the last one gets the list's
// selection; rowLooksSelected highlights the others. The list is told not to scroll to the row.
void FindingsView::selectKeyRows (bool deselectOthers)
{
    const auto key = selected;
    for (int i = (int) shownRows.size() - 1; i >= 0; --i)
        if (keyOf (shownRows[(size_t) i]) == key)
        {
            list.selectRow (i, true, deselectOthers);
            // The list names the last row it selected; keep the note.
            selected = key;
            return;
        }
}

void FindingsView::sortRows (int columnId, bool forwards)
{
    if (! sortable (columnId))
        return;
    // Starting from arrival order, not from the previous sort, makes the result independent of
    // earlier sorts. With the stable sort, two notes with equal texts stay in arrival order in
    // both directions.
    shownRows = allRows;
    std::stable_sort (shownRows.begin(), shownRows.end(), [columnId, forwards] (const FindingRowView& a, const FindingRowView& b)
                      {
                          return columnId == noteColumn ? compareTextOrder (a.text, b.text, forwards) < 0
                                                        : compareTextOrder (a.detail, b.detail, forwards) < 0;
                      });
    // The list can report selection changes while it is deselected and updated, so the key is put
    // aside and restored before the row is looked up again.
    const auto key = selected;
    list.deselectAllRows();
    list.updateContent();
    selected = key;
    if (selected.isNotEmpty())
        selectKeyRows (false);
    repaint();
}

juce::String FindingsView::layoutState() const
{
    return tableHeader->toString();
}

void FindingsView::restoreLayout (const juce::String& text)
{
    tableHeader->restoreLayout (text, 0);
    // Applies the restored sort to the rows already here; rows that arrive later are sorted by
    // setRows.
    if (sortable (tableHeader->getSortColumnId()))
        sortRows (tableHeader->getSortColumnId(), tableHeader->isSortedForwards());
}

void FindingsView::layoutChanged()
{
    if (onLayoutChanged)
        onLayoutChanged (layoutState());
}

const FindingRowView* FindingsView::rowAt (int index) const
{
    return juce::isPositiveAndBelow (index, (int) shownRows.size()) ? &shownRows[(size_t) index] : nullptr;
}

// Comparing keys as well as asking the list makes duplicates of the selected note light up
// together.
bool FindingsView::rowLooksSelected (int index) const
{
    const auto* row = rowAt (index);
    return row != nullptr && (list.isRowSelected (index) || (selected.isNotEmpty() && keyOf (*row) == selected));
}

juce::String FindingsView::footerText() const
{
    const auto losses = std::count_if (shownRows.begin(), shownRows.end(), [] (const FindingRowView& row) { return row.loss; });
    if (losses == 0)
        return TRANS ("None of these is a loss. Tonvik says what it did not take over instead of quietly leaving it out.");
    return countedText ((std::int64_t) losses,
                        "COUNT of these means something was actually left out; it is marked. The rest say what Tonvik did not take over.",
                        "COUNT of these mean something was actually left out; they are marked. The rest say what Tonvik did not take over.");
}

juce::String FindingsView::emptyText()
{
    return TRANS ("Nothing was reported while importing this project.") + "\n"
         + TRANS ("That is not the same as nothing being left out: it means nothing was flagged.");
}

void FindingsView::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
    // In a view lower than 40 px the footer takes the whole height and resized gives the list
    // none.
    const int footer = juce::jmin (getHeight(), footerHeight);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.setColour (Palette::textFaint);
    g.drawFittedText (footerText(), 16, getHeight() - footer, juce::jmax (0, getWidth() - 32), juce::jmax (0, footer),
                      juce::Justification::centredLeft, 2);
}

// Drawn over the children because the list covers this area and would hide anything painted
// beneath it. The text is centred below the header, which stays visible.
void FindingsView::paintOverChildren (juce::Graphics& g)
{
    if (! shownRows.empty())
        return;
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.setColour (Palette::textMuted);
    g.drawFittedText (emptyText(), list.getBounds().withTrimmedTop (headerHeight).reduced (16), juce::Justification::centred, 3);
}

void FindingsView::resized()
{
    list.setBounds (getLocalBounds().withTrimmedBottom (footerHeight).withHeight (juce::jmax (0, getHeight() - footerHeight)));
}
