#pragma once

#include "Audio/AudioSetup.h"
#include "Audio/ClipPlayer.h"
#include "Audio/MidiSetup.h"
#include "Library/AppConfig.h"
#include "UI/Look/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

/** Stands in for the settings window until its pages are built: an empty window with the
    callbacks the controller wires, which records what the controller asks of it. */
class SettingsWindow : public juce::DocumentWindow
{
public:
    SettingsWindow (AudioSetup& audioSetup, MidiSetup& midiSetup, ClipPlayer& player, AppConfig& settings,
                    juce::File folder)
        : juce::DocumentWindow (TRANS ("Settings"), Palette::background, juce::DocumentWindow::closeButton),
          audio (audioSetup), midi (midiSetup), clipPlayer (player), config (settings),
          dataFolder (std::move (folder))
    {
        setUsingNativeTitleBar (true);
        centreWithSize (640, 480);
    }

    std::function<void()> onAudioChanged;
    std::function<void()> onVolumeChanged;
    std::function<void (bool)> onTooltipsChanged;
    std::function<void (bool)> onSearchWhileTypingChanged;
    std::function<void (bool waves, bool notes)> onMotionChanged;
    std::function<void()> onQuitRequested;
    std::function<void()> onSearchSampleFoldersAgain;
    std::function<void()> onSampleFoldersChanged;
    std::function<void()> onStartTour;
    /** The statistics switch was turned; the new state. */
    std::function<void (bool)> onUsageAllowedChanged;
    /** "Show data being sent" was pressed. */
    std::function<void()> onShowUsageData;
    std::function<void()> onClosed;
    /** The General page's switch for sending sample names with a Music DNA description. */
    std::function<void (bool)> onDnaSampleNamesChanged;

    void refresh() { ++refreshCount; }
    void showVolume() { ++volumeShownCount; }
    void setTourAvailable (bool available) { tourAvailable = available; }
    /** The statistics switch's state, without a callback. */
    void setUsageAllowed (bool allowed) { usageAllowed = allowed; }
    void showSamplesPage() {}
    void setDnaSampleNames (bool on) { dnaSampleNames = on; }
    /** The Samples page's search line: projects a new search would read (none when unknown)
        and whether a search may start now. */
    void setSampleSearch (std::optional<int> count, bool canStart)
    {
        sampleSearchCount = count;
        sampleSearchCanStart = canStart;
    }

    void closeButtonPressed() override
    {
        if (onClosed)
            onClosed();
    }

    int refreshCount = 0, volumeShownCount = 0;
    bool tourAvailable = true;
    bool usageAllowed = false;
    std::optional<int> sampleSearchCount;
    bool sampleSearchCanStart = true;
    std::optional<bool> dnaSampleNames;

private:
    AudioSetup& audio;
    MidiSetup& midi;
    ClipPlayer& clipPlayer;
    AppConfig& config;
    juce::File dataFolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsWindow)
};
