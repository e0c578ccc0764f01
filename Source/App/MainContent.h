#pragma once

#include "Library/TonvikLibrary.h"
#include "UI/Widgets/TonvikTabBar.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

/** The content of the main window: the top bar with the tabs of the four main views
    (0 project library, 1 Filter studio, 2 Music DNA, 3 Plugins, shown in the order 0, 3, 1,
    2) above the one view that is shown. The views are still empty; when the library did not
    open, the library view says so.
*/
class MainContent final : public juce::Component
{
public:
    static constexpr int topBarHeight = 44;

    /** The interface scales the top bar offers, ascending. */
    static constexpr double kScaleSteps[] = { 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 2.5, 3.0 };

    static constexpr int viewCount = 4;

    /** lastRunUnclean: the run marker found the last run unfinished. */
    MainContent (TonvikLibrary& library, bool lastRunUnclean);
    ~MainContent() override;

    /** Set by the window: opens its folder chooser. */
    std::function<void()> onChooseFolder;

    /** Set by the window: applies an interface scale the user picked. */
    std::function<void (double)> onScaleChosen;

    /** Shows the interface scale in use. */
    void showScale (double scale);
    double shownScale() const noexcept { return scale; }

    /** Folders the user chose to add as projects; nothing happens for an empty list. */
    void addFolders (const juce::Array<juce::File>& folders);

    // Follow-ups the window posts once it is on screen, in this order. The tour, library
    // updates, the usage question and the update check come with their own features; until
    // then these do nothing.
    void maybeStartFirstTour();
    void maybeUpdateLibrary();
    void maybeReadFoldersForNewVersion();
    void maybeAskUsageConsent();
    void checkForUpdatesAtStart();

    /** Makes exactly the view of that index (0 to 3) visible. */
    void showTab (int index);

    /** The index of the visible view. */
    int shownTab() const noexcept { return currentTab; }

    juce::Component& mainView (int index);

    /** The bar of tabs; for tests. */
    TonvikTabBar& tabBar() noexcept { return tabs; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    class MainView;

    TonvikLibrary& library;
    TonvikTabBar tabs;
    std::array<std::unique_ptr<MainView>, viewCount> views;
    double scale = 1.0;
    int currentTab = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContent)
};
