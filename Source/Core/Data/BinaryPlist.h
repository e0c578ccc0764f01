#pragma once

#include "Core/Data/BinaryPlistFrame.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tonvik
{
/** Most objects one read builds. Each costs about a hundred bytes in the tree, so this keeps a
    file of tiny objects from costing gigabytes; real property lists hold a few thousand. */
inline constexpr std::uint64_t maxBinaryPlistObjects = 4194304;

/** Most bytes of strings and data one read may copy out. Repeated references copy an object
    each time, so this, not the file size, bounds what a small hostile file can cost. */
inline constexpr std::size_t maxBinaryPlistContentBytes = 134217728; // 128 MiB

/** One object of a binary property list. A plain value owning its children. */
struct PlistObject
{
    enum class Kind
    {
        boolean,
        integer,
        real,
        data,
        string,
        array,
        dictionary
    };

    // Defined in the source: deciding inline whether the members can be default-constructed
    // would need std::pair<std::string, PlistObject> complete too early.
    PlistObject() noexcept;

    Kind kind = Kind::boolean;

    bool boolean = false;

    /** 8-byte integers as stored (signed); 1-, 2- and 4-byte integers are unsigned. */
    std::int64_t integer = 0;

    /** Finite; single precision is widened. */
    double real = 0.0;

    /** Strings in UTF-8; data as its bytes. */
    std::string bytes;

    /** Array elements in order. */
    std::vector<PlistObject> items;

    /** Dictionary entries in stored order; a repeated key is kept as stored. */
    std::vector<std::pair<std::string, PlistObject>> entries;

    /** The value of the first entry with exactly this key, or nullptr (also for non-dictionaries). */
    const PlistObject* find (const std::string& key) const noexcept;
};

/** What readBinaryPlist returns. */
struct BinaryPlistRead
{
    /** Present exactly when `error` is empty. */
    std::optional<PlistObject> root;

    /** English text beginning with "property list"; empty on success. */
    std::string error;
};

/** Reads a "bplist00" property list held in memory into a tree.
    Refused: sizes outside [minBinaryPlistBytes, maxBinaryPlistBytes], an inconsistent trailer or
    offset table ("property list: invalid offset table"), objects outside the object area, null,
    fill, date, UID, set and 16-byte integer objects, infinite or NaN reals, strings holding
    control characters other than tab, line feed and carriage return (or U+FFFE, U+FFFF, unpaired
    surrogates), non-string dictionary keys, reference cycles, nesting past maxBinaryPlistDepth,
    more objects built than twice the stored count plus 16 or than maxBinaryPlistObjects
    (repeated references count each time), and more than maxBinaryPlistContentBytes of content. Pure and thread-safe; never throws for bad input. */
BinaryPlistRead readBinaryPlist (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik
