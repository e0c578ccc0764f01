#pragma once

#include "ViewModel/CellView.h"

/** The one row order of every sortable table, meant for a stable sort (equal rows keep their
    previous order). Both return -1, 0 or 1. */

/** Known cells come before unknown ones in both directions; two numbers compare by value
    (unordered values count as equal); anything else by compareTextOrder. */
int compareCellOrder (const CellView& a, const CellView& b, bool ascending);

/** Natural order ("x2" before "x10"), ignoring case; reversed when not ascending. */
int compareTextOrder (const juce::String& a, const juce::String& b, bool ascending);
