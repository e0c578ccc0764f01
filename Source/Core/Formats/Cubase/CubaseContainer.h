#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A Cubase or Nuendo project file, w = 4 after "RIFF" and 8 after "RIF2" (Cubase 15 on):
//   0      "RIFF" or "RIF2"
//   4      length of w bytes: the file size less 8 + w in real files; only a file whose chunks
//          end before it is taken as cut off
//   4 + w  "NUND"
//   8 + w  pairs of chunks up to the end of the file:
//            "ROOT", length of w bytes, then two texts of a u32 count each: archive name
//            and class
//            "ARCH", length of w bytes, then the archive's bytes
// The archives' own integers have the same width w. All numbers are big-endian.
namespace tonvik
{
/** The head's tags, and the refusal of a file whose head has them not. */
inline constexpr char cubaseRiffTag[] = "RIFF";
inline constexpr char cubaseRif2Tag[] = "RIF2";
inline constexpr char cubaseFormTag[] = "NUND";
inline constexpr const char* cubaseNotAContainer = "not a Cubase project container";

/** One named archive of the file. */
struct CubaseArchiveChunk
{
    std::string name;
    std::string className;

    /** File offset of the archive's first byte; archive positions count from it. */
    std::uint64_t dataOffset = 0;
    std::uint64_t dataLength = 0;

    /** The file ends inside the archive: dataLength counts only the bytes that are there. */
    bool cutOff = false;

    bool operator== (const CubaseArchiveChunk&) const = default;
};

struct CubaseContainer
{
    /** 4 or 8 bytes: the chunk lengths and the archives' integers. */
    int width = 4;
    std::vector<CubaseArchiveChunk> archives;

    /** The archive of this name, or null. */
    const CubaseArchiveChunk* find (const std::string& name) const noexcept;
};

/** Reads the chunk layout; an empty text on success, else "not a Cubase project container" for
    a wrong head or "Container byte N: ..." for a chunk head that does not fit, no chunk at all
    or chunks that end before the length the head gives. An archive that
    the file's end cuts short is kept, marked cut off, as the last one, so that its own reading
    can tell where the bytes end. */
std::string readCubaseContainer (const std::uint8_t* bytes, std::size_t length, CubaseContainer& container);
} // namespace tonvik
