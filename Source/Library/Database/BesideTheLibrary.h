#pragma once

#include <juce_core/juce_core.h>

/** What SQLite takes up beside a database file as that file's own: its write-ahead log
    ("-wal"), the log's index ("-shm") and a rollback journal ("-journal"). What stands there
    is read into the file by the first connection that opens it, so every connection looks
    before it opens one. */
namespace besideTheLibrary
{
/** The file of that name beside `database`. */
juce::File file (const juce::File& database, const char* ending);

/** The first of the three names beside `database` that is a folder, where SQLite can keep no
    file of its own; a default juce::File when none is. */
juce::File folderInTheWay (const juce::File& database);

/** Whether a rollback journal beside `database` would be played back into it although the file
    is kept in write-ahead mode (its header's bytes 18 and 19 are 2), which writes no such
    journal: it is another database's, and playing it back puts that one's pages in. */
bool foreignJournal (const juce::File& database);
} // namespace besideTheLibrary
