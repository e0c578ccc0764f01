#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class AppConfig;
class AudioSetup;
class ClipPlayer;
class FilterStudioView;
class LibraryView;
class MidiSetup;
class PluginOverviewView;
class SettingsWindow;
class TonvikLibrary;

/** The Settings window, one instance brought to the front when asked again and gone on the
    turn after it closes, with the tooltips and the motion it switches. Message thread only. */
class SettingsFeature
{
public:
    /** What the Settings window asks of the rest of the program. */
    struct Hooks
    {
        std::function<void()> audioChanged;
        /** The volume changed in the window: the top bar's slider follows. */
        std::function<void()> volumeChanged;
        std::function<void (bool on)> searchWhileTypingChanged;
        /** The tour may start: no scan run is marked as running. */
        std::function<bool()> tourAvailable;
        std::function<void()> startTour;
        std::function<void()> searchSampleFoldersAgain;
        /** The sample search's count and button follow the sample folders. */
        std::function<void()> showSampleSearch;
        /** The new window's usage and Music DNA switches are connected. */
        std::function<void()> windowMade;
        std::function<bool()> autoplay;
        std::function<void (bool on)> setAutoplay;
        std::function<void()> editShortcuts;
    };

    /** tooltipParent hosts the tooltips. */
    SettingsFeature (TonvikLibrary& library, AppConfig& settings, AudioSetup& audioSetup, MidiSetup& midiSetup,
                     ClipPlayer& clipPlayer, LibraryView& libraryView, FilterStudioView& studioView,
                     PluginOverviewView& pluginView, juce::Component& tooltipParent, Hooks hooks);
    ~SettingsFeature();

    /** Closes the window at once; nothing calls back afterwards. */
    void stop();

    /** Opens the window, or brings the open one to the front with current values. */
    void showSettings();
    /** The moving waveforms and notes of the studio, the project page and the plugin sheet. */
    void applyMotion (bool waves, bool notes);
    void setTooltipsEnabled (bool on);

    /** The open window; null while none is open. */
    SettingsWindow* window() const noexcept { return settingsWindow.get(); }

    juce::TooltipWindow* tooltipWindowForTest() const noexcept { return tooltipWindow.get(); }

private:
    TonvikLibrary& library;
    AppConfig& settings;
    AudioSetup& audioSetup;
    MidiSetup& midiSetup;
    ClipPlayer& clipPlayer;
    LibraryView& libraryView;
    FilterStudioView& studioView;
    PluginOverviewView& pluginView;
    juce::Component& tooltipParent;
    Hooks hooks;

    std::unique_ptr<SettingsWindow> settingsWindow;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SettingsFeature)
    JUCE_DECLARE_NON_COPYABLE (SettingsFeature)
};
