#pragma once

#include "Core/XmlNode.h"

#include <string>
#include <vector>

namespace tonvik
{
/** The "Project" element (version "1.0") of a converted tree, its parts in schema order:
    Application, Transport and Structure always, Arrangement and Scenes only with children. */
XmlNode projectTree (std::string applicationName, std::string applicationVersion, std::vector<XmlNode> transport,
                     std::vector<XmlNode> structure, std::vector<XmlNode> arrangement, std::vector<XmlNode> scenes);
} // namespace tonvik
