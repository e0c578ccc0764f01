#pragma once

#include "UI/Library/PluginFilterButton.h"
#include "UI/Widgets/SearchField.h"
#include "UI/Widgets/TonvikButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The strip across the top of the library: the folders toggle, the project search with its
    recent searches and help, the plugin filter button, and "Add projects" and "Export". It
    decides nothing: every action leaves through a callback and the owner drives it back
    through the setters. Message thread only. */
class LibraryBar : public juce::Component
{
public:
    LibraryBar();
    ~LibraryBar() override;

    /** Run a search: at every change while searching while typing, else on Return, when the
        text becomes empty and when a recent search is chosen. */
    std::function<void (const juce::String& text)> onSearch;
    /** A non-empty search that belongs in the recent searches. */
    std::function<void (const juce::String& text)> onSearchCommitted;
    std::function<void()> onClearRecentSearches;
    std::function<void()> onFoldersClicked;
    std::function<void()> onAddProjects;
    std::function<void()> onExport;
    /** The plugin filter button's body was clicked. */
    std::function<void()> onPluginsClicked;
    /** The plugin filter button's clear mark was clicked. */
    std::function<void()> onPluginFilterCleared;

    static int height() { return 46; }

    void setExportAvailable (bool);
    /** Whether the tree shows: the folders button's caption, title and panel icon follow. */
    void setFoldersVisible (bool);
    /** The folders button as setFoldersVisible leaves it, for the current state. */
    void updateFoldersTitle();
    void setPluginFilter (const juce::String& name, int count, PluginFilterButton::Kind kind, bool waiting);
    void setPluginsOpen (bool);
    /** The history menu's items, in the order given. */
    void setRecentSearches (const juce::StringArray&);
    /** Replaces the search text without any callback. */
    void setSearchTextSilently (const juce::String&);
    /** The search text as typed. */
    juce::String searchText() const;
    /** Gives the search field the keyboard focus with its text selected. */
    void focusSearch();
    void setSearchWhileTyping (bool);

    PluginFilterButton& pluginFilterButton() noexcept { return pluginButton; }
    /** The controls the guided tour points at. */
    juce::Component& addProjectsButton() noexcept { return addButton; }
    juce::Component& searchBox() noexcept { return search; }
    juce::Component& exportControl() noexcept { return exportButton; }
    juce::TextEditor& searchFieldForTest() noexcept { return search.getEditor(); }
    SearchField& searchBoxForTest() noexcept { return search; }
    TonvikButton& foldersButtonForTest() noexcept { return foldersButton; }
    TonvikButton& addButtonForTest() noexcept { return addButton; }
    TonvikButton& exportButtonForTest() noexcept { return exportButton; }
    void clickFoldersForTest();
    void chooseRecentForTest (int index);
    void clearRecentForTest();

    /** What the search help shows. */
    static juce::String searchHelpText();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    TonvikButton foldersButton;
    SearchField search;
    TonvikButton addButton, exportButton;
    PluginFilterButton pluginButton;
    int exportLabelWidth = 0;
    bool foldersVisible = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryBar)
};
