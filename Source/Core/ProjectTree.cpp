/*
 * Builds the root element from ready-made lists of children, which are moved in rather than
 * copied.
 */
#include "Core/ProjectTree.h"

namespace tonvik
{
XmlNode projectTree (std::string applicationName, std::string applicationVersion, std::vector<XmlNode> transport,
                     std::vector<XmlNode> structure, std::vector<XmlNode> arrangement, std::vector<XmlNode> scenes)
{
    // The order of the push_back calls below is the order of the elements in the tree, so a new
    // part has to be added at its place in the schema.
    auto project = xmlElement ("Project", { { "version", "1.0" } });
    project.children.push_back (xmlElement ("Application", { { "name", std::move (applicationName) }, { "version", std::move (applicationVersion) } }));
    project.children.push_back (xmlElement ("Transport", {}, std::move (transport)));
    project.children.push_back (xmlElement ("Structure", {}, std::move (structure)));
    if (! arrangement.empty())
        project.children.push_back (xmlElement ("Arrangement", {}, std::move (arrangement)));
    if (! scenes.empty())
        project.children.push_back (xmlElement ("Scenes", {}, std::move (scenes)));
    return project;
}
} // namespace tonvik
