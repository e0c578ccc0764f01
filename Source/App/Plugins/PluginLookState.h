#pragma once

#include "Plugins/ExportSounds/SoundSources.h"
#include "UI/Plugins/PluginLookWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class AppConfig;
class PluginSoundList;
struct MainContentPluginOverviewState;

/** The plugin pictures' state of one main window: the running picture job and thumbnail
    loading, each with the flag that cancels it (shared with its thread and its posted
    completion), the picture window and the "Save as..." chooser. Message thread. */
struct PluginLookState
{
    PluginLookState() = default;
    /** Cancels both jobs, then lets go of the chooser and then of the window. */
    ~PluginLookState();

    std::shared_ptr<std::atomic<bool>> job, check;
    /** Library id of the track whose picture is being made; 0 when none. */
    std::int64_t runningTrack = 0;
    juce::Point<int> windowPosition;
    bool windowPositionKnown = false;
    std::unique_ptr<PluginLookWindow> window;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE (PluginLookState)
};

/** The installed bundle of an instrument, from the plugin inventory; the empty file when it is
    not installed. */
using PluginFileFor = std::function<juce::File (const tonvik::ExportInstrumentChoice&)>;

/** Stops the running picture job, if any, and sets its tile back to idle. */
void cancelPluginLook (PluginLookState& state, PluginSoundList& soundList);

/** Sets the tiles of the VST3, CLAP and Audio Unit tracks whose picture is cached (and whose
    plugin is installed) to ready, and loads their thumbnails on a thread of its own; a previous
    loading stops. */
void markPluginLookReady (PluginLookState& state, PluginSoundList& soundList, const std::vector<tonvik::SoundSourceProject>& projects,
                          const juce::File& dataFolder, const PluginFileFor& pluginFileFor);

/** Makes the sound list's picture tiles work: a click makes the track's picture on a thread of
    its own and shows it in the picture window; a click on the working tile stops it, a click on
    another one starts over. The tracks are looked up in the overview state's sound projects. */
void wirePluginLook (PluginSoundList& soundList, MainContentPluginOverviewState& overview, AppConfig& config,
                     const juce::File& dataFolder, PluginFileFor pluginFileFor);

/** Gives the picture window its "Copy" and "Save as..." for one picture file. */
void wirePictureMenu (PluginLookState& state, AppConfig& config, const juce::File& picture, const juce::String& title);

/** Where "Save as..." first offers to save a picture: in the folder a picture was last saved to
    while it exists, else in Downloads, named after the title. */
juce::File pictureSaveSuggestion (AppConfig& config, const juce::String& title);

/** Copies the picture to the chosen file (given ".png" when it has another extension or none)
    and remembers its folder; the window shows "The picture could not be saved." on failure. */
void savePictureAs (PluginLookState& state, AppConfig& config, const juce::File& picture, juce::File chosen);
