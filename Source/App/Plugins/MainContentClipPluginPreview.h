#pragma once

#include "App/Plugins/PreviewPlayback.h"
#include "Plugins/ExportSounds/ExportInstrumentChoice.h"
#include "Plugins/Catalogue/InstalledPlugins.h"
#include "Plugins/Hosting/PluginArchitecture.h"
#include "Plugins/Preview/PreviewDisplay.h"
#include "Plugins/ExportSounds/SoundSources.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

class ClipsView;
class SamplePlayer;
struct ClipRowView;

/** A MIDI clip of the project page played through its track's instrument plugin: the preview
    player with the clip's row as its display, and what tells a late answer from a current one.
    Owned by ClipPluginPreviewFeature. Message thread only. */
class MainContentClipPluginPreview
{
public:
    /** Shows the preview's state and playhead on the clip's row of the MIDI tab, the playhead
        moving over the clip's note picture from its first note at the project's tempo. */
    class Display final : public PreviewDisplay
    {
    public:
        explicit Display (ClipsView& view) : clipsView (view) {}

        /** The id is that of the preview's track: the clip shown stands in for it. */
        void setPreviewState (std::int64_t id, const juce::String& text, bool busy) override;
        void setPreviewPlayhead (std::int64_t id, double position) override;
        void setPreviewLength (std::int64_t id, double seconds) override;

        /** Places the display on the clip's row: from its note boxes and beat share, at the tempo
            text (120 BPM unless it reads above 0). A missing row leaves the playhead hidden. */
        void showClip (std::int64_t clipId, const ClipRowView* row, const juce::String& tempoText);

        bool previewBusy = false;
        ClipsView& clipsView;
        std::int64_t shownClip = 0;
        /** The first note's left edge as a share of the note picture; 1 when unknown. */
        double startFraction = 1;
        /** One beat as a share of the note picture; 0 when unknown. */
        double beatShare = 0;
        double tempoBpm = 120;
        double previewSeconds = 0;
    };

    MainContentClipPluginPreview (ClipsView& view, SamplePlayer& player, const juce::File& dataFolder);

    Display display;
    PreviewPlayback clipPlayback;
    /** Raised by every start request and every stop. */
    std::int64_t requestGeneration = 0;
    /** The clip last asked for and not stopped; 0 for none. */
    std::int64_t activeClip = 0;

    /** The start of the player keys of these previews. */
    static constexpr const char* keyPrefix = "clip-plugin-preview:";
};

/** What a clip's preview plays, or why it cannot: the library's copy of its project, its track
    set to play that clip, and the installed plugin. */
struct ClipPluginPreviewSource
{
    juce::String error;
    tonvik::SoundSourceProject project;
    tonvik::SoundSourceTrack track;
    juce::File pluginFile;
};

/** Looks the clip's track up in the library on a connection of its own, for the instrument
    `choice`, and checks that it can be played here. Blocking; background threads. */
ClipPluginPreviewSource findClipPluginPreviewSource (const juce::File& databaseFile, const tonvik::ExportInstrumentChoice& choice,
                                                     std::int64_t projectId, std::int64_t trackId, std::int64_t clipId,
                                                     const std::optional<tonvik::InstalledPluginScan>& scan,
                                                     tonvik::PluginRunsHere runsHere = &tonvik::pluginRunsOnThisMac);
