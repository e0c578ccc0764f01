/*
 * Connects the settings window to the main view: makeSettings() bundles the reactions to changed
 * settings as hooks and hands them to a new SettingsFeature, and the other methods pass calls on
 * to it.
 */
#include "App/MainContent.h"
#include "App/Playback/PlaybackFeature.h"

#include "App/MainContentCommands.h"
#include "App/Settings/SettingsFeature.h"

// The hooks capture this, so the returned object must not outlive the MainContent that made it.
std::unique_ptr<SettingsFeature> MainContent::makeSettings()
{
    SettingsFeature::Hooks hooks;
    hooks.audioChanged = [this] { playback->audioChanged(); };
    // Moves the slider without a notification, so the new volume is not sent round again.
    hooks.volumeChanged = [this] { volumeSlider.setValue (audioSetup.volume(), juce::dontSendNotification); };
    hooks.searchWhileTypingChanged = [this] (bool on) { setSearchWhileTyping (on); };
    hooks.tourAvailable = [this] { return ! scanRunning; };
    hooks.startTour = [this] { startTour(); };
    hooks.searchSampleFoldersAgain = [this] { searchSampleFoldersAgain(); };
    hooks.showSampleSearch = [this] { showSampleSearch(); };
    hooks.windowMade = [this]
    {
        wireUsageSettings();
        wireDnaSummarySettings();
    };
    // commands is tested at each call, not when the hook is made; while it is null, autoplay reads
    // as off.
    hooks.autoplay = [this] { return commands != nullptr && commands->autoplay(); };
    hooks.setAutoplay = [this] (bool on)
    {
        if (commands != nullptr)
            commands->setAutoplay (on);
    };
    hooks.editShortcuts = [this]
    {
        if (commands != nullptr)
            commands->showShortcutsWindow();
    };
    return std::make_unique<SettingsFeature> (library, settings, audioSetup, midiSetup, clipPlayer, libraryView, studioView,
                                              pluginView, *this, std::move (hooks));
}

// Needs settingsFeature to be set already, as do the two methods below.
void MainContent::showSettings()
{
    settingsFeature->showSettings();
}

void MainContent::applyMotion (bool waves, bool notes)
{
    settingsFeature->applyMotion (waves, notes);
}

void MainContent::setTooltipsEnabled (bool on)
{
    settingsFeature->setTooltipsEnabled (on);
}
