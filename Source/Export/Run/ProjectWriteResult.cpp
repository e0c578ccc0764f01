/*
 * Gathers what a project writer left out or changed, for the export run to report. A writer starts
 * its result from the plan, adds its own omissions and tempo remarks to it, and finishes it last,
 * when the plan's entries are appended and the total is split into plugin and other entries.
 */
#include "Export/Run/ProjectWriteResult.h"

#include "ViewModel/ListMark.h"

#include <juce_core/juce_core.h>

namespace
{
/** The entry that step one adds for plugins dropped with the source project. */
bool hasDroppedPluginsEntry (const tonvikExport::Plan& plan)
{
    return plan.omittedPluginDevices > 0;
}
} // namespace

ProjectWriteResult startProjectWriteResult (const tonvikExport::Plan& plan)
{
    ProjectWriteResult result;
    result.pluginsOmitted = plan.omittedPluginDevices;

    if (hasDroppedPluginsEntry (plan))
        addOmitted (result, "Plugins", TRANS ("Source project changed or is unavailable; plugins were omitted").toStdString());

    return result;
}

void finishProjectWriteResult (const tonvikExport::Plan& plan, ProjectWriteResult& result)
{
    result.omitted.insert (result.omitted.end(), plan.omitted.begin(), plan.omitted.end());
    // Plugins the plan dropped share one entry, while each one the writer omits must have its own.
    // With 3 dropped and 2 omitted by the writer, pluginsOmitted is 5 and the entries are (5 - 3)
    // + 1 = 3; of 7 entries in all, 4 are then not about plugins.
    const auto pluginEntries = (result.pluginsOmitted - plan.omittedPluginDevices) + (hasDroppedPluginsEntry (plan) ? 1 : 0);
    result.otherOmitted = static_cast<std::int32_t> (result.omitted.size()) - pluginEntries;
    result.notes.append (plan.notices);
}

void addTempoRampRemarks (const tonvikExport::TempoRampSplitResult& points, ProjectWriteResult& result)
{
    for (std::size_t i = 0; i < points.splitOrigins.size(); ++i)
        result.notes.push_back (TRANS ("A tempo ramp was split into 32 steps so it plays the same in the target DAW.").toStdString());

    if (! points.uncertainOrigins.empty())
    {
        juce::StringArray origins;

        for (const auto& origin : points.uncertainOrigins)
            origins.add (juce::String::fromUTF8 (origin.c_str()));

        // ORIGINS is replaced after the lookup, so a translation has to keep that word.
        result.notes.push_back (TRANS ("A tempo ramp with unknown or mixed origins was treated as linear in beats (origins: ORIGINS).")
                                    .replace ("ORIGINS", ListMark::joined (origins))
                                    .toStdString());
    }

    // The tempo-point reasons are plain English texts that stay as they are.
    for (const auto& problem : points.problems)
        addOmitted (result, "Tempo ramp", problem);
}

void addOmitted (ProjectWriteResult& result, std::string item, std::string reason)
{
    result.omitted.push_back ({ std::move (item), std::move (reason), {} });
}
