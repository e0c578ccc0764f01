#pragma once

#include "App/Library/ProjectIdsByUid.h"
#include "Library/Places/TonvikLibrary.h"
#include "Plugins/ExportSounds/SoundSources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

/** Starts the drag of a prepared file, or shows the error: (file, error, source, failure title). */
using PluginSoundDragFile = std::function<void (const juce::File&, const juce::String&, juce::Component*, const juce::String&)>;

/** The sound list's MIDI drag of a track: writes the phrase its preview plays as
    "tracks/<project uid>/<track name>.mid" in the data folder and hands it to `dragFile`, or
    the reason why not. Reads on the library's reader connection: message thread only. Keeps
    references to the library, the uid map and the projects, which must outlive it. */
std::function<void (std::int64_t, std::int64_t, juce::Component*)>
    makePluginSoundMidiDragHandler (TonvikLibrary& library, const ProjectIdsByUid& uidMap,
                                    const std::vector<tonvik::SoundSourceProject>& soundProjects, PluginSoundDragFile dragFile);
