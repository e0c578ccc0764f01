#pragma once

#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** True when the bytes start with the magic of Live's old binary set format: AB 1E 56 78
    (little-endian) or AB 1E 12 34 (big-endian). */
bool isAbletonBinary (const std::uint8_t* bytes, std::size_t size) noexcept;

/** The most elements one read may build, whatever the file's size. A field of a class without
    fields costs no bytes, so nested plans could otherwise build far more elements than the
    file has bytes. */
constexpr std::size_t maxAbletonBinaryElements = 4'000'000;

/** Elements one read may build per byte of the file, below maxAbletonBinaryElements. */
constexpr std::size_t abletonBinaryElementsPerByte = 64;

/** The deepest nesting of objects a read follows; an entry of a collection counts two levels. */
constexpr int maxAbletonBinaryDepth = 256;

struct AbletonBinaryResult
{
    /** An "Ableton" root with one "LiveSet" child, shaped like a set read from XML; present
        exactly when `error` is empty. */
    std::optional<XmlNode> tree;

    /** What the shaping could not carry over; empty after a failure. */
    std::vector<ImportFinding> findings;

    /** Empty on success; an English reason naming the byte or class otherwise. */
    std::string error;
};

/** Reads an old binary Live set: its build plans, then the root object's values field by field,
    into the tree a set read from XML has, and shapes the result for the Live set converter. Pure;
    every format error is the `error` text, only a failed allocation throws. */
AbletonBinaryResult readAbletonBinary (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik
