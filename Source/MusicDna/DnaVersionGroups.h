#pragma once

#include "Library/Queries/QueriesVersions.h"
#include "MusicDna/Reading/DnaProjectRead.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

/** What the clip contents say about which projects are versions of one song. */
struct DnaVersionGroups
{
    /** Project id to group id (the group's smallest project id), only for projects that share
        a group with another. */
    std::unordered_map<std::int64_t, std::int64_t> groupOf;

    /** Projects whose clips were compared at all: they have a clip content hash and their
        folder was within the limits of the comparison. */
    std::unordered_set<std::int64_t> compared;
};

/** Groups the listed projects alone, so that projects taken out of Music DNA join no song. */
DnaVersionGroups dnaVersionGroups (const TonvikVersionQueries::Loaded& loaded, const std::vector<DnaProject>& projects);
