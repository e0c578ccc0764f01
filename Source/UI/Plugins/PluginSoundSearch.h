#pragma once

#include "Plugins/ExportSounds/ExportSoundRows.h"

#include <cstdint>
#include <vector>

/** One project the sound list's search keeps. */
struct PluginSoundMatch
{
    std::int64_t projectId = 0;
    /** The trimmed query occurs in the project name. */
    bool projectNameMatched = false;
    /** The tracks shown for the project, in project order. */
    std::vector<std::int64_t> trackIds;
};

/** The projects a search keeps, in their order: all of them with all tracks for an empty
    text; otherwise those whose name holds the trimmed text (with all tracks) or that have
    tracks whose names hold it (with those tracks), ignoring case. */
std::vector<PluginSoundMatch> filterPluginSounds (const std::vector<ExportSoundProject>& projects, const juce::String& text);
