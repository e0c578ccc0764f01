#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/*  A Tracktion project catalogue (".tracktion" beside the edits) lists the project's objects
    under ids; audio clips may name their file by "project id/item id" instead of a path.
    Layout, all integers little-endian 32-bit unsigned, offsets from the file start:
      0  "TP01"
      4  project id
      8  index start: offset of the object index
      12 index end: offset just behind it (anything after it is ignored)
      16 property count, then from 20 the properties: a NUL-terminated name, a value length
         L >= 1 and L bytes whose last is NUL
      the objects, without gaps, ending exactly at the index start: four NUL-terminated texts
         (the second is the type, "wave" for an audio file; the fourth the file's path), then an
         8-byte double, the file's length in seconds
      index start: the entry count, then per entry the object id and the object's offset
    Texts are bytes, not decoded. */
namespace tonvik
{
/** One object of the catalogue. */
struct TracktionProjectItem
{
    std::uint32_t id = 0;
    std::string firstText;
    std::string type;
    std::string thirdText;

    /** As stored: absolute, or relative to the catalogue's folder, with either separator. */
    std::string file;

    /** Seconds; finite and not negative. */
    double length = 0.0;

    bool operator== (const TracktionProjectItem&) const = default;
};

struct TracktionProjectFile
{
    std::uint32_t projectId = 0;
    std::vector<std::pair<std::string, std::string>> properties;

    /** Only the objects of type "wave", in ascending order of their offsets. */
    std::vector<TracktionProjectItem> items;

    bool operator== (const TracktionProjectFile&) const = default;
};

/** The catalogue, or the error "The Tracktion TP01 catalog could not be read". */
struct TracktionProjectRead
{
    std::optional<TracktionProjectFile> file;
    std::string error;
};

/** The file an audio clip's catalogue id names. */
struct TracktionCatalogSource
{
    /** The item's file with "/" separators. */
    std::string path;

    /** The item's length, when it is above 0. */
    std::optional<double> length;

    bool operator== (const TracktionCatalogSource&) const = default;
};

/** Reads a catalogue; every malformation refuses the whole file. `bytes` may be null only when
    `length` is 0. Pure. */
TracktionProjectRead readTracktionProjectFile (const std::uint8_t* bytes, std::size_t length);

/** The (project id, item id) of a source "project/item": exactly one "/" with hexadecimal
    digits on both sides, each value below 2^32; nothing for anything else. */
std::optional<std::pair<std::uint32_t, std::uint32_t>> tracktionCatalogAddress (const std::string& source);

/** The "wave" item the source's address names in this catalogue; nothing when the source has
    no address, names another project or an item the catalogue does not list. */
std::optional<TracktionCatalogSource> resolveTracktionCatalogSource (const TracktionProjectFile& catalogue, const std::string& source);
} // namespace tonvik
