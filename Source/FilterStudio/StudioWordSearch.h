#pragma once

#include "FilterStudio/WordSearchParser.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <set>
#include <vector>

/** The terms of a search text that the full-text index can look up: those of
    tonvik::search::parse that hold a letter or digit, in their order; none for a blank text. */
std::vector<tonvik::search::Term> parseStudioSearch (const juce::String& text);

/** Combines the ids each term hits (hitsPerTerm parallel to terms): every must-term's hits,
    and at least one optional term's when there are must-terms too; without must-terms the
    union of the optional terms' hits, or allIds when there is none; minus every id that an
    excluded term hits. */
std::set<std::int64_t> matchStudioTerms (const std::vector<tonvik::search::Term>& terms,
                                         const std::vector<std::set<std::int64_t>>& hitsPerTerm,
                                         const std::set<std::int64_t>& allIds);
