#pragma once

#include "Library/Queries/ProjectListQuery.h"
#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <vector>

/** The ranked search over the names of projects, tracks, clips and samples (the word index
    `search_fts`), and the match expression that every search of the library builds from a
    user's text. Only reads; error texts, empty on success. */
namespace TonvikQueries
{
/** One page of a name search. */
struct NameSearch
{
    /** The user's search text. */
    juce::String text;
    /** "project", "track", "clip" or "sample" keeps only documents of that kind; empty keeps all. */
    juce::String kind;
    bool firstPage = true;
    /** The score and document id of the last hit of the previous page. */
    double afterScore = 0.0;
    std::int64_t afterId = 0;
};

/** One hit of a name search. */
struct SearchHit
{
    /** The search document's id. */
    std::int64_t id = 0;
    juce::String kind;
    /** The row id of the project, track, clip or sample named. */
    std::int64_t refId = 0;
    juce::String name;
    std::int64_t projectId = 0;
    /** FTS5's bm25 value; lower is a better match. */
    double score = 0.0;
};

/** Hits of one page at most. */
inline constexpr int nameSearchPageSize = 100;

/** The user's text as one FTS5 phrase whose last token matches as a prefix: the text in
    double quotes (each double quote inside doubled) followed by "*". Not trimmed, split or
    lower-cased: the index's tokenizer decides the tokens. Empty when the text holds no
    letter or digit. */
juce::String matchExpression (const juce::String& text);

/** Clears `hits` and appends one page of at most 100 hits, best match first, equal scores
    in document id order. Documents of removed projects never appear. A text without a
    letter or digit gives no hits and runs no statement. */
juce::String searchByName (TonvikDatabase& database, const NameSearch& search, std::vector<SearchHit>& hits);
} // namespace TonvikQueries
