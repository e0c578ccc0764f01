#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string>

namespace tonvik
{
/** What decides whether a file derived from a source file (a cached waveform, an unpacked
    sample) still holds for it: the source's size and modification time. */
struct SourceStamp
{
    std::int64_t size = 0;

    /** Milliseconds since 1970. */
    std::int64_t modified = 0;

    /** "<size> <modified>", the form kept beside unpacked samples. */
    std::string text() const;

    bool operator== (const SourceStamp&) const = default;
};

/** The stamp of a file as it is now; nothing when it is not a file. */
std::optional<SourceStamp> sourceStampOf (const juce::File& file);

/** The same for a full path in UTF-8, for callers that keep the path rather than a File. */
std::optional<SourceStamp> sourceStampAt (const char* path);
} // namespace tonvik
