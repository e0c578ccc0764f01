/*
 * Computes one checksum over a LUNA database and its write-ahead log. Both files are opened and
 * their lengths noted first, then hashed in a fixed order, and finally their sizes are compared
 * with those lengths.
 */
#include "Scan/Luna/LunaChecksum.h"

#include "Core/Bytes/Sha256.h"
#include "Scan/Road/RegularFile.h"

#include <array>
#include <optional>

namespace ProjectScan
{
namespace
{
/** Hashes the whole stream; false when it delivers fewer bytes than it said it had. */
bool hashAll (juce::InputStream& stream, std::int64_t length, tonvik::Sha256& sha)
{
    // The file passes through a fixed buffer, so memory use does not grow with its size: 100000
    // bytes are read as 65536 and then 34464.
    std::array<char, 65536> buffer {};
    std::int64_t done = 0;
    while (done < length)
    {
        const auto wanted = static_cast<int> (std::min<std::int64_t> (length - done, static_cast<std::int64_t> (buffer.size())));
        const auto got = stream.read (buffer.data(), wanted);
        if (got != wanted)
            return false;
        sha.update (buffer.data(), static_cast<std::size_t> (got));
        done += got;
    }
    return true;
}
} // namespace

std::string lunaSourceChecksum (const juce::File& database, const std::function<void()>& whileReading)
{
    // The suffix is added to the full name and does not replace the extension: "session.db" has
    // its log in "session.db-wal".
    const juce::File log (database.getFullPathName() + "-wal");
    auto databaseStream = tonvik::openRegularFile (database).stream;
    if (databaseStream == nullptr)
        return {};
    const auto databaseLength = databaseStream->getTotalLength();
    std::unique_ptr<juce::InputStream> logStream;
    std::int64_t logLength = 0;
    const bool hadLog = log.existsAsFile();
    if (hadLog)
    {
        logStream = tonvik::openRegularFile (log).stream;
        if (logStream == nullptr)
            return {};
        logLength = logStream->getTotalLength();
    }

    tonvik::Sha256 sha;
    if (! hashAll (*databaseStream, databaseLength, sha) || (logStream != nullptr && ! hashAll (*logStream, logLength, sha)))
        return {};
    if (whileReading)
        whileReading();

    const bool databaseSame = database.getSize() == databaseLength;
    // With a log at the start, it must still exist at the same length; without one, none may have
    // appeared.
    const bool logSame = hadLog ? log.existsAsFile() && log.getSize() == logLength : ! log.existsAsFile();
    return databaseSame && logSame ? sha.finishHex() : std::string();
}
} // namespace ProjectScan
