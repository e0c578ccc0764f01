/*
 * Connects the callbacks of the Plugins tab and its sheet to the settings, the hooks and the
 * feature's other methods. Two separate lists of recent searches, one for the tab and one for the
 * sheet, are cleaned when read; each later change updates the list in memory, the stored text and
 * the view together. Width, layout and filter changes are stored only when the user makes them,
 * not while the saved view is being restored.
 */
#include "App/Plugins/PluginsFeature.h"

#include "App/Plugins/RevealPluginFiles.h"
#include "Library/Places/AppConfig.h"
#include "UI/Library/LibraryView.h"
#include "UI/Plugins/PluginOverviewView.h"

// The part that answers the Plugins main tab: its recent searches, its stored layout, sheet
// width and filters, the way from a plugin to the Filter studio, and the actions the other
// parts of the feature carry out.

namespace
{
constexpr int maxRecentSearches = 20;

/** The stored list cleaned: trimmed, without empty lines, each word once ignoring case, at
    most 20. */
juce::StringArray recentSearchesOf (const juce::String& text)
{
    juce::StringArray lines, kept;
    lines.addLines (text);
    for (auto line : lines)
    {
        line = line.trim();
        // The first spelling and its place win: the lines "Reverb", " reverb ", "" and "Delay"
        // leave "Reverb" and "Delay".
        if (line.isNotEmpty() && ! kept.contains (line, true) && kept.size() < maxRecentSearches)
            kept.add (line);
    }
    return kept;
}
} // namespace

void PluginsFeature::rememberPluginSearch (bool sheet, const juce::String& text)
{
    const auto word = text.trim();
    if (word.isEmpty())
        return;
    auto& list = sheet ? pluginState.sheetRecentSearches : pluginState.recentSearches;
    // Removed before it is inserted, so that a repeated search moves to the front in its newest
    // spelling instead of standing twice. A new word in a full list makes 21 entries, and the loop
    // below drops the oldest.
    list.removeString (word, true);
    list.insert (0, word);
    while (list.size() > maxRecentSearches)
        list.remove (list.size() - 1);
    settings.writeText (sheet ? "plugin_sheet_recent_searches" : "plugin_recent_searches", list.joinIntoString ("\n"));
    if (sheet)
        pluginView.pluginSheet().setRecentSearches (list);
    else
        pluginView.setRecentSearches (list);
}

void PluginsFeature::wirePluginOverview()
{
    auto& view = pluginView;
    pluginState.recentSearches = recentSearchesOf (settings.readText ("plugin_recent_searches"));
    view.setRecentSearches (pluginState.recentSearches);
    view.onSearchCommitted = [this] (const juce::String& text) { rememberPluginSearch (false, text); };
    view.onClearRecentSearches = [this]
    {
        pluginState.recentSearches.clear();
        settings.writeText ("plugin_recent_searches", {});
        pluginView.setRecentSearches ({});
    };

    pluginState.sheetRecentSearches = recentSearchesOf (settings.readText ("plugin_sheet_recent_searches"));
    view.pluginSheet().setRecentSearches (pluginState.sheetRecentSearches);
    view.onSheetSearchCommitted = [this] (const juce::String& text) { rememberPluginSearch (true, text); };
    view.onClearSheetSearches = [this]
    {
        pluginState.sheetRecentSearches.clear();
        settings.writeText ("plugin_sheet_recent_searches", {});
        pluginView.pluginSheet().setRecentSearches ({});
    };

    view.onFindClips = [this] (const juce::String& key)
    {
        // During a count the rows may be outdated, so no key is left waiting for the studio.
        if (pluginState.busy)
            return;
        // Set before the hook runs, because the hook filters by this key.
        pluginState.pendingStudioPluginKey = key;
        hooks.findClipsInStudio();
    };
    view.onExportProjectList = [this] (const juce::String& key) { showPluginProjectList (key); };
    view.onExportList = [this] { showPluginListExport(); };
    view.onShowUpdateDetails = [this] { hooks.showUpdateDetails(); };
    view.onOpenProject = [this] (const juce::String& uid)
    {
        if (uid.isEmpty())
            return;
        hooks.openProject (uid);
    };
    view.onShowPluginFile = [] (const juce::StringArray& files) { revealPluginFiles (files); };
    libraryView.projectDetail().pluginsView().onRevealFiles = [] (const juce::StringArray& files) { revealPluginFiles (files); };
    view.onSheetWidthChanged = [this] (int width)
    {
        // Restoring a saved width can report a change as well, and that must not be written back
        // as the user's choice.
        if (! hooks.restoring())
            settings.writeText ("plugin_overview_sheet_width", juce::String (width));
    };
    view.onTableLayoutChanged = [this] (const juce::String& layout)
    {
        if (hooks.restoring())
            return;
        settings.writeText ("plugin_overview_table_header", layout);
        settings.writeText ("plugin_overview_status_moved", "1");
    };
    view.onFiltersChanged = [this] (const juce::String& text)
    {
        if (! hooks.restoring())
            settings.writeText ("plugin_overview_filters", text);
    };
    // The true asks for a new scan even when one is already held.
    view.onRescan = [this] { requestPluginScan (true); };
}
