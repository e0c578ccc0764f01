#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** One cell of a table row as the view model fills it. */
struct CellView
{
    /** What the cell shows; for an unknown value, the word that says so. */
    juce::String text;
    juce::String tooltip;
    /** False when the cell has no value and its text and tooltip give the reason. */
    bool known = true;
    /** The sort value of cells that sort by number. */
    std::optional<double> number;
};
