#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <string>

namespace ProjectScan
{
/** The checksum of a LUNA session: SHA-256, as 64 lower-case hex digits, of the database's bytes
    followed by those of its "-wal" file when there is one. Empty when a file cannot be opened as
    a regular file, falls short of its size, or when either file changed size while it was read
    (a "-wal" that appeared or went included), so a session in the middle of a save never
    matches a stored checksum. `whileReading` runs once the bytes are hashed, before the sizes
    are looked at again (for tests). Only reads. */
std::string lunaSourceChecksum (const juce::File& database, const std::function<void()>& whileReading = {});
} // namespace ProjectScan
