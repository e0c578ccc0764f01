#include "Core/Formats/Bitwig/ShownTrackNames.h"

#include "Core/Formats/Bitwig/BitwigIds.h"
#include "Core/Formats/Bitwig/BitwigReader.h"
#include "Core/Formats/Bitwig/ObjectNavigation.h"

#include <set>

namespace tonvik::bitwig
{
namespace
{
/** Pre-order with a stack of its own: a group's name, then its two lists; a nested group's
    master takes no place, as in the track structure. */
std::vector<std::string> namesBelow (const BwDocument& tree, const BwObject& project)
{
    std::vector<std::string> names;
    std::set<const BwObject*> visited { &project };
    std::vector<const BwObject*> pending;

    const auto pushChildren = [&] (const BwObject& group)
    {
        auto children = tree.childList (group, shown::tracks);
        const auto more = tree.childList (group, shown::effectTracks);
        children.insert (children.end(), more.begin(), more.end());
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            if (*child != nullptr)
                pending.push_back (*child);
    };

    pushChildren (project);
    while (! pending.empty())
    {
        const auto* entry = pending.back();
        pending.pop_back();
        if (! visited.insert (entry).second)
            return {};
        names.emplace_back (textOf (tree, *entry, shown::name).value_or (std::string_view {}));
        pushChildren (*entry);
    }

    if (const auto* master = referenceOf (tree, project, shown::master); master != nullptr && visited.insert (master).second)
        names.emplace_back (textOf (tree, *master, shown::name).value_or (std::string_view {}));
    return names;
}
} // namespace

std::vector<std::string> shownTrackNames (const BwDocument& document)
{
    for (const auto& [key, value] : document.meta)
    {
        if (key != "structure" || value.kind != BwKind::bytes)
            continue;
        const std::uint64_t end = std::uint64_t { value.first() } + value.count();
        if (end > document.bytes.size())
            return {};
        // The tree is a whole object stream with a header of its own; its own meta block is
        // not looked into.
        const auto read = readBitwig (document.bytes.data() + value.first(), value.count());
        if (! read.document)
            return {};
        const auto& tree = *read.document;
        const auto* root = tree.object (tree.root);
        const auto* project = root != nullptr ? referenceOf (tree, *root, shown::project) : nullptr;
        return project != nullptr ? namesBelow (tree, *project) : std::vector<std::string> {};
    }
    return {};
}
} // namespace tonvik::bitwig
