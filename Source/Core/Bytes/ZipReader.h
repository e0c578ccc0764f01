#pragma once

#include "Core/Bytes/UnpackLimit.h"

#include <cstddef>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** One entry of a zip archive. */
struct ZipEntry
{
    std::string name;       ///< exactly as stored in the central directory (bytes; folders keep their "/")
    std::uint64_t size = 0; ///< uncompressed size in bytes, from the central directory
};

/** The listing of one zip archive. */
struct ZipDirectory
{
    std::vector<ZipEntry> entries; ///< in central-directory order; empty whenever error is set
    std::string error;             ///< empty on success

    /** The first entry whose name equals `name` byte for byte, or nullptr. */
    const ZipEntry* find (std::string_view name) const;
};

/** The bytes of one extracted entry. */
struct ZipContent
{
    std::optional<std::vector<std::uint8_t>> bytes; ///< present exactly on success (empty for an empty entry)
    std::string error;                              ///< empty on success
};

/** The reason given for bytes that end in no zip directory, and how a listing's failure
    words its reason: zipUnreadable (zipNoEndRecord) is what a non-zip is refused with. */
inline constexpr const char* zipNoEndRecord = "no end of central directory found";
std::string zipUnreadable (const std::string& reason);

/** Lists the zip archive held in memory. Bytes in front of the archive (a self-extractor's stub,
    a wrapper) are tolerated. Two entries of the same name make the listing fail. */
ZipDirectory readZipDirectory (const void* bytes, std::size_t length);

/** Extracts the entry named exactly `name`. The archive is opened and listed anew on every call,
    so an archive that fails to list fails here too, whichever entry is asked for. Entries
    larger than unpackLimitBytes are refused before anything is allocated for them.
    Stored and deflated entries are read; their CRC-32 and size are checked. */
ZipContent readZipEntry (const void* bytes, std::size_t length, std::string_view name);
/** An archive listed once for many extractions, for formats that keep their data in many
    entries: each read answers as readZipEntry does without listing the archive again. The
    reader also counts the bytes of every entry it extracts, rereads included, and refuses an
    entry that would take that count past archiveUnpackLimitBytes before inflating it. The bytes
    must outlive the reader; one thread at a time may use it. */
class ZipArchiveReader
{
public:
    ZipArchiveReader (const void* bytes, std::size_t length);
    ~ZipArchiveReader();

    const ZipDirectory& directory() const noexcept { return listing; }

    ZipContent read (std::string_view name) const;

    /** Bytes extracted by successful reads so far. */
    std::uint64_t inflatedBytes() const noexcept { return inflated; }

private:
    struct Opened;
    std::unique_ptr<Opened> opened;
    ZipDirectory listing;
    mutable std::uint64_t inflated = 0;
};
} // namespace tonvik
