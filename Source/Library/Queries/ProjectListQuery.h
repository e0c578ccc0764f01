#pragma once

#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <vector>

/** The library's projects as plain rows for the library table, read page by page with
    keyset conditions (never an offset). Every call only reads, runs on the caller's thread
    with the caller's connection and returns an error text, empty on success. */
namespace TonvikQueries
{
/** One project of the list. A NULL text column reads as empty, a NULL integer as 0, a flag
    is true when its column is non-zero. The user-data and analysis fields come from LEFT
    JOINs: a project without such rows reads them as empty, 0 or false. */
struct ProjectRow
{
    std::int64_t id = 0;
    juce::String uid;
    juce::String path;
    /** The format word of the reader that read it. */
    juce::String sourceFormat;
    /** Empty when the project has none. */
    juce::String title;
    /** The name the user gave; empty when none. */
    juce::String displayName;
    /** The file was present at the last scan. */
    bool available = false;
    std::int64_t importedAt = 0;
    /** 0 when not removed. */
    std::int64_t removedAt = 0;
    bool favorite = false;
    /** 0 when never opened. */
    std::int64_t lastOpenedAt = 0;
    std::int64_t sourceModified = 0;
    /** Base tempo as a number text; empty when unknown. */
    juce::String tempo;
    bool tempoAutomated = false;
    juce::String timeSigNum;
    juce::String timeSigDen;
    bool timeSigAutomated = false;
    juce::String applicationName;
    juce::String applicationVersion;
    /** The computed song key as stored; empty when there is none. */
    juce::String songKey;
    /** The key set in the project file; empty when none. */
    juce::String declaredKey;
    /** The mixdown file the user assigned; empty when none. */
    juce::String masterPath;
    /** Arrangement and scene clips (inner clips are parts of them). */
    std::int64_t clipCount = 0;
    std::int64_t trackCount = 0;
    std::int64_t sceneCount = 0;
    std::int64_t sampleCount = 0;
    std::int64_t missingSampleCount = 0;
    /** Missing samples for which the project has no sample of the expected path. */
    std::int64_t stillMissingCount = 0;
};

/** The request for one page of the list. */
struct ProjectList
{
    enum Sort
    {
        byTitle = 0,
        byImportTime = 1,
        /** Any other value orders by path too. */
        byPath = 2
    };

    /** 0 or 1 keeps only projects whose `available` equals it; a negative value keeps all. */
    int available = -1;
    /** True lists removed projects, false the others. */
    bool removed = false;
    Sort sort = byPath;
    /** No keyset condition applies. */
    bool firstPage = true;
    /** With byTitle: true lists only projects without a title, false only those with one. */
    bool untitled = false;
    /** Keyset: the last title (byTitle) or path (byPath) of the previous page. */
    juce::String afterText;
    /** Keyset: the last import time of the previous page (byImportTime). */
    std::int64_t afterImportedAt = 0;
    /** Keyset: the last project id of the previous page. */
    std::int64_t afterId = 0;
};

/** Rows of one page at most. */
inline constexpr int projectListPageSize = 100;

/** Every project the user has not removed, in path order, read in pages inside one read
    transaction. On a failing page the earlier pages stay in `rows`. */
juce::String loadAllProjects (TonvikDatabase& database, std::vector<ProjectRow>& rows);

/** Every removed project, as loadAllProjects. */
juce::String loadRemovedProjects (TonvikDatabase& database, std::vector<ProjectRow>& rows);

/** Clears `rows` and appends one page of at most 100 rows. Titles and paths compare in byte
    order; the project id breaks ties. */
juce::String listProjects (TonvikDatabase& database, const ProjectList& list, std::vector<ProjectRow>& rows);

/** The statement of one page: ?1 available, ?2 first page (1 or 0), ?3 after id, ?4 after
    text, ?5 after import time, ?6 the page size. */
juce::String projectListSql (ProjectList::Sort sort, bool untitled, int available, bool removed);
} // namespace TonvikQueries
