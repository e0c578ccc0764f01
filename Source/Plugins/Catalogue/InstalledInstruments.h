#pragma once

#include "Plugins/ExportSounds/ExportInstrumentChoice.h"
#include "Plugins/Catalogue/InstalledPlugins.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace tonvik
{
/** The installed plugins that may be offered as instruments: every one but the effects (kind
    not known included), sorted by name ignoring case, equal names ignoring case in byte order. */
std::vector<InstalledPlugin> installedInstruments (const InstalledPluginScan& scan);

/** Whether an installed VST3 plugin gives sound. Audio Units of the same product (short name
    equal ignoring case to the VST3 name without its ending, makers equal ignoring case or one
    of them empty) of a known kind decide when they agree; otherwise the plugin's own kind does,
    and a kind that is not known gives sound unless the kind probe reported exactly "midi" or
    "effect". */
bool vst3GivesSound (const InstalledPluginScan& scan, const InstalledPlugin& plugin, const std::string& probedKind);

/** Whether the choice names exactly one installed plugin: one of its format with its id, or,
    without an id match, the only plugin of its format and name key (makers equal ignoring case
    or one of them empty; copies of one bundle in several folders count once). An Audio Unit
    choice is found by its id only and only as an instrument; no choice finds an effect. */
bool installedInstrumentChoice (const InstalledPluginScan& scan, const ExportInstrumentChoice& choice);

/** The bundle of the plugin installedInstrumentChoice finds, or an empty file when none. */
juce::File installedInstrumentBundle (const InstalledPluginScan& scan, const ExportInstrumentChoice& choice);
} // namespace tonvik
