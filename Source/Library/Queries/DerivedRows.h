#pragma once

#include "Library/Writing/WriteContext.h"


/** The rows derived from a project's tree or computed about it, written after the tree:
    search documents, sample and project analysis values, clip and sample labels, and the
    calculations the stored values were made with (which decide whether a later scan finds
    the project current). Returns an error text, empty on success.

    The search documents name what a search finds by its stored name: the project by its
    title, then its tracks, outer clips and samples (by file name), each in the order of their
    ids, every one whose name is not empty. Inner clips are parts of their outer clip, not
    things of their own to find. */
juce::String writeDerivedRows (WriteContext& context);
