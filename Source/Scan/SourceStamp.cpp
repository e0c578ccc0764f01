/*
 * Identifies a file's state by its size and its modification time in milliseconds, written like
 * "2048 1500", with nullopt for anything but an existing file.
 */
#include "Scan/SourceStamp.h"

namespace tonvik
{
std::string SourceStamp::text() const
{
    return std::to_string (size) + " " + std::to_string (modified);
}

std::optional<SourceStamp> sourceStampOf (const juce::File& file)
{
    if (! file.existsAsFile())
        return std::nullopt;
    return SourceStamp { file.getSize(), file.getLastModificationTime().toMilliseconds() };
}
} // namespace tonvik
