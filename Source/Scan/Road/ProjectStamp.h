#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>

namespace ProjectScan
{
/** When a project last changed and how large it is, as the scan compares it with the stored stamp. */
struct ProjectStamp
{
    /** Milliseconds since 1970-01-01 UTC, as the file system reports the modification time. */
    std::int64_t modified = 0;

    /** Bytes. */
    std::int64_t size = 0;

    /** Empty on success; when set, both numbers are 0. */
    std::string error;
};

/** The stamp of a project file or bundle. A LUNA package: its database, with the later time and
    the added size of the database's "-wal" file when there is one. A Logic or GarageBand bundle:
    its project data, with the later time and the added size of its project information. A
    Sidplayer song: the same with its one stereo file of the same name, when there is one. Any
    other path: its own time and size (0 for a folder or a missing file). Only reads. */
ProjectStamp projectStamp (const juce::File& file);
} // namespace ProjectScan
