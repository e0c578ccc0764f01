/*
 * Compares the clip contents of the projects that are still listed and turns the result into the
 * two sets the song builder asks: who shares a group, and who was compared at all. A project
 * without clip hashes, or in a folder reported as too large, is absent from the second set, so
 * having no group says nothing about it.
 */
#include "MusicDna/DnaVersionGroups.h"

#include "Core/Music/VersionGroups.h"

#include <algorithm>
#include <iterator>

DnaVersionGroups dnaVersionGroups (const TonvikVersionQueries::Loaded& loaded, const std::vector<DnaProject>& projects)
{
    std::unordered_set<std::int64_t> listed;
    listed.reserve (projects.size());
    for (const auto& project : projects)
        listed.insert (project.id);

    // Copying the clip hashes of a whole library costs, so only a library with projects taken
    // out is copied.
    const auto isListed = [&] (const tonvik::VersionInput& input) { return listed.contains (input.id); };
    std::vector<tonvik::VersionInput> someInputs;
    const bool allListed = std::all_of (loaded.inputs.begin(), loaded.inputs.end(), isListed);
    if (! allListed)
        std::copy_if (loaded.inputs.begin(), loaded.inputs.end(), std::back_inserter (someInputs), isListed);
    // Both choices are existing vectors, so this binds a reference and copies nothing.
    const auto& inputs = allListed ? loaded.inputs : someInputs;

    auto result = tonvik::versionGroups (inputs, { 5000, 100'000'000 });

    DnaVersionGroups groups;
    groups.groupOf = std::move (result.groupOf);
    const auto& leftOut = result.tooLargeFolders;
    // The binary search relies on `tooLargeFolders` being sorted.
    for (const auto& input : inputs)
        if (! input.clipHashes.empty() && ! std::binary_search (leftOut.begin(), leftOut.end(), input.folder))
            groups.compared.insert (input.id);
    return groups;
}
