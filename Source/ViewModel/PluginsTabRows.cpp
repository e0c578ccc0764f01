#include "ViewModel/ProjectPageModel.h"

void ProjectViewModel::setPlugins (const TonvikQueries::ProjectViewRows& rows)
{
    // The rows come with the Plugins tab's builder; until then the tab counts no device.
    pluginCountKnown = false;
    scanCanCheck = false;
    deviceRows = rows.devices;
    sourceFormat = juce::String::fromUTF8 (rows.meta.sourceFormat.c_str());
    isNuendo = rows.meta.sourceFormat == "nuendo";
    pluginsData = {};
}
