/*
 * Copies the scenes of the first Scenes element into the project in document order, keeping their
 * attributes as text, and reports those that have no id.
 */
#include "Core/Conversion/SceneConversion.h"

#include "Core/DawTree/DawNodeLookup.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/ImportFinding.h"

namespace tonvik::tomodel
{
void addScenes (Project& project, const DawNode& root, std::string& findings, bool& first)
{
    const auto* scenes = firstChild (root, "Scenes");

    if (scenes == nullptr)
        return;

    for (const auto& element : scenes->children)
    {
        if (element.name != "Scene")
            continue;

        if (const auto id = text (element, "id"))
        {
            Scene scene;
            scene.dawId = *id;
            scene.name = text (element, "name");
            scene.color = text (element, "color");
            project.scenes.push_back (std::move (scene));
        }
        else
        {
            // The name is handed over because, without an id, it is what can still point to the
            // scene. Ids are not compared, so two scenes with the same id are both kept.
            addFinding (findings, first, tonvik::finding ("scene_ohne_id"), text (element, "name"));
        }
    }
}
} // namespace tonvik::tomodel
