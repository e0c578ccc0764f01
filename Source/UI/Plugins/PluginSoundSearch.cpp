/*
 * Matches each project against one trimmed query in a single pass and returns ids only, so a
 * caller looks the rows up again.
 */
#include "UI/Plugins/PluginSoundSearch.h"

std::vector<PluginSoundMatch> filterPluginSounds (const std::vector<ExportSoundProject>& projects, const juce::String& text)
{
    const auto query = text.trim();
    std::vector<PluginSoundMatch> kept;
    for (const auto& project : projects)
    {
        PluginSoundMatch match;
        match.projectId = project.id;
        match.projectNameMatched = query.isNotEmpty() && project.name.containsIgnoreCase (query);
        for (const auto& track : project.tracks)
            if (query.isEmpty() || match.projectNameMatched || track.name.containsIgnoreCase (query))
                match.trackIds.push_back (track.id);
        // A matching name keeps even a project without tracks, as an empty query does.
        if (query.isEmpty() || match.projectNameMatched || ! match.trackIds.empty())
            kept.push_back (std::move (match));
    }
    return kept;
}
