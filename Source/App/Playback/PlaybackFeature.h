#pragma once

#include "App/Library/ProjectIdsByUid.h"
#include "Audio/Arrangement/ArrangementPageInput.h"
#include "Audio/Arrangement/ArrangementPlayback.h"
#include "Audio/Players/TablePreview.h"
#include "Core/Music/TempoChange.h"
#include "Core/Music/TempoMap.h"
#include "Scan/Samples/WaveformProbe.h"
#include "UI/Project/ProjectMasterView.h"
#include "UI/Widgets/InstrumentPicker.h"
#include "UI/Widgets/PressNotice.h"
#include "ViewModel/PlayableProbe.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class AppConfig;
class AudioSetup;
class ClipPlayer;
class DragOutFeature;
class LibraryView;
class MidiSetup;
class ProjectListModel;
class ProjectViewModel;
class SamplePlayer;
class ScenePlayback;
class TonvikLibrary;
struct OpenProject;
struct ProjectRowView;
struct WaveWindow;

namespace tonvikAudio
{
struct ClipProgramme;
struct InstrumentChoice;
} // namespace tonvikAudio

namespace TonvikQueries
{
struct ProjectViewRows;
} // namespace TonvikQueries

/** Everything that sounds on the project page and in the table: the arrangement with its
    per-track controls and corner note, clips and samples, scenes, a library row's arrangement
    preview, the projects' masters with their look-ups, the open project's waveforms and the
    one-time preview notice. Only one of them sounds at a time. Message thread only. */
class PlaybackFeature
{
public:
    /** What playback asks of the rest of the program. */
    struct Hooks
    {
        /** The saved view state is being restored: settings are not stored meanwhile. */
        std::function<bool()> restoring;
        std::function<bool()> tourRunning;
        /** Stops the clip plugin preview; called before anything else starts. */
        std::function<void()> stopClipPluginPreview;
        /** Background work started or ended: the poll timer follows it. */
        std::function<void()> updateTimer;
        /** Reads the project list again (after a master was chosen). */
        std::function<void()> loadProjects;
        /** Shows the table's rows again, selecting uid when it is not empty. */
        std::function<void (const juce::String& uid)> showTableRows;
        /** The sample player changed: the sample locate sheet follows. */
        std::function<void()> showLocatePlayback;
        /** The Filter studio selected this clip and holds its programme. */
        std::function<bool (long long clipId)> studioHoldsClip;
        std::function<void()> toggleStudioPlayback;
        /** The sample player changed: the Filter studio follows. */
        std::function<void()> studioSampleChanged;
    };

    /** The objects playback works with, all owned by the controller and outliving it. */
    struct Objects
    {
        TonvikLibrary& library;
        AppConfig& settings;
        LibraryView& libraryView;
        ProjectViewModel& pageModel;
        ProjectListModel& projectList;
        ClipPlayer& clipPlayer;
        SamplePlayer& samplePlayer;
        AudioSetup& audioSetup;
        MidiSetup& midiSetup;
        /** The top bar's instrument for clips. */
        InstrumentPicker& instrumentPicker;
        OpenProject& openProject;
        const std::vector<tonvik::TempoChange>& openTempoChanges;
        const std::optional<tonvik::TempoMap>& openTempoMap;
        const ProjectIdsByUid& projectIdByUid;
        const std::map<juce::String, juce::String>& projectPathByUid;
        const std::map<juce::String, juce::String>& storedMasterByUid;
        /** Shows the preview notice and the notice on a missing audio output. */
        juce::Component& dialogParent;
        DragOutFeature& drags;
    };

    PlaybackFeature (Objects objects, Hooks hooks);
    ~PlaybackFeature();

    /** Lets go of the arrangement player and the probes; nothing reports back afterwards. */
    void stop();

    /** The close request: the arrangement, scene and table preview fall silent, and the
        preview pictures and master look-ups are asked to stop at their next step; nothing
        waits. */
    void stopForQuit();

    //==============================================================================
    // Arrangement playback: the Arrangement tab's play button, clock, playhead, meters and
    // corner note, and the user's controls per track, saved for the project.

    /** Makes the arrangement player and connects it and the page's arrangement, session and
        master strip. */
    void wireArrangementPlayback();
    /** Stopped: begins at the playback's start position; else stops. */
    void toggleArrangement();
    /** Stops the arrangement with the scene and the table preview. */
    void stopArrangement();
    /** Starts at once once the preview notice was accepted; else asks first. */
    void beginArrangement (double startSeconds, bool fromFirstSound);
    /** Stops all other playback and plays the open arrangement from `startSeconds`. */
    void startArrangement (double startSeconds, bool fromFirstSound);
    /** Stops the arrangement and loads the project's saved controls into the tab. */
    void arrangementProjectOpened (const juce::String& projectUid);
    /** Posts the lane's controls as the project's track settings row. */
    void saveArrangementTrack (int lane);
    /** Asks what the lanes left on Auto play with; the labels follow when it is known. */
    void requestArrangementAutoNames();
    /** The clock, the note under the play button and the master strip's preview tooltip. */
    void updateArrangementCorner();
    /** The arrangement's position on the master strip's preview picture. */
    void showPreviewHead();
    /** A scene, the arrangement or the table preview is busy. */
    bool arrangementBusy() const;
    /** Seconds of a tick position of the open arrangement, at 120 BPM without a tempo. */
    double arrangementSecondsOfTicks (std::int64_t ticks) const;
    /** The line on the tempo the open arrangement plays at; empty at its own tempo. */
    juce::String arrangementTempoLine() const;
    ArrangementPlayback& arrangementPlaybackForTest() noexcept { return *arrangementPlayback; }
    const std::vector<tonvikAudio::ArrangementTrackControl>& arrangementControlsForTest() const noexcept
    {
        return arrangementControls;
    }

    //==============================================================================
    // Clip and sample playback

    void toggleClipPlayback (long long clipId);
    /** Plays a clip from a fraction of its loop length, or of its length without a loop. */
    void startClipPlayback (long long clipId, double fraction);
    tonvikAudio::InstrumentChoice instrumentChoice (const juce::String& clipName, const juce::String& trackName) const;
    void instrumentChanged();
    /** The remarks shown beside a playing clip, one a line. */
    static juce::String playbackNote (const tonvikAudio::ClipProgramme& programme, int noteParts);
    void audioChanged();
    /** The clip the clips view marks as sounding, as the clip player reports it. */
    void noteSoundingClip (long long clipId) noexcept { soundingClipId = clipId; }
    void toggleSamplePlayback (const juce::String& key, const std::optional<WaveWindow>& window);
    /** A click in a waveform at a fraction of the sample. */
    void playSampleFromWave (const juce::String& key, double position, const std::optional<WaveWindow>& window);
    void samplePlaybackChanged();
    /** Whether a player's failure text means that the audio output device did not open. */
    bool failedForNoAudioDevice (const juce::String& reason) const;
    /** Tells, where Play was last pressed, that there is no audio output and where to choose one. */
    void showNoAudioDeviceNotice();
    /** Shows that notice once for the press `pending` marks, when the arrangement player failed
        for want of an audio output device. */
    void noticeMissingDeviceOnce (bool& pending, const ArrangementPlayback& player);
    /** The sentence every play button gives when a player's failure means that no audio output
        device opened; empty for any other failure. */
    juce::String noAudioDeviceText (const juce::String& failure) const;
    /** Remembers where a play button of another view was pressed, for the notice above. */
    void notePlayPress (juce::Component& pressed) { playbackNotice.notePress (pressed); }
    const juce::String& clipPlaybackNoteForTest() const noexcept { return clipPlaybackNote; }
    long long soundingClipIdForTest() const noexcept { return soundingClipId; }
    const PressNotice& playbackNoticeForTest() const noexcept { return playbackNotice; }

    //==============================================================================
    // Masters and the open project's waveforms

    /** Fills a row's master fields from the probes of the current master generation and
        queues what is not looked up yet; true when it queued something. */
    bool preparePlayable (ProjectRowView& row, ProjectMasterView::State* state);
    /** What the Master cell says over an arrangement preview. */
    static juce::String previewHint (const ProjectRowView& row, bool tempoMapKnown);
    /** Shows the open project's master on its strip; true while look-ups are still open. */
    bool refreshOpenMaster();
    /** Starts a new master generation and reloads which arrangements can be previewed. */
    void reloadMasters();
    bool hasOpenMasterWork() const;

    /** Queues every present sample of the open project on the waveform probe. */
    void requestWaveforms (const TonvikQueries::ProjectViewRows& rows);
    /** Moves finished waveforms into the page model and its views; the poll timer calls it. */
    void collectWaveforms();
    /** Waveforms of the open project are still being computed. */
    bool waveformsArePending() const noexcept { return waveformsPending; }
    /** The instruments tab's pads play and drag their samples. */
    void wireInstrumentPads();
    bool waveformsPendingForTest() const noexcept { return waveformsPending; }
    /** Starts the project page's waveform probe on one request, as a project load does. */
    void probeWaveformForTest (const tonvik::WaveformProbe::Request& request);

    //==============================================================================
    // Scenes, the table preview and the master's playback

    /** Makes the scene player and connects the session's scene buttons. */
    void wireScenePlayback();
    /** A scene's play button: loops every clip of the scene, or stops it when it sounds. */
    void toggleScenePlayback (int sceneIndex);
    void stopScene();
    /** A scene prepares or plays. */
    bool sceneBusy() const;

    /** Makes the table's preview player and connects it and the table's master cells. */
    void wireTablePreview();
    /** The play button of a row or of the master strip: plays or stops the project's master,
        or, without one, its arrangement preview. */
    void toggleMasterPlayback (const juce::String& uid);
    /** A click into a row's or the strip's waveform or preview picture at a fraction (0 to 1)
        of its width: seeks the playing master, else plays from there. */
    void playMasterFromWave (const juce::String& uid, double fraction);
    /** The table's and the master strip's playback marks follow the sample player and the
        table preview. */
    void showMasterPlayback();
    /** Starts, restarts from `startSeconds` or (without one, for the row that plays) stops the
        arrangement preview of a library row. */
    void prepareTablePreview (const juce::String& uid, std::optional<double> startSeconds);
    /** The uid whose table preview prepares or plays; empty for none. */
    juce::String tablePreviewKey() const;
    void stopTablePreview();
    /** Stops the table preview of the project being opened and tells where it was, so
        that the page's arrangement can go on from there. */
    TablePreview::TakenOver takeOverTablePreview (const juce::String& uid);
    void continueTakenOverPreview (const TablePreview::TakenOver& preview);
    /** Asks for the project's master file with the system's chooser. */
    void chooseMaster (const juce::String& uid);
    /** Stores the master the user chose for the project; an empty path forgets it. */
    void saveMaster (const juce::String& uid, const juce::String& path);
    ScenePlayback* scenePlaybackForTest() const noexcept { return scenePlayback.get(); }
    TablePreview* tablePreviewForTest() const noexcept { return tablePreview.get(); }

private:
    void wireArrangementView();
    void arrangementPositionTick();
    void arrangementStateChanged();
    void chooseArrangementInstrument (int lane, InstrumentPicker::Kind kind, int program);
    void resetArrangementInstruments();
    /** The request that plays the open arrangement with the lanes' instruments. */
    ArrangementPlayback::Request arrangementRequest() const;
    /** The tick of a play position; none when it cannot be converted. */
    std::optional<std::int64_t> arrangementTicksOfSeconds (double seconds) const;
    /** The project page switched its tab: what belongs to the tab left stops. */
    void leaveProjectTab();

    void showClipPlaybackNote (long long clipId, const juce::String& note);

    void sceneStateChanged();
    void sceneTicked();
    void wireMasterPlayback();
    void tablePreviewStateChanged();
    /** The posted half of prepareTablePreview: reads the project and starts its preview,
        unless the preview's key or request number changed meanwhile. */
    void loadTablePreview (const juce::String& uid, int requestNumber, std::optional<double> startSeconds);

    bool previewNoticeSeen();
    /** Runs `start` at once once the user has accepted the preview notice, else shows the
        notice and runs it when the user accepts; nothing while another modal card shows. */
    void afterPreviewNotice (std::function<void()> start);

    TonvikLibrary& library;
    AppConfig& settings;
    LibraryView& libraryView;
    ProjectViewModel& pageModel;
    ProjectListModel& projectList;
    ClipPlayer& clipPlayer;
    SamplePlayer& samplePlayer;
    AudioSetup& audioSetup;
    MidiSetup& midiSetup;
    InstrumentPicker& instrumentPicker;
    OpenProject& openProjectState;
    const std::vector<tonvik::TempoChange>& openTempoChanges;
    const std::optional<tonvik::TempoMap>& openTempoMap;
    const ProjectIdsByUid& projectIdByUid;
    const std::map<juce::String, juce::String>& projectPathByUid;
    const std::map<juce::String, juce::String>& storedMasterByUid;
    juce::Component& dialogParent;
    DragOutFeature& drags;
    Hooks hooks;
    /** Says where Play was pressed that the audio output cannot be opened. */
    PressNotice playbackNotice;

    // -- clip and sample playback
    /** The note shown beside the playing clip in the clips view, and the clip the view
        marks as sounding. */
    juce::String clipPlaybackNote;
    long long soundingClipId = 0;
    juce::String loggedSampleFailure;
    /** Each marks a press whose answer is still to come, for the notice on a missing device. */
    bool arrangementNoticePending = false;
    bool tablePreviewNoticePending = false;
    bool sceneNoticePending = false;

    // -- master look-ups and the open project's waveforms
    PlayableProbe playableProbe;
    int masterGeneration = 0;
    std::map<juce::String, juce::String> foundMasterByUid;
    std::unique_ptr<tonvik::WaveformProbe> masterProbe;
    std::unique_ptr<juce::FileChooser> masterChooser;
    std::unique_ptr<tonvik::WaveformProbe> sampleProbe;
    int waveformGeneration = 0;
    bool waveformsPending = false;

    // -- the players: the arrangement, the table's preview and scenes
    std::unique_ptr<ArrangementPlayback> arrangementPlayback;
    /** Per lane of the open arrangement: mute, solo, gain, parent and instrument. */
    std::vector<tonvikAudio::ArrangementTrackControl> arrangementControls;
    std::unique_ptr<TablePreview> tablePreview;
    std::unique_ptr<ScenePlayback> scenePlayback;
    /** Accepted in this run; the stored setting reads so only once its write has run. */
    bool previewNoticeAccepted = false;
    /** The master failure last logged, so that each is logged once. */
    juce::String loggedMasterFailure;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PlaybackFeature)
    JUCE_DECLARE_NON_COPYABLE (PlaybackFeature)
};
