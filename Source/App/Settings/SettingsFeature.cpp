/*
 * Creates the Settings window on demand and connects its callbacks to the hooks and to the views
 * that tooltips and motion affect. Values are pushed into the window when it opens and again when
 * it is brought to the front. Closing normally destroys the window on a later message loop turn,
 * while stop() destroys it inside the call.
 */
#include "App/Settings/SettingsFeature.h"

#include "App/Settings/SettingsWindow.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "UI/Library/LibraryView.h"
#include "UI/Plugins/PluginOverviewView.h"
#include "UI/FilterStudio/FilterStudioView.h"

SettingsFeature::SettingsFeature (TonvikLibrary& libraryToUse, AppConfig& settingsToUse, AudioSetup& audio, MidiSetup& midi,
                                  ClipPlayer& player, LibraryView& library, FilterStudioView& studio,
                                  PluginOverviewView& plugins, juce::Component& tooltipHost, Hooks hooksToUse)
    : library (libraryToUse),
      settings (settingsToUse),
      audioSetup (audio),
      midiSetup (midi),
      clipPlayer (player),
      libraryView (library),
      studioView (studio),
      pluginView (plugins),
      tooltipParent (tooltipHost),
      hooks (std::move (hooksToUse))
{
}

// Defined here because the header only forward declares SettingsWindow, and the unique_ptr needs
// the complete type to delete it.
SettingsFeature::~SettingsFeature() = default;

// Must not be called from one of the window's own callbacks, since it would destroy the function
// object that is still running.
void SettingsFeature::stop()
{
    settingsWindow.reset();
}

void SettingsFeature::showSettings()
{
    if (settingsWindow != nullptr)
    {
        settingsWindow->toFront (true);
        settingsWindow->refresh();
        settingsWindow->setTourAvailable (hooks.tourAvailable());
        hooks.showSampleSearch();
        return;
    }

    // The member is set before any hook runs, so showSampleSearch and windowMade can already reach
    // the new window through window().
    settingsWindow = std::make_unique<SettingsWindow> (audioSetup, midiSetup, clipPlayer, settings, library.dataFolder());
    auto& window = *settingsWindow;
    window.onAudioChanged = [this] { hooks.audioChanged(); };
    window.onVolumeChanged = [this] { hooks.volumeChanged(); };
    window.onTooltipsChanged = [this] (bool on) { setTooltipsEnabled (on); };
    window.onSearchWhileTypingChanged = [this] (bool on) { hooks.searchWhileTypingChanged (on); };
    window.onMotionChanged = [this] (bool waves, bool notes) { applyMotion (waves, notes); };
    window.onQuitRequested = []
    {
        if (auto* application = juce::JUCEApplicationBase::getInstance())
            application->systemRequestedQuit();
    };
    window.setTourAvailable (hooks.tourAvailable());
    window.onSearchSampleFolders = [this] { hooks.searchSampleFoldersAgain(); };
    window.onSampleFoldersChanged = [this]
    {
        hooks.showSampleSearch();
        // SamplesPage saves its list before it fires this callback, so the settings already hold
        // the changed folders here.
        libraryView.projectDetail().setSampleFoldersSet (! settings.sampleFolders().isEmpty());
    };
    hooks.showSampleSearch();
    window.onStartTour = [this]
    {
        if (settingsWindow != nullptr)
        {
            // Closing only posts the destruction, so the window is hidden first to be off the
            // screen before the tour starts.
            settingsWindow->setVisible (false);
            settingsWindow->closeButtonPressed();
        }
        hooks.startTour();
    };
    hooks.windowMade();
    // The current state is set before onAutoplayChanged is connected, so showing it cannot call
    // the setAutoplay hook.
    window.setAutoplay (hooks.autoplay());
    window.onAutoplayChanged = [this] (bool on)
    {
        hooks.setAutoplay (on);
        if (settingsWindow != nullptr)
            settingsWindow->setAutoplay (on);
    };
    window.onEditShortcuts = [this] { hooks.editShortcuts(); };

    window.setVisible (true);
    // The window may be closed from inside its own callback: it goes on the next turn.
    window.onClose = [self = juce::WeakReference<SettingsFeature> (this)]
    {
        // The posted call can run after this object is gone; the weak reference is then null and
        // nothing happens.
        juce::MessageManager::callAsync ([self]
                                         {
                                             if (self != nullptr)
                                                 self->settingsWindow.reset();
                                         });
    };
}

void SettingsFeature::setTooltipsEnabled (bool on)
{
    libraryView.importDialog().setVersionTooltips (on);
    if (on)
    {
        // JUCE shows tooltips only while a TooltipWindow exists, so creating and deleting it is
        // the switch. Switching on twice keeps the existing one. Tips appear after 700
        // milliseconds.
        if (tooltipWindow == nullptr)
            tooltipWindow = std::make_unique<juce::TooltipWindow> (&tooltipParent, 700);
    }
    else
    {
        tooltipWindow.reset();
    }
}

// The studio takes both flags. Of the other views, the samples follow waves, while the clips and
// the plugin sheet's sound list follow notes.
void SettingsFeature::applyMotion (bool waves, bool notes)
{
    studioView.setMotion (waves, notes);
    libraryView.projectDetail().samplesView().setMotion (waves);
    libraryView.projectDetail().clipsView().setMotion (notes);
    pluginView.pluginSheet().soundList.setMotion (notes);
}
