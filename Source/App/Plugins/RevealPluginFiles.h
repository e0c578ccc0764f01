#pragma once

#include <juce_core/juce_core.h>

/** Shows installed plugin files in the file manager: one path at once, several through a menu
    of their paths. A path that is gone shows the folder it was in. Message thread. */
void revealPluginFiles (const juce::StringArray& paths, const juce::String& opener = "xdg-open");

/** The file or folder that revealing the path shows: the path itself when it exists, else its
    parent folder. */
juce::File pluginFileToReveal (const juce::String& path);
