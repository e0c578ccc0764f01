#pragma once

#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <optional>

/** What the user decided about a whole project (table user_project_data, keyed by the
    project's uid, which survives every new reading of the file): display name, removed
    mark, favourite mark, last opening, master file, year and exclusion from the Music DNA
    statistics; and the final deletion of removed projects.

    A row exists only while it carries something: the operations marked "then erases an
    empty row" delete a row whose every column is back at its neutral value.

    Every operation changes the user's own data and is the body of a WriteQueue job of the
    UserData class, so that it is still written when the program quits: on the queue's
    thread, with the writer connection, inside the job's transaction (a returned text rolls
    it back). Times are milliseconds since 1970 (UTC), given by the caller; nothing here
    reads the clock. Every operation returns an error text, empty on success: the failing
    statement's binder text (for example "Zeile nicht geschrieben: " and SQLite's message
    when the schema refuses a year outside 1900 to 2100).
*/
namespace ProjectUserData
{
/** Sets or clears the favourite mark; then erases an empty row. */
juce::String setFavorite (TonvikDatabase& database, const juce::String& uid, bool favorite, std::int64_t now);

/** The chosen master file; an empty path clears it. Then erases an empty row. */
juce::String setMasterPath (TonvikDatabase& database, const juce::String& uid, const juce::String& path,
                            std::int64_t now);

/** The year the user gave the project; none clears it. Then erases an empty row. */
juce::String setUserYear (TonvikDatabase& database, const juce::String& uid, std::optional<std::int32_t> year,
                          std::int64_t now);

/** Leaves the project out of the Music DNA statistics, or takes it back in. Then erases an
    empty row. */
juce::String setDnaExcluded (TonvikDatabase& database, const juce::String& uid, bool excluded, std::int64_t now);

/** Records that the user opened the project now. */
juce::String markOpened (TonvikDatabase& database, const juce::String& uid, std::int64_t now);

/** The display name, trimmed of white space at both ends; a name of nothing but white
    space clears it. Then erases an empty row. */
juce::String rename (TonvikDatabase& database, const juce::String& uid, const juce::String& name, std::int64_t now);

/** Marks the project as removed from the library; all its rows stay until purge. */
juce::String remove (TonvikDatabase& database, const juce::String& uid, std::int64_t now);

/** Clears the removed mark of an existing row (without a row nothing changes). Then erases
    an empty row. */
juce::String restore (TonvikDatabase& database, const juce::String& uid, std::int64_t now);

/** Deletes the project's row when every column holds its neutral value. */
juce::String eraseIfEmpty (TonvikDatabase& database, const juce::String& uid);

/** Deletes a removed project for good: the user data of its embedded ("emb:") samples, its
    clip data, track settings and import log, its project row with the whole tree, and its
    user row. User data of "ext:" and "arc:" samples is shared with other projects and
    stays. "Project is not removed" (and nothing changes) when the project does not exist
    or is not marked removed. */
juce::String purge (TonvikDatabase& database, const juce::String& uid);

/** Purges every removed project; the first failure ends it (and the job rolls every purge
    of the call back). Success when nothing was removed. */
juce::String purgeAllRemoved (TonvikDatabase& database);
} // namespace ProjectUserData
