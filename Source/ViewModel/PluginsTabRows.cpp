#include "ViewModel/ProjectPageModel.h"
#include "ViewModel/StoredText.h"

void ProjectViewModel::setPlugins (const TonvikQueries::ProjectViewRows& rows)
{
    // The rows come with the Plugins tab's builder; until then the tab counts no device.
    pluginCountKnown = false;
    scanCanCheck = false;
    deviceRows = rows.devices;
    sourceFormat = storedText (rows.meta.sourceFormat);
    isNuendo = rows.meta.sourceFormat == "nuendo";
    pluginsData = {};
}
