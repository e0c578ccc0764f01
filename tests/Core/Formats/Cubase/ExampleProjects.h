#pragma once

#include "Support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tonvik::test::cubase
{
/** The complete example projects of the shared Cubase fixtures (not the truncated ones), by
    file name in name order, with their bytes. */
inline std::vector<std::pair<std::string, std::vector<unsigned char>>> exampleProjects (const std::filesystem::path& folder)
{
    std::vector<std::pair<std::string, std::vector<unsigned char>>> projects;
    for (const auto& file : std::filesystem::directory_iterator (folder))
        if (const auto name = file.path().filename().string(); name.starts_with ("fgimian-Example") && file.path().extension() == ".cpr")
            projects.emplace_back (name, readBytes (file.path()));
    std::sort (projects.begin(), projects.end());
    return projects;
}
} // namespace tonvik::test::cubase
