#pragma once

#include "Plugins/ExportSounds/ExportSoundRows.h"
#include "Plugins/Preview/PreviewDisplay.h"
#include "UI/Plugins/PluginLookTile.h"
#include "UI/Plugins/PluginSoundHeads.h"
#include "UI/Plugins/PluginSoundSearch.h"
#include "UI/ExportSounds/ExportSoundTrackRow.h"
#include "UI/Widgets/SearchField.h"
#include "UI/Widgets/TonvikButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

/** The plugin sheet's list of the library projects whose tracks play the chosen instrument:
    a head per project that opens to its tracks, a track row each with play, seek, render,
    drag and picture controls, a search over project and track names and "Use in new
    project" for the selected track. It holds no library logic: the controller fills it and
    answers its callbacks ("p" a project id, "t" a track id). Rows are rebuilt only when the
    shown (project, track) pairs change; state pushed per track survives the rebuilds.
    Message thread only. */
class PluginSoundList : public juce::Component,
                        public PreviewDisplay,
                        private juce::Timer
{
public:
    /** The viewport, telling when its visible area changes. */
    class ScrollView : public juce::Viewport
    {
    public:
        std::function<void()> onVisibleAreaChanged;
        void visibleAreaChanged (const juce::Rectangle<int>&) override;
    };

    /** The search field's magnifier glyph; takes no clicks. */
    class Magnifier : public juce::Component
    {
    public:
        explicit Magnifier (SearchField&);
        void paint (juce::Graphics&) override;

    private:
        SearchField& field;
    };

    PluginSoundList();
    ~PluginSoundList() override;

    std::function<void (bool open)> onAllOpenChanged;
    std::function<void (const juce::String&)> onSearchCommitted;
    std::function<void()> onClearRecentSearches;
    std::function<void (std::int64_t p, std::int64_t t)> onLookRequested;
    std::function<void (std::int64_t p, std::int64_t t)> onPlayRequested;
    /** A row was clicked and its track is playable. */
    std::function<void (std::int64_t p, std::int64_t t)> onTrackClicked;
    std::function<void (std::int64_t p, std::int64_t t)> onUseInNewProject;
    std::function<void (std::int64_t p, std::int64_t t)> onTrackSelected;
    std::function<void (std::int64_t p, std::int64_t t, double position)> onSeekRequested;
    /** The whole-track audio: source is the row's drag source, null for a render alone. */
    std::function<void (std::int64_t p, std::int64_t t, juce::Component* source)> onAudioRequested;
    std::function<void (std::int64_t p, std::int64_t t, juce::Component* source)> onMidiDragRequested;
    std::function<void()> onStopRequested;
    /** Each tick of the 30 Hz timer that runs while a preview plays. */
    std::function<void()> onTick;
    /** The user scrolled, or opened or closed a project. */
    std::function<void()> onUserActivity;
    /** Note pictures of a project are wanted; asked once per project per setProjects. */
    std::function<void (std::int64_t p)> onPicturesNeeded;
    std::function<void (std::int64_t p)> onOpenProject;
    /** Projects, search or message changed. */
    std::function<void()> onContentChanged;

    /** Replaces the contents; the search stays, everything pushed per track is forgotten. */
    void setProjects (std::vector<ExportSoundProject>);
    /** A text in place of the list (empty brings the list back). */
    void setMessage (const juce::String&);
    const juce::String& shownMessage() const noexcept { return message; }

    /** A text above the list, which stays (empty takes it away). */
    void setNotice (const juce::String&);
    const juce::String& shownNotice() const noexcept { return notice; }
    juce::Rectangle<int> noticeBounds() const noexcept { return noticeArea; }

    void searchChanged();
    void clearSearch();
    juce::String searchText() const;
    SearchField& searchField() noexcept { return search; }

    bool shownOpen (std::int64_t p) const;
    void toggleProject (std::int64_t p);
    /** False when nothing matches. */
    bool allOpen() const;
    void setAllOpen (bool);

    const PluginSoundMatch* matchFor (std::int64_t p) const;
    const std::vector<PluginSoundMatch>& shownMatches() const noexcept { return matches; }
    const std::vector<ExportSoundProject>& shownProjects() const noexcept { return projects; }
    const ExportSoundProject* projectFor (std::int64_t p) const;

    void selectTrack (std::int64_t p, std::int64_t t, bool fromRowClick);
    const ExportSoundTrack* selectedTrack() const;
    std::int64_t selectedProjectId() const noexcept { return selectedProject; }
    std::int64_t selectedTrackId() const noexcept { return selectedTrackNumber; }

    /** Tracks over all projects, shown or not. */
    int trackCount() const;

    void rebuildRows();
    void layoutContent();

    // Preview display.
    void setPreviewState (std::int64_t track, const juce::String& text, bool playing) override;
    void setPreviewPlayhead (std::int64_t track, double fraction) override;
    void setPreviewLength (std::int64_t track, double seconds) override;

    void setRenderProgress (std::int64_t track, std::optional<double> fraction);
    void setWholeTrackReady (std::int64_t track, bool ready);
    void setLookState (std::int64_t track, PluginLookTile::State);
    void setLookThumbnail (std::int64_t track, const juce::Image&);
    void setTrackPictures (std::int64_t projectId, const std::vector<ExportSoundTrackPicture>&);
    void setMotion (bool on);
    void updatePreviewRows();
    /** Stops a playing preview. */
    void stopPreview();
    void requestVisiblePictures();

    /** The rows in display order, with their track ids. */
    const std::vector<std::pair<std::int64_t, std::unique_ptr<ExportSoundTrackRow>>>& shownRows() const noexcept { return rows; }
    ExportSoundTrackRow* rowFor (std::int64_t track) const;
    PluginSoundHeads& headsView() noexcept { return heads; }
    ScrollView& scrollView() noexcept { return viewport; }
    TonvikButton& useInNewProjectButton() noexcept { return useButton; }
    juce::Rectangle<int> boxBounds() const noexcept { return boxArea; }
    juce::Rectangle<int> noteBounds() const noexcept { return noteArea; }
    bool isPreviewPlaying() const noexcept { return previewPlaying; }
    std::int64_t previewTrackId() const noexcept { return previewTrack; }
    double playheadFraction() const noexcept { return playhead; }
    bool isTicking() const noexcept { return isTimerRunning(); }
    const std::vector<std::int64_t>& picturesAskedFor() const noexcept { return picturesRequested; }
    std::int64_t hoveredProjectId() const noexcept { return hoveredProject; }

    /** "No project or track matches "QUERY"." while a search finds nothing, else empty. */
    juce::String emptySearchTitle() const;
    static juce::String emptySearchHint();
    /** The note beside "Use in new project". */
    static juce::String footerNote();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    friend class PluginSoundHeads;
    void timerCallback() override;
    void hookUp (ExportSoundTrackRow&, const ExportSoundProject&, const ExportSoundTrack&);
    void updateUseButton();
    /** Gives each row whose preview state differs the current one; true when a row's message
        (and so perhaps its height) changed. */
    bool applyPreviewRows();
    void forEachRowOf (std::int64_t track, const std::function<void (ExportSoundTrackRow&)>&) const;

    std::vector<ExportSoundProject> projects;
    std::vector<std::int64_t> openProjects;
    std::map<std::int64_t, bool> searchOpen;
    std::vector<PluginSoundMatch> matches;
    std::vector<std::pair<std::int64_t, std::int64_t>> shownKey;
    std::int64_t selectedProject = 0, selectedTrackNumber = 0, previewTrack = 0;
    juce::String message, notice;
    /** The trimmed search text the matches were made for. */
    juce::String query;
    std::map<std::int64_t, juce::String> previewTexts;
    std::map<std::int64_t, double> previewLengths;
    std::map<std::int64_t, double> renderProgress;
    std::vector<std::int64_t> wholeTrackReady;
    std::map<std::int64_t, PluginLookTile::State> lookStates;
    std::map<std::int64_t, juce::Image> lookThumbnails;
    std::vector<std::int64_t> picturesRequested;
    bool previewPlaying = false, defaultOpen = true, motion = true;
    std::int64_t hoveredProject = 0;
    double playhead = 0.0;

    PluginSoundHeads heads;
    ScrollView viewport;
    SearchField search;
    Magnifier magnifier;
    std::vector<std::pair<std::int64_t, std::unique_ptr<ExportSoundTrackRow>>> rows;
    TonvikButton useButton;
    juce::Rectangle<int> boxArea, noteArea, noticeArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginSoundList)
};
