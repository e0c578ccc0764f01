#pragma once

#include "Core/AudioFiles/AudioHeader.h"

#include <functional>
#include <optional>
#include <string>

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

/** A converter's question about one sample path to the disk; an empty function stands for
    no lookup at all, and then nothing is reported missing. */
using SampleLookup = std::function<SampleFile (const std::string& path)>;
} // namespace tonvik
