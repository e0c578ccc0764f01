#include "Core/Model/ContentNotCaptured.h"

#include "Core/DawTree/DawNodeLookup.h"

#include <unordered_set>

namespace tonvik::tomodel
{
namespace
{
using ClipSet = std::unordered_set<const DawNode*>;

void addLine (Project& project, const DawNode& node, const std::optional<std::string>& sceneId,
              const std::optional<std::string>& trackId, std::string hint)
{
    project.notCaptured.push_back ({ node.name, text (node, "id"), sceneId, trackId, std::move (hint) });
}

void walk (Project& project, const DawNode& node, std::optional<std::string> sceneId,
           std::optional<std::string> trackId, const ClipSet& outerClips)
{
    if (outerClips.contains (&node))
        return;

    if (auto track = text (node, "track"))
        trackId = std::move (track);

    if (node.name == "Scene")
        sceneId = text (node, "id");

    for (const auto& entry : node.unsupported)
        addLine (project, node, sceneId, trackId, entry);

    if (node.name == "Notes" || node.name == "Audio")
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
    walk (project, root, std::nullopt, std::nullopt, ClipSet (outerClips.begin(), outerClips.end()));
}
} // namespace tonvik::tomodel
