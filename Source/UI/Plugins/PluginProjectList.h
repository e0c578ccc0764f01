#pragma once

#include "Plugins/Catalogue/PluginOverviewRow.h"
#include "Plugins/Catalogue/PluginProjectListRow.h"

#include <juce_core/juce_core.h>

#include <vector>

/** The projects that use one plugin, as text or as a web page whose buttons regroup the
    projects by DAW, year or folder in the browser. Message thread (translation lookup). */

/** The plugin's facts, a rule of 40 dashes, then per project its name, DAW and year, path and
    tracks, projects parted by an empty line. */
juce::String pluginProjectListText (const PluginOverviewRow& plugin, const std::vector<PluginProjectListRow>& projects);

juce::String pluginProjectListHtml (const PluginOverviewRow& plugin, const std::vector<PluginProjectListRow>& projects);
