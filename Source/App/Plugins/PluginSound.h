#pragma once

#include "Plugins/ExportSounds/ExportInstrumentChoice.h"
#include "Plugins/ExportSounds/SoundSources.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PluginSoundList;
struct MainContentPluginOverviewState;

/** The choice every preview of the sheet passes: each track plays its own instrument. */
const tonvik::ExportInstrumentChoice& emptyPluginChoice();

/** Where the whole track of a sound list row is kept: "sounds/INSTRUMENT - TRACK (PROJECT).wav"
    in the data folder, made safe as a file name. */
juce::File pluginWholeTrackFile (const juce::File& dataFolder, const tonvik::SoundSourceProject& project,
                                 const tonvik::SoundSourceTrack& track);

/** Stops following the sheet's whole-track render: its flag is set (its thread ends by itself),
    its row's progress goes, and nothing is pending any more. */
void cancelPluginWholeTrackRender (MainContentPluginOverviewState& state, PluginSoundList& list);

/** Stops the sheet's preview, when there is one. */
void stopPluginSoundPreview (MainContentPluginOverviewState& state);
