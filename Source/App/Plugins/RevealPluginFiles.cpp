/*
 * Picks the path to show, directly or through a menu, and falls back to the parent folder when the
 * path is gone.
 */
#include "App/Plugins/RevealPluginFiles.h"

#include "App/FileOpening.h"

#include <juce_gui_basics/juce_gui_basics.h>

juce::File pluginFileToReveal (const juce::String& path)
{
    const juce::File file (path);
    return file.exists() ? file : file.getParentDirectory();
}

void revealPluginFiles (const juce::StringArray& paths, const juce::String& opener)
{
    if (paths.size() == 1)
    {
        FileOpening::reveal (pluginFileToReveal (paths[0]), opener);
        return;
    }
    juce::PopupMenu menu;
    // Item ids start at 1 because the menu reports 0 when it is dismissed.
    for (int i = 0; i < paths.size(); ++i)
        menu.addItem (i + 1, paths[i]);
    // The menu returns at once, so the callback keeps its own copies of the paths and the opener.
    menu.showMenuAsync ({}, [paths, opener] (int chosen)
    {
        if (chosen >= 1 && chosen <= paths.size())
            FileOpening::reveal (pluginFileToReveal (paths[chosen - 1]), opener);
    });
}
