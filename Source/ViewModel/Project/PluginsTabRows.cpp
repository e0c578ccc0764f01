/*
 * Turns the project's stored device rows and a scan of installed plugins into the Plugins tab and
 * the head line about missing plugins. setPlugins keeps the device rows and builds the tab with an
 * empty scan; setPluginScan later rebuilds it from the kept rows and also refreshes the instrument
 * cells of the clip rows. The head line appears only once the scan can check installations and the
 * plugin count is reported as known, in either order, since each setter recomputes it.
 */
#include "ViewModel/Project/ProjectPageModel.h"

#include "Core/PluginIds/PluginNameKey.h"
#include "Plugins/Catalogue/DeviceInstallCheck.h"
#include "Plugins/Catalogue/DeviceVendor.h"
#include "Plugins/Catalogue/PresetReadable.h"
#include "Plugins/Catalogue/ProjectPluginCounts.h"
#include "Plugins/Catalogue/ProjectPluginTally.h"
#include "Plugins/Catalogue/SimilarInstalled.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/Project/ClipTexts.h"
#include "ViewModel/Project/ClipInstrumentCells.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"
#include "ViewModel/StoredText.h"

#include <algorithm>

namespace
{
using tonvik::DeviceInstallState;

// Names of missing plugins the head line lists before it counts the rest.
constexpr int namedMissingPlugins = 3;

// The bytes are the UTF-8 form of the middle dot. They go through CharPointer_UTF8 because a plain
// char pointer given to juce::String is taken as ASCII.
juce::String separated (const juce::String& text)
{
    return juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 ")) + text;
}

// The switch has no default; the empty text after it is reached only by a value outside the cases.
juce::String vendorSourceText (tonvik::DeviceVendorSource source)
{
    switch (source)
    {
        case tonvik::DeviceVendorSource::project: return TRANS ("The project file names the maker.");
        case tonvik::DeviceVendorSource::daw: return TRANS ("A device that comes with the DAW.");
        case tonvik::DeviceVendorSource::installedPlugin: return TRANS ("From the plugin installed on this computer.");
        case tonvik::DeviceVendorSource::installedAudioUnit: return TRANS ("From the AU version installed on this computer.");
        case tonvik::DeviceVendorSource::catalogue: return TRANS ("From Tonvik's list of known plugins.");
        case tonvik::DeviceVendorSource::none: return TRANS ("Neither the project nor this computer names the maker.");
    }
    return {};
}

// An absent role equals none of the words, so it ends as "unknown" just like an unfamiliar one.
juce::String kindText (const std::optional<std::string>& role)
{
    if (role == "instrument")
        return TRANS ("Instrument");
    if (role == "audioFX")
        return TRANS ("Effect");
    if (role == "noteFX")
        return TRANS ("MIDI effect");
    return TRANS ("unknown");
}

juce::String formatText (const tonvik::ProjectDevice& device, bool isNuendo)
{
    if (device.format == "builtin")
    {
        // In a Nuendo project, devices with Cubase ids are shown under the name of the DAW the
        // project belongs to.
        if (isNuendo && device.pluginId.starts_with ("builtin:cubase:"))
            return TRANS ("Nuendo");
        // "builtin:DAW:device": the DAW's word, or nothing to name when the id has no such part.
        constexpr std::string_view prefix = "builtin:";
        // Looks for the colon that ends the DAW's word. For "builtin:live:eq" the prefix is 8 long
        // and the colon is at 12, so the word is the 4 characters "live", shown as "Live".
        // "builtin::eq" has its colon at 8, an empty word, and falls back to "DAW device".
        const auto colon = device.pluginId.find (':', prefix.size());
        if (! device.pluginId.starts_with (prefix) || colon == std::string::npos || colon == prefix.size())
            return TRANS ("DAW device");
        const auto word = storedText (std::string_view (device.pluginId).substr (prefix.size(), colon - prefix.size()));
        return word.substring (0, 1).toUpperCase() + word.substring (1);
    }
    if (device.format == "unknown")
        return TRANS ("unknown");
    return storedText (device.format).toUpperCase();
}

/** The track as the arrangement names it: its stored name, else its number. */
juce::String shownTrackName (const TonvikQueries::ProjectViewRows::DeviceViewRow& row)
{
    if (row.trackName.isNotEmpty())
        return row.trackName;
    // A number is only given to a device that is on a track and has a stored position; otherwise
    // the name stays empty and trackText picks the wording.
    if (row.trackId.has_value() && row.trackPosition.has_value())
        return ClipTexts::numberedTrackName (*row.trackPosition);
    return {};
}

/** shownName: shownTrackName (row). */
juce::String trackText (const TonvikQueries::ProjectViewRows::DeviceViewRow& row, const juce::String& shownName)
{
    // Falls back in steps when there is no name: "unknown" for a device on a track, then the
    // channel, then "Track not known". A container is added in brackets, as in "Drums (Rack)".
    auto text = shownName;
    if (text.isEmpty())
        text = row.trackId.has_value()         ? TRANS ("unknown")
             : ! row.device.channel.empty() ? storedText (row.device.channel)
                                            : TRANS ("Track not known");
    if (! row.device.container.empty())
        text << " (" << storedText (row.device.container) << ")";
    return text;
}

std::int32_t presetState (const juce::String& sourceFormat, const tonvik::ProjectDevice& device)
{
    switch (tonvik::presetReadable (sourceFormat.toStdString(), device))
    {
        case tonvik::PresetReadability::readable: return 1;
        case tonvik::PresetReadability::notReadable: return 2;
        case tonvik::PresetReadability::notKnown: return 0;
    }
    return 0;
}

// Needs at least one name, which the caller checks. Two names are written out and the rest
// counted: A, B, C and D give "A, B +2 installed".
juce::String similarText (const std::vector<std::string>& names)
{
    auto shown = storedText (names[0]);
    if (names.size() >= 2)
        shown << ", " << storedText (names[1]);
    if (names.size() > 2)
        shown << " +" << ShownNumber::count ((std::int64_t) names.size() - 2);
    return withPlaceholders (TRANS ("NAME installed"), { { "NAME", shown } });
}
} // namespace

// Works only from its arguments and changes no member, so it can be run again with a new scan. The
// input rows, the devices, the tally's lists and the output rows all share one index and must keep
// the same order.
PluginsTabData ProjectViewModel::makePlugins (const std::vector<TonvikQueries::ProjectViewRows::DeviceViewRow>& rows,
                                              const tonvik::InstalledPluginScan& scan, bool nuendo,
                                              const juce::String& projectFormat)
{
    std::vector<tonvik::ProjectDevice> devices;
    devices.reserve (rows.size());
    for (const auto& row : rows)
        devices.push_back (row.device);

    const auto index = tonvik::indexInstalledPlugins (scan);
    const auto tally = tonvik::tallyProjectPlugins (devices, index);
    // These are references into tally, which has to stay alive for the whole loop.
    const auto& states = tally.states;
    const auto& reasons = tally.reasons;
    const auto& files = tally.files;
    const bool canCheck = tally.canCheck;

    PluginsTabData data;
    data.deviceCount = (std::int32_t) devices.size();
    data.rows.reserve (devices.size());

    for (std::size_t i = 0; i < devices.size(); ++i)
    {
        const auto& device = devices[i];
        const auto group = tally.groupOf[i];
        PluginRowView row;
        row.name = storedText (device.name);
        row.slot = device.slot.value_or (0);
        row.onTrack = rows[i].trackId.has_value();
        // Uses the stored name and not the numbered one from shownTrackName, so an unnamed track
        // without a DAW id yields an empty key.
        row.trackKey = device.trackDawId.has_value() ? storedText (*device.trackDawId) : rows[i].trackName;

        const auto maker = tonvik::deviceVendor (device, scan);
        row.vendor = maker.text.empty() ? TRANS ("unknown") : storedText (maker.text);
        row.vendorSource = vendorSourceText (maker.source);
        row.kind = kindText (device.role);
        row.format = formatText (device, nuendo);
        row.trackName = shownTrackName (rows[i]);
        row.track = trackText (rows[i], row.trackName);
        row.builtIn = device.format == "builtin";
        row.presetState = presetState (projectFormat, device);
        row.group = juce::String (group);
        for (const auto& file : files[i])
            row.files.add (storedText (file));

        // Tested before canCheck, so DAW devices have their final status even with no scan.
        if (states[i] == DeviceInstallState::builtIn)
            row.status = TRANS ("DAW device");
        else if (! canCheck)
        {
            // Without a usable scan every remaining device gets the same status and reason,
            // whatever the tally says about it.
            row.status = TRANS ("Unknown if installed");
            row.unknownReason = (std::int32_t) tonvik::DeviceInstallReason::notScanned;
        }
        else if (states[i] == DeviceInstallState::installed)
            row.status = TRANS ("Installed");
        else if (states[i] == DeviceInstallState::otherFormat)
        {
            // The tally says only that another format exists, so the installed plugin has to be
            // found to name it. The first one in the device's group with a different format wins.
            const tonvik::InstalledPlugin* other = nullptr;
            for (const auto& [p, installedGroup] : tally.installedGroups)
                if (installedGroup == group && scan.plugins[p].format != device.format)
                {
                    other = &scan.plugins[p];
                    break;
                }
            // A Linux VST2 file found by the plugin's name is in no group with the device.
            for (std::size_t p = 0; p < scan.plugins.size() && other == nullptr; ++p)
                if (scan.plugins[p].format != device.format
                    && std::find (files[i].begin(), files[i].end(), scan.plugins[p].path) != files[i].end())
                    other = &scan.plugins[p];
            // If neither search finds the plugin, there is no format to name and the status
            // becomes unknown.
            row.status = other != nullptr
                           ? withPlaceholders (TRANS ("Installed as FORMAT"), { { "FORMAT", storedText (other->format).toUpperCase() } })
                           : TRANS ("Unknown if installed");
        }
        else if (states[i] == DeviceInstallState::missing)
        {
            // The status must begin with this word, because updateMissingPluginHead recognises
            // missing devices by it. Additions such as similar plugins or "Off" go behind it.
            row.status = TRANS ("Missing");
            // Counts devices, whereas missingPluginCount counts groups: a plugin missing on three
            // tracks adds 3 here and 1 there.
            ++data.missingDeviceCount;
            const auto similar = tonvik::similarInstalledNames (scan, tonvik::pluginNameKey (device.name), maker.text);
            if (! similar.empty())
                row.status << separated (similarText (similar));
        }
        else
        {
            row.status = TRANS ("Unknown if installed");
            const auto reason = reasons[i];
            // Only these three reasons are passed on; any other leaves unknownReason at 0.
            if (reason == tonvik::DeviceInstallReason::notScanned || reason == tonvik::DeviceInstallReason::formatUnknown
                || reason == tonvik::DeviceInstallReason::wavesShell)
                row.unknownReason = (std::int32_t) reason;
        }

        // enabled may be absent, and an absent value does not equal false, so "Off" appears only
        // when the project says so.
        if (device.enabled == false)
            row.status << separated (TRANS ("Off"));
        data.rows.push_back (std::move (row));
    }
    data.pluginCount = tally.pluginCount;
    data.missingPluginCount = (std::int32_t) tally.missingGroups.size();
    return data;
}

void ProjectViewModel::setPlugins (const TonvikQueries::ProjectViewRows& rows)
{
    // Both conditions belong to the previous project and are withdrawn, which keeps the head line
    // empty until they are met again.
    pluginCountKnown = false;
    scanCanCheck = false;
    // Kept so that setPluginScan can rebuild the tab without the project rows.
    deviceRows = rows.devices;
    sourceFormat = storedText (rows.meta.sourceFormat);
    isNuendo = rows.meta.sourceFormat == "nuendo";
    pluginsData = makePlugins (deviceRows, tonvik::InstalledPluginScan {}, isNuendo, sourceFormat);
    updateMissingPluginHead();
}

void ProjectViewModel::setPluginScan (const tonvik::InstalledPluginScan& scan)
{
    pluginsData = makePlugins (deviceRows, scan, isNuendo, sourceFormat);
    // Works on the rows setClips has built; a later setClips replaces them with rows made without
    // a scan.
    applyClipInstrumentCells (deviceRows, &scan, sourceFormat.toStdString(), clipRows);
    scanCanCheck = tonvik::pluginScanCanCheckInstallations (scan);
    updateMissingPluginHead();
}

void ProjectViewModel::setPluginCountKnown (bool known)
{
    pluginCountKnown = known;
    updateMissingPluginHead();
}

void ProjectViewModel::updateMissingPluginHead()
{
    // Cleared first, so that each early return leaves no outdated text.
    headView.missingPlugins.clear();
    if (! pluginCountKnown || ! scanCanCheck || pluginsData.missingPluginCount == 0)
        return;

    // Compares the beginning only, since the status may continue after the word. Several devices
    // of one name are listed once, up to the limit.
    const auto missing = TRANS ("Missing");
    juce::StringArray names;
    for (const auto& row : pluginsData.rows)
        if (row.status.startsWith (missing) && ! names.contains (row.name) && names.size() < namedMissingPlugins)
            names.add (row.name);

    auto shown = names.joinIntoString (", ");
    // With 5 missing plugins and three names listed, the text reads "A, B, C, + 2".
    if (pluginsData.missingPluginCount > namedMissingPlugins)
        shown = withPlaceholders (TRANS ("NAMES, + COUNT"),
                                  { { "NAMES", shown }, { "COUNT", ShownNumber::count (pluginsData.missingPluginCount - namedMissingPlugins) } });

    headView.missingPlugins = countedText (pluginsData.missingPluginCount, "1 plugin missing: NAMES", "COUNT plugins missing: NAMES",
                                           { { "NAMES", shown } });
}
