#pragma once

#include "App/Export/ExportSoundJobs.h"
#include "Plugins/ExportSounds/ExportInstrumentChoice.h"
#include "Plugins/Catalogue/InstalledPlugins.h"
#include "Plugins/ExportSounds/SoundSources.h"
#include "UI/Export/ExportSoundPicker.h"
#include "UI/Export/ExportWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppConfig;
class PreviewPlayback;
class SamplePlayer;

/** The preset committed in an export window: a library track's instrument settings. Empty: no
    preset. */
struct ExportSoundSelection
{
    /** The instrument the settings belong to, as the card names it. */
    std::string pluginId;
    /** Null for no preset. */
    std::shared_ptr<const std::vector<std::uint8_t>> stateBytes;
    /** "TRACK from PROJECT", for the export report. */
    juce::String presetName;
    std::int64_t projectId = 0, trackId = 0;
    /** "TRACK (PROJECT)", for the instrument card. */
    juce::String sourceText;
};

/** The plugin sheet's "use in new project": an export whose MIDI tracks get this track's sound. */
struct PendingPluginSoundUse
{
    /** The track's instrument as the plugin sheet has it. */
    tonvik::ExportInstrumentChoice instrument;
    std::int64_t projectId = 0, trackId = 0;
    juce::String trackName, projectName;
};

/** The sound choice of one export window, shared by the window's callbacks and the registry;
    jobs hold it weakly. Message thread only. */
struct ExportSoundState
{
    ExportSoundState();
    /** The picker goes before the preview its slots name. */
    ~ExportSoundState();

    juce::Component::SafePointer<ExportWindow> window;
    std::unique_ptr<ExportSoundPicker> picker;
    juce::File databaseFile;
    /** MIDI tracks of the export without an instrument of their own; -1 while unknown. */
    int midiTrackCount = -1;
    std::vector<std::int64_t> targetProjectIds;
    /** Every job start and cancel counts up; only the current generation's results count. */
    std::uint64_t generation = 0;
    /** Set by a cancel, cleared by the next project load; results that find it set are dropped. */
    std::shared_ptr<std::atomic<bool>> cancelFlag;
    /** The instrument the picker shows. */
    tonvik::ExportInstrumentChoice choice;
    /** The instrument picked in the picker's list, for the window to take on confirmation. */
    std::optional<ExportInstrumentItem> pickedItem;
    std::vector<tonvik::SoundSourceProject> projects;
    ExportSoundSelection selection;
    std::optional<PendingPluginSoundUse> pendingUse;
    /** The request's instrument is committed and its projects load. */
    bool pendingUseApplied = false;
    /** The picker's previews; only with a sample player. */
    std::unique_ptr<PreviewPlayback> preview;
    std::optional<tonvik::InstalledPluginScan> installedPlugins;
    std::vector<std::shared_ptr<HeldJob>> jobs;
    /** After a preset or a plain instrument was committed. */
    std::function<void()> onChanged;

    JUCE_DECLARE_NON_COPYABLE (ExportSoundState)
};

/** Creates or refreshes the window's sound choice and fills the slots of the window, its card
    and the picker. Called each time the window is shown, after its instrument card was prepared.
    The sample player, the scan and the settings may be absent; the settings and the sample
    player must outlive the window's sound choice. */
void prepareExportSoundPicker (ExportWindow& window, const juce::File& databaseFile, int midiTrackCount, bool pluginsScanned,
                               std::function<void()> onChanged, SamplePlayer* samplePlayer, const juce::File& dataFolder,
                               const tonvik::InstalledPluginScan* installedPlugins, AppConfig* config);

/** Shows the card's preset line where the format takes a preset of the card's plugin, with the
    committed preset's source when it belongs to that plugin. */
void updateExportSoundAvailability (ExportWindow& window, ExportFormat format, bool pluginsScanned);

/** Gives a run's instrument the committed preset when it belongs to the instrument and the
    format takes it: VST3 everywhere but Logic Pro, CLAP for REAPER, FL Studio and DAWproject. */
void attachExportSoundChoice (const ExportWindow& window, ExportFormat format, tonvik::ExportInstrumentChoice& choice);

/** A new installed-plugin scan for the picker's previews, which take their bundles from it. */
void setExportSoundInstalledPlugins (ExportWindow& window, const tonvik::InstalledPluginScan* installedPlugins);

/** The library ids of the export's projects; the MIDI track count is unknown until the next load. */
void setExportSoundTargetProjects (ExportWindow& window, std::vector<std::int64_t> projectIds);

void setPluginSoundUseRequest (ExportWindow& window, PendingPluginSoundUse use);
/** Carries out a stored request once the window's format takes the request's plugin. */
void runPendingPluginSoundUse (ExportWindow& window);
void clearPluginSoundUseRequest (ExportWindow& window);

/** Reads one track's preset in the background and commits it with the picked instrument. */
void useExportSoundTrack (const std::shared_ptr<ExportSoundState>& state, std::int64_t projectId, std::int64_t trackId);
/** Loads the projects whose tracks play the picker's instrument. */
void loadExportSoundProjects (const std::shared_ptr<ExportSoundState>& state);
/** The picker's instrument list from the card's. */
void setExportSoundPluginChoices (ExportWindow& window, const std::shared_ptr<ExportSoundState>& state);
/** Makes the window take the picked instrument; true when it did, or when none was picked. */
bool commitExportSoundInstrument (ExportSoundState& state);

/** Stops the window's sound choice, saves the picker's layout when it shows, and lets the state
    go. Run by the window's destructor; an owner whose sample player goes first runs it before. */
void forgetExportSound (ExportWindow& window);

/** The window's sound choice, or null. */
std::shared_ptr<ExportSoundState> exportSoundStateOf (const ExportWindow& window);
