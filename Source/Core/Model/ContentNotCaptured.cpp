#include "Core/Model/ContentNotCaptured.h"

#include "Core/DawTree/DawNodeLookup.h"

#include <algorithm>
#include <functional>

namespace tonvik::tomodel
{
namespace
{
/** The outer clips, sorted by address: a project has thousands, and a sorted list is made and
    searched for a fraction of what a hash set's nodes cost. */
class ClipSet
{
public:
    explicit ClipSet (const std::vector<const DawNode*>& clips) : sorted (clips)
    {
        std::sort (sorted.begin(), sorted.end(), std::less<const DawNode*>());
    }

    bool contains (const DawNode* node) const
    {
        return std::binary_search (sorted.begin(), sorted.end(), node, std::less<const DawNode*>());
    }

private:
    std::vector<const DawNode*> sorted;
};

std::optional<std::string> copied (const std::string* text)
{
    return text != nullptr ? std::optional (*text) : std::nullopt;
}

void addLine (Project& project, const DawNode& node, const std::string* sceneId, const std::string* trackId, std::string hint)
{
    project.notCaptured.push_back ({ node.name, text (node, "id"), copied (sceneId), copied (trackId), std::move (hint) });
}

// The scene and track in effect are the attributes that set them, not copies: the walk passes
// them to every element of the tree, and only a line made needs them as texts.
void walk (Project& project, const DawNode& node, const std::string* sceneId, const std::string* trackId,
           const ClipSet& outerClips)
{
    if (outerClips.contains (&node))
        return;

    if (const auto* track = node.findAttribute ("track"))
        trackId = track;

    const std::string_view name = node.name;

    if (name == "Scene")
        sceneId = node.findAttribute ("id");

    for (const auto& entry : node.unsupported)
        addLine (project, node, sceneId, trackId, entry);

    if (name == "Notes" || name == "Audio")
    {
        addLine (project, node, sceneId, trackId, "Inhalt ohne Verwendung");
        return;
    }

    for (const auto& child : node.children)
        walk (project, child, sceneId, trackId, outerClips);
}
} // namespace

void addNotCaptured (Project& project, const DawNode& root, const std::vector<const DawNode*>& outerClips)
{
    walk (project, root, nullptr, nullptr, ClipSet (outerClips));
}
} // namespace tonvik::tomodel
