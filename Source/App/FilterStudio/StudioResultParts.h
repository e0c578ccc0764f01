#pragma once

#include "App/FilterStudio/StudioFeature.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

/** What one mode's result builder hands the combined list of clips and files instead of
    showing it: its tiles and the counts the combined filter panel adds up. */
struct StudioFeature::StudioResultParts
{
    std::vector<StudioTileView> tiles;
    /** Clip groups: the groups' DAW counts; files: files per DAW key. */
    std::map<std::string, std::int32_t> programs;
    /** Tile id to clips of the group, or to clip and instrument uses of the file. */
    std::unordered_map<long long, std::int64_t> usesById;
    /** Items used in two or more projects. */
    std::int32_t several = 0;
    std::int32_t unnamed = 0;
    std::map<std::string, std::int32_t> keys;
    /** Items hidden only because they have no key. */
    std::int32_t missingKey = 0;
    std::int32_t emptyHidden = 0;
    std::set<std::int64_t> projects;
};
