#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Small Cubase archives and project files written the way the format lays them out, for the
// reader's tests.
namespace tonvik::test::cubase
{
using Bytes = std::vector<std::uint8_t>;

class ArchiveWriter
{
public:
    explicit ArchiveWriter (int archiveWidth = 4) : w (archiveWidth) {}

    const int w;
    Bytes bytes;

    std::size_t size() const { return bytes.size(); }

    ArchiveWriter& raw (std::string_view text)
    {
        bytes.insert (bytes.end(), text.begin(), text.end());
        return *this;
    }

    ArchiveWriter& u8 (std::uint8_t v)
    {
        bytes.push_back (v);
        return *this;
    }

    ArchiveWriter& be (std::uint64_t v, int width)
    {
        for (int i = width - 1; i >= 0; --i)
            bytes.push_back (static_cast<std::uint8_t> (v >> (8 * i)));
        return *this;
    }

    ArchiveWriter& u16 (std::uint16_t v) { return be (v, 2); }
    ArchiveWriter& u32 (std::uint32_t v) { return be (v, 4); }
    ArchiveWriter& integer (std::uint64_t v) { return be (v, w); }
    ArchiveWriter& real (double v) { return be (std::bit_cast<std::uint64_t> (v), 8); }
    ArchiveWriter& zeros (std::size_t n) { return raw (std::string (n, '\0')); }

    /** A 4-byte counted text, written as given (add the zero byte where the format has one). */
    ArchiveWriter& string (std::string_view text)
    {
        u32 (static_cast<std::uint32_t> (text.size()));
        return raw (text);
    }

    std::uint64_t topBit() const { return std::uint64_t { 1 } << (8 * w - 1); }
    std::uint64_t allOnes() const { return w == 8 ? ~std::uint64_t { 0 } : (std::uint64_t { 1 } << (8 * w)) - 1; }

    /** A class declaration (-1 when `full`, else -2) with its name, zero and version word;
        gives the marker's position. */
    std::size_t declare (std::string_view className, bool full = true)
    {
        const auto at = size();
        integer (full ? allOnes() : allOnes() - 1);
        u32 (static_cast<std::uint32_t> (className.size() + 1));
        raw (className).u8 (0).u16 (0);
        return at;
    }

    /** A reference to the class declared at `marker`. */
    ArchiveWriter& classReference (std::size_t marker) { return integer (topBit() | marker); }

    /** Opens an object of a new class; gives the position of its length field (its key). */
    std::size_t open (std::string_view className)
    {
        declare (className);
        return openLength();
    }

    /** Opens an object whose class was declared at `marker`. */
    std::size_t openAs (std::size_t marker)
    {
        classReference (marker);
        return openLength();
    }

    /** Opens an object with a placeholder length after a marker already written. */
    std::size_t openLength()
    {
        const auto at = size();
        integer (0);
        open_.push_back (at);
        return at;
    }

    /** Closes the object opened last: its length becomes what was written since. */
    ArchiveWriter& close()
    {
        const auto at = open_.back();
        open_.pop_back();
        const auto length = size() - at - static_cast<std::size_t> (w);
        for (int i = 0; i < w; ++i)
            bytes[at + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (length >> (8 * (w - 1 - i)));
        return *this;
    }

    /** An object of a new class holding `content`; gives its key. */
    std::size_t object (std::string_view className, const Bytes& content = {})
    {
        const auto key = open (className);
        bytes.insert (bytes.end(), content.begin(), content.end());
        close();
        return key;
    }

    /** The 26-byte event head. */
    ArchiveWriter& eventHead (std::uint16_t flags, double start, double length, double offset)
    {
        return u16 (flags).real (start).real (length).real (offset);
    }

private:
    std::vector<std::size_t> open_;
};

/** One archive chunk of a project file. */
struct Chunk
{
    std::string name;
    std::string className;
    Bytes data;
};

/** A project file as Cubase writes it: head, then a ROOT and an ARCH chunk per archive, their
    lengths and the head's length of the archives' width ("RIFF" 4 bytes, "RIF2" 8). */
inline Bytes projectFile (int width, const std::vector<Chunk>& chunks)
{
    ArchiveWriter file (width);
    file.raw (width == 8 ? "RIF2" : "RIFF").integer (0).raw ("NUND");
    for (const auto& chunk : chunks)
    {
        file.raw ("ROOT").integer (8 + chunk.name.size() + chunk.className.size());
        file.string (chunk.name).string (chunk.className);
        file.raw ("ARCH").integer (chunk.data.size());
        file.bytes.insert (file.bytes.end(), chunk.data.begin(), chunk.data.end());
    }
    // Real files store the size less the head up to "NUND".
    const auto size = file.size() - 8 - static_cast<std::size_t> (width);
    for (int i = 0; i < width; ++i)
        file.bytes[4 + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (size >> (8 * (width - 1 - i)));
    return file.bytes;
}

/** The version archive of a project written by `application` at `version`. */
inline Bytes versionArchive (int width, std::string_view application, std::string_view version)
{
    ArchiveWriter a (width);
    a.declare ("CmObject", false);
    a.open ("PAppVersion");
    a.string (std::string (application) + '\0').string ("Version " + std::string (version) + '\0').string ("Jan 1 2025\0");
    a.close();
    return a.bytes;
}
} // namespace tonvik::test::cubase
