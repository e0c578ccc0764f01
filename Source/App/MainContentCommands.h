#pragma once

#include "App/CommandAvailability.h"
#include "App/SaveCopies.h"
#include "Library/Places/AppConfig.h"
#include "UI/Widgets/PressNotice.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MainContent;
class ShortcutsWindow;

/** The main window's keyboard commands: registers the command table with the framework,
    loads the user's keys, decides what can run in the view shown, performs it on the
    controller, follows the arrow keys through the library tree, the project table, the
    project page and the Filter studio, and plays the item reached 150 ms after the last move
    while play-while-moving is on. Message thread only. */
class MainContentCommands final : public juce::ApplicationCommandTarget,
                                  private juce::MouseListener,
                                  private juce::KeyListener,
                                  private juce::FocusChangeListener,
                                  private juce::Timer
{
public:
    MainContentCommands (MainContent& controller, AppConfig& settings);
    ~MainContentCommands() override;

    /** Runs the command mapped to the key when it can run now; false leaves the key to the
        focused control. A Ctrl or Alt key whose command waits for the add-projects dialog to
        close says so beside the dialog and is taken. */
    bool keyPressed (const juce::KeyPress& key);

    /** Whether a text field keeps the key to edit its text (selection, clipboard, undo,
        deletion, word moves) rather than giving it to a command. */
    static bool editsText (const juce::KeyPress& key, const juce::Component* focused);

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& info) override;
    bool perform (const InvocationInfo& info) override;

    /** A modal dialog, the tour or the export window is open. */
    bool overlayOpen() const;
    bool available (int commandId) const;
    /** The library tab shows its table. */
    bool inLibraryList() const;

    void playOrStop();
    /** Whether anything was playing. */
    bool stopPlayback();
    void openProject();
    void move (int dx, int dy);
    /** "Save as..." of the items given; a Filter studio clip is "studio:" and its id. */
    void saveAs (const juce::StringArray& items);
    /** Makes one file for an item of "Save as..."; an empty file when it cannot. */
    using Producer = std::function<juce::File()>;
    /** Saves what the producers make into the chosen file (one) or folder (several); nothing
        when the chooser was cancelled. */
    std::optional<tonvikSaveCopies::Result> saveChosen (const std::vector<Producer>& producers, bool several,
                                                        const juce::File& chosen);
    void showSaveResult (const tonvikSaveCopies::Result& result);

    /** On the library tab: the open project on its page, else the table's selection, as long
        as the project list holds it. */
    juce::String chosenProject() const;
    std::optional<juce::File> chosenProjectFile() const;
    void runProjectCommand (int commandId);

    bool autoplay() const noexcept { return autoplayOn; }
    void setAutoplay (bool on);
    void saveMappings();
    /** The one shortcut editor: brought to the front when open, else made; every change is
        saved at once. */
    void showShortcutsWindow();
    ShortcutsWindow* shortcutsWindowForTest() const noexcept { return shortcutsWindow.get(); }
    const PressNotice& keyNoticeForTest() const noexcept { return keyNotice; }

    juce::ApplicationCommandManager& commandManager() noexcept { return manager; }
    bool treeHasKeysForTest() const noexcept { return treeFocus; }

    /** How long a move waits before the item reached plays. */
    static constexpr int autoplayDelayMs = 150;

private:
    CommandContext context() const;
    void moveInTree (int dx, int dy);
    void moveInList (int dy);
    /** Opens or closes the version group of the selected row; whether one changed. */
    bool foldVersions (bool open);
    void rememberForAutoplay (int tab, std::int64_t clip, std::int64_t sample);
    /** The tree's marked projects with tree focus, else the open or the selected ones. */
    void removeChosenProjects();

    void mouseDown (const juce::MouseEvent&) override;
    void timerCallback() override;
    /** Ctrl and Alt keys reach the commands before the focused control types them. */
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void globalFocusChanged (juce::Component* focused) override;

    MainContent& controller;
    AppConfig& settings;
    juce::ApplicationCommandManager manager;
    std::unique_ptr<ShortcutsWindow> shortcutsWindow;
    juce::WeakReference<juce::Component> listenedTo;
    /** Says why a key waits for the add-projects dialog. */
    PressNotice keyNotice;
    // Expires with this object, so a posted close finds out it came too late.
    std::shared_ptr<bool> liveness = std::make_shared<bool> (true);
    bool treeFocus = false;
    bool autoplayOn = false;
    int pendingTab = -1;
    std::int64_t pendingClip = 0, pendingSample = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentCommands)
};
