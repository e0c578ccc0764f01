/*
 * Fills the instrument cell and the plugin play label, tooltip and playable flag of clip rows from
 * the devices on their tracks. Devices with the instrument role are first grouped by track. A row
 * whose track has none is left untouched, and one whose track has several lists all their names. A
 * single instrument gets an answer from its format and, for plugins that can be played, from its
 * preset, the plugin scan and whether the bundle runs here. A long clip then has the label
 * replaced by a bar count.
 */
#include "ViewModel/ClipInstrumentCells.h"

#include "Plugins/DeviceInstallCheck.h"
#include "Plugins/ExportInstrumentChoice.h"
#include "Plugins/InstalledInstruments.h"
#include "Plugins/PresetReadable.h"
#include "Plugins/ProjectPluginCounts.h"
#include "Plugins/SoundSourceQuery.h"
#include "ViewModel/PlaceholderText.h"

#include <cmath>
#include <map>
#include <optional>

namespace
{
using DeviceRow = TonvikQueries::ProjectViewRows::DeviceViewRow;

// The plugin preview plays at most this many bars; a clip up to a thousandth of a bar longer
// still counts as that long, so rounding in the stored lengths never shows the label.
constexpr double previewBars = 8.0, barSlack = 0.001;

juce::String text (const std::string& s)
{
    return juce::String::fromUTF8 (s.c_str());
}

/** What one plugin instrument gives a clip, apart from the bar count. */
struct PluginAnswer
{
    /** Absent: the label stays as it was. */
    std::optional<juce::String> label;
    juce::String tooltip;
    bool playable = false;
};

// The checks run in a fixed order and the first that fails decides the answer: readable settings,
// a usable scan, an installed bundle, then whether that bundle runs here.
PluginAnswer pluginAnswer (const tonvik::ProjectDevice& device, const juce::String& name, const tonvik::InstalledPluginScan* scan,
                           const std::string& sourceFormat, tonvik::PluginRunsHere runsHere)
{
    if (tonvik::presetReadable (sourceFormat, device) == tonvik::PresetReadability::notReadable
        || ! tonvik::isSoundSourceFormat (sourceFormat, device.format))
        return { TRANS ("Settings unknown"), TRANS ("Tonvik cannot read this plugin's settings from this DAW."), false };

    // Without a scan that can tell, nothing is said about the installation: the label stays as it
    // was and the tooltip is just the plugin's name.
    if (scan == nullptr || ! tonvik::pluginScanCanCheckInstallations (*scan))
        return { std::nullopt, name, false };

    // Stays empty both when the check does not report the plugin as installed and when no bundle
    // is found for it, so the two cases share the answer below.
    juce::File file;
    const auto states = tonvik::checkDeviceInstallations ({ device }, *scan, nullptr, nullptr);
    if (! states.empty() && states.front() == tonvik::DeviceInstallState::installed)
    {
        tonvik::ExportInstrumentChoice choice;
        choice.format = device.format;
        choice.pluginId = device.pluginId;
        choice.name = device.name;
        choice.vendor = device.vendor;
        file = tonvik::installedInstrumentBundle (*scan, choice);
    }

    if (file == juce::File())
        return { TRANS ("Not installed"), TRANS ("Install this plugin to hear it."), false };
    if (runsHere (file))
        return { std::nullopt, withPlaceholders (TRANS ("Play with NAME. Instrument only, without the track's effects."), { { "NAME", name } }),
                 true };
    return { TRANS ("Intel only"), TRANS ("This plugin runs only on Intel Macs, so Tonvik cannot play it."), false };
}

// The format alone settles built-in, VST2 and unlisted instruments, so the install check runs for
// VST3, CLAP and Audio Unit only. The comparison is exact: "VST3" in capitals would get the last
// answer.
PluginAnswer answerFor (const tonvik::ProjectDevice& device, const juce::String& name, const tonvik::InstalledPluginScan* scan,
                        const std::string& sourceFormat, tonvik::PluginRunsHere runsHere)
{
    const auto& format = device.format;
    if (format == "builtin")
        return { TRANS ("Built-in"), TRANS ("Built-in instruments of a DAW cannot be played outside of it."), false };
    if (format == "vst2")
        return { TRANS ("VST2"), TRANS ("Tonvik plays VST3, CLAP and Audio Unit instruments."), false };
    if (format == "vst3" || format == "clap" || format == "au")
        return pluginAnswer (device, name, scan, sourceFormat, runsHere);
    return { TRANS ("Other"), TRANS ("Tonvik plays VST3, CLAP and Audio Unit instruments."), false };
}
} // namespace

void applyClipInstrumentCells (const std::vector<DeviceRow>& devices, const tonvik::InstalledPluginScan* scan,
                               const std::string& sourceFormat, std::vector<ClipRowView>& rows, tonvik::PluginRunsHere runsHere)
{
    // The pointers refer to elements of `devices`, so that vector must stay unchanged while this
    // map is in use.
    std::map<std::int64_t, std::vector<const tonvik::ProjectDevice*>> instruments;
    for (const auto& row : devices)
        if (row.trackId && row.device.role && *row.device.role == "instrument")
            instruments[*row.trackId].push_back (&row.device);

    // Clips of one track share their answer; the install check is the costly part.
    std::map<std::int64_t, PluginAnswer> answers;
    const auto severalLabel = "(" + TRANS ("Several") + ")";
    const auto severalTooltip = TRANS ("This track has more than one instrument.");

    for (auto& row : rows)
    {
        const auto found = instruments.find (row.trackId);
        if (found == instruments.end())
            continue;
        const auto& trackDevices = found->second;

        if (trackDevices.size() > 1)
        {
            juce::StringArray names;
            for (const auto* device : trackDevices)
                names.add (text (device->name));
            row.instrumentName = names.joinIntoString (", ");
            row.pluginPlayLabel = severalLabel;
            row.pluginPlayTooltip = severalTooltip;
        }
        else
        {
            row.instrumentName = text (trackDevices.front()->name);
            // The answer depends on the track's one device and not on the row, so the first row of
            // a track works it out and later rows reuse it.
            auto answer = answers.find (row.trackId);
            if (answer == answers.end())
                answer = answers.emplace (row.trackId, answerFor (*trackDevices.front(), row.instrumentName, scan, sourceFormat, runsHere))
                             .first;
            const auto& [label, tooltip, playable] = answer->second;
            if (label)
                row.pluginPlayLabel = *label;
            row.pluginPlayTooltip = tooltip;
            if (playable)
            {
                row.pluginPlayable = true;
                const auto share = row.notes.barFraction;
                // One bar's share of the clip, inverted, is the clip's length in bars. A share of
                // 0.125 gives 8 bars and no label; 0.1 gives 10, which is above 8.001. The test
                // for a positive share comes first and keeps zero out of the division.
                if (share && *share > 0.0 && 1.0 / *share > previewBars + barSlack)
                {
                    // The slack comes off before rounding up, so 12.0004 bars read as 12 rather
                    // than 13, while 8.5 bars still read as 9.
                    const auto bars = (int) std::ceil (1.0 / *share - barSlack);
                    row.pluginPlayLabel = "(" + withPlaceholders (TRANS ("8 of COUNT bars"), { { "COUNT", juce::String (bars) } }) + ")";
                    // The line is added to the row's own copy of the tooltip, so the shared answer
                    // stays plain for shorter clips on the same track.
                    row.pluginPlayTooltip << "\n" << TRANS ("With the plugin, only the first 8 bars are played.");
                }
            }
        }

        // This has to come after both branches, because the cell's tooltip repeats the play label,
        // which the bar count may have just replaced.
        auto& cell = row.cells[ClipRowView::instrumentColumn];
        cell.text = row.instrumentName;
        cell.tooltip = row.pluginPlayLabel;
        cell.known = row.instrumentName.isNotEmpty();
        cell.number.reset();
    }
}
