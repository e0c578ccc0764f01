#pragma once

#include "Library/Queries/Project/ProjectViewRows.h"
#include "Plugins/Catalogue/InstalledPlugins.h"
#include "Plugins/Hosting/PluginArchitecture.h"
#include "ViewModel/Project/MidiRows.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

/** Gives every clip row its track's instrument: the instrument cell, the short label and the
    tooltip that say whether the clip can be played with that plugin, and `pluginPlayable` when
    it can (never cleared here, so a later call with a scan only adds to an earlier one). Rows
    whose track has no device of role "instrument" are left as they are. `scan` is null while
    none is held; `runsHere` stands for this computer's answer and is replaced only by tests.
    Pure; cannot fail. */
void applyClipInstrumentCells (const std::vector<TonvikQueries::ProjectViewRows::DeviceViewRow>& devices,
                               const tonvik::InstalledPluginScan* scan, const std::string& sourceFormat,
                               std::vector<ClipRowView>& rows, tonvik::PluginRunsHere runsHere = &tonvik::pluginRunsOnThisMac);
