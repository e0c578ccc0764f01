#pragma once

#include "FilterStudio/StudioSearchIndex.h"
#include "FilterStudio/WordSearchParser.h"
#include "Library/Database/TonvikDatabase.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

/** The terms of a search text: those of tonvik::search::parse that hold more than blanks
    (an emoji or another symbol beyond ASCII is a term), in their order; none for a blank text. */
std::vector<tonvik::search::Term> parseStudioSearch (const juce::String& text);

/** Combines the ids each term hits (hitsPerTerm parallel to terms): every must-term's hits,
    and at least one optional term's when there are must-terms too; without must-terms the
    union of the optional terms' hits, or allIds when there is none; minus every id that an
    excluded term hits. */
std::set<std::int64_t> matchStudioTerms (const std::vector<tonvik::search::Term>& terms,
                                         const std::vector<std::set<std::int64_t>>& hitsPerTerm,
                                         const std::set<std::int64_t>& allIds);

/** What the name and project look-ups found for one term. */
struct StudioWordHits
{
    std::set<std::int64_t> clips;
    std::set<std::int64_t> tracks;
    std::set<std::int64_t> samples;
    std::set<std::int64_t> projects;
};

/** The items a term hits: its clip hits that the index holds (an inner clip is not one), and
    every item of its tracks, samples and projects. */
std::set<std::int64_t> studioClipsForWord (const StudioSearchIndex& index, const StudioWordHits& hits);

/** One term as the header shows it: its label ("MUST", "NOT", "ONE OF", "OR" or empty,
    translated) and its text. */
struct StudioWordPart
{
    juce::String label;
    juce::String text;

    bool operator== (const StudioWordPart&) const = default;
};

/** The shown terms: the must-terms, then the optional ones, then the excluded ones, each
    kind in text order. */
std::vector<StudioWordPart> studioWordParts (const std::vector<tonvik::search::Term>& terms);

/** One search over a snapshot's word index. */
struct StudioWordSearch
{
    /** The text holds at least one term. */
    bool active = false;
    std::vector<tonvik::search::Term> terms;
    std::vector<StudioWordPart> parts;

    /** The items that match all terms; empty when inactive or failed. */
    std::set<std::int64_t> matches;

    /** Why a look-up failed; the search is then not usable. */
    juce::String error;
};

/** Looks every term up, names on the reader and projects in its project tables, which
    prepareProjects makes ready (false when it cannot); stops at the first failure. */
StudioWordSearch searchStudioWords (TonvikDatabase& reader, const juce::String& text, const StudioSearchIndex& index,
                                    const std::function<bool()>& prepareProjects);
