/*
 * Turns the bytes of a project into plugin states for an export: the read document tells where
 * each plugin's state lies, the conversion gives the devices, and maschinePluginStates brings the
 * two together.
 */
#include "Core/Formats/Maschine/MaschineExportStates.h"

#include "Core/Formats/Maschine/MaschineConversion.h"
#include "Core/Formats/Maschine/MaschineReader.h"
#include "Core/PluginStates/MaschinePluginStates.h"

namespace tonvik
{
std::vector<ExportPluginState> readMaschinePluginStates (const std::uint8_t* bytes, std::size_t size)
{
    if (bytes == nullptr || size == 0)
        return {};
    const auto read = readMaschine (bytes, size);
    if (! read.document)
        return {};
    // Only the devices matter here, so no sample is looked up.
    const auto conversion = convertMaschine (*read.document, SampleLookup {});

    // One range for each plugin of the document, in the document's order, so a range's index is
    // its plugin's index.
    std::vector<MaschineStateRange> ranges;
    ranges.reserve (read.document->plugins.size());
    for (const auto& plugin : read.document->plugins)
        ranges.push_back ({ plugin.stateStart, plugin.stateLength });
    return maschinePluginStates (bytes, size, read.document->payloadOffset, ranges, conversion.devices);
}
} // namespace tonvik
