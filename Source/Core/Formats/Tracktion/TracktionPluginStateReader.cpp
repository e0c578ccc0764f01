/*
 * Parses the bytes into a tree, lists its devices side by side with their XML elements, and hands
 * both lists and the root to tracktionPluginStates, whose result is returned as it is.
 */
#include "Core/Formats/Tracktion/TracktionPluginStateReader.h"

#include "Core/Formats/Tracktion/TracktionDevices.h"
#include "Core/Formats/Tracktion/TracktionEditReader.h"
#include "Core/PluginStates/TracktionPluginStates.h"

namespace tonvik
{
std::vector<ExportPluginState> readTracktionPluginStates (const std::uint8_t* bytes, std::size_t size)
{
    const auto tree = readTracktionTree (bytes, size);
    if (! tree.root || tree.root->name != "EDIT")
        return {};
    std::vector<ProjectDevice> devices;
    std::vector<const XmlNode*> elements;
    readTracktionDevices (*tree.root, devices, &elements);
    return tracktionPluginStates (*tree.root, devices, elements);
}
} // namespace tonvik
