#pragma once

#include "Plugins/Catalogue/PluginOverviewRow.h"

#include <juce_graphics/juce_graphics.h>

/** The words, tooltip and colour of an overview row's install status, the same wherever the
    status is shown. Pure; message thread (the words are translated). */
namespace PluginStatusLook
{
/** "Installed", "Installed as FORMATS", "Missing", "Partly installed" or "Unknown". */
juce::String text (const PluginOverviewRow&);

/** Why an otherFormat row is not quite installed; empty for every other status. */
juce::String tooltip (const PluginOverviewRow&);

/** Green installed, yellow otherFormat and partly, red missing, grey otherwise. */
juce::Colour colour (PluginOverviewStatus);
} // namespace PluginStatusLook

/** The plug outline of the Plugins tab on a 14-unit grid; the caller strokes it. */
juce::Path pluginTabIcon();
