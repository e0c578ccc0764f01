#pragma once

#include "MusicDna/DnaViewModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The Folder section of the Music DNA filter panel: chosen folders as chips at the top, then
    the folders to add, as chips, or from six folders on behind a search field with the five
    most used. A click toggles a folder at once and reports the whole choice. */
class MusicDnaFolderPicker : public juce::Component,
                             public juce::TooltipClient
{
public:
    struct Chip
    {
        juce::String path, label;
        int count = 0;
        bool selected = false;
        juce::Rectangle<int> bounds;
    };

    struct Layout
    {
        int height = 0;
        juce::Rectangle<int> search, mostUsed;
        std::vector<juce::Rectangle<int>> chips;
    };

    static constexpr int searchFrom = 6, mostUsedChips = 5, searchRows = 8;

    MusicDnaFolderPicker();
    ~MusicDnaFolderPicker() override;

    std::function<void (juce::StringArray)> onSelectionChanged;
    std::function<void()> onLayoutChanged;

    void setFolders (std::vector<MusicDnaFilterView::Folder> folders);

    juce::String labelFor (const MusicDnaFilterView::Folder& folder) const;
    int contentHeight (int width) const;
    int selectedCount() const;
    juce::String selectedLabel() const;
    int availableCount() const;
    void toggleFolder (const juce::String& path);
    void emitSelection();

    const std::vector<Chip>& chipList() const noexcept { return chips; }
    const std::vector<int>& matchList() const noexcept { return matches; }
    juce::TextEditor& searchField() noexcept { return search; }
    juce::Rectangle<int> mostUsedBounds() const noexcept { return mostUsedArea; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    juce::String getTooltip() override { return tooltipText; }

private:
    void updateSearch();
    void rebuildChips();
    Layout calculateLayout (int width) const;
    bool searching() const;
    int listRowAt (int y) const;
    void changedByUser();

    std::vector<MusicDnaFilterView::Folder> folders;
    std::vector<Chip> chips;
    std::vector<int> matches;
    juce::TextEditor search;
    juce::String tooltipText;
    juce::Rectangle<int> searchArea, mostUsedArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicDnaFolderPicker)
};
