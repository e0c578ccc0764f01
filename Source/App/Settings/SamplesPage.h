#pragma once

#include "Library/Places/AppConfig.h"
#include "UI/Widgets/Settings/SettingRow.h"
#include "UI/Widgets/TonvikButton.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

/** The sample folders, where missing samples are looked for, and the offer to read again
    the projects that may now find theirs. The list is read once and written after every
    change; counting and searching belong to the owner. */
class SamplesPage : public juce::Component
{
public:
    class FolderRow : public juce::Component
    {
    public:
        explicit FolderRow (juce::File folder);

        std::function<void()> onRemove;
        const juce::File& folder() const noexcept { return path; }
        const juce::String& hint() const noexcept { return hintText; }
        TonvikButton& removeButton() noexcept { return remove; }

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        juce::File path;
        juce::String hintText;
        TonvikButton remove;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FolderRow)
    };

    /** Asks the user for folders starting at a folder and hands the chosen items over on the
        message thread (nothing when cancelled); tests put their own in. */
    using Chooser = std::function<void (const juce::File& start, std::function<void (juce::Array<juce::File>)> chosen)>;

    explicit SamplesPage (AppConfig& config);
    ~SamplesPage() override;

    std::function<void()> onSearchSampleFolders;
    std::function<void()> onSampleFoldersChanged;
    Chooser chooser;

    void setSearchState (std::optional<int> count, bool allowed);
    void refresh();
    void addFolder (const juce::File& folder);
    void removeFolder (const juce::File& folder);
    void chooseFolder();

    const juce::Array<juce::File>& folders() const noexcept { return folderList; }
    int rowCount() const noexcept { return (int) rows.size(); }
    FolderRow& folderRow (int index) noexcept { return *rows[(size_t) index]; }
    juce::Viewport& listViewport() noexcept { return viewport; }
    TonvikButton& addButton() noexcept { return add; }
    TonvikButton& searchButton() noexcept { return search; }
    SettingRow& searchRow() noexcept { return searchAgain; }
    const juce::String& searchStateText() const noexcept { return stateText; }

    static constexpr int rowPitch = 46;
    static constexpr int visibleRows = 6;

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    AppConfig& config;
    juce::Array<juce::File> folderList;
    std::vector<std::unique_ptr<FolderRow>> rows;
    juce::Component listContent; // before the viewport, which must go first
    juce::Viewport viewport;
    TonvikButton add, search;
    SettingRow searchAgain;
    juce::String stateText;
    bool choosing = false;
    std::unique_ptr<juce::FileChooser> nativeChooser;
    juce::Rectangle<int> foldersBand, infoBox, afterBand;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SamplesPage)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplesPage)
};
