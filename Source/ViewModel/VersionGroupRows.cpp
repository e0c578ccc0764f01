/*
 * Folds rows in two passes: the first collects the row indices of each group and sorts them newest
 * first, the second walks the input once and moves rows into the result. A group appears where its
 * newest row stood, so A (older), B (ungrouped), C (newest) becomes B, C, and then A if the group
 * is open.
 */
#include "ViewModel/VersionGroupRows.h"

#include <algorithm>

std::vector<ProjectRowView> withVersionGroups (std::vector<ProjectRowView> rows,
                                               const std::unordered_map<juce::String, std::int64_t>& groupByUid,
                                               const std::set<std::int64_t>& openGroups, const juce::String& keepUid)
{
    // Group id of every input row, 0 for none; members of each group in input order.
    std::vector<std::int64_t> groupOfRow (rows.size(), 0);
    std::unordered_map<std::int64_t, std::vector<std::size_t>> members;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (const auto found = groupByUid.find (rows[i].uid); found != groupByUid.end() && found->second != 0)
        {
            groupOfRow[i] = found->second;
            members[found->second].push_back (i);
        }
    if (members.empty())
        return rows;

    // Only the indices are sorted; the rows stay in place, so the second pass still sees the
    // caller's order.
    for (auto& [group, list] : members)
        std::sort (list.begin(), list.end(), [&rows] (std::size_t a, std::size_t b)
        {
            if (rows[a].sourceModified != rows[b].sourceModified)
                return rows[a].sourceModified > rows[b].sourceModified;
            // Exact comparison by code point, not the locale's.
            return rows[a].path.compare (rows[b].path) > 0;
        });

    std::vector<ProjectRowView> shown;
    shown.reserve (rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const auto group = groupOfRow[i];
        const auto found = group != 0 ? members.find (group) : members.end();
        if (found == members.end() || found->second.size() < 2)
        {
            shown.push_back (std::move (rows[i]));
            continue;
        }
        const auto& list = found->second;
        // An older version is skipped wherever it stands and is placed only when the loop reaches
        // its lead. Until then no row of the group has been moved from, so the uid check below
        // still reads intact rows.
        if (list.front() != i)
            continue;

        bool open = openGroups.count (group) != 0;
        if (! open && keepUid.isNotEmpty())
            open = std::any_of (list.begin() + 1, list.end(), [&] (std::size_t older) { return rows[older].uid == keepUid; });

        auto& lead = shown.emplace_back (std::move (rows[i]));
        lead.versionGroupId = group;
        lead.olderVersionCount = static_cast<std::int32_t> (list.size() - 1);
        lead.versionGroupOpen = open;
        // The older rows of a closed group are left out of the result; only the lead's count tells
        // of them.
        if (! open)
            continue;
        for (auto older = list.begin() + 1; older != list.end(); ++older)
        {
            auto& row = shown.emplace_back (std::move (rows[*older]));
            row.versionGroupId = group;
            row.isOlderVersion = true;
        }
    }
    return shown;
}
