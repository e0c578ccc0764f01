#include "Plugins/ExportSound.h"

#include "Core/PluginIdText.h"
#include "Core/PluginStates/ExportStateFillers.h"
#include "Plugins/ExportPluginSources.h"

#include <algorithm>

namespace tonvik
{
namespace
{
/** Whether a state read from a project is one of the chosen plugin. */
bool belongsTo (const ExportPluginState& state, const ExportInstrumentChoice& choice)
{
    if (state.format != choice.format || choice.pluginId.empty())
        return false;
    if (state.format == "vst3")
        return upperHexLetters (state.pluginId) == upperHexLetters (choice.pluginId);
    // Projects name Audio Units by their class GUID, the inventory by their three codes.
    if (state.format == "au")
        return state.pluginId == choice.pluginId || auCodesMatch (choice.pluginId, state.pluginId);
    return state.pluginId == choice.pluginId;
}

ExportSound because (const juce::String& reason)
{
    return { {}, reason };
}
} // namespace

ExportSound readExportSound (const SoundSourceProject& project, const SoundSourceTrack& track, const ExportInstrumentChoice& choice,
                             const std::atomic<bool>& cancel)
{
    if (cancel.load())
        return {};
    if (track.dawId.empty())
        return because (TRANS ("Cannot be matched to the file"));
    if (! isPluginExportSource (project.format))
        return because (TRANS ("No preset data was stored for this track"));

    Project source;
    source.path = project.sourcePath;
    source.sourceFormat = project.format;
    source.sourceChecksum = project.sourceChecksum;
    tonvikExport::Plan plan;
    const bool loaded = loadExportPluginSources (source, plan);
    if (cancel.load())
        return {};
    if (! loaded)
        return because (TRANS ("Source project changed or is unavailable"));

    const ExportPluginState* found = nullptr;
    for (const auto& state : plan.pluginStates)
        if (state.trackKey == track.dawId && state.role == "instrument" && (! track.slot || state.trackIndex == *track.slot))
        {
            found = &state;
            break;
        }
    if (found == nullptr)
        return because (TRANS ("No preset data was found for this track"));
    // A plugin that keeps no settings is shown as it starts; any other needs its saved settings.
    if (! found->reason.empty() || (found->stateBytes.empty() && found->settingsNote != noSettingsNote))
        return because (TRANS ("No preset data was stored for this track"));
    if (! belongsTo (*found, choice))
        return because (TRANS ("The preset data belongs to a different plugin"));
    return { found->stateBytes, {} };
}
} // namespace tonvik
