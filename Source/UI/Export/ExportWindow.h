#pragma once

#include "UI/Export/ExportFeatureBand.h"
#include "UI/Export/ExportFormatTiles.h"
#include "UI/Export/ExportInstrumentCard.h"
#include "UI/Export/ExportOptionCard.h"
#include "UI/Export/ExportProjectList.h"
#include "UI/Export/ExportReportView.h"
#include "UI/Export/ExportStations.h"
#include "UI/Widgets/TonvikButton.h"
#include "UI/Widgets/TonvikChoice.h"
#include "UI/Widgets/TonvikToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

/** The card over the main window in which the user sets up an export, follows it and reads
    its outcome. Exports nothing itself: it keeps the choices, raises callbacks to its owner
    and shows what the owner hands back. Message thread only. */
class ExportWindow : public juce::Component
{
public:
    enum class Step : std::int32_t
    {
        whatToExport = 0,
        whereTo = 1,
        instrument = 2,
        tempo = 3,
        samples = 4,
        whatGoesIn = 5,
        storageLocation = 6
    };

    ExportWindow();
    ~ExportWindow() override;

    std::function<void (ExportFormat)> onFormatChosen;
    std::function<void()> onChooseTarget;
    std::function<void()> onExport;
    std::function<void()> onStop;
    /** The window has hidden itself. */
    std::function<void()> onClosed;
    std::function<void (int)> onScopeChosen;
    /** Format, copySamples and the start-tempo switch. */
    std::function<void (ExportFormat, bool, bool)> onOptionsChanged;
    /** Before the option texts change. */
    std::function<void (ExportFormat)> onFormatChanged;
    /** Raised by closing, before the window hides. */
    std::function<void()> onClosing;
    /** Raised by the destructor; the owner of the sound choice lets go of it. */
    std::function<void()> onDestroySound;

    // Kept for the instrument card's owners: the instrument choice raises the first two and the
    // counts, the sound choice commits through the chooser.
    std::function<void()> onInstrumentChanged;
    std::function<void (ExportFormat)> onSoundFormatChanged;
    /** Takes the card's list item (-1 for none) without telling the owner; false when refused. */
    std::function<bool (int)> chooseInstrumentSilently;
    std::function<void (const std::vector<int>&)> onInstrumentCounts;

    /** Opens an export report as a web page. */
    std::function<void (const juce::File& report)> openReportAsWebPage;
    /** Stops whatever export still runs when the window goes; set by the export controller. */
    std::function<void()> stopExports;

    ExportFormat format = ExportFormat::midiAndAudio;
    juce::String rememberedFormatName;
    /** Used once by `show` in place of `rememberedFormatName`. */
    std::optional<ExportFormat> pendingFormat;
    bool copySamples = true;
    bool onePerProject = true;

    void showScopes (juce::Component& parent, const juce::StringArray& scopeNames, int selectedIndex,
                     const juce::String& targetPath, bool hasTempoChanges, bool tempoChangesKnown,
                     const std::vector<int>& scopeCounts, const juce::String& projectHeader);
    void show (juce::Component& parent, const juce::String& scopeText, int scopeProjectCount, const juce::String& targetPath,
               bool hasTempoChanges, bool tempoChangesKnown);
    void setScopeSummary (const juce::String& scopeText, int scopeProjectCount, bool hasTempoChanges, bool tempoChangesKnown);
    void selectScope (int);
    void setTarget (const juce::String&);
    void setProgress (const juce::String& text, double value, bool isFinished);
    void setProgress (const juce::String& text, double value, bool isFinished, const juce::String& detail);
    void setStations (ExportStationState, const juce::String& text);
    void showFinishedReport (ExportReportView::Data);
    void backToChoice();
    void close();
    void chooseFormat (ExportFormat);
    void relayout();
    void setFeatureItems (std::vector<ExportFeatureBand::Item>);
    void setProjectHeaderParts (const juce::String& a, const juce::String& b);
    void setOnOpenWebPage (std::function<void (const juce::File&)>);
    void setConversionLine (const juce::String&);
    /** The detail line of each scope card, in scope order, in place of the project counts. */
    void setScopeDetails (const juce::StringArray&);
    /** The projects of a batch; lays the window out again. */
    void setProjectRows (std::vector<ExportProjectList::Row>);

    juce::String titleText() const;
    static juce::String stepTitle (Step);
    std::vector<Step> steps() const;
    int contentHeight (Step, int contentWidth) const;
    int wantedCardHeight (int width) const;
    /** Scales the window into the area and centres the card in it afresh. */
    void fitInto (juce::Rectangle<int> area);

    bool isRunning() const noexcept { return running; }
    bool isFinished() const noexcept { return finished; }
    double getProgress() const noexcept { return progress; }
    const juce::String& getStatusText() const noexcept { return statusText; }
    const juce::String& getTargetPath() const noexcept { return targetPath; }
    const juce::String& getScopeText() const noexcept { return scopeText; }
    int getScopeProjectCount() const noexcept { return scopeProjectCount; }
    int getSelectedScope() const noexcept { return selectedScope; }
    const juce::StringArray& getScopeCountTexts() const noexcept { return scopeCountTexts; }
    const juce::String& getProjectHeader() const noexcept { return projectHeader; }
    /** The text beside the stations, such as "Run time 01:05". */
    const juce::String& getStationsText() const noexcept { return stationsText; }
    const std::vector<Step>& shownSteps() const noexcept { return currentSteps; }
    juce::Rectangle<int> cardBounds() const noexcept { return card; }
    juce::Rectangle<int> progressArea() const noexcept { return progressBox; }
    bool exportHeldByTempo() const;
    /** The layout runs: counts `resized` calls, so a test can tell a repaint from a layout. */
    int layoutCount() const noexcept { return layouts; }

    ExportFormatTiles& formatTiles() noexcept { return tiles; }
    ExportFeatureBand& featureBand() noexcept { return band; }
    ExportInstrumentCard& instrumentCard() noexcept { return instrument; }
    ExportReportView& reportView() noexcept { return report; }
    ExportProjectList& projectList() noexcept { return projects; }
    ExportStations& stationList() noexcept { return stations; }
    ExportBetaBadge& betaBadge() noexcept { return beta; }
    ExportOptionCard& scopeCard (int i) noexcept { return *scopeCards[(size_t) i]; }
    StepNumber& stepNumber (int i) noexcept { return *numbers[(size_t) i]; }
    ExportOptionCard& clipsCard() noexcept { return clips; }
    ExportOptionCard& tracksCard() noexcept { return tracks; }
    ExportOptionCard& copySamplesCard() noexcept { return copyCard; }
    ExportOptionCard& referSamplesCard() noexcept { return referCard; }
    ExportOptionCard& folderPerProjectCard() noexcept { return perProject; }
    ExportOptionCard& oneFolderCard() noexcept { return oneFolder; }
    TonvikChoice& exportAsChoice() noexcept { return exportAs; }
    TonvikToggle& startTempoToggle() noexcept { return startTempo; }
    TonvikToggle& midiToggle() noexcept { return midi; }
    TonvikToggle& midiInOneFileToggle() noexcept { return midiInOneFile; }
    TonvikToggle& audioTracksToggle() noexcept { return audioTracks; }
    TonvikToggle& samplesToggle() noexcept { return samples; }
    TonvikToggle& mastersToggle() noexcept { return masters; }
    TonvikButton& chooseButton() noexcept { return choose; }
    TonvikButton& exportButton() noexcept { return exportNow; }
    TonvikButton& cancelButton() noexcept { return cancel; }
    TonvikButton& stopButton() noexcept { return stop; }

    bool keyPressed (const juce::KeyPress&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void paintSettings (juce::Graphics&);

private:
    void closeWindow();
    void setFormatAvailability();
    void selectThroughTiles (ExportFormat);
    void raiseOptionsChanged();
    void refreshScopeCards();
    bool tracksMode() const { return exportAs.selectedIndex() == 1; }
    std::vector<std::pair<TonvikToggle*, juce::String>> modeSwitches();
    std::vector<juce::String> modeLabels() const;
    void paintChoice (juce::Graphics&);
    void paintRunning (juce::Graphics&);

    bool programmaticChange = false;
    bool hasTempoChanges = false;
    bool running = false;
    bool finished = false;
    bool tempoChangesKnown = false;
    juce::StringArray scopeNames;
    juce::String scopeText, targetPath, statusText, projectHeader, conversionLine;
    juce::StringArray scopeCountTexts;
    juce::String progressDetail, stationsText;
    int scopeProjectCount = 0;
    int selectedScope = 0;
    double progress = 0.0;
    juce::Rectangle<int> card, progressBox, targetBox, tempoLabel, tempoNote;
    /** The card's top since the last fitInto; -1 until it is laid out. */
    int cardTop = -1;
    int storageY = 0;
    int layouts = 0;

    TonvikButton choose, exportNow, cancel, stop;
    TonvikChoice exportAs;
    TonvikToggle startTempo, midi, midiInOneFile, audioTracks, samples, masters;
    ExportFormatTiles tiles;
    ExportFeatureBand band;
    ExportInstrumentCard instrument;
    bool instrumentStepWanted = false;
    juce::Rectangle<int> fitArea;
    std::vector<int> rowTops;
    ExportReportView report;
    ExportProjectList projects;
    ExportStations stations { ExportStations::Layout::list };
    std::array<std::unique_ptr<StepNumber>, 6> numbers;
    std::vector<Step> currentSteps;
    std::array<std::unique_ptr<ExportOptionCard>, 4> scopeCards;
    ExportBetaBadge beta;
    ExportOptionCard clips, tracks, copyCard, referCard, perProject, oneFolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportWindow)
};

/** The text cut from its end until it and "..." fit; unchanged only when it fits with room
    for "..." after it. */
juce::String shorten (const juce::String& text, const juce::Font&, int maxWidth);
