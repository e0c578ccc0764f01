#pragma once

#include "App/MainContent.h"
#include "Library/Places/AppConfig.h"

#include <optional>

/** The application's one document window. It applies the language and the interface scale
    before the content is built, restores and keeps its size and position, handles the scale
    keys (Ctrl with "+" or "=", "-", "0"), asks the application to quit when closed and runs
    the folder chooser for adding projects.

    Settings kept here: "language" ("auto" when empty), "ui_scale" (two decimals; only digits
    and "." are read) and "window_state" (the framework's window state text).
*/
class MainWindow final : public juce::DocumentWindow, private juce::Timer
{
public:
    /** Wide enough for the library's tree and every column of its table. */
    static int defaultWidth() noexcept;
    static constexpr int defaultHeight = 700;
    static constexpr int minimumWidth = 640;
    static constexpr int minimumHeight = 400;
    static constexpr int maximumSize = 10000;
    static constexpr double minimumScale = 0.5;
    static constexpr double maximumScale = 3.0;
    /** How long after the last move or resize the window state is stored. */
    static constexpr int stateDelayMs = 500;
    /** How much of the title bar must lie on a display for the window to be dragged back,
        and the bar's height assumed while the window manager has not told it. */
    static constexpr int titleGripWidth = 120;
    static constexpr int assumedTitleHeight = 24;

    /** Builds the window and its content, shows it and posts the start-up follow-ups. */
    MainWindow (const juce::String& title, TonvikLibrary& library, bool lastRunUnclean);
    ~MainWindow() override;

    /** Sets the interface scale of every window, limited to 0.5 .. 3.0 and to what keeps a
        640 by 400 window inside the usable area of the window's display; stores it unless the
        window is still being built. */
    void applyScale (double requested);

    /** One step of MainContent::kScaleSteps up (direction > 0) or down. */
    void stepScale (int direction);

    /** Opens the folder chooser unless one is open; the chosen folders go to the content. */
    void chooseFolder();

    /** The close request: this window and every other window of the program are hidden at
        once, open menus close, and the content stops its background work (see
        MainContent::stopBackgroundWork). */
    void leaveForQuit();

    /** Before the process ends without taking this window apart: see
        MainContent::finishForQuit. */
    void finishForQuit();

    MainContent* content() const noexcept { return mainContent; }

    //==============================================================================
    // The rules behind the operations above, free of any window.

    /** Two scales count as equal when they differ by at most the smallest normal double or
        by at most the double epsilon times the larger magnitude. */
    static bool sameScale (double a, double b);

    /** The scale that applyScale sets: at least 0.5, else the smaller of the request and the
        larger of the screen limit and 0.5. usableArea is the display's usable area in logical
        pixels at the current scale, when the display is known. */
    static double limitedScale (double requested, double current, std::optional<juce::Rectangle<int>> usableArea);

    /** The next step from the current scale, or none at either end. */
    static std::optional<double> nextScaleStep (double current, int direction);

    /** The scale stored in "ui_scale", when the text is one (clamped to 0.5 .. 3.0). */
    static std::optional<double> storedScale (const juce::String& text);

    /** Where a window with these content bounds goes so that its title bar (titleHeight above
        the content) lies on one of the displays' usable areas with at least titleGripWidth of
        its length: unchanged when it already does, else moved, and shrunk to fit, onto the
        display nearest to it. Empty areas are ignored; without any the bounds stay. */
    static juce::Rectangle<int> withTitleBarOnScreen (juce::Rectangle<int> bounds, int titleHeight,
                                                      const juce::Array<juce::Rectangle<int>>& usableAreas);

    /** Of the chooser's results, what can be added: folders, which on this system includes
        every project bundle. */
    static juce::Array<juce::File> foldersToAdd (const juce::Array<juce::File>& chosen);

    bool keyPressed (const juce::KeyPress& key) override;

    /** Each new or newly shown native window also carries its title for the window manager. */
    void parentHierarchyChanged() override;

private:
    void resized() override;
    void moved() override;
    void closeButtonPressed() override;
    void timerCallback() override;
    void stateChanged();
    void keepTitleBarOnScreen();

    AppConfig config;
    MainContent* mainContent = nullptr;
    std::unique_ptr<juce::FileChooser> chooser;
    bool restoring = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
