#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

/** Above this many bytes in all, or above maxPlainZipEntries entries, an archive is written
    with zip64 records: the plain layout keeps 32-bit sizes and 16-bit counts. */
inline constexpr std::int64_t dawProjectZip64Threshold = 3500000000;

/** Most entries an archive of the plain layout is given. */
inline constexpr std::size_t maxPlainZipEntries = 60000;

/** Bytes each zip64 entry is copied through, so an entry is never held whole in memory. */
inline constexpr int zip64CopyBufferBytes = 1048576;

/** The files of one DAWproject archive, collected as streams and written once as a zip.
    Belongs to one writer call on one thread. */
class DawProjectArchive
{
public:
    struct Entry
    {
        std::unique_ptr<juce::InputStream> stream;

        /** 0 stored, 1 to 9 a deflate level; the zip64 writer stores every entry. */
        int compressionLevel = 0;

        /** Inside the archive, "/" between folders. */
        juce::String path;
        juce::Time time;
    };

    explicit DawProjectArchive (std::int64_t zip64Threshold);

    /** Appends an entry; the archive owns the stream from now on. */
    void addEntry (std::unique_ptr<juce::InputStream> stream, int compressionLevel, const juce::String& path, juce::Time time);

    /** Writes every entry in order and the central directory; the streams are used up, so
        an archive is written once. Each entry is read whole and written after a header that
        holds its CRC and sizes, a deflated one packed in pieces on several threads when it is
        large. The zip64 writer takes over at the size threshold, for more than
        maxPlainZipEntries entries, or when a stream cannot tell its length. */
    bool writeToStream (juce::OutputStream& out);

    /** The zip64 writer alone: every entry stored, with data descriptors and 8-byte sizes.
        Stops at the first failed write or read; what was written stays in `out`. */
    bool writeZip64 (juce::OutputStream& out);

    /** The archive path a sample file was embedded under; empty when it was not. */
    juce::String embeddedPathOf (const juce::String& fullPath) const;

    /** Records (or replaces) the archive path of a sample file. */
    void rememberEmbedded (const juce::String& fullPath, const juce::String& archivePath);

    /** The paths of the entries, in writing order. */
    juce::StringArray entryPaths() const;

private:
    bool writePlain (juce::OutputStream& out);

    std::int64_t threshold;
    std::vector<Entry> entries;
    std::map<juce::String, juce::String> embedded;

    JUCE_DECLARE_NON_COPYABLE (DawProjectArchive)
};

/** A zip entry's DOS time and date (local time): seconds in two-second steps; a year after
    2107 counts as 2107 and one before 1980 keeps only month and day. */
struct DosTimeAndDate
{
    std::uint16_t time = 0;
    std::uint16_t date = 0;
};

DosTimeAndDate dosTimeAndDate (juce::Time time);
