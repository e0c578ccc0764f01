/*
 * Finds the data file inside a project bundle, checks it against the stored checksum and reads the
 * plugin states from it. The plan is assigned only after the last check, so a false result leaves
 * it untouched.
 */
#include "Plugins/ExportSounds/ExportLogicSource.h"

#include "Core/Formats/Logic/LogicPluginStates.h"
#include "Core/Formats/Logic/LogicReader.h"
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
    // The checksum covers the file as stored, so it has to be compared before an archived song's
    // bytes replace it below.
    if (project.sourceChecksum.empty() || sha256Hex (bytes.data(), bytes.size()) != project.sourceChecksum)
        return false;

    if (bundle.archivedSong)
    {
        auto song = tonvik::logic::readArchivedSong (bytes.data(), bytes.size());
        if (! song.error.empty())
            return false;
        bytes = std::move (song.bytes);
    }
    plan.pluginStates = tonvik::logic::readLogicPluginStates (bytes.data(), bytes.size());
    return true;
}
} // namespace tonvik
