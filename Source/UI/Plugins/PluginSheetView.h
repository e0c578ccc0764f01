#pragma once

#include "Plugins/Catalogue/PluginOverviewRow.h"
#include "UI/Plugins/PluginSoundList.h"
#include "UI/Widgets/TonvikButton.h"
#include "UI/Widgets/TonvikTabBar.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

/** The panel beside the Plugins main tab's table that describes the chosen plugin: name,
    maker, formats, status and type, a line of counts, three actions, a hint for plugins that
    are missing or could not be checked, and below a "Projects" tab the sound list of the
    library tracks that use it. The controller reaches the sound list directly. Message thread
    only. */
class PluginSheetView : public juce::Component,
                        public juce::SettableTooltipClient
{
public:
    PluginSheetView();
    ~PluginSheetView() override;

    std::function<void (const juce::String& text)> onSearchCommitted;
    std::function<void()> onClearRecentSearches;
    std::function<void (const juce::String& key)> onFindClips;
    std::function<void (const juce::String& key)> onExportProjectList;
    std::function<void (const juce::StringArray& files)> onShowPluginFile;

    /** Shows a row (a copy is kept) or nothing for null; leaves the sound list's contents. */
    void setRow (const PluginOverviewRow* row, bool counting);
    void setRecentSearches (juce::StringArray searches);

    /** Up to three sentences: not installed, similar installed plugins, unchecked projects. */
    static juce::String hintText (const PluginOverviewRow&);

    const std::optional<PluginOverviewRow>& shownRow() const noexcept { return row; }
    const juce::String& shownKey() const noexcept { return rowKey; }

    PluginSoundList soundList;

    TonvikTabBar& tabs() noexcept { return tabBar; }
    TonvikButton& foldAllButton() noexcept { return foldButton; }
    TonvikButton& findClipsAction() noexcept { return findClipsButton; }
    TonvikButton& exportListAction() noexcept { return exportListButton; }
    TonvikButton& showFileAction() noexcept { return showFileButton; }
    juce::Rectangle<int> titleBounds() const noexcept { return titleArea; }
    juce::Rectangle<int> factsBounds() const noexcept { return factsArea; }
    juce::Rectangle<int> hintBounds() const noexcept { return hintArea; }
    juce::Rectangle<int> listBounds() const noexcept { return listArea; }
    /** The facts line as painted: "N projects, M tracks, newest YEAR". */
    juce::String factsText() const;
    /** The role and subtype as painted, or the role alone. */
    juce::String typeText() const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void updateButtons();
    void updateTabNames();
    void updateFoldAll();
    void layoutAll();
    void paintHead (juce::Graphics&) const;

    std::optional<PluginOverviewRow> row;
    bool counting = false;
    juce::String rowKey;
    TonvikTabBar tabBar;
    TonvikButton foldButton, findClipsButton, exportListButton, showFileButton;
    juce::Rectangle<int> titleArea, factsArea, hintArea, listArea;
    juce::TextLayout hintLayout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginSheetView)
};
