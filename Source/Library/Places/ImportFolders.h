#pragma once

#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <vector>

/** The folders the user has added to the library (table import_folders).

    The changing operations are the body of a write job: they run on the queue's thread with
    the writer connection inside the job's transaction, and a returned text rolls the job
    back. load() also runs on reader connections. Times are milliseconds since 1970 (UTC),
    given by the caller. Every operation returns an error text, empty on success.
*/
namespace ImportFolders
{
struct Row
{
    /** The folder's full path as stored; the key. */
    juce::String path;
    std::int64_t addedAt = 0;
    /** When a scan of the folder last finished; 0 for a folder added only as the parent of
        a restored project. */
    std::int64_t lastReadAt = 0;

    bool operator== (const Row&) const = default;
};

/** Empties rows, then fills it with every stored folder ordered by path (SQLite's text
    order). */
juce::String load (TonvikDatabase& database, std::vector<Row>& rows);

/** Stores the folder with both times `now`; a folder already stored only gets its
    lastReadAt changed. */
juce::String addOrTouch (TonvikDatabase& database, const juce::File& folder, std::int64_t now);

/** Stores the file's parent folder (added now, never read) unless the file lies at any
    depth inside a stored folder already. */
juce::String addParentUnlessCovered (TonvikDatabase& database, const juce::File& file, std::int64_t now);

/** Deletes the row of exactly this path; no error when there is none. */
juce::String remove (TonvikDatabase& database, const juce::String& path);
} // namespace ImportFolders
