#include "Export/DawProject/DawProjectArchive.h"

#include "Core/Bytes/Crc32.h"
#include "Export/Run/ParallelDeflate.h"

#include <algorithm>
#include <cstring>

// The zip64 layout follows PKWARE's APPNOTE: every entry stored, its CRC and sizes in a data
// descriptor after the data (flag bit 3) so nothing has to be written twice, 0xFFFFFFFF in
// every 32-bit size and offset field and the real values in the zip64 extra fields, then the
// zip64 end record, its locator and a plain end record that points at them. All numbers are
// little-endian; offsets count from where the stream stood when the write began.
namespace
{
constexpr std::uint16_t zip64Version = 45;
constexpr std::uint16_t descriptorAndUtf8Flags = 0x0808;
constexpr std::uint16_t zip64ExtraId = 0x0001;
constexpr std::uint32_t noSize32 = 0xFFFFFFFFu;
constexpr std::uint16_t noCount16 = 0xFFFF;
constexpr std::uint16_t storedVersion = 10;
constexpr std::uint16_t deflateVersion = 20;
constexpr std::uint16_t utf8NamesFlag = 0x0800;
constexpr std::uint16_t deflated = 8;

struct Written
{
    juce::String path;
    juce::Time time;
    std::uint32_t crc = 0;
    std::int64_t size = 0;
    std::int64_t offset = 0;
};

void put16 (juce::MemoryOutputStream& out, std::uint32_t value)
{
    out.writeShort (static_cast<short> (static_cast<std::uint16_t> (value)));
}

void put32 (juce::MemoryOutputStream& out, std::uint32_t value)
{
    out.writeInt (static_cast<int> (value));
}

void put64 (juce::MemoryOutputStream& out, std::int64_t value)
{
    out.writeInt64 (value);
}

bool send (juce::OutputStream& out, const juce::MemoryBlock& record)
{
    return out.write (record.getData(), record.getSize());
}

void putName (juce::MemoryOutputStream& out, const juce::String& path)
{
    const auto utf8 = path.toUTF8();
    out.write (utf8.getAddress(), std::strlen (utf8.getAddress()));
}

std::uint32_t nameLength (const juce::String& path)
{
    return static_cast<std::uint32_t> (std::strlen (path.toUTF8().getAddress()));
}

juce::MemoryBlock localHeader (const juce::String& path, juce::Time time)
{
    const auto dos = dosTimeAndDate (time);
    juce::MemoryOutputStream header;
    put32 (header, 0x04034b50);
    put16 (header, zip64Version);
    put16 (header, descriptorAndUtf8Flags);
    put16 (header, 0);
    put16 (header, dos.time);
    put16 (header, dos.date);
    put32 (header, 0);
    put32 (header, noSize32);
    put32 (header, noSize32);
    put16 (header, nameLength (path));
    put16 (header, 20);
    putName (header, path);
    put16 (header, zip64ExtraId);
    put16 (header, 16);
    put64 (header, 0);
    put64 (header, 0);
    return header.getMemoryBlock();
}

juce::MemoryBlock dataDescriptor (std::uint32_t crc, std::int64_t size)
{
    juce::MemoryOutputStream descriptor;
    put32 (descriptor, 0x08074b50);
    put32 (descriptor, crc);
    put64 (descriptor, size);
    put64 (descriptor, size);
    return descriptor.getMemoryBlock();
}

juce::MemoryBlock directoryHeader (const Written& entry)
{
    const auto dos = dosTimeAndDate (entry.time);
    juce::MemoryOutputStream header;
    put32 (header, 0x02014b50);
    put16 (header, zip64Version);
    put16 (header, zip64Version);
    put16 (header, descriptorAndUtf8Flags);
    put16 (header, 0);
    put16 (header, dos.time);
    put16 (header, dos.date);
    put32 (header, entry.crc);
    put32 (header, noSize32);
    put32 (header, noSize32);
    put16 (header, nameLength (entry.path));
    put16 (header, 28);
    put16 (header, 0);
    put16 (header, 0);
    put16 (header, 0);
    put32 (header, 0);
    put32 (header, noSize32);
    putName (header, entry.path);
    put16 (header, zip64ExtraId);
    put16 (header, 24);
    put64 (header, entry.size);
    put64 (header, entry.size);
    put64 (header, entry.offset);
    return header.getMemoryBlock();
}

/** One entry of the plain layout: 32-bit sizes and offsets, every field known before the data. */
struct PlainEntry
{
    juce::String path;
    juce::Time time;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint32_t packedSize = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

/** The fields the local and the central header share, from "version needed" to the extra length. */
void putPlainFields (juce::MemoryOutputStream& out, const PlainEntry& entry)
{
    const auto dos = dosTimeAndDate (entry.time);
    put16 (out, entry.method == deflated ? deflateVersion : storedVersion);
    put16 (out, utf8NamesFlag);
    put16 (out, entry.method);
    put16 (out, dos.time);
    put16 (out, dos.date);
    put32 (out, entry.crc);
    put32 (out, entry.packedSize);
    put32 (out, entry.size);
    put16 (out, nameLength (entry.path));
    put16 (out, 0);
}

juce::MemoryBlock plainLocalHeader (const PlainEntry& entry)
{
    juce::MemoryOutputStream header;
    put32 (header, 0x04034b50);
    putPlainFields (header, entry);
    putName (header, entry.path);
    return header.getMemoryBlock();
}

juce::MemoryBlock plainDirectoryHeader (const PlainEntry& entry)
{
    juce::MemoryOutputStream header;
    put32 (header, 0x02014b50);
    put16 (header, deflateVersion);
    putPlainFields (header, entry);
    put16 (header, 0);
    put16 (header, 0);
    put16 (header, 0);
    put32 (header, 0);
    put32 (header, entry.offset);
    putName (header, entry.path);
    return header.getMemoryBlock();
}

/** The end record of every archive, on one disk, without a comment. */
void putEndRecord (juce::MemoryOutputStream& out, std::uint32_t count, std::uint32_t directorySize, std::uint32_t directoryStart)
{
    put32 (out, 0x06054b50);
    put16 (out, 0);
    put16 (out, 0);
    put16 (out, count);
    put16 (out, count);
    put32 (out, directorySize);
    put32 (out, directoryStart);
    put16 (out, 0);
}

juce::MemoryBlock plainTrailer (std::size_t count, std::uint32_t directoryStart, std::uint32_t directoryEnd)
{
    juce::MemoryOutputStream record;
    putEndRecord (record, (std::uint32_t) count, directoryEnd - directoryStart, directoryStart);
    return record.getMemoryBlock();
}

/** The bytes of an entry's stream: those of a stream over memory as they are, others read. */
struct EntryBytes
{
    juce::MemoryBlock read;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    bool ok = true;
};

EntryBytes bytesOf (juce::InputStream* stream)
{
    EntryBytes bytes;
    if (auto* memory = dynamic_cast<juce::MemoryInputStream*> (stream); memory != nullptr && memory->getPosition() == 0)
    {
        bytes.data = static_cast<const std::uint8_t*> (memory->getData());
        bytes.size = memory->getDataSize();
        return bytes;
    }
    if (stream != nullptr)
    {
        juce::MemoryOutputStream all (bytes.read, false);
        bytes.ok = all.writeFromInputStream (*stream, -1) >= 0 && stream->isExhausted();
    }
    bytes.data = static_cast<const std::uint8_t*> (bytes.read.getData());
    bytes.size = bytes.read.getSize();
    return bytes;
}

juce::MemoryBlock trailer (std::int64_t count, std::int64_t directoryStart, std::int64_t directoryEnd)
{
    juce::MemoryOutputStream records;
    put32 (records, 0x06064b50);
    put64 (records, 44);
    put16 (records, zip64Version);
    put16 (records, zip64Version);
    put32 (records, 0);
    put32 (records, 0);
    put64 (records, count);
    put64 (records, count);
    put64 (records, directoryEnd - directoryStart);
    put64 (records, directoryStart);

    put32 (records, 0x07064b50);
    put32 (records, 0);
    put64 (records, directoryEnd);
    put32 (records, 1);

    putEndRecord (records, noCount16, noSize32, noSize32);
    return records.getMemoryBlock();
}
} // namespace

DosTimeAndDate dosTimeAndDate (juce::Time time)
{
    const auto year = time.getYear();
    const auto yearPart = year > 2107 ? 127 : year < 1980 ? 0 : year - 1980;
    DosTimeAndDate dos;
    dos.time = static_cast<std::uint16_t> (time.getHours() * 2048 + time.getMinutes() * 32 + time.getSeconds() / 2);
    dos.date = static_cast<std::uint16_t> (time.getDayOfMonth() + (time.getMonth() + 1) * 32 + yearPart * 512);
    return dos;
}

DawProjectArchive::DawProjectArchive (std::int64_t zip64Threshold) : threshold (zip64Threshold) {}

void DawProjectArchive::addEntry (std::unique_ptr<juce::InputStream> stream, int compressionLevel, const juce::String& path,
                                  juce::Time time)
{
    entries.push_back ({ std::move (stream), compressionLevel, path, time });
}

bool DawProjectArchive::writeToStream (juce::OutputStream& out)
{
    std::int64_t total = 0;

    for (const auto& entry : entries)
    {
        const auto length = entry.stream != nullptr ? entry.stream->getTotalLength() : 0;
        total += length < 0 ? threshold : std::min<std::int64_t> (length, threshold);

        if (total >= threshold)
            break;
    }

    if (total >= threshold || entries.size() > maxPlainZipEntries)
        return writeZip64 (out);

    return writePlain (out);
}

bool DawProjectArchive::writePlain (juce::OutputStream& out)
{
    const auto start = out.getPosition();
    std::vector<PlainEntry> written;
    written.reserve (entries.size());

    for (auto& entry : entries)
    {
        const auto stream = std::move (entry.stream);
        const auto bytes = bytesOf (stream.get());
        if (! bytes.ok)
            return false;

        PlainEntry record { entry.path, entry.time };
        record.size = static_cast<std::uint32_t> (bytes.size);
        record.offset = static_cast<std::uint32_t> (out.getPosition() - start);
        // A deflated entry is written piece by piece as it was packed: a copy of megabytes
        // joined in one would only be written once.
        std::vector<parallelDeflate::Piece> packed;
        std::size_t payloadSize = bytes.size;

        if (entry.compressionLevel > 0)
        {
            packed = parallelDeflate::deflatePieces (bytes.data, bytes.size, std::min (entry.compressionLevel, 9));
            if (packed.empty())
                return false;
            record.method = deflated;
            record.crc = parallelDeflate::crcOf (packed);
            payloadSize = 0;
            for (const auto& piece : packed)
                payloadSize += piece.bytes.size();
        }
        else
        {
            record.crc = tonvik::crc32Of (0, bytes.data, bytes.size);
        }

        record.packedSize = static_cast<std::uint32_t> (payloadSize);
        if (! send (out, plainLocalHeader (record)))
            return false;
        if (record.method != deflated && ! out.write (bytes.data, bytes.size))
            return false;
        for (const auto& piece : packed)
            if (! out.write (piece.bytes.data(), piece.bytes.size()))
                return false;

        written.push_back (std::move (record));
    }

    const auto directoryStart = static_cast<std::uint32_t> (out.getPosition() - start);

    for (const auto& record : written)
        if (! send (out, plainDirectoryHeader (record)))
            return false;

    const auto directoryEnd = static_cast<std::uint32_t> (out.getPosition() - start);
    return send (out, plainTrailer (written.size(), directoryStart, directoryEnd));
}

bool DawProjectArchive::writeZip64 (juce::OutputStream& out)
{
    const auto start = out.getPosition();
    std::vector<Written> written;
    written.reserve (entries.size());
    juce::HeapBlock<unsigned char> buffer (static_cast<std::size_t> (zip64CopyBufferBytes), true);

    for (auto& entry : entries)
    {
        Written record { entry.path, entry.time, 0, 0, out.getPosition() - start };

        if (! send (out, localHeader (entry.path, entry.time)))
            return false;

        std::uint32_t crc = 0;

        if (auto stream = std::move (entry.stream))
        {
            while (! stream->isExhausted())
            {
                const auto read = stream->read (buffer.get(), zip64CopyBufferBytes);

                if (read < 0)
                    return false;

                if (read == 0)
                    break;

                crc = tonvik::crc32Of (crc, buffer.get(), static_cast<std::size_t> (read));
                record.size += read;

                if (! out.write (buffer.get(), static_cast<std::size_t> (read)))
                    return false;
            }
        }

        record.crc = crc;

        if (! send (out, dataDescriptor (record.crc, record.size)))
            return false;

        written.push_back (std::move (record));
    }

    const auto directoryStart = out.getPosition() - start;

    for (const auto& record : written)
        if (! send (out, directoryHeader (record)))
            return false;

    const auto directoryEnd = out.getPosition() - start;
    return send (out, trailer (static_cast<std::int64_t> (written.size()), directoryStart, directoryEnd));
}

juce::String DawProjectArchive::embeddedPathOf (const juce::String& fullPath) const
{
    const auto found = embedded.find (fullPath);
    return found != embedded.end() ? found->second : juce::String();
}

void DawProjectArchive::rememberEmbedded (const juce::String& fullPath, const juce::String& archivePath)
{
    embedded[fullPath] = archivePath;
}

juce::StringArray DawProjectArchive::entryPaths() const
{
    juce::StringArray paths;

    for (const auto& entry : entries)
        paths.add (entry.path);

    return paths;
}
