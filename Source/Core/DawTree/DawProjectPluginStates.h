#pragma once

#include "Core/PluginIds/ExportPluginState.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tonvik
{
/** What readDawProjectPluginStates found. */
struct DawProjectPluginStates
{
    /** One record per plugin device, tracks depth first, devices in chain order. A plugin
        whose settings cannot be used carries the English reason in `reason` (or "Plugin has
        no settings" in `settingsNote`) and no state bytes. */
    std::vector<ExportPluginState> states;

    /** Why nothing could be read (the archive or its project.xml); empty when the document
        was read, even if it holds no plugins. `states` is empty whenever this is set. */
    std::string error;
};

/** The plugin settings saved in a DAWproject archive, for an export of the project. Each state
    is checked against its plugin (a VST3 preset's class id, an fxp/fxb's plugin id) and kept
    within maxPluginStateBytes and maxPluginStatesTotalBytes. Plugin identifiers have the form
    the model conversion gives the devices. Pure; any thread; never throws for bad input. */
DawProjectPluginStates readDawProjectPluginStates (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik
