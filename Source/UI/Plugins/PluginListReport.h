#pragma once

#include "UI/Project/PluginsTabList.h"

#include <juce_core/juce_core.h>

/** The plugin list of one project as it leaves the program: a tab-separated text or a web page
    in the shared report style. Message thread (translation lookup). */

/** The header "Plugin", "Maker", "Format", "Status", "Role", "Track" and one line per row, the
    cells joined by tabs, without a line feed after the last line. */
juce::String pluginListReportText (const PluginListExport& list);

juce::String pluginListReportHtml (const PluginListExport& list);

/** Writes the text or the page into the reports folder of the data folder as "NAME plugins"
    with the first free number (NAME the first 80 characters of the project's name); the file,
    or an empty file when the folder or the file could not be written. */
juce::File writePluginListReport (const PluginListExport& list, bool asPage);
