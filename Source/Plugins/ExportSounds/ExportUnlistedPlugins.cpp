/*
 * Works out which devices of a project have no plugin state in the export plan and gives a reason
 * for each. The plan's states are counted by device name, then the devices are walked in order and
 * each uses up one state of its name. A device that finds none left becomes a row with its name,
 * reason and track.
 */
#include "Plugins/ExportSounds/ExportUnlistedPlugins.h"

#include "Plugins/ExportSounds/ExportPluginSources.h"

#include <juce_core/juce_core.h>

#include <map>
#include <string>

namespace tonvik
{
namespace
{
std::string where (const ProjectDevice& device, const tonvikExport::Plan& plan)
{
    // The place stays empty for a device without a track id, a track the plan doesn't hold or a
    // track without a name.
    if (! device.trackDawId || device.trackDawId->empty())
        return {};
    for (const auto& track : plan.tracks)
        if (track.id == *device.trackDawId)
            return track.name.empty() ? std::string() : "track " + track.name;
    return {};
}
} // namespace

std::vector<tonvikExport::Omitted> unlistedDeviceRows (const Project& project, const tonvikExport::Plan& plan)
{
    if (plan.omittedPluginDevices > 0)
        return {};

    std::map<std::string, int> covered;
    for (const auto& state : plan.pluginStates)
        ++covered[state.deviceName];

    const auto missing = isPluginExportSource (project.sourceFormat) ? TRANS ("Plugin settings are missing") : TRANS ("Plugin settings cannot be read");
    std::vector<tonvikExport::Omitted> rows;
    for (const auto& device : project.devices)
    {
        // With three devices named "Synth" and two states of that name, the first two devices
        // bring the count from 2 to 0 and the third is listed.
        if (auto found = covered.find (device.name); found != covered.end() && found->second > 0)
        {
            --found->second;
            continue;
        }
        const auto reason = device.format == "builtin" ? TRANS ("Built-in device of the source DAW cannot be written") : missing;
        rows.push_back ({ device.name.empty() ? "Plugin" : device.name, reason.toStdString(), where (device, plan) });
    }
    return rows;
}
} // namespace tonvik
