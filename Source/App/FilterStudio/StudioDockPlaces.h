#pragma once

#include "Library/Queries/FilterStudio/QueriesStudio.h"
#include "UI/FilterStudio/StudioViewRecords.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

/** The Filter studio dock's "Used in" list and the short texts of its facts: pure rules of the
    dock, kept apart from the controller that reads the rows. */

/** "  ·  ": two blanks, a middle dot, two blanks, between the parts of a dock line. */
const juce::String& studioDockDot();

/** Appends one project per run of rows of one project (the rows come grouped by project), each
    with a place per track that lists its uses: arrangement uses with a bar first by bar, then
    the others in row order. */
void appendStudioOccurrences (StudioDockData& dock, const std::vector<TonvikStudioQueries::Occurrence>& rows,
                              const std::map<std::int64_t, juce::String>& projectNames,
                              const std::map<std::int64_t, std::string>& projectFormats);

/** Appends a place per instrument use of a sample, to the project's entry when the occurrence
    rows made one, else to a new entry; each project's count covers clip and instrument uses. */
void appendInstrumentPlaces (StudioDockData& dock, const std::vector<TonvikStudioQueries::Occurrence>& occurrences,
                             const std::vector<TonvikStudioQueries::InstrumentOccurrence>& instrumentOccurrences,
                             const std::map<std::int64_t, juce::String>& projectNames,
                             const std::map<std::int64_t, std::string>& projectFormats);

/** "Calculation is not recorded" for a reason that names a calculation not recorded, else the
    fallback. */
juce::String reasonText (const juce::String& reason, const juce::String& fallback);

/** "PREFIX (REASON)" with the reason as reasonText gives it. */
juce::String unknownText (const juce::String& prefix, const juce::String& reason, const juce::String& fallback);

/** Why a clip cannot be played or dragged; empty when it can. Translated. */
juce::String playbackReason (const TonvikStudioQueries::PlaybackRow& row);

/** "C4" for 60, "C-1" for 0, "G9" for 127. */
juce::String noteName (int pitch);
