#pragma once

#include "Core/Data/XmlNode.h"

#include <string>
#include <vector>

namespace tonvik
{
/** The "Project" element of a converted tree, of the given schema version: its Application with
    the given name and version, then `parts` as given, which the caller puts in schema order
    (Transport, Structure, Arrangement, Scenes) and leaves out where its format has none. */
XmlNode projectRoot (std::string applicationName, std::string applicationVersion, std::vector<XmlNode> parts,
                     std::string schemaVersion = "1.0");

/** projectRoot (schema version "1.0") with Transport and Structure always, Arrangement and Scenes only with children. */
XmlNode projectTree (std::string applicationName, std::string applicationVersion, std::vector<XmlNode> transport,
                     std::vector<XmlNode> structure, std::vector<XmlNode> arrangement, std::vector<XmlNode> scenes);
} // namespace tonvik
