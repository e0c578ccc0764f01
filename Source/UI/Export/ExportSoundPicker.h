#pragma once

#include "Core/Music/NotePictureView.h"
#include "Plugins/ExportSounds/ExportSoundRows.h"
#include "Plugins/Preview/PreviewDisplay.h"
#include "UI/Export/ExportInstrumentList.h"
#include "UI/Export/ExportOptionCard.h"
#include "UI/ExportSounds/ExportSoundProjectRow.h"
#include "UI/ExportSounds/ExportSoundTrackRow.h"
#include "UI/Widgets/TonvikButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

/** The window in which the user picks the instrument MIDI tracks receive in an export and the
    preset it starts with: the instrument list, the library projects whose tracks play it and
    the tracks of the chosen project, each of which can be heard. Holds no files and starts no
    work: its owner fills it, answers its callbacks and reports previews to it. Message thread
    only. */
class ExportSoundPicker : public juce::DocumentWindow,
                          public PreviewDisplay,
                          private juce::Timer
{
public:
    struct Fact
    {
        juce::String label, value;
    };

    /** The grip between two columns: reports drags in its parent's coordinates. */
    class ColumnDivider : public juce::Component
    {
    public:
        ColumnDivider();
        std::function<void (int x)> onDrag;
        void mouseDrag (const juce::MouseEvent&) override;
    };

    static constexpr int initialWidth = 900, initialHeight = 600;
    static constexpr int minimumWidth = 760, minimumHeight = 480;
    static constexpr int savedWidthLimit = 1000000;

    ExportSoundPicker();
    ~ExportSoundPicker() override;

    std::function<void (const juce::String& windowState, const juce::String& columns)> onLayoutChanged;
    /** (-1, -1) asks for the instrument's default preset. */
    std::function<void (std::int64_t projectId, std::int64_t trackId)> onPlayPreview;
    std::function<void (std::int64_t projectId, std::int64_t trackId)> onPreparePreview;
    std::function<void()> onStopPreview;
    std::function<void()> onPreviewTick;
    std::function<void (std::int64_t projectId)> onProjectChosen;
    std::function<void (std::int64_t projectId, std::int64_t trackId)> onUseTrack;
    std::function<void()> onUseDefault;
    std::function<void()> onClosed;

    /** Where the window is placed; empty means the primary display's user area. */
    juce::Rectangle<int> placementArea;
    /** Below 0 hides the "Used for" fact. */
    int midiTrackCount = 0;
    /** The demonstration phrase of the default preset's row. */
    NotePictureView demoPicture;

    void setProjects (std::vector<ExportSoundProject>);
    void setPluginName (const juce::String&);
    void setInstrumentChoices (std::vector<ExportInstrumentItem>, std::function<bool (int itemIndex)> chooser);
    void setInstrumentChoice (const juce::String& pluginId, const juce::String& name, const juce::String& vendor);
    void setInstrumentMissing (bool);
    void setInstrumentDefaultIsOsc (bool);
    /** Taken only when there is one count per item. */
    void setInstrumentCounts (const std::vector<int>&);
    /** Whether the list already shows exactly these items, so the owner need not rebuild it. */
    bool showsInstruments (const std::vector<ExportInstrumentItem>&) const;
    const ExportInstrumentList::State& instrumentState() const noexcept { return instrument; }
    void setPresetAvailable (bool);
    void setSavedSource (std::int64_t projectId, std::int64_t trackId);
    void setTrackPictures (std::int64_t projectId, const std::vector<ExportSoundTrackPicture>&);
    void setLoading (bool);
    void setReading (bool);
    void setError (const juce::String&);
    void setSavedLayout (const juce::String& windowState, const juce::String& columns);
    /** Whether the saved place was used unchanged. */
    bool restoreSavedWindow();
    void notifyLayout();
    void updateFacts();
    /** Builds the rows again, after the owner changed `demoPicture`. */
    void updateRows();

    void chooseDefault();
    void chooseProject (int index);
    void chooseTrack (int index);
    void preloadSelection();

    void setPreviewState (std::int64_t track, const juce::String& text, bool playing) override;
    void setPreviewPlayhead (std::int64_t track, double fraction) override;

    /** The first two columns' widths at a window width. */
    std::pair<int, int> columnWidths (int width) const;
    int firstColumnMinimum() const;
    /** Empty while no width is saved, else "FIRST,SECOND". */
    juce::String columnsText() const;
    const juce::String& windowStateText() const noexcept { return windowState; }
    static juce::String columnTitle (int column);
    juce::Rectangle<int> titleBounds (int column) const;
    /** Each fact's drawn width after shrinking to the facts area. */
    std::vector<int> factWidths() const;
    juce::Rectangle<int> factsArea() const noexcept { return facts; }

    const std::vector<Fact>& currentFacts() const noexcept { return factList; }
    int selectedProject() const noexcept { return projectIndex; }
    int selectedTrack() const noexcept { return trackIndex; }
    bool isPreviewPlaying() const noexcept { return previewPlaying; }
    double previewPlayhead() const noexcept { return playhead; }
    bool isReading() const noexcept { return reading; }
    bool previewTimerRuns() const noexcept { return isTimerRunning(); }
    const std::vector<std::unique_ptr<ExportSoundProjectRow>>& projectRows() const noexcept { return projectRowList; }
    const std::vector<std::unique_ptr<ExportSoundTrackRow>>& trackRows() const noexcept { return trackRowList; }
    ExportInstrumentList* instrumentList() const noexcept { return list.get(); }
    juce::String projectNote() const { return projectsNote.getText(); }
    juce::String trackNote() const { return tracksNote.getText(); }
    juce::String statusText() const { return status.getText(); }
    juce::String introText() const { return intro.getText(); }
    juce::TextEditor& searchField() noexcept { return search; }
    TonvikButton& useButton() noexcept { return use; }
    TonvikButton& cancelButton() noexcept { return cancel; }
    ColumnDivider& divider (int i) noexcept { return i == 0 ? firstDivider : secondDivider; }
    juce::Viewport& projectsViewport() noexcept { return projectsView; }
    juce::Viewport& tracksViewport() noexcept { return tracksView; }
    juce::Component& body() noexcept { return content; }

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void closeButtonPressed() override;
    void timerCallback() override;

private:
    /** Holds every child; the window's layout and painting are done in its coordinates. */
    class Body : public juce::Component
    {
    public:
        explicit Body (ExportSoundPicker& o) : owner (o) {}
        void paint (juce::Graphics& g) override { owner.paintBody (g); }
        void resized() override { owner.layout(); }

    private:
        ExportSoundPicker& owner;
    };

    void layout();
    void layoutTrackRows();
    void paintBody (juce::Graphics&);
    void paintFooter (juce::Graphics&);
    void updatePreviewRows();
    void refreshUse();
    void clearPreview();
    void cancelWindow();
    void useChoice();
    void stopPreview();
    bool defaultSelected() const noexcept { return projectIndex < 0; }
    bool trackSelected() const noexcept { return projectIndex >= 0 && trackIndex >= 0; }
    bool defaultPresetPlayable() const;
    int widthNow() const { return content.getWidth(); }

    Body content { *this };
    juce::Label title, intro, status, projectsNote, tracksNote;
    std::array<std::unique_ptr<StepNumber>, 3> steps;
    std::unique_ptr<ExportInstrumentList> list;
    juce::TextEditor search;
    juce::Component projectsColumn, tracksColumn;
    juce::Viewport projectsView, tracksView;
    ColumnDivider firstDivider, secondDivider;
    TonvikButton cancel, use;
    std::vector<std::unique_ptr<ExportSoundProjectRow>> projectRowList;
    std::vector<std::unique_ptr<ExportSoundTrackRow>> trackRowList;

    std::vector<ExportSoundProject> projects;
    std::vector<int> shownProjects;
    int projectIndex = -1, trackIndex = -1;
    std::optional<std::int64_t> savedProject, savedTrack;
    juce::String searchText, pluginName, windowState;
    ExportInstrumentList::State instrument;
    std::vector<ExportInstrumentItem> items;
    std::function<bool (int)> chooser;
    bool presetAvailable = false, loading = false, reading = false;

    std::int64_t previewTrack = 0;
    bool previewPlaying = false;
    double playhead = 0.0;
    juce::String previewText;
    std::map<std::int64_t, juce::String> previewTexts;

    int savedFirst = 0, savedSecond = 0;
    std::vector<Fact> factList;
    juce::Rectangle<int> facts;
    int introBottom = 0, columnsTop = 0, tracksBottom = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportSoundPicker)
};
