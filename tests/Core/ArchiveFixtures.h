#pragma once

// Small zip and gzip writers for building test archives in code, including broken ones:
// every field a reader checks can be given a wrong value.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik::test
{
using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf (std::string_view text) { return Bytes (text.begin(), text.end()); }

inline void appendBytes (Bytes& out, const Bytes& more) { out.insert (out.end(), more.begin(), more.end()); }

inline void put16 (Bytes& out, std::uint32_t value)
{
    out.push_back (static_cast<std::uint8_t> (value));
    out.push_back (static_cast<std::uint8_t> (value >> 8));
}

inline void put32 (Bytes& out, std::uint32_t value)
{
    put16 (out, value & 0xffff);
    put16 (out, value >> 16);
}

inline void put64 (Bytes& out, std::uint64_t value)
{
    put32 (out, static_cast<std::uint32_t> (value));
    put32 (out, static_cast<std::uint32_t> (value >> 32));
}

inline std::uint32_t crcOf (const Bytes& data)
{
    return static_cast<std::uint32_t> (crc32_z (0, data.data(), data.size()));
}

/** CRC-32 of `count` zero bytes, without touching that many. */
inline std::uint32_t crcOfZeros (std::uint64_t count)
{
    std::uint32_t crc = 0, block = static_cast<std::uint32_t> (crc32_z (0, nullptr, 0));
    const std::uint8_t zero = 0;
    block = static_cast<std::uint32_t> (crc32_z (block, &zero, 1));
    for (std::uint64_t blockLength = 1; count != 0; count >>= 1, blockLength *= 2)
    {
        if ((count & 1) != 0)
            crc = static_cast<std::uint32_t> (crc32_combine64 (crc, block, static_cast<z_off64_t> (blockLength)));
        block = static_cast<std::uint32_t> (crc32_combine64 (block, block, static_cast<z_off64_t> (blockLength)));
    }
    return crc;
}

/** Raw deflate data (no zlib or gzip wrapper) fed from `feed`, which fills a piece and says how
    much it filled, 0 at the end. */
template <typename Feed>
Bytes deflateRawFrom (Feed&& feed, int level = 6, int strategy = Z_DEFAULT_STRATEGY)
{
    z_stream zs {};
    deflateInit2 (&zs, level, Z_DEFLATED, -MAX_WBITS, 8, strategy);
    Bytes out, piece (1 << 20), buffer (1 << 16);
    int status = Z_OK;
    bool lastPiece = false;
    while (status != Z_STREAM_END)
    {
        if (zs.avail_in == 0 && ! lastPiece)
        {
            const std::size_t filled = feed (piece);
            lastPiece = filled == 0;
            zs.next_in = piece.data();
            zs.avail_in = static_cast<uInt> (filled);
        }
        zs.next_out = buffer.data();
        zs.avail_out = static_cast<uInt> (buffer.size());
        status = deflate (&zs, lastPiece ? Z_FINISH : Z_NO_FLUSH);
        out.insert (out.end(), buffer.data(), buffer.data() + (buffer.size() - zs.avail_out));
    }
    deflateEnd (&zs);
    return out;
}

inline Bytes deflateRaw (const Bytes& data, int level = 6)
{
    bool fed = false;
    return deflateRawFrom ([&] (Bytes& piece)
                           {
                               if (fed)
                                   return std::size_t { 0 };
                               fed = true;
                               piece = data;
                               return data.size();
                           },
                           level);
}

/** Raw deflate data of `count` zero bytes, made piece by piece so that no such buffer is needed. */
inline Bytes deflateZeros (std::uint64_t count)
{
    return deflateRawFrom ([&] (Bytes& piece)
                           {
                               std::fill (piece.begin(), piece.end(), 0);
                               const auto filled = static_cast<std::size_t> (std::min<std::uint64_t> (count, piece.size()));
                               count -= filled;
                               return filled;
                           },
                           9, Z_RLE);
}

struct ZipFixtureEntry
{
    std::string name {};
    Bytes content {};             ///< the entry's bytes before compression
    std::uint16_t method = 8;     ///< 8 deflates the content; any other method stores it as it is
    std::optional<Bytes> rawData {}; ///< written as the entry's data in place of the compressed content
    std::optional<std::uint64_t> size {}; ///< uncompressed size to declare, else that of content
    std::optional<std::uint32_t> crc {};  ///< CRC-32 to declare, else that of content
    std::uint16_t flags = 0;
    bool zip64 = false; ///< sizes and local offset go into a zip64 extra block
};

struct ZipFixture
{
    std::vector<ZipFixtureEntry> entries {};
    std::string comment {};
    bool zip64End = false; ///< adds a zip64 end record and its locator
};

/** A zip archive of the entries, in order, as a plain archiver would write it. */
inline Bytes buildZip (const ZipFixture& fixture)
{
    Bytes archive, directory;
    for (const auto& entry : fixture.entries)
    {
        const Bytes data = entry.rawData ? *entry.rawData : entry.method == 8 ? deflateRaw (entry.content) : entry.content;
        const std::uint64_t size = entry.size.value_or (entry.content.size());
        const std::uint32_t crc = entry.crc.value_or (crcOf (entry.content));
        const std::uint64_t offset = archive.size();
        const auto field32 = [&] (std::uint64_t value) { return entry.zip64 ? 0xffffffffu : static_cast<std::uint32_t> (value); };

        Bytes zip64Extra;
        if (entry.zip64)
        {
            put16 (zip64Extra, 0x0001);
            put16 (zip64Extra, 24);
            put64 (zip64Extra, size);
            put64 (zip64Extra, data.size());
            put64 (zip64Extra, offset);
        }

        put32 (archive, 0x04034b50);
        put16 (archive, entry.zip64 ? 45 : 20);
        put16 (archive, entry.flags);
        put16 (archive, entry.method);
        put32 (archive, 0); // time and date
        put32 (archive, crc);
        put32 (archive, field32 (data.size()));
        put32 (archive, field32 (size));
        put16 (archive, static_cast<std::uint32_t> (entry.name.size()));
        put16 (archive, 0);
        appendBytes (archive, bytesOf (entry.name));
        appendBytes (archive, data);

        put32 (directory, 0x02014b50);
        put16 (directory, entry.zip64 ? 45 : 20);
        put16 (directory, entry.zip64 ? 45 : 20);
        put16 (directory, entry.flags);
        put16 (directory, entry.method);
        put32 (directory, 0);
        put32 (directory, crc);
        put32 (directory, field32 (data.size()));
        put32 (directory, field32 (size));
        put16 (directory, static_cast<std::uint32_t> (entry.name.size()));
        put16 (directory, static_cast<std::uint32_t> (zip64Extra.size()));
        put16 (directory, 0); // comment
        put16 (directory, 0); // disk
        put16 (directory, 0); // internal attributes
        put32 (directory, 0); // external attributes
        put32 (directory, field32 (offset));
        appendBytes (directory, bytesOf (entry.name));
        appendBytes (directory, zip64Extra);
    }

    const std::uint64_t directoryOffset = archive.size();
    appendBytes (archive, directory);

    if (fixture.zip64End)
    {
        const std::uint64_t recordOffset = archive.size();
        put32 (archive, 0x06064b50);
        put64 (archive, 44);
        put16 (archive, 45);
        put16 (archive, 45);
        put32 (archive, 0);
        put32 (archive, 0);
        put64 (archive, fixture.entries.size());
        put64 (archive, fixture.entries.size());
        put64 (archive, directory.size());
        put64 (archive, directoryOffset);

        put32 (archive, 0x07064b50);
        put32 (archive, 0);
        put64 (archive, recordOffset);
        put32 (archive, 1);
    }

    const bool saturated = fixture.zip64End;
    put32 (archive, 0x06054b50);
    put16 (archive, 0);
    put16 (archive, 0);
    put16 (archive, saturated ? 0xffff : static_cast<std::uint32_t> (fixture.entries.size()));
    put16 (archive, saturated ? 0xffff : static_cast<std::uint32_t> (fixture.entries.size()));
    put32 (archive, saturated ? 0xffffffffu : static_cast<std::uint32_t> (directory.size()));
    put32 (archive, saturated ? 0xffffffffu : static_cast<std::uint32_t> (directoryOffset));
    put16 (archive, static_cast<std::uint32_t> (fixture.comment.size()));
    appendBytes (archive, bytesOf (fixture.comment));
    return archive;
}

struct GzipFixtureMember
{
    Bytes content {};             ///< the member's bytes before compression
    std::uint8_t method = 8;
    std::uint8_t extraFlags = 0;  ///< flag bits added as they are (text, reserved)
    std::optional<Bytes> extra {}; ///< the extra field's bytes
    std::optional<std::string> name {}, comment {}; ///< written with their closing zero
    bool headerCrc = false;
    std::optional<Bytes> rawDeflate {}; ///< written in place of the compressed content
    std::optional<std::uint32_t> crc {};  ///< trailer CRC-32, else that of content
    std::optional<std::uint32_t> size {}; ///< trailer size, else that of content
};

/** One gzip member as RFC 1952 lays it out. */
inline Bytes buildGzip (const GzipFixtureMember& member)
{
    Bytes out { 0x1f, 0x8b, member.method, 0, 0, 0, 0, 0, 0, 3 };
    std::uint8_t flags = member.extraFlags;
    if (member.headerCrc) flags |= 0x02;
    if (member.extra) flags |= 0x04;
    if (member.name) flags |= 0x08;
    if (member.comment) flags |= 0x10;
    out[3] = flags;

    if (member.extra)
    {
        put16 (out, static_cast<std::uint32_t> (member.extra->size()));
        appendBytes (out, *member.extra);
    }
    for (const auto* text : { &member.name, &member.comment })
        if (*text)
        {
            appendBytes (out, bytesOf (**text));
            out.push_back (0);
        }
    if (member.headerCrc)
        put16 (out, static_cast<std::uint32_t> (crc32_z (0, out.data(), out.size()) & 0xffff));

    appendBytes (out, member.rawDeflate ? *member.rawDeflate : deflateRaw (member.content));
    put32 (out, member.crc.value_or (crcOf (member.content)));
    put32 (out, member.size.value_or (static_cast<std::uint32_t> (member.content.size())));
    return out;
}

inline Bytes joined (std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& part : parts)
        appendBytes (out, part);
    return out;
}
} // namespace tonvik::test
