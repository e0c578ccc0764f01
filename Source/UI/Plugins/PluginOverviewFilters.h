#pragma once

#include "Plugins/Catalogue/PluginOverviewRow.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <set>

/** Every filter of the Plugins main tab in one value: status chips, the type menu and the
    column filters. An empty set, an empty text, 0 and an absent year each mean "no filter".
    Plain value; the text sets are ordered by plain text comparison. */
struct PluginOverviewFilters
{
    std::set<PluginOverviewStatus> statuses;
    /** Empty (all), "role:instrument", "role:effect", "unknown" (no known subtype) or a
        subtype key. */
    juce::String type;
    /** Accepted makers, compared exactly. */
    std::set<juce::String> makers;
    /** Also accept plugins without a maker. */
    bool unknownMaker = false;
    /** Accepted formats, compared without regard to case. */
    std::set<juce::String> formats;
    std::int32_t minimumProjects = 0;
    /** Bounds on the year of the plugin's newest project, both inclusive. */
    std::optional<std::int32_t> newestFrom, newestTo;
    /** Bounds on the local calendar year of the installation, both inclusive. */
    std::optional<std::int32_t> installedFrom, installedTo;
    /** Accept installed plugins that have no installation date. */
    bool installedWithoutDate = false;

    /** True when any field differs from its default. */
    bool hasAny() const;

    bool operator== (const PluginOverviewFilters&) const = default;
};

/** The column filter a count leaves out, so that a column's choices are counted under all
    the other filters. Statuses and type are never left out. */
namespace PluginColumnFilter
{
enum Kind : int
{
    none = 0,
    maker = 1,
    format = 2,
    projects = 3,
    newest = 4,
    installed = 5
};
} // namespace PluginColumnFilter

/** The JSON word of a status ("unknown", "installed", "otherFormat", "missing", "partly"). */
juce::String pluginOverviewStatusWord (PluginOverviewStatus);

/** The filters as the multi-line JSON object stored in "plugin_overview_filters". */
juce::String pluginOverviewFiltersToText (const PluginOverviewFilters&);

/** Reads a stored text: an empty one gives the defaults; one that is no JSON object gives
    the defaults, is logged and returns false; keys that are missing or of the wrong kind keep
    their defaults. True otherwise. */
bool pluginOverviewFiltersFromText (const juce::String& text, PluginOverviewFilters& filters);

/** Whether the row passes every filter but the column filter `ignoredFilter` names. */
bool pluginMatchesFilters (const PluginOverviewRow&, const PluginOverviewFilters&, int ignoredFilter);

/** The local calendar year of an installation time in milliseconds since 1970. */
std::int32_t pluginInstallYear (std::int64_t millisecondsSince1970);
