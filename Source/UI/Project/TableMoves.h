#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The arrow move of the page's tables: dy rows from the selected one, row 0 when none is
    selected, clamped to the rows. Selects the target alone without the list's own scrolling,
    then scrolls it into view. False when dy is 0, there are no rows or nothing changed. */
bool moveTableSelection (juce::ListBox& list, int rowCount, int dy);
