#pragma once

#include "Plugins/ExportSounds/ExportSoundRows.h"
#include "Plugins/ExportSounds/SoundSources.h"

#include <juce_core/juce_core.h>

#include <vector>

/** The note pictures of a sound-source project's matched tracks, in track order: each track's
    preview window of its own notes, or the demo phrase at the project's tempo in 4/4 where the
    window holds none. Opens a read-only connection of its own; empty when the library or the
    project's timing cannot be read, and a track whose notes cannot be read gets no picture.
    Blocking; any thread. */
std::vector<ExportSoundTrackPicture> exportSoundTrackPictures (const juce::File& databaseFile, const tonvik::SoundSourceProject& project);
