/*
 * Builds the top of a converted project tree: projectTree wraps its child lists in their section
 * elements, and projectRoot puts the Application element in front of them. Nodes are taken by
 * value and moved along, so a caller that moves its lists in gets no deep copy.
 */
#include "Core/Music/ProjectTree.h"

namespace tonvik
{
XmlNode projectRoot (std::string applicationName, std::string applicationVersion, std::vector<XmlNode> parts, std::string schemaVersion)
{
    auto project = xmlElement ("Project", { { "version", std::move (schemaVersion) } });
    // One slot more than the parts, for Application, so adding them never reallocates the list.
    project.children.reserve (parts.size() + 1);
    project.children.push_back (xmlElement ("Application", { { "name", std::move (applicationName) }, { "version", std::move (applicationVersion) } }));
    for (auto& part : parts)
        project.children.push_back (std::move (part));
    return project;
}

XmlNode projectTree (std::string applicationName, std::string applicationVersion, std::vector<XmlNode> transport,
                     std::vector<XmlNode> structure, std::vector<XmlNode> arrangement, std::vector<XmlNode> scenes)
{
    std::vector<XmlNode> parts;
    parts.push_back (xmlElement ("Transport", {}, std::move (transport)));
    parts.push_back (xmlElement ("Structure", {}, std::move (structure)));
    // With no arrangement but two scenes, the parts are Transport, Structure, Scenes.
    if (! arrangement.empty())
        parts.push_back (xmlElement ("Arrangement", {}, std::move (arrangement)));
    if (! scenes.empty())
        parts.push_back (xmlElement ("Scenes", {}, std::move (scenes)));
    return projectRoot (std::move (applicationName), std::move (applicationVersion), std::move (parts));
}
} // namespace tonvik
