#include "Core/Bytes/ZipReader.h"

#include "Core/Bytes/Crc32.h"
#include "Core/Bytes/LittleEndian.h"
#include "Core/Bytes/RawInflate.h"
#include "Core/Bytes/UnpackLimit.h"


#include <algorithm>
#include <unordered_set>

namespace tonvik
{
namespace
{
/*  The parts of a zip archive read here (all numbers little-endian):

    end of central directory, 22 bytes + comment, at the end of the archive:
        0 signature 50 4B 05 06, 4 this disk (16), 6 disk of the directory (16),
        8 entries on this disk (16), 10 entries (16), 12 directory size (32),
        16 directory offset (32), 20 comment length (16), 22 comment
    zip64 end locator, 20 bytes right before it:
        0 signature 50 4B 06 07, 4 disk of the zip64 record (32), 8 its offset (64), 16 disks (32)
    zip64 end record:
        0 signature 50 4B 06 06, 4 record size (64), 12 versions, 16 this disk (32),
        20 disk of the directory (32), 24 entries on this disk (64), 32 entries (64),
        40 directory size (64), 48 directory offset (64)
    central directory entry, 46 bytes + name + extra + comment:
        0 signature 50 4B 01 02, 8 flags (16), 10 method (16), 16 CRC-32, 20 compressed size (32),
        24 uncompressed size (32), 28 name length (16), 30 extra length (16), 32 comment length (16),
        34 disk (16), 42 local header offset (32), 46 name
        An extra block 0001 holds the 64-bit uncompressed size, compressed size and offset,
        in that order, for each of those fields that reads FFFFFFFF.
    local header, 30 bytes + name + extra, then the entry's data:
        0 signature 50 4B 03 04, 26 name length (16), 28 extra length (16)
*/
constexpr std::uint32_t endSignature = 0x06054b50;
constexpr std::uint32_t zip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t zip64EndSignature = 0x06064b50;
constexpr std::uint32_t centralSignature = 0x02014b50;
constexpr std::uint32_t localSignature = 0x04034b50;
constexpr std::size_t endRecordBytes = 22;
constexpr std::size_t maxCommentBytes = 65535;
constexpr std::size_t zip64LocatorBytes = 20;
constexpr std::size_t zip64EndBytes = 56;
constexpr std::size_t centralEntryBytes = 46;
constexpr std::size_t localHeaderBytes = 30;
constexpr std::uint16_t zip64ExtraId = 0x0001;
constexpr std::uint32_t saturated32 = 0xffffffff;

constexpr std::uint16_t methodStored = 0;
constexpr std::uint16_t methodDeflated = 8;
constexpr std::uint16_t flagEncrypted = 0x0001;
constexpr std::uint16_t flagStrongEncryption = 0x0040;

constexpr const char* multiDisk = "archive spans several disks";
constexpr const char* directoryDamaged = "central directory damaged";
constexpr const char* localHeaderDamaged = "local header damaged";
constexpr const char* dataPastEnd = "entry data runs past the end of the archive";
constexpr const char* encrypted = "entry is encrypted";
constexpr const char* inflateDamaged = "deflate data damaged";
constexpr const char* sizeDiffers = "size differs from the central directory";
constexpr const char* crcDiffers = "CRC-32 mismatch";

/** What extraction needs of one central-directory entry. */
struct CentralEntry
{
    std::string_view name; // points into the archive's bytes
    std::uint64_t size = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t localOffset = 0;
    std::uint32_t crc = 0;
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
};

/** An archive opened over a block of memory: its central directory, read and checked. */
struct OpenArchive
{
    const std::uint8_t* data = nullptr;
    std::size_t length = 0;
    std::vector<CentralEntry> entries;
};

/** The fields of the end records that locate the central directory. */
struct DirectoryPlace
{
    std::uint64_t entriesOnDisk = 0, entries = 0, size = 0, offset = 0;
    std::uint32_t disk = 0, directoryDisk = 0;
};

std::string readZip64End (const std::uint8_t* data, std::size_t length, std::size_t end, DirectoryPlace& place)
{
    const std::uint8_t* locator = data + end - zip64LocatorBytes;
    const std::uint64_t recordOffset = readLe64 (locator + 8);
    if (recordOffset > length || length - recordOffset < zip64EndBytes)
        return directoryDamaged;

    const std::uint8_t* record = data + recordOffset;
    if (readLe32 (record) != zip64EndSignature)
        return directoryDamaged;

    place.disk = readLe32 (record + 16);
    place.directoryDisk = readLe32 (record + 20);
    place.entriesOnDisk = readLe64 (record + 24);
    place.entries = readLe64 (record + 32);
    place.size = readLe64 (record + 40);
    place.offset = readLe64 (record + 48);
    return {};
}

/** Reads the zip64 block of a central entry's extra field into the fields that call for it. */
std::string readZip64Extra (const std::uint8_t* extra, std::size_t extraLength, CentralEntry& entry,
                            bool sizeSaturated, bool compressedSaturated, bool offsetSaturated)
{
    for (std::size_t at = 0; at + 4 <= extraLength;)
    {
        const std::uint16_t id = readLe16 (extra + at);
        const std::size_t blockLength = readLe16 (extra + at + 2);
        const std::uint8_t* block = extra + at + 4;
        if (blockLength > extraLength - at - 4)
            return directoryDamaged;

        if (id == zip64ExtraId)
        {
            std::size_t used = 0;
            for (auto [saturated, field] : { std::pair { sizeSaturated, &entry.size },
                                             std::pair { compressedSaturated, &entry.compressedSize },
                                             std::pair { offsetSaturated, &entry.localOffset } })
            {
                if (! saturated)
                    continue;
                if (used + 8 > blockLength)
                    return directoryDamaged;
                *field = readLe64 (block + used);
                used += 8;
            }
            return {};
        }
        at += 4 + blockLength;
    }
    return {};
}

/** Reads and checks the whole central directory, as if the archive began at `data`. */
std::string openArchive (const std::uint8_t* data, std::size_t length, OpenArchive& archive)
{
    archive = {};
    if (length < endRecordBytes)
        return zipNoEndRecord;

    // The end record nearest the end of the data wins; its comment is not looked at.
    std::size_t end = length - endRecordBytes;
    const std::size_t lowest = end > maxCommentBytes ? end - maxCommentBytes : 0;
    while (readLe32 (data + end) != endSignature)
    {
        if (end == lowest)
            return zipNoEndRecord;
        --end;
    }

    const std::uint8_t* record = data + end;
    DirectoryPlace place;
    place.disk = readLe16 (record + 4);
    place.directoryDisk = readLe16 (record + 6);
    place.entriesOnDisk = readLe16 (record + 8);
    place.entries = readLe16 (record + 10);
    place.size = readLe32 (record + 12);
    place.offset = readLe32 (record + 16);

    if (end >= zip64LocatorBytes && readLe32 (data + end - zip64LocatorBytes) == zip64LocatorSignature)
        if (auto error = readZip64End (data, length, end, place); ! error.empty())
            return error;

    if (place.disk != 0 || place.directoryDisk != 0 || place.entriesOnDisk != place.entries)
        return multiDisk;
    if (place.offset > length || place.size > length - place.offset)
        return directoryDamaged;
    // Every entry takes at least its fixed part: a forged count cannot make us allocate.
    if (place.entries > place.size / centralEntryBytes)
        return directoryDamaged;

    archive.entries.reserve (static_cast<std::size_t> (place.entries));
    const std::uint8_t* at = data + place.offset;
    const std::uint8_t* const directoryEnd = at + place.size;

    for (std::uint64_t i = 0; i < place.entries; ++i)
    {
        if (static_cast<std::size_t> (directoryEnd - at) < centralEntryBytes || readLe32 (at) != centralSignature)
            return directoryDamaged;

        const std::size_t nameLength = readLe16 (at + 28);
        const std::size_t extraLength = readLe16 (at + 30);
        const std::size_t commentLength = readLe16 (at + 32);
        const std::size_t entryLength = centralEntryBytes + nameLength + extraLength + commentLength;
        if (static_cast<std::size_t> (directoryEnd - at) < entryLength)
            return directoryDamaged;

        CentralEntry entry;
        entry.flags = readLe16 (at + 8);
        entry.method = readLe16 (at + 10);
        entry.crc = readLe32 (at + 16);
        entry.compressedSize = readLe32 (at + 20);
        entry.size = readLe32 (at + 24);
        entry.localOffset = readLe32 (at + 42);
        entry.name = { reinterpret_cast<const char*> (at + centralEntryBytes), nameLength };

        const bool sizeSaturated = entry.size == saturated32;
        const bool compressedSaturated = entry.compressedSize == saturated32;
        const bool offsetSaturated = entry.localOffset == saturated32;
        if (sizeSaturated || compressedSaturated || offsetSaturated)
            if (auto error = readZip64Extra (at + centralEntryBytes + nameLength, extraLength, entry,
                                             sizeSaturated, compressedSaturated, offsetSaturated);
                ! error.empty())
                return error;

        archive.entries.push_back (entry);
        at += entryLength;
    }

    archive.data = data;
    archive.length = length;
    return {};
}

/** Opens the archive; when that fails, tries once more as if the bytes in front of it were absent. */
std::string openWithRecovery (const std::uint8_t* data, std::size_t length, OpenArchive& archive)
{
    const std::string firstError = openArchive (data, length, archive);
    if (firstError.empty() || length < endRecordBytes)
        return firstError;

    // Only an end record whose comment runs exactly to the end of the data is trusted here.
    const std::size_t highest = length - endRecordBytes;
    const std::size_t lowest = highest > maxCommentBytes ? highest - maxCommentBytes : 0;
    for (std::size_t p = highest + 1; p-- > lowest;)
    {
        if (readLe32 (data + p) != endSignature || readLe16 (data + p + 20) != highest - p)
            continue;

        // Where the directory would end if the archive began at byte 0; the surplus is the stub.
        const std::uint64_t directoryEnd = static_cast<std::uint64_t> (readLe32 (data + p + 12)) + readLe32 (data + p + 16);
        if (p <= directoryEnd)
            return firstError;

        const std::size_t start = p - static_cast<std::size_t> (directoryEnd);
        if (openArchive (data + start, length - start, archive).empty())
            return {};
        archive = {};
        return firstError;
    }
    return firstError;
}

/** Opens and lists the archive: the shared first step of listing and extracting. */
std::string openAndList (const void* bytes, std::size_t length, OpenArchive& archive)
{
    if (bytes == nullptr && length > 0)
        return zipUnreadable ("keine Bytes");

    if (auto error = openWithRecovery (static_cast<const std::uint8_t*> (bytes), length, archive); ! error.empty())
        return zipUnreadable (error);

    std::unordered_set<std::string_view> seen;
    seen.reserve (archive.entries.size());
    for (const auto& entry : archive.entries)
        if (! seen.insert (entry.name).second)
            return "Name doppelt im Archiv: " + std::string (entry.name);

    return {};
}

std::string extract (const OpenArchive& archive, const CentralEntry& entry, std::vector<std::uint8_t>& out)
{
    if ((entry.flags & (flagEncrypted | flagStrongEncryption)) != 0)
        return encrypted;
    if (entry.method != methodStored && entry.method != methodDeflated)
        return "compression method " + std::to_string (entry.method) + " not supported";

    if (entry.localOffset > archive.length || archive.length - entry.localOffset < localHeaderBytes)
        return localHeaderDamaged;
    const std::uint8_t* local = archive.data + entry.localOffset;
    if (readLe32 (local) != localSignature)
        return localHeaderDamaged;

    const std::uint64_t dataOffset = entry.localOffset + localHeaderBytes + readLe16 (local + 26) + readLe16 (local + 28);
    if (dataOffset > archive.length || entry.compressedSize > archive.length - dataOffset)
        return dataPastEnd;
    const std::uint8_t* data = archive.data + dataOffset;
    const auto compressedSize = static_cast<std::size_t> (entry.compressedSize);

    std::uint32_t crc = 0;
    if (entry.method == methodStored)
    {
        if (entry.compressedSize != entry.size)
            return sizeDiffers;
        out.assign (data, data + compressedSize);
        crc = crc32Of (0, data, compressedSize);
    }
    else
    {
        // A size the data cannot reach is refused before the entry's block is allocated.
        if (entry.size > mostInflatedBytes (compressedSize))
            return sizeDiffers;
        out.resize (static_cast<std::size_t> (entry.size));
        const auto inflated = inflateRawInto (data, compressedSize, out.data(), entry.size);
        if (inflated.status == RawInflateResult::Status::damaged)
            return inflateDamaged;
        if (inflated.status == RawInflateResult::Status::tooLarge || inflated.produced != entry.size)
            return sizeDiffers;
        crc = inflated.crc;
    }

    if (crc != entry.crc)
        return crcDiffers;
    return {};
}
} // namespace

std::string zipUnreadable (const std::string& reason) { return "Archiv nicht lesbar (" + reason + ")"; }

const ZipEntry* ZipDirectory::find (std::string_view name) const
{
    const auto found = std::find_if (entries.begin(), entries.end(), [name] (const ZipEntry& e) { return e.name == name; });
    return found != entries.end() ? &*found : nullptr;
}

ZipDirectory readZipDirectory (const void* bytes, std::size_t length)
{
    ZipDirectory directory;
    OpenArchive archive;
    directory.error = openAndList (bytes, length, archive);
    if (! directory.error.empty())
        return directory;

    directory.entries.reserve (archive.entries.size());
    for (const auto& entry : archive.entries)
        directory.entries.push_back ({ std::string (entry.name), entry.size });
    return directory;
}

namespace
{
ZipContent contentOf (const OpenArchive& archive, std::string_view name, std::uint64_t& inflatedSoFar)
{
    ZipContent content;
    const auto found = std::find_if (archive.entries.begin(), archive.entries.end(),
                                     [name] (const CentralEntry& e) { return e.name == name; });
    const std::string shownName (name);
    if (found == archive.entries.end())
    {
        content.error = "Eintrag nicht im Archiv: " + shownName;
        return content;
    }
    if (found->size > unpackLimitBytes)
    {
        content.error = "Eintrag " + shownName + " ist groesser als die Grenze von 256 MiB";
        return content;
    }
    if (found->size > archiveUnpackLimitBytes - inflatedSoFar)
    {
        content.error = "Eintrag " + shownName + " uebersteigt mit den schon entpackten Eintraegen die Grenze von "
                      + std::to_string (archiveUnpackLimitBytes >> 20) + " MiB fuer ein Archiv";
        return content;
    }

    std::vector<std::uint8_t> out;
    if (auto error = extract (archive, *found, out); ! error.empty())
    {
        content.error = "Eintrag " + shownName + " nicht entpackt (" + error + ")";
        return content;
    }
    inflatedSoFar += out.size();
    content.bytes = std::move (out);
    return content;
}
} // namespace

ZipContent readZipEntry (const void* bytes, std::size_t length, std::string_view name)
{
    OpenArchive archive;
    if (auto error = openAndList (bytes, length, archive); ! error.empty())
        return { std::nullopt, std::move (error) };
    std::uint64_t inflated = 0;
    return contentOf (archive, name, inflated);
}

struct ZipArchiveReader::Opened
{
    OpenArchive archive;
};

ZipArchiveReader::ZipArchiveReader (const void* bytes, std::size_t length) : opened (std::make_unique<Opened>())
{
    listing.error = openAndList (bytes, length, opened->archive);
    if (! listing.error.empty())
        return;
    listing.entries.reserve (opened->archive.entries.size());
    for (const auto& entry : opened->archive.entries)
        listing.entries.push_back ({ std::string (entry.name), entry.size });
}

ZipArchiveReader::~ZipArchiveReader() = default;

ZipContent ZipArchiveReader::read (std::string_view name) const
{
    if (! listing.error.empty())
        return { std::nullopt, listing.error };
    return contentOf (opened->archive, name, inflated);
}
} // namespace tonvik
