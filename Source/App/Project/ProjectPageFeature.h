#pragma once

#include "App/Library/ProjectIdsByUid.h"
#include "Audio/Players/TablePreview.h"
#include "Core/Music/TempoChange.h"
#include "Core/Music/TempoMap.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class AppConfig;
class ClipPlayer;
class LibraryView;
class ProjectListModel;
class ProjectViewModel;
class SamplePlayer;
class TonvikLibrary;
struct OpenProject;

namespace TonvikQueries
{
struct ProjectViewRows;
} // namespace TonvikQueries

/** The project page: opening a project from the library onto it, reading it again, and its
    own tabs wired to the players, which tell the tabs what sounds. Message thread only. */
class ProjectPageFeature
{
public:
    /** Reports what to show beside a dragged row: a note, an error, or "" to clear. */
    using DragReport = std::function<void (const juce::String&)>;

    /** What the page asks of the rest of the program. */
    struct Hooks
    {
        // Opening
        /** Notes where the page was opened from, so that its back button returns there. */
        std::function<void (const juce::String& uid)> noteReturnPoint;
        std::function<void()> updateNavigationChrome;
        std::function<TablePreview::TakenOver (const juce::String& uid)> takeOverTablePreview;
        std::function<void (const TablePreview::TakenOver&)> continueTakenOverPreview;
        std::function<void()> stopClipPluginPreview;
        std::function<void (bool readAgain)> dropSampleChoiceWork;
        std::function<void()> stopArrangement;
        /** The open project's track renders end. */
        std::function<void()> closeTrackDrag;
        /** The page model's plugin rows follow the held scan and counts of the project. */
        std::function<void (std::int64_t projectId)> preparePluginRows;
        std::function<void (const TonvikQueries::ProjectViewRows&)> requestWaveforms;
        std::function<void (const juce::String& uid)> arrangementProjectOpened;
        /** True while the master's look-ups are still open. */
        std::function<bool()> refreshOpenMaster;
        std::function<void()> rebuildProjectTree;

        // The tabs and the players
        /** The Settings window opens on its samples page. */
        std::function<void()> showSampleFolderSettings;
        std::function<void (const juce::String& key, int n)> countUsage;
        /** The saved view state is being restored: layouts are not stored then. */
        std::function<bool()> restoring;
        std::function<void (std::int64_t clipId)> toggleClipPlayback;
        std::function<void (std::int64_t clipId, double fraction)> startClipPlayback;
        std::function<void (std::int64_t clipId, juce::Component& source, const DragReport&)> dragClip;
        std::function<void (const juce::String& key)> toggleSamplePlayback;
        std::function<void (const juce::String& key, double position)> playSampleFromWave;
        std::function<void (const juce::String& key, juce::Component& source, const DragReport&)> dragSample;
        /** "clip:ID" and "sample:KEY" items to save as files. */
        std::function<void (const juce::StringArray& items)> saveAs;
        /** The clip the clips tab marks as sounding changed. */
        std::function<void (std::int64_t clipId)> noteSoundingClip;
        /** The clip player changed or ticked (ticked: only its position moved). */
        std::function<void (bool ticked)> clipPlaybackChanged;
        /** The sample player ticked: the Filter studio follows, then the master strips. */
        std::function<void()> studioSampleChanged;
        std::function<void()> showMasterPlayback;
    };

    /** The look-ups and the open project's state are the controller's, read by its players
        and drags too. */
    ProjectPageFeature (TonvikLibrary& library, AppConfig& settings, LibraryView& libraryView,
                        ProjectListModel& projectList, const ProjectIdsByUid& projectIdByUid,
                        ProjectViewModel& pageModel, ClipPlayer& clipPlayer, SamplePlayer& samplePlayer,
                        OpenProject& openProject, std::vector<tonvik::TempoChange>& openTempoChanges,
                        std::optional<tonvik::TempoMap>& openTempoMap, Hooks hooks);
    ~ProjectPageFeature();

    /** Connects the page's tabs and the players' reports. */
    void wireProjectPage();

    /** Shows the project on the project page, reading it unless it is the one loaded. */
    void openProject (const juce::String& uid);
    /** Reads the project from the library into the page. */
    void loadProjectInto (const juce::String& uid);
    /** Reads the open project again, or closes it when it left the library. */
    void reloadOpenProject();

private:
    /** The clip player's clip and position on the tabs that show it; the sounding clip only
        when the player changed, not on its ticks. */
    void showClipPlayhead (bool withSoundingClip);
    void showSamplePlayhead();

    TonvikLibrary& library;
    AppConfig& settings;
    LibraryView& libraryView;
    ProjectListModel& projectList;
    const ProjectIdsByUid& projectIdByUid;
    ProjectViewModel& pageModel;
    ClipPlayer& clipPlayer;
    SamplePlayer& samplePlayer;
    OpenProject& openProjectState;
    std::vector<tonvik::TempoChange>& openTempoChanges;
    std::optional<tonvik::TempoMap>& openTempoMap;
    Hooks hooks;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ProjectPageFeature)
    JUCE_DECLARE_NON_COPYABLE (ProjectPageFeature)
};
