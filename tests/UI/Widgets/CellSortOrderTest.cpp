/*
 * Checks that CellSortOrder returns the order a stable sort with compareCellOrder gives, and that
 * it sorts again only when something that decides the order has changed. The sorter keeps its last
 * result between calls, so the tests call it, change the cells, call it again and read sortsMade.
 * The expected order is computed anew for each comparison, so a stale result would show.
 */
#include "UI/Widgets/CellOrder.h"
#include "UI/Widgets/CellSortOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>

namespace
{
CellView cell (const juce::String& text, bool known = true, std::optional<double> number = std::nullopt)
{
    CellView c;
    c.text = text;
    c.known = known;
    c.number = number;
    return c;
}

// The result lists row indexes, not cells. The lambda names its return type because it would
// otherwise return a copy of the cell at each call.
std::vector<std::size_t> orderOf (CellSortOrder& sorter, const std::vector<CellView>& cells, bool ascending)
{
    return sorter.of (cells.size(), [&] (std::size_t i) -> const CellView& { return cells[i]; }, ascending);
}

// Starts from the rows in their given order, which the stable sort keeps for equal cells in both
// directions. Reversing an ascending result would turn such ties around.
std::vector<std::size_t> stableSorted (const std::vector<CellView>& cells, bool ascending)
{
    std::vector<std::size_t> order (cells.size());
    std::iota (order.begin(), order.end(), std::size_t { 0 });
    std::stable_sort (order.begin(), order.end(),
                      [&] (std::size_t a, std::size_t b) { return compareCellOrder (cells[a], cells[b], ascending) < 0; });
    return order;
}

// Ties, unknown cells, numbers and natural-order names together.
std::vector<CellView> mixedCells()
{
    // The change cases below address these rows by index, so their positions matter: row 1 is
    // unknown, for example, and rows 4 and 5 share the number 2.0.
    return { cell ("Take 10"), cell ("unknown", false), cell ("take 2"), cell ("Take 2"), cell ("b", true, 2.0),
             cell ("a", true, 2.0), cell ("c", true, 1.0), cell ("reason", false), cell ("Take 1") };
}
} // namespace

TEST (CellSortOrder, GivesTheStableSortOrderInBothDirections)
{
    const auto cells = mixedCells();
    for (const bool ascending : { true, false })
    {
        // A new sorter for each direction, so no earlier order can be reused.
        CellSortOrder sorter;
        EXPECT_EQ (orderOf (sorter, cells, ascending), stableSorted (cells, ascending)) << ascending;
    }
}

TEST (CellSortOrder, SortsAgainOnlyWhenASortValueOrTheDirectionChanged)
{
    // The first case rebuilds every text in a buffer of its own, since copies of a juce::String
    // share one. Equal contents must then be enough to avoid a sort.
    const struct { const char* what; std::function<void (std::vector<CellView>&)> change; bool ascending; bool sortsAgain; } cases[] = {
        { "the same values in texts of their own", [] (auto& c) { for (auto& x : c) x.text = juce::String (x.text.toRawUTF8()); }, true, false },
        { "only a tooltip changed", [] (auto& c) { c[2].tooltip = "new"; }, true, false },
        { "a text changed", [] (auto& c) { c[0].text = "Take 3"; }, true, true },
        { "a text changed only in case", [] (auto& c) { c[0].text = "take 10"; }, true, true },
        { "a number changed", [] (auto& c) { c[4].number = 0.5; }, true, true },
        { "a number was dropped", [] (auto& c) { c[5].number.reset(); }, true, true },
        { "a cell became known", [] (auto& c) { c[1].known = true; }, true, true },
        { "a row was added", [] (auto& c) { c.push_back (cell ("Take 0")); }, true, true },
        { "a row was removed", [] (auto& c) { c.pop_back(); }, true, true },
        { "the direction turned", [] (auto&) {}, false, true },
    };
    for (const auto& c : cases)
    {
        CellSortOrder sorter;
        auto cells = mixedCells();
        // This call makes the first sort, so the count below is 1 if its order was reused and 2 if
        // not.
        orderOf (sorter, cells, true);
        c.change (cells);
        EXPECT_EQ (orderOf (sorter, cells, c.ascending), stableSorted (cells, c.ascending)) << c.what;
        EXPECT_EQ (sorter.sortsMade(), c.sortsAgain ? 2 : 1) << c.what;
    }

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A number that orders nothing never matches itself, so its rows are always sorted again.
    CellSortOrder sorter;
    auto cells = mixedCells();
    // Nothing changes between the two calls that follow, yet row 6 compares as different from its
    // saved value, which brings the count to 2.
    cells[6].number = nan;
    orderOf (sorter, cells, true);
    EXPECT_EQ (orderOf (sorter, cells, true), stableSorted (cells, true));
    EXPECT_EQ (sorter.sortsMade(), 2);
}
