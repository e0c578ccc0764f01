#include "Library/Database/BesideTheLibrary.h"

#if ! JUCE_WINDOWS
 #include <fcntl.h>
 #include <unistd.h>
#endif

namespace besideTheLibrary
{
namespace
{
/** The header bytes that name the file format's write and read versions; 2 is write-ahead. */
constexpr int formatVersionsAt = 18;
constexpr char writeAhead = 2;

#if ! JUCE_WINDOWS
/** The byte SQLite locks in the database file while a connection writes into its journal;
    a journal whose file is so locked is in use, not left behind. */
constexpr off_t reservedByte = 0x40000001;

bool journalInUse (const juce::File& database)
{
    const int fd = ::open (database.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = reservedByte;
    lock.l_len = 1;
    const bool held = ::fcntl (fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close (fd);
    return held;
}
#else
bool journalInUse (const juce::File&)
{
    return false;
}
#endif

/** The first `count` bytes of a file; fewer when it is shorter or cannot be read. */
juce::MemoryBlock head (const juce::File& f, int count)
{
    juce::MemoryBlock bytes;
    if (auto in = f.createInputStream(); in != nullptr)
        in->readIntoMemoryBlock (bytes, count);
    return bytes;
}
} // namespace

juce::File file (const juce::File& database, const char* ending)
{
    return database.getSiblingFile (database.getFileName() + ending);
}

juce::File folderInTheWay (const juce::File& database)
{
    for (const char* ending : { "-wal", "-shm", "-journal" })
        if (const auto beside = file (database, ending); beside.isDirectory())
            return beside;
    return {};
}

bool foreignJournal (const juce::File& database)
{
    // SQLite plays back a journal whose first byte is not zero; an empty or zeroed one it leaves.
    const auto journal = file (database, "-journal");
    if (! journal.existsAsFile() || journal.getSize() == 0)
        return false;
    const auto first = head (journal, 1);
    if (first.getSize() < 1 || first[0] == 0)
        return false;
    // Only now is the library itself opened: closing a descriptor of it drops every lock this
    // process holds on it, which SQLite's own connections here may be relying on.
    const auto header = head (database, formatVersionsAt + 2);
    if (header.getSize() != formatVersionsAt + 2 || header[formatVersionsAt] != writeAhead || header[formatVersionsAt + 1] != writeAhead)
        return false;
    // The one journal a library ever has is the one its switch to write-ahead mode writes, for
    // the moment it takes; SQLite holds the file locked meanwhile and never plays it back then.
    return ! journalInUse (database);
}
} // namespace besideTheLibrary
