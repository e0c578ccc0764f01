#pragma once

#include "ViewModel/Project/PluginsTabRows.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** The columns of the Plugins tab's "By plugin" table. */
enum class PluginsTabColumn : std::int32_t { plugin = 0, maker = 1, format = 2, status = 3, role = 4, track = 5 };

enum class PluginsTabSortDirection : std::int32_t { none = 0, ascending = 1, descending = 2 };

/** What the plugin list reports (web page, text file) write of the Plugins tab. */
struct PluginListExport
{
    struct Row
    {
        juce::String name, maker, format, status, role, track;
        /** 0 installed, 1 not installed, 2 unknown or anything else, 3 DAW device. */
        std::int32_t state = 2;
    };

    juce::String projectName;
    juce::String dawName;
    /** "sorted by COLUMN DIRECTION" filled in, or empty. */
    juce::String sortText;
    /** Clock time ("%H:%M") of the last finished check of the installed plugins, or empty. */
    juce::String scanTime;
    /** Plugins found at that check; empty without a check time. */
    juce::String installedPluginCount;
    std::int32_t deviceCount = 0;
    std::int32_t thirdPartyCount = 0;
    /** Rows of the whole tab whose status word is "Installed". */
    std::int32_t installedCount = 0;
    std::int32_t missingCount = 0;
    /** One per row shown. */
    std::vector<Row> rows;
};

// Pure rules of the Plugins tab. They compare with the translated status words, so they hold
// in every interface language. Message thread (translation lookup).

/** "Built in", "Unknown", "Not installed", "Installed", or "Installed as FORMAT" with the
    format filled in, as the row's status has it. */
juce::String pluginsTabStatus (const PluginRowView&);

/** "Installed as FORMAT" in the current language, with any FORMAT and anything after it. */
bool isInstalledAsOther (const juce::String& status);

/** The format as the tab shows it: "NAME device" for a DAW device, "?" when unknown. */
juce::String pluginsTabFormat (const PluginRowView&);

/** Ascending status order: not installed 0, unknown 1, installed 2, DAW devices 3. */
int statusRank (const PluginRowView&);

/** The header word of a column, translated. */
juce::String pluginsTabHeader (PluginsTabColumn);

/** The rows shown: DAW devices and present plugins left out as the switches say, "By plugin"
    folding each plugin's uses into its first row (tracks joined by ", "), then a stable sort
    by the column in natural order without regard to case (none keeps the project order). */
std::vector<PluginRowView> pluginsTabVisibleRows (const PluginsTabData&, bool showDawDevices, bool onlyMissing, bool byPlugin,
                                                  PluginsTabColumn, PluginsTabSortDirection);

/** The header line and one tab-separated line per row, without a line feed after the last. */
juce::String pluginsTabCopyText (const std::vector<PluginRowView>&);

/** "N plugins and devices · M third-party · K missing" ("plugin or device" for one). */
juce::String pluginsTabCountText (const PluginsTabData&);
