/*
 * Decides which stored choice, if any, answers the question for a missing sample. A key carries
 * the stored path and size text, plus whether the path is absolute on some system. The table first
 * tries the row scoped to the project and then, if the key allows it, the row with an empty scope.
 * Both tries are exact lookups in one map ordered by scope, path and size text.
 */
#include "Scan/Samples/SampleChoiceTable.h"

#include "Scan/Samples/MissingSamples.h"

#include <utility>

namespace
{
bool startsFileUrl (const std::string& path)
{
    static constexpr char prefix[] = "file:";
    if (path.size() < 5)
        return false;
    for (std::size_t i = 0; i < 5; ++i)
    {
        auto c = path[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char> (c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

bool absoluteAnywhere (const std::string& path)
{
    return ProjectScan::foreignAbsolutePath (path) || startsFileUrl (path) || (! path.empty() && path[0] == '/');
}
} // namespace

SampleChoiceKey SampleChoiceKey::of (std::string path, std::string size)
{
    // Must be worked out before the return line moves the path away.
    const bool anywhere = absoluteAnywhere (path);
    return { std::move (path), std::move (size), anywhere };
}

SampleChoiceKey SampleChoiceKey::inProject (std::string path, std::string size)
{
    return { std::move (path), std::move (size), false };
}

SampleChoiceTable::SampleChoiceTable (const std::vector<SampleChoice>& choices)
{
    // try_emplace leaves a row that is already there untouched, so the earliest of equal choices
    // wins.
    for (const auto& choice : choices)
        rows.try_emplace ({ choice.scope, choice.lookupPath, choice.lookupSize }, choice);
}

const SampleChoice* SampleChoiceTable::find (const std::string& scope, const SampleChoiceKey& key) const
{
    if (key.path.empty())
        return nullptr;

    // Rows for every project are stored under the empty scope. Without this test, a key with
    // anyProject false could reach them through an empty project scope.
    if (! scope.empty())
        if (const auto found = rows.find ({ scope, key.path, key.size }); found != rows.end())
            return &found->second;

    if (key.anyProject)
        if (const auto found = rows.find ({ std::string(), key.path, key.size }); found != rows.end())
            return &found->second;

    return nullptr;
}
