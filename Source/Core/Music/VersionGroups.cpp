/*
 * Groups project versions with disjoint sets over input positions. Equal checksums, equal song
 * keys and name keys that match a song key are joined first; then each folder's projects are
 * compared pairwise by distinct clip hashes. As all steps join into the same forest, a match of
 * one kind extends groups found by another. Only at the end is each set of two or more turned into
 * a group id. The maps and hash lists hold views into the strings of `inputs`, which must stay
 * unchanged during the call.
 */
#include "Core/Music/VersionGroups.h"

#include <algorithm>
#include <numeric>
#include <string_view>

namespace tonvik
{
namespace
{
/** Disjoint sets over input positions. */
class Forest
{
public:
    // Each position starts as its own parent, which is also the mark of a root.
    explicit Forest (std::size_t size) : parent (size) { std::iota (parent.begin(), parent.end(), std::size_t { 0 }); }

    // Not const, because the search also shortens the path it walks.
    std::size_t root (std::size_t at)
    {
        while (parent[at] != at)
        {
            // Points the node at its grandparent, halving the path. With 3 -> 2 -> 1 -> 0, root
            // (3) sets parent[3] to 1, moves to 1 and ends at 0.
            parent[at] = parent[parent[at]];
            at = parent[at];
        }
        return at;
    }

    void join (std::size_t a, std::size_t b)
    {
        // The root of `b` survives. If both are already in one set, the assignment below makes
        // that root its own parent again and changes nothing.
        const auto rootB = root (b);
        parent[root (a)] = rootB;
    }

private:
    std::vector<std::size_t> parent;
};

// A floor beside the half rule: without it, two projects with one clip each would be joined by
// that single shared clip.
constexpr std::uint32_t minSharedClips = 5;

/** Compares the members of one folder by their distinct clip hashes; false when a limit
    stops it (checked before the pair table is allocated). */
bool joinSharedClips (const std::vector<std::size_t>& members, const std::vector<std::vector<std::string_view>>& hashes,
                      const VersionLimits& limits, Forest& forest)
{
    const auto m = members.size();
    if (m > limits.maxFolderProjects)
        return false;

    // Lists hold indexes into `members`, not input positions. Members are visited in order and
    // their hashes are distinct, so each list is strictly ascending.
    std::unordered_map<std::string_view, std::vector<std::uint32_t>> holders;
    for (std::size_t member = 0; member < m; ++member)
        for (const auto hash : hashes[members[member]])
            holders[hash].push_back (static_cast<std::uint32_t> (member));

    std::uint64_t incidences = 0;
    for (const auto& [hash, list] : holders)
    {
        // A hash held by c members adds one count to c * (c - 1) / 2 pairs, so 4 holders cost 6.
        // The sum bounds the work of the counting loop below.
        const std::uint64_t c = list.size();
        incidences += c * (c - 1) / 2;
        if (incidences > limits.maxSharedPairs)
            return false;
    }

    // Pair x < y sits at y * (y - 1) / 2 + x.
    std::vector<std::uint32_t> shared (m * (m - 1) / 2, 0);
    for (const auto& [hash, list] : holders)
        for (std::size_t j = 1; j < list.size(); ++j)
        {
            // The list ascends, so list[i] < y for i < j, as the table layout demands. The pair
            // (1, 3) lands at 3 * 2 / 2 + 1 = 4.
            const std::size_t y = list[j];
            const auto row = y * (y - 1) / 2;
            for (std::size_t i = 0; i < j; ++i)
                ++shared[row + list[i]];
        }

    for (std::size_t y = 1; y < m; ++y)
        for (std::size_t x = 0; x < y; ++x)
        {
            // Sizes 12 and 9 with 5 shared clips join, since 10 >= 9; sizes 12 and 11 with 5
            // shared do not, since 10 < 11.
            const std::uint64_t s = shared[y * (y - 1) / 2 + x];
            const std::uint64_t h = std::min (hashes[members[x]].size(), hashes[members[y]].size());
            if (s >= minSharedClips && 2 * s >= h)
                forest.join (members[x], members[y]);
        }
    return true;
}
} // namespace

VersionGroupsResult versionGroups (const std::vector<VersionInput>& inputs, const VersionLimits& limits)
{
    VersionGroupsResult result;
    const auto n = inputs.size();
    Forest forest (n);

    std::vector<std::vector<std::string_view>> hashes (n);
    for (std::size_t i = 0; i < n; ++i)
    {
        // A clip repeated within one project counts once, both as shared and towards the project's
        // size.
        auto& distinct = hashes[i];
        distinct.assign (inputs[i].clipHashes.begin(), inputs[i].clipHashes.end());
        std::sort (distinct.begin(), distinct.end());
        distinct.erase (std::unique (distinct.begin(), distinct.end()), distinct.end());
    }

    // The map keeps the first holder and each later one joins it, which links them all without
    // comparing every pair. Empty checksums are skipped, or all projects lacking one would form a
    // single group.
    std::unordered_map<std::string_view, std::size_t> firstWithChecksum;
    for (std::size_t i = 0; i < n; ++i)
        if (! inputs[i].checksum.empty())
            if (const auto [at, added] = firstWithChecksum.try_emplace (inputs[i].checksum, i); ! added)
                forest.join (i, at->second);

    // Must be filled completely before the name key loop reads it; otherwise a match would depend
    // on the order of the inputs.
    std::unordered_map<std::string_view, std::size_t> firstWithSongKey;
    for (std::size_t i = 0; i < n; ++i)
        if (! inputs[i].songKey.empty())
            if (const auto [at, added] = firstWithSongKey.try_emplace (inputs[i].songKey, i); ! added)
                forest.join (i, at->second);

    // The song file itself carries no song key; its name key ties it to its copies.
    for (std::size_t i = 0; i < n; ++i)
        if (inputs[i].songKey.empty() && ! inputs[i].nameKey.empty())
            if (const auto at = firstWithSongKey.find (inputs[i].nameKey); at != firstWithSongKey.end())
                forest.join (i, at->second);

    // Projects without clip hashes are left out, so they do not count towards the folder limit
    // either.
    std::unordered_map<std::string_view, std::vector<std::size_t>> byFolder;
    std::vector<std::string_view> folderOrder;
    for (std::size_t i = 0; i < n; ++i)
        if (! hashes[i].empty())
        {
            auto& members = byFolder[inputs[i].folder];
            // An empty list means the folder was just seen for the first time, so it enters
            // `folderOrder` once.
            if (members.empty())
                folderOrder.push_back (inputs[i].folder);
            members.push_back (i);
        }
    for (const auto folder : folderOrder)
    {
        // Both limits are checked before the first join, so a folder reported here gained no joins
        // from its clips.
        const auto& members = byFolder[folder];
        if (members.size() >= 2 && ! joinSharedClips (members, hashes, limits, forest))
            result.tooLargeFolders.emplace_back (folder);
    }
    std::sort (result.tooLargeFolders.begin(), result.tooLargeFolders.end());

    // Which position is the root depends on the join order, so it serves only as a temporary key
    // and never reaches the result.
    std::unordered_map<std::size_t, std::vector<std::size_t>> byRoot;
    for (std::size_t i = 0; i < n; ++i)
        byRoot[forest.root (i)].push_back (i);
    for (const auto& [root, group] : byRoot)
    {
        if (group.size() < 2)
            continue;
        // Ids 42, 7 and 19 in one set all map to 7, whatever order they came in.
        auto id = inputs[group.front()].id;
        for (const auto member : group)
            id = std::min (id, inputs[member].id);
        for (const auto member : group)
            result.groupOf[inputs[member].id] = id;
    }
    return result;
}
} // namespace tonvik
