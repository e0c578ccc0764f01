#pragma once

#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/TonvikPaths.h"
#include "Library/Writing/WriteQueue.h"

#include <memory>

/** The one way into the library: "tonvik.db" in the data folder, the writer connection
    with the write queue that alone uses it, and the reader connection of the message
    thread. Background threads open reader connections of their own on databaseFile().
*/
class TonvikLibrary
{
public:
    /** Remembers the paths; nothing is opened. */
    explicit TonvikLibrary (const TonvikPaths& paths);

    /** Stops the queue (it still writes the waiting user-data jobs), then closes the
        reader and the writer. */
    ~TonvikLibrary();

    /** What the destructor does, keeping the objects: a thread that still holds the queue
        is answered that it takes no more jobs. For a process that ends without taking its
        objects apart. Repeating it is harmless. */
    void close();

    /** Opens everything in one step: the data folder, the writer (which backs up, climbs
        and checks the file), the reader and the queue. An error text, empty on success;
        a failed opening leaves the library closed and may be repeated. Runs on the
        library start's thread; nothing else touches the library meanwhile. */
    juce::String open();

    /** True when the queue exists and both connections are open. */
    bool isOpen() const;

    /** The reader connection; for the message thread only. */
    TonvikDatabase& reader() noexcept { return readerConnection; }

    /** The queue every write goes through; nullptr before a successful open(). */
    WriteQueue* writeQueue() const noexcept { return queue.get(); }

    /** The database file; set by open(). */
    juce::File databaseFile() const { return libraryFile; }

    /** The database file a library of these paths opens, whether it exists or not. */
    static juce::File databaseFileOf (const TonvikPaths& paths) { return paths.dataFolder.getChildFile ("tonvik.db"); }

    /** The folder that holds the database, the caches and the prepared drag files. */
    juce::File dataFolder() const { return paths.dataFolder; }

    /** Why the data folder could not be used by the last open() ("No write access"); empty
        when it could. */
    juce::String dataFolderProblem() const { return folderError; }

    /** The disk of a data folder that could not be used takes no writes, or is full: the user
        is told so, and nothing about permissions. */
    bool dataFolderDiskRefuses() const noexcept { return folderDisk != FolderDisk::fine; }

    /** What a safety copy before a schema upgrade needed and did not find free; 0 when the
        last open() was not refused for room. */
    juce::int64 backupBytesNeeded() const noexcept { return writerConnection.backupBytesNeeded; }

    /** Why the last open() failed at the database file; none when it did not, or failed at
        the data folder. */
    TonvikDatabase::OpenFailure openFailure() const noexcept { return failure; }

    /** What the user is told when the last open() failed: one sentence in the user's language
        that names the data folder or the library file and what to do; empty after a
        successful one. The text open() returned is the detail for the log. */
    juce::String problemText() const;

private:
    const TonvikPaths& paths;
    juce::File libraryFile;
    juce::String folderError;
    enum class FolderDisk
    {
        fine,
        readOnly,
        full
    };
    FolderDisk folderDisk = FolderDisk::fine;
    TonvikDatabase::OpenFailure failure = TonvikDatabase::OpenFailure::none;
    TonvikDatabase writerConnection;
    TonvikDatabase readerConnection;
    std::unique_ptr<WriteQueue> queue;

    JUCE_DECLARE_NON_COPYABLE (TonvikLibrary)
};
