#pragma once

#include "Plugins/Catalogue/DeviceInstallCheck.h"
#include "Plugins/Catalogue/InstalledPlugins.h"
#include "Plugins/Catalogue/PluginFilter.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tonvik
{
/** What the tooltip of one plugin (one device group) shows. A plain value; texts in UTF-8. */
struct PluginTooltipInput
{
    /** The group's display name. */
    std::string name;
    /** Each non-empty maker text of the group's devices and how many devices give it. */
    std::map<std::string, std::int32_t> vendorCounts;
    /** The devices' formats, of "vst3", "vst2", "au" and "clap" only. */
    std::set<std::string> usedFormats;
    /** The formats of the installed plugins the grouping put into the group; empty without scan. */
    std::set<std::string> installedFormats;
    /** One per device of the group. */
    std::vector<DeviceInstallState> installStates;
    /** The roles that are set: "instrument", "audioFX", "noteFX". */
    std::set<std::string> roles;
    /** Display names of the DAWs whose projects use the group. */
    std::set<std::string> daws;
    /** Installed plugins with a similar name, filled for a missing group when a scan is held. */
    std::vector<std::string> similarNames;
    /** A device of the group is a DAW's own ("builtin"). */
    bool dawDevice = false;
};

/** The group's state as a whole: 0 a DAW's device, 1 installed (in any format), 2 missing
    (every device missing), 3 not checked. */
std::int32_t pluginGroupInstallState (const PluginTooltipInput& input);

/** The maker given by most devices (of equally many the first in byte order), or the
    translated "unknown". */
juce::String pluginTooltipVendor (const PluginTooltipInput& input);

/** The head of a plugin choice's tooltip, lines joined by "\n": the name, "Vendor: NAME",
    "Used as: FORMATS" (when any), the install line, "Role: ROLE" and "DAWs: NAMES" (when any). */
juce::String pluginTooltipHead (const PluginTooltipInput& input);

/** The tooltip of a project's plugin count: why it is not known, or how many plugins and how
    many of them are missing, which ones (five named) and, with the scan the count run used
    (may be null), installed plugins of similar names. */
juce::String projectPluginTooltip (const PluginCount& count, const std::string& sourceFormat, const InstalledPluginScan* scan);
} // namespace tonvik
