/*
 * Opens the settings window, connects it to the controller and applies the switches for tooltips
 * and motion. showSettings reuses the window for as long as settingsWindow is set. Changes come
 * back through the window's callbacks, while the scan, tour and autoplay state is pushed into it.
 */
#include "App/MainContent.h"

#include "App/MainContentCommands.h"
#include "App/Settings/SettingsWindow.h"

void MainContent::showSettings()
{
    if (settingsWindow != nullptr)
    {
        // An open window is not rebuilt; state that may have changed since it was opened is pushed
        // into it again.
        settingsWindow->toFront (true);
        settingsWindow->refresh();
        settingsWindow->setTourAvailable (! scanRunning);
        showSampleSearch();
        return;
    }

    settingsWindow = std::make_unique<SettingsWindow> (audioSetup, midiSetup, clipPlayer, settings, library.dataFolder());
    auto& window = *settingsWindow;
    window.onAudioChanged = [this] { audioChanged(); };
    // Without a notification the slider does not run onValueChange, which would send the same
    // volume back to audioSetup.
    window.onVolumeChanged = [this] { volumeSlider.setValue (audioSetup.volume(), juce::dontSendNotification); };
    window.onTooltipsChanged = [this] (bool on) { setTooltipsEnabled (on); };
    window.onSearchWhileTypingChanged = [this] (bool on) { setSearchWhileTyping (on); };
    window.onMotionChanged = [this] (bool waves, bool notes) { applyMotion (waves, notes); };
    window.onQuitRequested = []
    {
        if (auto* application = juce::JUCEApplicationBase::getInstance())
            application->systemRequestedQuit();
    };
    window.setTourAvailable (! scanRunning);
    window.onSearchSampleFolders = [this] { searchSampleFoldersAgain(); };
    window.onSampleFoldersChanged = [this]
    {
        showSampleSearch();
        libraryView.projectDetail().setSampleFoldersSet (! settings.sampleFolders().isEmpty());
    };
    // Asked once the window exists, since the scan host drops the result when none is open.
    showSampleSearch();
    window.onStartTour = [this]
    {
        if (settingsWindow != nullptr)
        {
            // Hidden at once, because onClose releases the window only on a later message and the
            // tour starts before that.
            settingsWindow->setVisible (false);
            settingsWindow->closeButtonPressed();
        }
        startTour();
    };
    wireUsageSettings();
    wireDnaSummarySettings();
    window.setAutoplay (commands != nullptr && commands->autoplay());
    window.onAutoplayChanged = [this] (bool on)
    {
        if (commands != nullptr)
            commands->setAutoplay (on);
        if (settingsWindow != nullptr)
            settingsWindow->setAutoplay (on);
    };
    window.onEditShortcuts = [this]
    {
        if (commands != nullptr)
            commands->showShortcutsWindow();
    };

    window.setVisible (true);
    // The window may be closed from inside its own callback: it goes on the next turn.
    window.onClose = [self = juce::Component::SafePointer<MainContent> (this)]
    {
        juce::MessageManager::callAsync ([self]
                                         {
                                             // The controller itself may be gone by the time this
                                             // message runs.
                                             if (self != nullptr)
                                                 self->settingsWindow.reset();
                                         });
    };
}

void MainContent::setTooltipsEnabled (bool on)
{
    libraryView.importDialog().setVersionTooltips (on);
    if (on)
    {
        // A repeated call with on keeps the existing window. 700 is the delay in milliseconds
        // before a tip appears.
        if (tooltipWindow == nullptr)
            tooltipWindow = std::make_unique<juce::TooltipWindow> (this, 700);
    }
    else
    {
        tooltipWindow.reset();
    }
}

void MainContent::applyMotion (bool waves, bool notes)
{
    // The studio takes both switches; the samples follow waves alone, the clips and the plugin
    // sound list notes alone.
    studioView.setMotion (waves, notes);
    libraryView.projectDetail().samplesView().setMotion (waves);
    libraryView.projectDetail().clipsView().setMotion (notes);
    pluginView.pluginSheet().soundList.setMotion (notes);
}
