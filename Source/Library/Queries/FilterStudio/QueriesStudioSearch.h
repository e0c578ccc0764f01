#pragma once

#include "Core/MusicDna/CalcRun.h"
#include "Library/Queries/FilterStudio/QueriesStudio.h"

#include <cstdint>
#include <vector>

/** The searches across the whole library: the Filter studio's search items, the project
    word tables, and name look-ups in the stored full-text index. Error texts as in
    QueriesStudio.h.

    A search text without a letter or digit finds nothing and runs no statement. Otherwise one
    index answers, chosen by the text's length in characters: below 3 the word index (words
    that begin with the text, any case and accent), from 3 the word-part index (the text
    anywhere inside a name, as one phrase). */
namespace TonvikStudioQueries
{
/** The calculation that reads the audio header of samples, at the version whose stored
    durations count. */
extern const tonvik::CalcRun audioHeaderCalc;

/** One search item: an outer clip, or an instrument's use of a sample. */
struct SearchClip
{
    /** The clip's row id, or instrumentItemBase plus the instrument_samples row id. */
    std::int64_t itemId = 0;
    std::int64_t projectId = 0;

    /** 0 for an instrument on no track. */
    std::int64_t trackId = 0;
};

struct NameHits
{
    std::vector<std::int64_t> clipIds;
    std::vector<std::int64_t> trackIds;
    std::vector<std::int64_t> sampleIds;
};

/** Every clip of `clips` (as loadClips gave them, in the same read transaction) and every
    instrument use of the projects that are not removed, and for each sample row the items
    that use it (an inner clip's use counts for its outer clip). */
juce::String loadSearchClips (TonvikDatabase& database, const std::vector<ClipRow>& clips, std::vector<SearchClip>& items,
                              ItemsBySample& itemsBySample);

/** Builds the two project tables from every project, removed ones included. */
juce::String loadProjectSearch (TonvikDatabase& database);

/** (Re)creates the temporary tables temp.studio_projects (words) and
    temp.studio_projects_inner (word parts) of this connection from the names: name, file stem,
    artist, genre, comment and folder, with the project id as rowid. Only this connection can
    search them. */
juce::String fillProjectSearch (TonvikDatabase& database, const std::vector<ProjectName>& names);

/** The ids of the projects whose tables match, removed ones included: a text of fewer than 3
    characters matches words that begin with it, a longer one any text that holds it, and a
    short one without a letter or digit (an emoji) any text that holds it as it is. Nothing for
    an empty text. Needs the tables of fillProjectSearch on this connection; without them the
    preparation error names the table. */
juce::String searchProjects (TonvikDatabase& database, const juce::String& text, std::vector<std::int64_t>& projectIds);

/** The clips, tracks and samples of projects that are not removed whose stored name matches
    as searchProjects matches, in the order the index gives them. */
juce::String searchNames (TonvikDatabase& database, const juce::String& text, NameHits& hits);
} // namespace TonvikStudioQueries
