#pragma once

#include "Plugins/ExportSounds/ExportSoundRows.h"
#include "Plugins/ExportSounds/SoundSources.h"

#include <juce_core/juce_core.h>

#include <vector>

/** The rows of a sound list for library tracks that play one instrument: one project row per
    sound-source project and one track row per track, in the given order. A track that cannot be
    matched to its file is not playable and shows why; note pictures, their labels, the format
    label and whether the plugin runs here are left for the caller. Pure. */
std::vector<ExportSoundProject> exportSoundUiProjects (const std::vector<tonvik::SoundSourceProject>& projects);

/** "DAW, 1 track with this plugin" or "DAW, COUNT tracks with this plugin". Pure. */
juce::String exportSoundTrackCountText (const juce::String& dawName, int count);
