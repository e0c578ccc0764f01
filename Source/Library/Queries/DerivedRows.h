#pragma once

#include "Library/Writing/WriteContext.h"

#include <cstdint>
#include <vector>

/** The rows derived from a project's tree or computed about it, written after the tree:
    search documents, sample and project analysis values, clip and sample labels, and the
    calculations the stored values were made with (which decide whether a later scan finds
    the project current). Returns an error text, empty on success. */
juce::String writeDerivedRows (WriteContext& context);

/** The search documents of the listed projects, in their order; each project's in the order
    project, tracks, clips, samples, each by id. Inner clips are parts of their outer clip,
    not things of their own to find. */
juce::String writeSearchDocuments (TonvikDatabase& database, const std::vector<std::int64_t>& projectIds);
