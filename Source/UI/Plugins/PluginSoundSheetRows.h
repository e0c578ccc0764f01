#pragma once

#include "Plugins/ExportSounds/ExportSoundRows.h"
#include "Plugins/Catalogue/InstalledPlugins.h"
#include "Plugins/Hosting/PluginArchitecture.h"
#include "Plugins/Catalogue/PluginOverviewRow.h"
#include "Plugins/ExportSounds/SoundSources.h"

#include <vector>

/** Adds what one sound-source query found to the sheet's list: a project that is not yet there
    whole, and of one that is only its tracks not yet listed under it, in order. No project and
    no track is listed twice. Pure; callable from any thread. */
void mergeSoundSources (std::vector<tonvik::SoundSourceProject>& merged, std::vector<tonvik::SoundSourceProject> found);

/** The plugin sheet's rows: one per project of the plugin's overview row, in that order, each
    with the tracks the sound sources found in it (a project without such a track is listed with
    none and no summary). The DAW text carries the version that wrote the project. Each track
    gets its plugin format's label and, against `scan` (null when none is held), whether it can
    be heard here and why not, and whether its plugin window can be shown. `runsHere` stands for
    this computer's answer and is replaced only by tests. Pure. */
std::vector<ExportSoundProject> pluginSoundSheetRows (const std::vector<tonvik::SoundSourceProject>& soundProjects,
                                                      const std::vector<PluginOverviewProject>& projects,
                                                      const tonvik::InstalledPluginScan* scan,
                                                      tonvik::PluginRunsHere runsHere = &tonvik::pluginRunsOnThisMac);

/** What the sheet says above rows that offer nothing to play: that VST2 instruments are
    not played, when the plugin is used as a VST2 instrument and none of the rows has a track;
    empty otherwise. Message thread (translation lookup). */
juce::String pluginSoundSheetNote (const PluginOverviewRow& plugin, const std::vector<ExportSoundProject>& rows);
