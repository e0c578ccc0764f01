/*
 * Looks a format key up in the shared format table; a key without an entry counts as recording no
 * plugins but as having its content read.
 */
#include "Plugins/Catalogue/PluginReaderFormats.h"

#include "Scan/Road/FormatTable.h"

namespace tonvik
{
bool hasPluginReader (std::string_view sourceFormat)
{
    const auto* family = ProjectScan::FormatTable::program().ofKey (sourceFormat);
    return family != nullptr && family->recordsPlugins;
}

bool hasContentReader (std::string_view sourceFormat)
{
    const auto* family = ProjectScan::FormatTable::program().ofKey (sourceFormat);
    return family == nullptr || family->readsContent;
}
} // namespace tonvik
