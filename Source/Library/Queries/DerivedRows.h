#pragma once

#include "Library/Writing/WriteContext.h"

/** The rows derived from a project's tree or computed about it, written after the tree:
    search documents, sample and project analysis values, clip and sample labels, and the
    calculations the stored values were made with (which decide whether a later scan finds
    the project current). Returns an error text, empty on success. */
juce::String writeDerivedRows (WriteContext& context);
