/*
 * Makes copies of an open database and clears away old or unfinished ones. writeCopy lets SQLite
 * write to a partial name that carries the process id, syncs that file and then renames it to the
 * target. removePartialCopies reads the id back from such names to tell abandoned copies from
 * those still being written. keepNewest trims the finished copies, which it recognises by their
 * ".db" ending. The names built here and the search patterns must therefore change together.
 */
#include "Library/Database/TonvikBackup.h"

#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/ProcessRuns.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace TonvikBackup
{
namespace
{
constexpr const char* partialEnding = ".part";
// The last star also finds a "-journal" file left beside a partial copy.
constexpr const char* partialPattern = "tonvik-vor-fassung-*.db.*.part*";

/** The process that wrote a partial copy, from its name; 0 when the name holds none. */
int writerOf (const juce::String& name)
{
    // "x.db.4711.part-journal" is first cut to "x.db.4711" and then to "4711", so a journal names
    // the same writer as its copy.
    const auto digits = name.upToLastOccurrenceOf (partialEnding, false, false).fromLastOccurrenceOf (".", false, false);
    return digits.isNotEmpty() && digits.containsOnly ("0123456789") ? digits.getIntValue() : 0;
}

/** False only when the disk refused what was written; a file system that cannot sync at all
    does not stop the copy. */
bool syncToDisk (const juce::File& fileOrFolder)
{
    // Opening for reading is enough for fsync, and a folder cannot be opened for writing.
    const int descriptor = ::open (fileOrFolder.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool refused = ::fsync (descriptor) != 0 && (errno == EIO || errno == ENOSPC || errno == EDQUOT);
    // close may overwrite errno, which writeCopy still reads for its message after a refused sync.
    const int error = errno;
    ::close (descriptor);
    errno = error;
    return ! refused;
}

void deletePartial (const juce::File& partial)
{
    partial.deleteFile();
    partial.getSiblingFile (partial.getFileName() + "-journal").deleteFile();
}
} // namespace

juce::File directoryFor (const juce::File& databaseFile)
{
    return databaseFile.getParentDirectory().getChildFile ("backup");
}

juce::File fileForStep (const juce::File& databaseFile, int fromVersion, juce::int64 nowMilliseconds)
{
    const auto stamp = juce::Time (nowMilliseconds).formatted ("%Y-%m-%d-%H%M%S");
    // A climb from version 7 names its copy "tonvik-vor-fassung-8-" and the time. The stamp counts
    // whole seconds, so two copies for the same step within one second share a name, and writeCopy
    // refuses the second.
    return directoryFor (databaseFile).getChildFile ("tonvik-vor-fassung-" + juce::String (fromVersion + 1) + "-" + stamp + ".db");
}

juce::String writeCopy (TonvikDatabase& connection, const juce::File& target)
{
    if (! connection.isOpen())
        return "Keine Verbindung";

    // Checked up front because the rename at the end would silently replace an existing file.
    if (target.exists())
        return "Die Kopie gibt es schon: " + target.getFullPathName();

    const auto folder = target.getParentDirectory();
    if (! folder.createDirectory().wasOk())
        return "Ordner nicht anlegbar: " + folder.getFullPathName();

    const auto partial = partialFileFor (target);
    // VACUUM INTO refuses a file that already has content, and an earlier attempt under the same
    // process id may have left one.
    deletePartial (partial);
    // The path is a literal inside the statement; doubling its quotes keeps it one literal.
    if (! connection.execute ("VACUUM INTO '" + partial.getFullPathName().replace ("'", "''") + "'"))
    {
        const auto error = connection.lastError;
        deletePartial (partial);
        return error;
    }

    // VACUUM INTO leaves what it wrote unsynced: without the syncs a power cut could leave the
    // final name on a file whose pages never reached the disk.
    if (! syncToDisk (partial) || ::rename (partial.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        // Taken before deletePartial, whose file calls may change errno; it holds the error of the
        // sync or, if that passed, of the rename.
        const auto why = juce::String (std::strerror (errno));
        deletePartial (partial);
        return "Kopie nicht fertig geschrieben: " + target.getFullPathName() + " (" + why + ")";
    }
    // Makes the new name itself last through a power cut. The result is not checked, as the copy's
    // contents have already been synced.
    syncToDisk (folder);

    juce::Logger::writeToLog ("Database | backup written | " + target.getFullPathName() + " ("
                              + juce::String (target.getSize() / (1024 * 1024)) + " MB)");
    return {};
}

juce::File partialFileFor (const juce::File& target)
{
    // "a.db" written by process 4711 becomes "a.db.4711.part". Staying in the target's folder
    // keeps the rename within one file system, which it needs.
    return target.getSiblingFile (target.getFileName() + "." + juce::String (::getpid()) + partialEnding);
}

int removePartialCopies (const juce::File& databaseFile)
{
    const auto folder = directoryFor (databaseFile);
    if (! folder.isDirectory())
        return 0;

    int removed = 0;
    for (const auto& partial : folder.findChildFiles (juce::File::findFiles, false, partialPattern))
    {
        if (processStillRuns (writerOf (partial.getFileName())))
            continue;
        if (partial.deleteFile())
        {
            juce::Logger::writeToLog ("Database | unfinished backup removed | " + partial.getFullPathName());
            ++removed;
        }
        else
        {
            juce::Logger::writeToLog ("Database | unfinished backup not deleted | " + partial.getFullPathName());
        }
    }
    return removed;
}

juce::int64 bytesNeeded (juce::int64 size)
{
    // For 1,000,000,000 bytes this gives 1,000,000,000 + 100,000,000 + 209,715,200 =
    // 1,309,715,200.
    return size + size / 10 + 209715200;
}

int keepNewest (const juce::File& folder, int keep)
{
    if (! folder.isDirectory())
        return 0;

    auto copies = folder.findChildFiles (juce::File::findFiles, false, "tonvik-vor-fassung-*.db");
    if (copies.size() <= keep)
        return 0;

    // Newest first, so everything from index `keep` on is surplus: of 7 copies with keep 5, those
    // at indexes 5 and 6 go.
    std::sort (copies.begin(), copies.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getLastModificationTime() > b.getLastModificationTime(); });

    int deleted = 0;
    for (int i = keep; i < copies.size(); ++i)
    {
        // A copy that cannot be deleted is logged and left out of the count, and the loop goes on
        // to the next.
        if (copies.getReference (i).deleteFile())
            ++deleted;
        else
            juce::Logger::writeToLog ("Database | old backup not deleted | " + copies.getReference (i).getFullPathName());
    }
    return deleted;
}
} // namespace TonvikBackup
