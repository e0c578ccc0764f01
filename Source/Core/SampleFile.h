#pragma once

#include "Core/AudioHeader.h"

#include <optional>

namespace tonvik
{
/** What a converter's sample lookup learns about one referenced file. */
struct SampleFile
{
    /** The path names an existing file (a folder does not count). */
    bool exists = false;

    /** Present when the file's header was read without error. */
    std::optional<AudioHeader> header;

    bool operator== (const SampleFile&) const = default;
};
} // namespace tonvik
