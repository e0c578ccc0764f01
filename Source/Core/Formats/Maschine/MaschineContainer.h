#pragma once

#include <cstdint>
#include <string>

namespace tonvik::maschine
{
/** The tag at byte 12 of a project, and the refusal of a file whose head is no project's. */
inline constexpr const char* containerTag = "hsin";
inline constexpr const char* notAProject = "not a Maschine project";

/** Where the archive lies inside a project file. */
struct Container
{
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    /** The saving application's version; may be empty. */
    std::string version;
    /** Empty on success: notAProject or "corrupt Maschine container". */
    std::string error;
};

/** Walks the nested "DSIN" chunks of the "hsin" container to the one archive payload.

    Layout (integers unsigned little-endian; a chunk head is "DSIN", id, then either a u64
    length and u32 1 (short form, end = head + 8 + length) or u32 1 and a u64 length (long
    form, end = head + 20 + length)):
      0 u64 file length, 8 u32 1, 12 "hsin", 16 u64 1, 48 long chunk 118 ending at 140,
      202 "2SAMJORP", 210 u64 file length - 210, 218 u32 1, 222 "hsin", 226 u64 1,
      258 long chunk 101 ending at A; A: byte 0, u32 1, u32 n < 100, n UTF-16LE units of the
      version, u32 1, 3, 0; short chunk 108, u32 2, short chunk 121, u32 1, short chunk 116 to
      the file's end holding "hsin" at +24 and a long chunk 116 at +60 ending at H; H: byte 0,
      u32 1, u32 0, short chunk 109 to the same end with "hsin" at +20 and a long chunk 109 at
      +56 ending at L; L: u32 1, u64 P + 4, u32 P, the P payload bytes, 16 bytes to the end.
    Never throws. */
Container readContainer (const std::uint8_t* file, std::uint64_t length);
} // namespace tonvik::maschine
