#pragma once

#include "Core/Model/Project.h"

#include <cstdint>

namespace tonvik
{
/** The tally of one project, as the library scan counts it. */
struct ProjectCounts
{
    std::int32_t tracks = 0;
    std::int32_t scenes = 0;

    /** Notes of all notes contents of all clips, inner clips included. */
    std::int64_t notes = 0;

    /** Distinct non-empty audio paths, inner clips included; compared byte for byte. */
    std::int32_t audioFiles = 0;

    bool operator== (const ProjectCounts&) const = default;
};

ProjectCounts countProject (const Project& project);
} // namespace tonvik
