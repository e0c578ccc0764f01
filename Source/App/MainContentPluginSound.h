#pragma once

#include "Plugins/ExportInstrumentChoice.h"
#include "Plugins/SoundSources.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PluginSoundList;
struct MainContentPluginOverviewState;

/** One whole-track render of the plugin sheet on its thread "Plugin whole track render". While
    its thread runs it owns itself through `self`, so dropping the sheet's pointer never
    destroys a running thread; once `work` returns, `done` is posted to the message thread. */
class PluginWholeTrackJob final : public juce::Thread,
                                  public std::enable_shared_from_this<PluginWholeTrackJob>
{
public:
    PluginWholeTrackJob (std::function<void()> work, std::function<void()> done);
    ~PluginWholeTrackJob() override;

    void run() override;

    /** Set just before the thread starts; given up when `run` ends. */
    std::shared_ptr<PluginWholeTrackJob> self;

private:
    std::function<void()> work, done;

    JUCE_DECLARE_NON_COPYABLE (PluginWholeTrackJob)
};

/** The choice every preview of the sheet passes: each track plays its own instrument. */
const tonvik::ExportInstrumentChoice& emptyPluginChoice();

/** Where the whole track of a sound list row is kept: "sounds/INSTRUMENT - TRACK (PROJECT).wav"
    in the data folder, made safe as a file name. */
juce::File pluginWholeTrackFile (const juce::File& dataFolder, const tonvik::SoundSourceProject& project,
                                 const tonvik::SoundSourceTrack& track);

/** Stops following the sheet's whole-track render: its flag is set (its thread ends by itself),
    its row's progress goes, and nothing is pending any more. */
void cancelPluginWholeTrackRender (MainContentPluginOverviewState& state, PluginSoundList& list);

/** Stops the sheet's preview, when there is one. */
void stopPluginSoundPreview (MainContentPluginOverviewState& state);
