#pragma once

#include "Library/Places/AppConfig.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The user's keyboard shortcuts in the settings: "shortcuts" holds only what differs from
    the default keys (the framework's key-mapping XML on one line), "shortcuts_autoplay" the
    play-while-moving switch ("1" on, anything else off).
*/
namespace ShortcutStore
{
/** Resets the set to the default keys of its registered commands, then applies the stored
    differences. Stored keys that cannot be read leave the defaults and are logged. */
void load (juce::KeyPressMappingSet& mappings, AppConfig& config);

/** Stores the set's differences from the defaults. */
void save (const juce::KeyPressMappingSet& mappings, AppConfig& config);

bool autoplay (AppConfig& config);
void saveAutoplay (AppConfig& config, bool on);
} // namespace ShortcutStore
