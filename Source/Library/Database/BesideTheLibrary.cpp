#include "Library/Database/BesideTheLibrary.h"

namespace besideTheLibrary
{
namespace
{
/** The header bytes that name the file format's write and read versions; 2 is write-ahead. */
constexpr int formatVersionsAt = 18;
constexpr char writeAhead = 2;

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
    const auto header = head (database, formatVersionsAt + 2);
    return header.getSize() == formatVersionsAt + 2 && header[formatVersionsAt] == writeAhead
           && header[formatVersionsAt + 1] == writeAhead;
}
} // namespace besideTheLibrary
