/*
 * Keeps settings as text rows in app_config: reads go straight to the library's reader connection,
 * writes become jobs on its write queue. The folder settings are built on readText() and
 * writeText() and turn the text into files and back. Because a queued write is not visible to a
 * read at once, the sample folders are also held in memory from the first save on, and that copy
 * wins over the table.
 */
#include "Library/Places/AppConfig.h"

#include "Library/Places/TonvikRead.h"

#include <sqlite3.h>

namespace
{
const char* const lastFolderKey = "last_folder";
const char* const sampleFoldersKey = "sample_folders";

void logNotWritten (const juce::String& key, const juce::String& why)
{
    juce::Logger::writeToLog ("Setting | " + key + " not written | " + why);
}
} // namespace

AppConfig::AppConfig (TonvikLibrary& lib) : library (lib) {}

juce::String AppConfig::readText (const juce::String& key)
{
    if (! library.isOpen())
        return {};

    auto& reader = library.reader();
    TonvikDatabase::Statement select (reader, "SELECT value FROM app_config WHERE key=?1");
    juce::String failure;
    // The cause lies in a different place for each failure: with the connection when preparing
    // failed, with the statement when binding or stepping failed.
    if (select.stmt == nullptr)
        failure = reader.lastError;
    else if (sqlite3_bind_text (select.stmt, 1, key.toRawUTF8(), -1, SQLITE_TRANSIENT) != SQLITE_OK)
        failure = TonvikRead::stepError (select.stmt);
    else
    {
        const int rc = sqlite3_step (select.stmt);
        if (rc == SQLITE_ROW)
            return TonvikRead::string (select.stmt, 0);
        // A key that was never stored is a normal case and is not logged.
        if (rc == SQLITE_DONE)
            return {};
        failure = TonvikRead::stepError (select.stmt);
    }

    juce::Logger::writeToLog ("Setting | " + key + " not readable | " + failure);
    return {};
}

void AppConfig::writeText (const juce::String& key, const juce::String& value)
{
    // A closed library and one without a queue end the same way: the value is dropped and one line
    // is logged.
    auto* queue = library.isOpen() ? library.writeQueue() : nullptr;
    if (queue == nullptr)
    {
        logNotWritten (key, "database not open");
        return;
    }

    // The texts are captured by value, since the job may run after this call has returned and its
    // arguments are gone.
    queue->post ([key, value] (TonvikDatabase& writer) -> juce::String
                 {
                     TonvikDatabase::Statement upsert (writer, "INSERT INTO app_config (key, value) VALUES (?1, ?2) "
                                                               "ON CONFLICT(key) DO UPDATE SET value=excluded.value");
                     if (upsert.stmt == nullptr)
                         return writer.lastError;
                     if (sqlite3_bind_text (upsert.stmt, 1, key.toRawUTF8(), -1, SQLITE_TRANSIENT) != SQLITE_OK
                         || sqlite3_bind_text (upsert.stmt, 2, value.toRawUTF8(), -1, SQLITE_TRANSIENT) != SQLITE_OK)
                         return key + " konnte nicht gebunden werden";
                     if (sqlite3_step (upsert.stmt) != SQLITE_DONE)
                         return TonvikRead::stepError (upsert.stmt);
                     return {};
                 },
                 [key] (bool ok, const juce::String& error)
                 {
                     if (! ok)
                         logNotWritten (key, error);
                 },
                 WriteQueue::Safety::UserData, false);
}

juce::File AppConfig::lastFolder()
{
    const auto path = readText (lastFolderKey);
    // The test for an absolute path comes first, so that empty or relative text is never made into
    // a juce::File. A folder that is gone stays stored, and is returned again once it is back.
    if (juce::File::isAbsolutePath (path) && juce::File (path).isDirectory())
        return juce::File (path);

    if (path.isNotEmpty())
        juce::Logger::writeToLog ("Setting | last_folder is no longer a folder | " + path);
    return {};
}

void AppConfig::saveLastFolder (const juce::File& folder)
{
    writeText (lastFolderKey, folder.getFullPathName());
}

juce::Array<juce::File> AppConfig::sampleFolders()
{
    if (savedSampleFolders.has_value())
        return *savedSampleFolders;

    juce::Array<juce::File> folders;
    // Stored text of the three lines "/a", "~/b" and "c" gives two folders; "c" is dropped, as an
    // empty line would be.
    for (const auto& line : juce::StringArray::fromTokens (readText (sampleFoldersKey), "\n", ""))
        if (line.startsWithChar ('/') || line.startsWithChar ('~'))
            folders.add (juce::File (line));
    return folders;
}

void AppConfig::saveSampleFolders (const juce::Array<juce::File>& folders)
{
    // Set before the write is posted, so that sampleFolders() gives the new list at once, even if
    // the write fails later.
    savedSampleFolders = folders;
    juce::StringArray lines;
    for (const auto& folder : folders)
        lines.add (folder.getFullPathName());
    writeText (sampleFoldersKey, lines.joinIntoString ("\n"));
}
