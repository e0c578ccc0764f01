#pragma once

// What a damaged copy of a real project must give when a scan reads it: a refusal with nothing
// half-read behind it, or exactly what the whole file gives.

#include "Core/Model/Project.h"
#include "Scan/Road/ProjectFile.h"

#include <gtest/gtest.h>

#include <string>

namespace tonvik::test::damaged
{
/** The project without the facts of the file it was read from, which differ between copies. */
inline Project withoutFileFacts (Project project)
{
    project.sourceChecksum.clear();
    project.sourceModified = 0;
    project.sourceSize = 0;
    return project;
}

/** Refused, or read as the whole file reads: damage that changes what a file reads is never
    taken for a sound project. */
inline void expectRefusedOrWhole (const ProjectScan::FileResult& damaged, const ProjectScan::FileResult& whole, const std::string& what)
{
    if (! damaged.error.empty())
    {
        EXPECT_EQ (damaged.project, Project()) << what << ": " << damaged.error;
        return;
    }
    EXPECT_EQ (withoutFileFacts (damaged.project), withoutFileFacts (whole.project))
        << what << ": read as " << damaged.project.tracks.size() << " tracks and " << damaged.project.clips.size() << " clips, not as the whole file";
}
} // namespace tonvik::test::damaged
