#include "ViewModel/Project/ClipInstrumentCells.h"

#include "Core/PluginIds/PluginNameKey.h"
#include "Library/Database/QueryHelpers.h"
#include "Plugins/Catalogue/DeviceInstallCheck.h"
#include "Plugins/ExportSounds/ExportInstrumentChoice.h"
#include "Plugins/Catalogue/InstalledInstruments.h"
#include "Plugins/Catalogue/PresetReadable.h"
#include "Plugins/Catalogue/ProjectPluginCounts.h"
#include "Plugins/ExportSounds/SoundSourceQuery.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace
{
using DeviceRow = TonvikQueries::ProjectViewRows::DeviceViewRow;

// The plugin preview plays at most this many bars; a clip up to a thousandth of a bar longer
// still counts as that long, so rounding in the stored lengths never shows the label.
constexpr double previewBars = 8.0, barSlack = 0.001;

using QueryHelpers::utf8;

/** What a track's instruments give its clips, apart from the bar count. */
struct TrackAnswer
{
    juce::String name;
    /** Absent: the label stays as it was. */
    std::optional<juce::String> label;
    juce::String tooltip;
    bool playable = false;
};

/** The track's one instrument of a format Tonvik hosts, once its settings are known to be
    readable and the scan can tell; its install state decides the rest. */
struct PendingCheck
{
    std::int64_t trackId = 0;
    const tonvik::ProjectDevice* device = nullptr;
};

void say (TrackAnswer& answer, const juce::String& label, const juce::String& tooltip)
{
    answer.label = label;
    answer.tooltip = tooltip;
}

/** The answer for every rule that needs no install check; false when the check decides. */
bool answerWithoutCheck (const tonvik::ProjectDevice& device, const tonvik::InstalledPluginScan* scan, const std::string& sourceFormat,
                         TrackAnswer& answer)
{
    const auto otherFormats = TRANS ("Tonvik plays VST3, CLAP and Audio Unit instruments.");
    if (device.format == "builtin")
        say (answer, TRANS ("Built-in"), TRANS ("Built-in instruments of a DAW cannot be played outside of it."));
    else if (device.format == "vst2")
        say (answer, TRANS ("VST2"), otherFormats);
    else if (! tonvik::isHostedInstrumentFormat (device.format))
        say (answer, TRANS ("Other"), otherFormats);
    else if (tonvik::presetReadable (sourceFormat, device) == tonvik::PresetReadability::notReadable
             || ! tonvik::isSoundSourceFormat (sourceFormat, device.format))
        say (answer, TRANS ("Settings unknown"), TRANS ("Tonvik cannot read this plugin's settings from this DAW."));
    else if (scan == nullptr || ! tonvik::pluginScanCanCheckInstallations (*scan))
        answer.tooltip = answer.name;
    else
        return false;
    return true;
}

void answerFromFile (const juce::File& file, tonvik::PluginRunsHere runsHere, TrackAnswer& answer)
{
    if (file == juce::File())
    {
        say (answer, TRANS ("Not installed"), TRANS ("Install this plugin to hear it."));
    }
    else if (runsHere (file))
    {
        answer.playable = true;
        answer.tooltip = withPlaceholders (TRANS ("Play with NAME. Instrument only, without the track's effects."), { { "NAME", answer.name } });
    }
    else
    {
        say (answer, TRANS ("Intel only"), TRANS ("This plugin runs only on Intel Macs, so Tonvik cannot play it."));
    }
}

std::map<std::int64_t, TrackAnswer> answersByTrack (const std::vector<DeviceRow>& devices, const std::vector<ClipRowView>& rows,
                                                    const tonvik::InstalledPluginScan* scan, const std::string& sourceFormat,
                                                    tonvik::PluginRunsHere runsHere)
{
    std::map<std::int64_t, std::vector<const tonvik::ProjectDevice*>> instruments;
    for (const auto& row : devices)
        if (row.trackId && row.device.role && *row.device.role == "instrument")
            instruments[*row.trackId].push_back (&row.device);

    std::map<std::int64_t, TrackAnswer> answers;
    std::vector<PendingCheck> pending;
    for (const auto& row : rows)
    {
        const auto found = instruments.find (row.trackId);
        if (found == instruments.end() || answers.count (row.trackId) != 0)
            continue;
        const auto& trackDevices = found->second;
        auto& answer = answers[row.trackId];
        if (trackDevices.size() > 1)
        {
            juce::StringArray names;
            for (const auto* device : trackDevices)
                names.add (utf8 (device->name));
            answer.name = names.joinIntoString (", ");
            answer.label = "(" + TRANS ("Several") + ")";
            answer.tooltip = TRANS ("This track has more than one instrument.");
            continue;
        }
        answer.name = utf8 (trackDevices.front()->name);
        if (! answerWithoutCheck (*trackDevices.front(), scan, sourceFormat, answer))
            pending.push_back ({ row.trackId, trackDevices.front() });
    }
    if (pending.empty())
        return answers;

    // Only "installed" is read here, and for these formats it follows from the device and the
    // scan alone, never from the other devices of the list: one check serves every track.
    std::vector<tonvik::ProjectDevice> checked;
    checked.reserve (pending.size());
    for (const auto& check : pending)
        checked.push_back (*check.device);
    const auto states = tonvik::checkDeviceInstallations (checked, *scan, nullptr, nullptr);

    std::vector<std::optional<tonvik::ExportInstrumentChoice>> choices (pending.size());
    std::set<std::string> wantedIds, wantedKeys;
    for (std::size_t i = 0; i < pending.size() && i < states.size(); ++i)
    {
        if (states[i] != tonvik::DeviceInstallState::installed)
            continue;
        const auto& choice = choices[i].emplace (tonvik::exportInstrumentChoiceOf (*pending[i].device));
        if (! choice.pluginId.empty())
            wantedIds.insert (choice.pluginId);
        wantedKeys.insert (tonvik::pluginNameKey (choice.name));
    }
    // The bundle look-up only ever finds a plugin by its id or its name key, so a scan narrowed
    // to those plugins, in their order, gives the same bundles without walking every plugin once
    // per track.
    tonvik::InstalledPluginScan narrowed;
    for (const auto& plugin : scan->plugins)
        if (wantedIds.count (plugin.id) != 0 || wantedKeys.count (plugin.nameKey) != 0)
            narrowed.plugins.push_back (plugin);

    for (std::size_t i = 0; i < pending.size(); ++i)
        answerFromFile (choices[i] ? tonvik::installedInstrumentBundle (narrowed, *choices[i]) : juce::File(), runsHere,
                        answers[pending[i].trackId]);
    return answers;
}
} // namespace

void applyClipInstrumentCells (const std::vector<DeviceRow>& devices, const tonvik::InstalledPluginScan* scan,
                               const std::string& sourceFormat, std::vector<ClipRowView>& rows, tonvik::PluginRunsHere runsHere)
{
    const auto answers = answersByTrack (devices, rows, scan, sourceFormat, runsHere);
    const auto onlyEight = TRANS ("With the plugin, only the first 8 bars are played.");
    for (auto& row : rows)
    {
        const auto found = answers.find (row.trackId);
        if (found == answers.end())
            continue;
        const auto& answer = found->second;
        row.instrumentName = answer.name;
        if (answer.label)
            row.pluginPlayLabel = *answer.label;
        row.pluginPlayTooltip = answer.tooltip;
        if (answer.playable)
        {
            row.pluginPlayable = true;
            const auto share = row.notes.barFraction;
            if (share && *share > 0.0 && 1.0 / *share > previewBars + barSlack)
            {
                const auto bars = (int) std::ceil (1.0 / *share - barSlack);
                row.pluginPlayLabel = "(" + TRANS ("8 of COUNT bars").replace ("COUNT", ShownNumber::count (bars)) + ")";
                row.pluginPlayTooltip << "\n" << onlyEight;
            }
        }

        auto& cell = row.cells[ClipRowView::instrumentColumn];
        cell.text = row.instrumentName;
        cell.tooltip = row.pluginPlayLabel;
        cell.known = row.instrumentName.isNotEmpty();
        cell.number.reset();
    }
}
