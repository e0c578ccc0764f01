#pragma once

#include "App/Library/SearchTiming.h"
#include "App/FilterStudio/StudioState.h"
#include "Audio/Players/ClipPlayer.h"
#include "Plugins/Catalogue/InstalledPlugins.h"
#include "Plugins/Catalogue/PluginProjectSets.h"
#include "UI/FilterStudio/FilterStudioView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class AppConfig;
class ProjectDetailView;
class SamplePlayer;
class TonvikLibrary;
struct WavePoint;

namespace tonvik
{
struct ClipMidiResult;
struct ExportedSample;
struct UsedExpressions;
struct UsedNote;
} // namespace tonvik

namespace tonvikAudio
{
struct ClipProgramme;
struct InstrumentChoice;
} // namespace tonvikAudio

/** What the studio asks of the rest of the program. */
class StudioFeatureHost
{
public:
    virtual ~StudioFeatureHost() = default;
    /** The saved view state is being restored: settings are not stored meanwhile. */
    virtual bool restoring() const = 0;
    virtual bool tourRunning() const = 0;
    virtual void requestPluginScan() = 0;
    /** Background work started: the poll timer follows it. */
    virtual void followBackgroundWork() = 0;
    virtual void rememberSearch (const juce::String& text, const juce::String& key) = 0;
    virtual void clearRecentSearches (const juce::String& key) = 0;
    virtual void logSearch (int milliseconds, int hits) = 0;
    /** The library's add-projects dialog, over the library view. */
    virtual void addProjects() = 0;
    /** The save-as chooser for the items ("studio:ID"). */
    virtual void saveAs (const juce::StringArray& items) = 0;
    virtual void countUsage (const juce::String& key, int n) = 0;
    /** Prepares the library search tables; false while that fails. */
    virtual bool ensureProjectSearch() = 0;
    virtual tonvikAudio::InstrumentChoice instrumentChoice (const juce::String& clipName,
                                                            const juce::String& trackName) const = 0;
    /** Remembers where a play button was pressed: a player that finds no audio output device
        says so there. */
    virtual void notePlayPress (juce::Component& pressed) = 0;
    /** The sentence every play button gives when a player's failure means that no audio output
        device opened; empty for any other failure. */
    virtual juce::String noAudioDeviceText (const juce::String& failure) const = 0;
    /** Shows that sentence where play was pressed. */
    virtual void showNoAudioDeviceNotice() = 0;
    /** Writes a clip into the data folder's "clips" and, with a source, drags it out. */
    virtual tonvik::ClipMidiResult exportPreparedMidi (const juce::String& name, const std::vector<tonvik::UsedNote>& notes,
                                                       long long length, std::optional<tonvik::UsedExpressions> expressions,
                                                       std::optional<double> tempo, juce::Component* source,
                                                       const std::function<void (const juce::String&)>& report) = 0;
    /** Unpacks a sample into the data folder's "samples" and, with a source, drags it out. */
    virtual tonvik::ExportedSample exportPreparedSample (const juce::File& project, const std::string& key,
                                                         const std::string& path, bool onDisk, juce::Component* source,
                                                         const std::function<void (const juce::String&)>& report, const std::vector<WavePoint>* wave) = 0;
    /** Shows the project on the project page, noting the studio as where to return; false
        when it is not the open project afterwards. */
    virtual bool openProjectFromStudio (const juce::String& uid) = 0;
    virtual ProjectDetailView& projectPage() = 0;
    virtual std::optional<tonvik::InstalledPluginScan>& pluginScan() = 0;
    /** A plugin filter the Plugins tab asked for before the snapshot was ready. */
    virtual juce::String& pendingStudioPluginKey() = 0;
};

/** The Filter studio: the snapshot's loading, the settings and callbacks of its views, the word
    search, the clip and file results with their filters, the dock, the similar lists, and
    playing, writing and dragging its clips and samples. Message thread only. */
class StudioFeature
{
public:
    /** Reports what to show beside the dragged item: a note, an error, or "" to clear. */
    using DragReport = std::function<void (const juce::String&)>;

    using Host = StudioFeatureHost;

    StudioFeature (TonvikLibrary& library, AppConfig& settings, FilterStudioView& view, ClipPlayer& clipPlayer,
                   SamplePlayer& samplePlayer, Host& host);
    ~StudioFeature();

    /** Lets go of the loader; nothing calls back afterwards. */
    void stop();

    /** Starts a load of the whole studio; the view shows its loading state until it arrives. */
    void loadStudio();
    /** A finished load; one of another generation is ignored. */
    void takeStudioData (std::int32_t generation, std::shared_ptr<StudioData> snapshot, const juce::String& error);
    /** Stores the filters and recomputes the results of the current mode. */
    void updateStudio();
    /** Writes "filter_studio_filters" when the filters' text changed. */
    void rememberStudioFilters();
    /** Reads the note pictures of the clip tiles in view that are not read yet. */
    void loadStudioPictures();
    static StudioPicture notePictureFromRow (const TonvikStudioQueries::PictureRow& row);
    /** "1,234,567", "1.234.567" in German. */
    static juce::String studioCountText (std::int64_t n);
    /** "COUNT muted" when some of the uses are muted, "muted" when all are, else empty. */
    static juce::String mutedHintText (int muted, int total);
    /** The clip name, "TRACK (unnamed)" or "Unnamed clip". */
    static juce::String studioClipTitle (const std::string& clipName, const std::string& trackName);
    /** A group's length in beats, as the project page gives it, when only a missing or unreadable
        time signature kept it from a length in bars; nothing otherwise. */
    static std::optional<juce::String> studioLengthInBeats (const FilterStudioModel::Group& group,
                                                            const TonvikStudioQueries::ClipRow& row);
    /** The sort menu's index of a sort in the current mode and view. */
    int studioSortIndex (FilterStudioModel::Sort sort) const;
    /** The sort a menu index chooses in the current mode and view. */
    FilterStudioModel::Sort studioSortOfIndex (int index) const;

    /** What the views' callbacks run; see wireStudio. */
    void changeStudioMode (StudioMode mode);
    /** Menu 0 length, 1 pitch (a value below 0 clears), 3 the mode. */
    void chooseStudioFilter (int menu, int value);
    void chooseStudioPlugin (const juce::String& plugin, int role, bool missing);
    void chooseStudioSort (int menuIndex);
    void setStudioGrouped (bool on);
    void resetStudioFilters();
    /** Lifts the filter that the note about hidden results names. */
    void showStudioHidden();
    /** A press at a position (0 to 1) of a tile's or the dock's picture. */
    void playStudioItemAt (long long id, double position);

    /** Runs the word search of the current text over the snapshot. */
    void searchStudio();
    /** The search field's text changed: search, store and show, and keep the timing. */
    void studioSearchChanged (const juce::String& text);

    /** Shows a clip group in the dock, and with `play` starts (or for the same group stops) it. */
    void selectStudioClip (long long id, bool play);
    void appendStudioOccurrences (StudioDockData& dock, const std::vector<TonvikStudioQueries::Occurrence>& rows) const;
    /** Opens the place's project on the project page at the clip, when it is still there. */
    void openStudioPlace (const StudioPlaceView& place);
    void closeStudioDock();

    /** Plays or stops the selected clip. */
    void toggleStudioPlayback();
    /** What a play is said to be pressed on when no mouse press comes with it. */
    juce::Component& playPressPlace();
    /** The programme of a playable row, or none with `reason` set; `note` gets the notice of a
        tempo it assumes. */
    std::shared_ptr<const tonvikAudio::ClipProgramme> buildClipProgramme (const TonvikStudioQueries::PlaybackRow& row,
                                                                          juce::String& reason, juce::String& note) const;
    /** Plays or stops a clip of the dock's similar list. */
    void previewSimilarClip (long long id);
    void studioPlaybackChanged();
    void studioPlaybackTick();
    /** Writes the clip as a MIDI file into the data folder's "clips" and, with a source,
        drags it out; an id that is no clip of the snapshot writes nothing. */
    tonvik::ClipMidiResult exportStudioMidi (long long id, juce::Component* dragSource);
    /** The drag of a tile or the dock: a clip as MIDI, a sample as its file; nothing while stale. */
    void dragStudioItem (long long id, juce::Component* dragSource);

    // The studio's results, its sample side and its similar lists (MainContentStudioBoth.cpp,
    // MainContentStudioAudio.cpp, MainContentStudioSimilar.cpp, MainContentStudioMore.cpp,
    // MainContentStudioType.cpp)
    struct StudioResultParts;
    /** Mode 0 with parts null; otherwise fills parts for mode 2 and shows nothing. */
    void updateStudioMidi (StudioResultParts* parts);
    /** Mode 1 with parts null; otherwise fills parts for mode 2 and shows nothing. */
    void updateStudioAudio (StudioResultParts* parts);
    void updateStudioBoth();
    /** After new results: a selected item that dropped out empties the dock and stops its
        playback; one that stays is shown again when the dock shows another. */
    void keepStudioSelection();
    /** With nothing selected: selects the first tile without playing, or empties the dock. */
    void preselectFirstStudioTile();
    void updateStudioMore (const FilterStudioModel::Counts& counts);
    /** type 0 tempo band, 1 exact tempo, 2 key, 3 DAW, 4 "Only in 2+ projects", 5 "Hide
        unnamed clips"; an index below 0 clears. */
    void chooseStudioMore (int type, int index);
    /** group 0 instrument, 1 role, 2 contains, 3 no type, 4 form; below 0 clears them all. */
    void chooseStudioType (int group, int index);
    StudioTypeMenu studioTypeMenu (const FilterStudioModel::Counts& counts) const;
    /** The dock's Instrument, Role and Contains texts and their details. */
    std::array<juce::String, 4> studioTypeDock (const std::vector<TonvikStudioQueries::Label>& labels, bool typeKnown) const;
    void studioTypeTags (const std::vector<TonvikStudioQueries::Label>& labels, bool typeKnown, StudioDockData& dock) const;
    /** Instrument labels, then role labels, for the icons of a similar row. */
    juce::StringArray studioTypeIcons (const std::vector<TonvikStudioQueries::Label>& labels, bool typeKnown) const;
    /** The form text and its hint. */
    static std::pair<juce::String, juce::String> studioFormDock (const TonvikStudioQueries::Label& form);

    void selectStudioAudio (long long id, bool play);
    void toggleStudioAudio();
    void playAudioRow (const TonvikStudioQueries::AudioReference& item);
    /** Stops a clip or sample of the dock's similar list that plays, and forgets it. */
    void stopSimilarPreview();
    void previewSimilarSample (const juce::String& sampleKey);
    /** 0 when the key has no sample. */
    long long studioAudioIdForSampleKey (const juce::String& sampleKey) const;
    /** The prepared file and the error, both empty for an id of 0 or above. */
    tonvik::ExportedSample exportStudioSample (long long id, juce::Component* dragSource);
    void revealStudioSample();
    /** Waveforms of the visible audio tiles, each asked for once per snapshot. */
    void requestStudioWaves();
    void requestSimilarWaves();
    void submitWaveRequest (long long id);

    void findSimilarClips();
    void loadSimilarPictures();
    void showStudioSimilarView();
    /** Restores the sort from before; the callers refresh the results. */
    void leaveStudioSimilarView();
    juce::String studioSimilarStatus (std::size_t count) const;
    void markStudioSimilarTile (StudioTileView& tile) const;
    void findSimilarSamples();



    void wireStudio();
    /** The poll's look at the waveform and similarity workers. */
    void collectStudioWaves();
    void collectSimilarities();
    void collectSoundSimilarities();
    /** The sample player changed: the studio's audio tiles follow it. */
    void studioSampleChanged();
    /** The Filter studio's own play programme of its selected clip, when it built one. */
    bool studioHoldsProgrammeFor (long long clipId) const;
    void restoreStudioState();
    /** Stops both players and forgets the selection and its programme. */
    void forgetStudioSelection();

    /** Drops the work of the waveform (withWaves) and similarity workers under a new generation. */
    void reloadStudioProbes (bool withWaves);
    /** Drops a waiting similar-clips or similar-sounds computation: a regrouping changes what
        it would answer. */
    void restartStudioSimilarity();
    /** The plugin section's counts follow the projects of the items that pass the other filters. */
    void showStudioPluginChoices (const std::set<std::int64_t>& projects);
    void refreshStudioPluginFilters();
    void runPendingStudioPluginFilter();
    void dropPendingStudioPluginFilter();
    /** The studio holds the snapshot of its newest load; before its first snapshot it holds none. */
    bool studioSnapshotCurrent() const noexcept { return studio.dataGeneration != 0 && studio.dataGeneration == studio.generation; }

    /** The word search of the last change of the search field. */
    using SearchTiming = ::SearchTiming;

    StudioState studio;
    juce::StringArray studioRecentSearches;
    SearchTiming studioSearchTiming;

    const StudioState& studioStateForTest() const noexcept { return studio; }
    StudioState& studioStateForTest() noexcept { return studio; }
    const juce::StringArray& studioRecentSearchesForTest() const noexcept { return studioRecentSearches; }
    const std::map<std::string, tonvik::PluginProjectSets>& studioPluginSetsForTest() const noexcept { return studioPluginSets; }

private:
    TonvikLibrary& library;
    AppConfig& settings;
    FilterStudioView& studioView;
    ClipPlayer& clipPlayer;
    SamplePlayer& samplePlayer;
    Host& host;

    /** The Filter studio's plugin choices of its current snapshot, by choice key, with the
        identities each key stands for. */
    std::map<std::string, tonvik::PluginProjectSets> studioPluginSets;
    std::map<std::string, std::set<std::string>> studioPluginIdentities;

    JUCE_DECLARE_WEAK_REFERENCEABLE (StudioFeature)
    JUCE_DECLARE_NON_COPYABLE (StudioFeature)
};
