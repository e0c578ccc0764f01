#include "Plugins/ExportSounds/ExportLogicSource.h"

#include "Core/Bytes/Sha256.h"
#include "Plugins/ExportSounds/ExportPluginSources.h"
#include "Scan/Road/ProjectBundle.h"

namespace tonvik
{
bool loadLogicPluginStates (const Project& project, tonvikExport::Plan& plan)
{
    const auto bundle = ProjectScan::chooseProjectBundle (juce::File (juce::String::fromUTF8 (project.path.c_str())));
    if (! bundle.error.empty())
        return false;

    std::vector<std::uint8_t> bytes;
    if (! readPluginSourceFile (bundle.projectData, bytes))
        return false;
    if (project.sourceChecksum.empty() || sha256Hex (bytes.data(), bytes.size()) != project.sourceChecksum)
        return false;

    // The reader of Logic's plugin settings is still to come: the checked source gives no states
    // yet, whether its data is a block file or an archived song.
    plan.pluginStates.clear();
    return true;
}
} // namespace tonvik
