/*
 * Finds a set's scenes in either of two layouts and builds a new "Scene" element for each.
 * readScenes gets its source list from sourceScenes, as pointers borrowed from the set's tree, and
 * an error there returns before anything is appended to the caller's list.
 */
#include "Core/Formats/Ableton/LiveScenes.h"

#include "Core/Formats/Ableton/LiveColours.h"
#include "Core/Formats/Ableton/LiveSetTree.h"

namespace tonvik
{
using namespace ableton;

std::string sourceScenes (const XmlNode* liveSet, std::vector<const XmlNode*>& scenes)
{
    const auto older = children (firstChild (liveSet, "SceneNames"), "Scene");
    const auto newer = children (firstChild (liveSet, "Scenes"), "Scene");

    // Containers alone do not clash: an empty "SceneNames" beside a filled "Scenes" passes, and a
    // set without scenes gives an empty list and no error.
    if (! older.empty() && ! newer.empty())
        return "both scene paths are present";

    scenes = older.empty() ? newer : older;
    return {};
}

std::string readScenes (const XmlNode& liveSet, std::vector<XmlNode>& scenes)
{
    std::vector<const XmlNode*> source;

    if (auto error = sourceScenes (&liveSet, source); ! error.empty())
        return error;

    // The layout decides where a name is read: the scene's own "Value" or its "Name" child.
    const bool olderLayout = firstChild (firstChild (&liveSet, "SceneNames"), "Scene") != nullptr;

    for (std::size_t i = 0; i < source.size(); ++i)
    {
        auto scene = element ("Scene", { { "id", "als_scene_" + std::to_string (i) } });
        addAttribute (scene, "name", olderLayout ? source[i]->findAttribute ("Value") : valueOf (source[i], "Name"));

        if (auto colour = abletonColourOf (source[i]); ! colour.empty())
            scene.attributes.emplace_back ("color", std::move (colour));

        scene.children.push_back (element ("Lanes"));
        scenes.push_back (std::move (scene));
    }

    return {};
}
} // namespace tonvik
