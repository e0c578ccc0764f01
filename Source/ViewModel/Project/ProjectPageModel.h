#pragma once

#include "Core/Analysis/Notes/UsedExpressions.h"
#include "Core/Analysis/Notes/UsedNote.h"
#include "Core/Music/TempoMap.h"
#include "Core/Music/Value.h"
#include "Library/Queries/Project/ProjectViewRows.h"
#include "Plugins/Catalogue/InstalledPlugins.h"
#include "Scan/Samples/WaveformProbe.h"
#include "ViewModel/ArrangementData.h"
#include "ViewModel/ImportNotesRows.h"
#include "ViewModel/Project/InstrumentsTabRows.h"
#include "ViewModel/Project/MidiRows.h"
#include "ViewModel/Pictures/WaveSlice.h"
#include "ViewModel/Project/PluginsTabRows.h"
#include "ViewModel/Project/SamplesTabRows.h"
#include "ViewModel/Project/SessionGridRows.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

/** The head texts of the project page. */
struct ProjectHeadView
{
    /** The stored title, else the file name without its extension. */
    juce::String title;
    juce::String tempo;
    juce::String timeSignature;
    /** The format key as stored ("ableton", "reaper", ...). */
    juce::String sourceFormat;
    juce::String applicationName;
    juce::String applicationVersion;
    juce::String path;
    /** Empty, or "MISSING of TOTAL samples missing". */
    juce::String missingSamples;
    /** Empty, or the line naming missing plugins. */
    juce::String missingPlugins;
};

/** The tab kinds of the project page. */
enum class ProjectTabKind : std::int32_t
{
    Arrangement = 0,
    Samples = 1,
    Midi = 2,
    Sessions = 3,
    Plugins = 4,
    ImportNotes = 5,
    Instruments = 6
};

/** One tab title with its count. */
struct TabCountView
{
    juce::String text;
    ProjectTabKind kind = ProjectTabKind::Arrangement;
};

/** The detail panel of one arrangement clip. */
struct ClipDetailView
{
    juce::String clip;
    juce::String track;
    juce::String length;
    juce::String notes;
    juce::String range;
    juce::String key;
};

/** Everything the project page shows of the one open project, made once per load from its
    stored rows. Owns no component and touches neither the message manager nor the library,
    so a worker thread may fill a model of its own; a model is used by one thread at a time. */
class ProjectViewModel
{
public:
    /** An arrangement clip that the arrangement player may play as MIDI. */
    struct ArrangementPlayClip
    {
        /** Index of the clip's lane. */
        std::int32_t lane = 0;
        std::int64_t clipId = 0;
        std::optional<std::string> name;
        /** The stored start time and its unit. */
        std::optional<std::string> time;
        std::optional<std::string> timeUnit;
        /** The clip's enable text is "0" or "false". */
        bool disabled = false;
    };

    /** A session clip that the scene player may play; one per filled slot. */
    struct ScenePlayClip
    {
        std::int64_t sceneId = 0;
        std::int64_t trackId = 0;
        std::int64_t clipId = 0;
        /** The used length; 0 when unknown. */
        std::int64_t lengthTicks = 0;
        std::string trackDawId;
        /** Empty when the track has no name. */
        juce::String trackName;
        std::optional<std::string> name;
        std::optional<std::string> enable;
        /** The one sample the clip plays, 0 for none. */
        std::int64_t sampleId = 0;
        bool sampleMissing = false;
        /** The sounding notes, or why there are none. */
        tonvik::Value<std::vector<tonvik::UsedNote>> notes = tonvik::Value<std::vector<tonvik::UsedNote>>::none ("not loaded");
        std::optional<tonvik::UsedExpressions> expressions;
        bool trackMuted = false;
    };

    /** Replaces the whole content with that of the project of `rows`. Never fails: what
        cannot be read becomes an "unknown" text with its reason or a skipped clip. Writes
        one log line when colours could not be read, and one per unreadable marker time.
        A seconds ruler follows `tempoMap` when one is given: the course playback keeps to. */
    void setRows (const TonvikQueries::ProjectViewRows& rows, const tonvik::TempoMap* tempoMap = nullptr);

    const ProjectHeadView& head() const noexcept { return headView; }
    const std::vector<TabCountView>& tabs() const noexcept { return tabList; }
    const ArrangementData& arrangement() const noexcept { return arrangementData; }
    const std::vector<ClipRowView>& clips() const noexcept { return clipRows; }
    const SessionData& session() const noexcept { return sessionData; }
    const std::vector<SampleRowView>& samples() const noexcept { return sampleViews; }
    const std::vector<FindingRowView>& findings() const noexcept { return findingRows; }
    const PluginsTabData& plugins() const noexcept { return pluginsData; }
    const InstrumentsData& instruments() const noexcept { return instrumentsData; }
    /** The project's device rows as read. */
    const std::vector<TonvikQueries::ProjectViewRows::DeviceViewRow>& devices() const noexcept { return deviceRows; }

    /** In arrangement clip row order, MIDI clips only. */
    const std::vector<ArrangementPlayClip>& arrangementPlayClips() const noexcept { return arrangementClips; }
    /** One per filled session slot. */
    const std::vector<ScenePlayClip>& scenePlayClips() const noexcept { return sceneClips; }
    /** The scene rows as read; the scene player takes a scene's id by its index. */
    const std::vector<TonvikQueries::SceneRow>& sceneRows() const noexcept { return scenes; }
    /** The track id and the stored DAW identifier of each lane, in lane order. */
    const std::vector<std::int64_t>& laneTrackIds() const noexcept { return laneTracks; }
    const std::vector<std::string>& laneDawIds() const noexcept { return laneDaws; }

    /** The detail of the first arrangement clip with that id, or null. */
    const ClipDetailView* detail (std::int64_t clipId) const;

    /** The name of the first MIDI tab row with that id, or "clip". */
    juce::String clipName (std::int64_t clipId) const;

    /** The clip name and track name of an arrangement clip, else of the first session cell
        with that id; two empty texts for an unknown id. */
    std::pair<juce::String, juce::String> clipAndTrackName (std::int64_t clipId) const;

    /** Copies the sounding notes and the length in ticks of the first playable clip with that
        id and returns true; returns false and leaves both untouched for any other id. */
    bool playbackNotes (std::int64_t clipId, std::vector<tonvik::UsedNote>& notes, std::int64_t& lengthTicks) const;

    /** The expressions and curves of the first playable clip with that id, when stored. */
    std::optional<tonvik::UsedExpressions> playbackExpressions (std::int64_t clipId) const;

    /** Sets the drag tooltip of every MIDI tab row with that id; an empty text restores
        "Drag MIDI clip". */
    void setClipDragNote (std::int64_t clipId, const juce::String& text);

    /** The text of a stored note reason as the clip cells show it. */
    static juce::String shownNoteReason (std::string_view reason);

    /** A length in ticks in bars and beats, or beats without a bar length. */
    static juce::String shownLength (std::int64_t ticks, std::optional<std::int64_t> barLength);

    /** Rebuilds the MIDI tab rows. */
    void setClips (const TonvikQueries::ProjectViewRows& rows, std::optional<std::int64_t> barLength,
                   const tonvik::Value<std::string>& songKey);

    /** Rebuilds the session grid, the scene play clips and the scene rows, and appends the
        session's playable MIDI clips to the playback notes. */
    void setSession (const TonvikQueries::ProjectViewRows& rows);

    /** Rebuilds the Samples tab rows from the project's sample rows, in their order; every
        row but the missing ones waits for its waveform. */
    void setSamples (const std::vector<TonvikQueries::SampleViewRow>& rows);

    /** The stored sample row whose shown row has that uid, or null. */
    const TonvikQueries::SampleViewRow* sampleRow (const juce::String& uid) const;
    /** The stored sample rows, in the order of samples(). */
    const std::vector<TonvikQueries::SampleViewRow>& sampleQueryRows() const noexcept { return sampleRows; }

    /** The uids of the rows that still wait for their waveform, in row order. */
    juce::StringArray waitingSampleUids() const;

    /** Gives the first waiting row of that uid the probe's answer: its waveform (shared with
        the arrangement bars of the sample and, cut to their windows, with its session cells)
        or the reason there is none, and whether it can be played and dragged. Returns false,
        changing nothing, when no row of that uid waits. */
    bool setSampleResult (const juce::String& uid, const tonvik::WaveformProbe::Result& result);

    /** Sets the drag cell of every row of that uid to the failure (an empty text gives an empty
        cell without tooltip) and rebuilds the Instruments tab. */
    void setDragFailure (const juce::String& uid, const juce::String& failure);

    /** Every arrangement bar whose clip id is a key gets that clip's slices. */
    void setArrangementWaveSlices (const std::map<std::int64_t, std::vector<WaveSlice>>& slices);

    /** The part of its file that a clip plays: of the first arrangement bar with that id, else
        of the first session cell; nothing for an unknown id or a whole file. */
    std::optional<WaveWindow> waveWindow (std::int64_t clipId) const;

    /** The cells of the Samples tab for other screens that show a sample. A value counts only
        with its origin; without it the cell is the unknown cell of the reason. */
    static CellView shownSampleLength (std::optional<double> seconds, std::optional<tonvik::Origin> origin,
                                       const std::string& reason);
    static CellView shownSampleTempo (std::optional<double> bpm, std::optional<tonvik::Origin> origin,
                                      const std::string& reason);
    static CellView shownSampleKey (const std::optional<std::string>& key, std::optional<tonvik::Origin> origin,
                                    const std::string& reason, const tonvik::Value<std::vector<tonvik::KeyName>>& fits);
    static juce::String shownSampleReason (const juce::String& reason);

    /** Rebuilds the Instruments tab from the current sample rows. */
    void setInstruments();

    /** The Instruments tab's title: "Instruments (COUNT)" with the number of groups. */
    TabCountView instrumentsTab() const;

    /** The shown name of an instrument device code; an unknown code as it is. */
    static juce::String instrumentDeviceText (const std::string& device);

    /** "C4", "C2-G2": the keys of a use; empty unless both are present. */
    static juce::String keysText (const TonvikQueries::InstrumentUseView& use);

    /** Uses with keys first, by low then high key; then by position. */
    static bool padBefore (const TonvikQueries::InstrumentUseView& a, const TonvikQueries::InstrumentUseView& b);

    /** Rebuilds the Import notes rows from the stored findings (a JSON array text); a text
        that is not an array gives one row saying so. The source format words the notes about
        the project's own parts. */
    void setFindings (const std::string& findingsJson, const std::string& sourceFormat = "dawproject");

    /** Rebuilds the Plugins tab from the project's device rows, as if no plugin scan had been
        made, and clears the plugin-count flag. */
    void setPlugins (const TonvikQueries::ProjectViewRows& rows);

    /** Rebuilds the Plugins tab against the installed plugins and updates the head line. */
    void setPluginScan (const tonvik::InstalledPluginScan& scan);

    /** Whether the project's plugin count is known; the head names missing plugins only then. */
    void setPluginCountKnown (bool known);

    /** The Plugins tab of the devices against a scan. */
    static PluginsTabData makePlugins (const std::vector<TonvikQueries::ProjectViewRows::DeviceViewRow>& devices,
                                       const tonvik::InstalledPluginScan& scan, bool isNuendo,
                                       const juce::String& sourceFormat);

private:
    struct PlaybackEntry
    {
        std::int64_t clipId = 0;
        std::vector<tonvik::UsedNote> notes;
        std::int64_t lengthTicks = 0;
    };

    void setHead (const TonvikQueries::ProjectViewRows& rows);
    void setTabs (const TonvikQueries::ProjectViewRows& rows);
    /** Lanes, clip bars, skipped clips, details and the arrangement's playback entries. */
    void setArrangement (const TonvikQueries::ProjectViewRows& rows, std::optional<std::int64_t> barLength,
                         bool& unreadableColour);
    void updateMissingPluginHead();
    void addPlayback (std::int64_t clipId, const std::vector<tonvik::UsedNote>& notes, std::int64_t lengthTicks,
                      const tonvik::Value<tonvik::UsedExpressions>& expressions);

    ProjectHeadView headView;
    std::vector<TabCountView> tabList;
    ArrangementData arrangementData;
    std::vector<ArrangementPlayClip> arrangementClips;
    std::vector<ScenePlayClip> sceneClips;
    std::vector<TonvikQueries::SceneRow> scenes;
    std::vector<std::int64_t> laneTracks;
    std::vector<std::string> laneDaws;

    std::vector<SampleRowView> sampleViews;
    std::vector<TonvikQueries::SampleViewRow> sampleRows;
    std::vector<ClipRowView> clipRows;
    SessionData sessionData;
    InstrumentsData instrumentsData;
    std::vector<FindingRowView> findingRows;
    std::vector<TonvikQueries::ProjectViewRows::DeviceViewRow> deviceRows;
    PluginsTabData pluginsData;
    bool pluginCountKnown = false;
    bool scanCanCheck = false;
    bool isNuendo = false;
    juce::String sourceFormat;

    std::vector<std::pair<std::int64_t, ClipDetailView>> details;
    std::vector<PlaybackEntry> playback;
    std::vector<std::pair<std::int64_t, tonvik::UsedExpressions>> expressions;
};
