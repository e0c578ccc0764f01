/*
 * Opens and closes the library as one unit: data folder, writer connection, reader connection,
 * then the write queue. open() records what stopped it, either a folder error with the state of
 * its disk or the connection's failure, and problemText() later turns that record into the user's
 * sentence. The queue is made only after the rest succeeded, so open() takes its pointer as the
 * mark of an opening already done.
 */
#include "Library/Places/TonvikLibrary.h"

#include "Library/Places/FolderCreation.h"
#include "Library/Places/LibraryOpenText.h"
#include "Library/Places/ReadOnlyDisk.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace
{

// Asked of the system itself: the framework takes root for able to write anywhere,
// also on a read-only volume.
bool canWriteInto (const juce::File& folder)
{
    return ::access (folder.getFullPathName().toRawUTF8(), W_OK) == 0;
}
} // namespace

TonvikLibrary::TonvikLibrary (const TonvikPaths& dataPaths) : paths (dataPaths) {}

TonvikLibrary::~TonvikLibrary()
{
    close();
    queue.reset();
}

void TonvikLibrary::close()
{
    // The queue stops first because its waiting jobs still write through the writer connection.
    if (queue != nullptr)
        queue->stop();
    readerConnection.close();
    writerConnection.close();
}

juce::String TonvikLibrary::open()
{
    if (queue != nullptr)
        return {};

    const auto& dataFolder = paths.dataFolder;
    libraryFile = databaseFileOf (paths);
    // Clears what an earlier attempt recorded, or problemText() would name an old cause.
    folderError = {};
    folderDisk = FolderDisk::fine;
    failure = TonvikDatabase::OpenFailure::none;

    const auto created = createFolder (dataFolder);
    if (created.failed())
        folderError = created.getErrorMessage();
    else if (! canWriteInto (dataFolder))
        folderError = "No write access";

    if (folderError.isNotEmpty())
    {
        // The failure is kept as text only, so a full disk is recognised by comparing that text
        // with the system's message for ENOSPC or EDQUOT, a used-up quota.
        const auto full = [this] (int error) { return folderError == juce::String (std::generic_category().message (error)); };
        folderDisk = onReadOnlyDisk (dataFolder) ? FolderDisk::readOnly
                   : full (ENOSPC) || full (EDQUOT) ? FolderDisk::full
                                                   : FolderDisk::fine;
        return "Datenordner nicht nutzbar: " + dataFolder.getFullPathName() + " | " + folderError;
    }

    if (! writerConnection.open (libraryFile, TonvikDatabase::Role::Writer))
    {
        failure = writerConnection.openFailure;
        return writerConnection.lastError;
    }

    if (! readerConnection.open (libraryFile, TonvikDatabase::Role::Reader))
    {
        failure = readerConnection.openFailure;
        // Otherwise the writer would stay open with no queue to use it.
        writerConnection.close();
        return readerConnection.lastError;
    }

    // The lambda reads the reader's current count of open statements through this object, so the
    // queue must not outlive it.
    queue = std::make_unique<WriteQueue> (writerConnection, [this] { return readerConnection.openStatements.load(); });
    queue->start();
    return {};
}

juce::String TonvikLibrary::problemText() const
{
    if (isOpen())
        return {};
    if (folderError.isNotEmpty())
    {
        // The path last: it may hold any word, a placeholder's too.
        if (folderDisk == FolderDisk::readOnly)
            return TRANS ("The disk that holds Tonvik's data folder FOLDER is read-only: make it writable and try again.")
                .replace ("FOLDER", paths.dataFolder.getFullPathName());
        if (folderDisk == FolderDisk::full)
            return TRANS ("The disk that holds Tonvik's data folder FOLDER is full: free up space and try again.")
                .replace ("FOLDER", paths.dataFolder.getFullPathName());
        return TRANS ("Tonvik cannot use its data folder: FOLDER (REASON)")
            .replace ("REASON", folderError == "No write access" ? TRANS ("No write access") : folderError)
            .replace ("FOLDER", paths.dataFolder.getFullPathName());
    }
    // failure is still none when open() has not run yet or after close(); the text is then the one
    // for other.
    return libraryOpenText (failure != TonvikDatabase::OpenFailure::none ? failure : TonvikDatabase::OpenFailure::other,
                            databaseFileOf (paths), writerConnection.backupBytesNeeded);
}

bool TonvikLibrary::isOpen() const
{
    return queue != nullptr && writerConnection.isOpen() && readerConnection.isOpen();
}
