/*
 * Steps a list box's selection for arrow keys.
 */
#include "UI/Project/TableMoves.h"

bool moveTableSelection (juce::ListBox& list, int rowCount, int dy)
{
    if (dy == 0 || rowCount <= 0)
        return false;
    const int selected = list.getSelectedRow();
    // A selected row at or past rowCount counts as none.
    const bool hasSelection = juce::isPositiveAndBelow (selected, rowCount);
    // With 5 rows, row 4 plus 1 clamps back to 4, so nothing changes.
    const int target = hasSelection ? juce::jlimit (0, rowCount - 1, selected + dy) : 0;
    if (hasSelection && target == selected)
        return false;
    list.selectRow (target, true, true);
    list.scrollToEnsureRowIsOnscreen (target);
    return true;
}
