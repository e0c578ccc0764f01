#pragma once

#include "Scan/Samples/SampleStream.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <string>

namespace tonvik
{
/** The zip view of a project file, through which the scan and the readers open its entries.
    Streams made by `entry` stay readable after the archive is gone. */
class ProjectArchive final : public SampleSource
{
public:
    /** Opens the archive over the source. The zip content is not examined here: a file that
        is no zip archive simply has no entries. */
    explicit ProjectArchive (std::unique_ptr<juce::InputSource> source);

    /** The archive of a project file, read only while it is a regular file. */
    static ProjectArchive ofFile (const juce::File& project);

    /** Empty when the archive is usable, else why not ("the project file is gone"). */
    const std::string& error() const noexcept { return openError; }

    /** A stream over the entry of exactly this name (case-sensitive, as stored), or no stream
        and the archive's own error, or "the archive does not contain this entry". */
    SampleStream entry (const std::string& entryName) const override;

private:
    std::string openError;
    std::shared_ptr<juce::ZipFile> zip;
};
} // namespace tonvik
