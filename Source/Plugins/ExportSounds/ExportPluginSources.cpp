/*
 * Loads the source project's plugin states into an export plan, provided the source is still the
 * one that was scanned. Bundle formats go to their own loaders, other formats are read as one file
 * here, and both ways end in noteTracklessPlugins. prepareExportPluginSources wraps this and turns
 * a failure into a notice.
 */
#include "Plugins/ExportSounds/ExportPluginSources.h"

#include "Core/PluginStates/ExportStateFillers.h"
#include "Core/Bytes/Sha256.h"
#include "Plugins/ExportSounds/ExportLogicSource.h"
#include "Plugins/ExportSounds/ExportLunaSource.h"
#include "Scan/Road/FormatTable.h"
#include "Scan/Road/RegularFile.h"

#include <algorithm>

namespace tonvik
{
namespace
{
const ProjectScan::FormatEntry* familyOf (std::string_view key)
{
    return ProjectScan::FormatTable::program().ofKey (key);
}
} // namespace

bool isPluginExportSource (std::string_view formatKey)
{
    const auto* family = familyOf (formatKey);
    return family != nullptr && (family->pluginStatesFromBundle || family->pluginStates != nullptr);
}

bool readPluginSourceFile (const juce::File& file, std::vector<std::uint8_t>& bytes)
{
    auto opened = openRegularFile (file);
    if (opened.stream == nullptr)
        return false;
    const auto size = opened.stream->getTotalLength();
    // A negative length means the size is unknown; a file of exactly the limit is still accepted.
    if (size < 0 || static_cast<std::uint64_t> (size) > maxPluginSourceFileBytes)
        return false;
    bytes.resize (static_cast<std::size_t> (size));
    // A stream reads at most an int's worth at a time.
    constexpr std::size_t piece = 1 << 30;
    // A file of 2.5 GiB takes three reads: two of 1 GiB and one of 0.5 GiB. An empty file skips
    // the loop and gives true with no bytes.
    for (std::size_t done = 0; done < bytes.size();)
    {
        const auto want = static_cast<int> (std::min (bytes.size() - done, piece));
        if (opened.stream->read (bytes.data() + done, want) != want)
            return false;
        done += static_cast<std::size_t> (want);
    }
    return true;
}

bool loadExportPluginSources (const Project& project, tonvikExport::Plan& plan)
{
    const std::string_view key = project.sourceFormat;
    // True here means there is nothing to load, so prepareExportPluginSources adds no notice.
    if (! isPluginExportSource (key))
        return true;

    // The family is not null here, because isPluginExportSource has accepted the same key.
    if (familyOf (key)->pluginStatesFromBundle)
    {
        // Every bundle family except "luna" goes to the Logic loader.
        if (! (key == "luna" ? loadLunaPluginStates (project, plan) : loadLogicPluginStates (project, plan)))
            return false;
        noteTracklessPlugins (plan);
        return true;
    }

    std::vector<std::uint8_t> bytes;
    if (! readPluginSourceFile (juce::File (juce::String::fromUTF8 (project.path.c_str())), bytes))
        return false;
    // The hash is taken over the same bytes that are parsed below, so a file saved in the meantime
    // cannot slip between check and parse.
    if (project.sourceChecksum.empty() || sha256Hex (bytes.data(), bytes.size()) != project.sourceChecksum)
        return false;

    plan.pluginStates = familyOf (key)->pluginStates (bytes.data(), bytes.size());
    noteTracklessPlugins (plan);
    return true;
}

void prepareExportPluginSources (const Project& project, tonvikExport::Plan& plan)
{
    if (loadExportPluginSources (project, plan))
        return;
    plan.notices.push_back (TRANS ("Source project changed or is unavailable; plugins were omitted").toStdString());
    // The count stored with the project is used, since the source itself gave no states to count.
    plan.omittedPluginDevices = project.storedDeviceCount;
}

// Only adds a notice; the states stay in the plan. A successful load has already called this, so
// another call would repeat the notice.
void noteTracklessPlugins (tonvikExport::Plan& plan)
{
    const auto count = std::count_if (plan.pluginStates.begin(), plan.pluginStates.end(), [] (const ExportPluginState& state)
                                      { return state.trackKey.empty() && state.reason == notOnSingleTrackReason; });
    if (count > 0)
        plan.notices.push_back (
            TRANS ("Plugins not on a single track were omitted: COUNT").replace ("COUNT", juce::String (static_cast<juce::int64> (count))).toStdString());
}
} // namespace tonvik
