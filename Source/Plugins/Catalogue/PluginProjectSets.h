#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace tonvik
{
/** The projects of one plugin choice of the Filter studio, by use, with what its row shows. */
struct PluginProjectSets
{
    std::set<std::int64_t> projects;
    std::set<std::int64_t> instrumentProjects;
    std::set<std::int64_t> audioEffectProjects;
    std::set<std::int64_t> noteEffectProjects;
    /** Projects with a device of the plugin that is not installed. */
    std::set<std::int64_t> missingProjects;
    juce::String name;
    /** The format labels joined by ", ". */
    juce::String formats;
    juce::String tooltipHead;
};

/** The projects a use picks: instruments for 1, audio effects for 2, any use otherwise; with
    `missingOnly` only those where the plugin is missing. */
std::set<std::int64_t> pickedPluginProjects (const PluginProjectSets& sets, std::int32_t role, bool missingOnly);

/** How many of `projectIds` use the plugin in the role (and, as asked, miss it, and come from
    the DAW `dawFilter` by `projectFormats`). Pure. */
std::int32_t countPluginProjects (const PluginProjectSets& sets, std::int32_t role, bool missingOnly,
                                  const std::set<std::int64_t>& projectIds, const std::optional<std::string>& dawFilter,
                                  const std::map<std::int64_t, std::string>& projectFormats);
} // namespace tonvik
