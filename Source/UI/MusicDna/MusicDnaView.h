/*
 * Holds together the sections of one tab and the small state they share: the data on show, an
 * error text, the foot note, the loading start and the stored filter width. Setters bring content
 * in, and the std::function members carry actions out. The loading start doubles as a flag, so one
 * number answers both whether loading is on and since when. The accessors hand out live child
 * components and stored rectangles, so a caller can reach a section without a forwarding method
 * here.
 */
#pragma once

#include "MusicDna/Summary/DnaSummaryView.h"
#include "MusicDna/DnaViewModel.h"
#include "UI/MusicDna/MusicDnaBarsView.h"
#include "UI/MusicDna/MusicDnaCards.h"
#include "UI/MusicDna/MusicDnaFilterBar.h"
#include "UI/MusicDna/MusicDnaHistoryView.h"
#include "UI/MusicDna/MusicDnaSummaryBox.h"
#include "UI/MusicDna/MusicDnaYearsRow.h"
#include "UI/Widgets/TonvikButton.h"
#include "UI/Widgets/VerticalResizer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <optional>

/** The Music DNA tab: title, intro and the two buttons, the filter panel beside a scrolling
    page with the description, the years row, the cards, the chosen card's chart and a foot
    note. It computes nothing: the owner drives it with setters and gets every action back
    through a callback. Message thread. */
class MusicDnaView : public juce::Component,
                     private juce::Timer
{
public:
    static constexpr int minFilterWidth = 190, maxFilterWidth = 420, defaultFilterWidth = 250, pageKeeps = 375;

    MusicDnaView();
    ~MusicDnaView() override;

    /* An unset std::function throws when called, so test each of these callbacks before calling
       it. */
    std::function<void (const juce::String&)> onDawClicked;
    std::function<void()> onDawCleared;
    std::function<void()> onClearFilters;
    std::function<void (juce::StringArray)> onFoldersChosen;
    /* Either year may be empty; MusicDnaYearPicker reports an empty value for an end left open. */
    std::function<void (std::optional<std::int32_t>, std::optional<std::int32_t>)> onYearsChosen;
    std::function<void (bool)> onFavouritesOnly;
    std::function<void()> onSetYears;
    std::function<void()> onExportReport;
    std::function<void()> onDescribe;
    std::function<void (int)> onFilterWidthChanged;

    /** Keeps the first start when already loading. */
    void setLoading (bool on);
    /* Taken by value, so a caller that is done with its copy can move it in. */
    void setData (MusicDnaViewData data);
    void setError (const juce::String& text);
    void setSummary (MusicDnaSummaryView summary);
    void setDescribeNote (const juce::String& note);
    void setFilterWidth (int width);
    void showDetail (int index);

    /** How many data sets were shown; tells a dropped load from a shown one. */
    int dataShownCount() const noexcept { return dataShown; }
    /* A start of 0 counts as loading; only a negative value means idle. */
    bool isLoading() const noexcept { return loadingSince >= 0; }
    double loadingStart() const noexcept { return loadingSince; }
    /* The Timer base is private, so this is how outside code learns that the timer runs. */
    bool animating() const { return isTimerRunning(); }
    /* Refers to the member itself, so copy it if it must outlive the view or a later change. */
    const MusicDnaViewData& shownData() const noexcept { return data; }
    const juce::String& error() const noexcept { return errorText; }
    /* Gives the stored width, not the current bounds of the filter panel. */
    int wantedFilterWidth() const noexcept { return filterWidth; }
    const juce::String& footNote() const noexcept { return body.note; }
    juce::Rectangle<int> titleBounds() const noexcept { return titleArea; }
    juce::Rectangle<int> introBounds() const noexcept { return subtitleArea; }

    TonvikButton& exportReportButton() noexcept { return exportButton; }
    TonvikButton& describeMusicButton() noexcept { return describeButton; }
    MusicDnaFilterBar& filters() noexcept { return filterBar; }
    juce::Viewport& filterPort() noexcept { return filterViewport; }
    juce::Viewport& pagePort() noexcept { return bodyViewport; }
    juce::Component& page() noexcept { return body; }
    VerticalResizer& divider() noexcept { return resizer; }
    MusicDnaSummaryBox& summary() noexcept { return summaryBox; }
    MusicDnaYearsRow& years() noexcept { return yearsRow; }
    MusicDnaCards& cardGrid() noexcept { return cards; }
    MusicDnaHistoryView& history() noexcept { return historyView; }
    MusicDnaBarsView& barChart() noexcept { return barsView; }

    /** Shown in the loading state once the animation shows. */
    static juce::String waitingText();

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    /* The note and its area are plain public members, so writing to them triggers no repaint by
       itself. */
    class Body : public juce::Component
    {
    public:
        ~Body() override;
        void paint (juce::Graphics&) override;

        juce::String note;
        juce::Rectangle<int> noteArea;
    };

    void timerCallback() override;
    void layoutBody();
    void stopLoading();
    void hideAll();

    MusicDnaViewData data;
    juce::String errorText;
    /* -1 stands for not loading, which is why isLoading tests for zero or more. */
    double loadingSince = -1;
    int dataShown = 0;
    TonvikButton exportButton, describeButton;
    MusicDnaFilterBar filterBar;
    juce::Viewport filterViewport;
    VerticalResizer resizer;
    int filterWidth = defaultFilterWidth;
    /* Members are destroyed in reverse order, so the sections below go first, then body, then this
       viewport. Keep that order when adding a section. */
    juce::Viewport bodyViewport;
    Body body;
    MusicDnaSummaryBox summaryBox;
    MusicDnaYearsRow yearsRow;
    MusicDnaCards cards;
    MusicDnaHistoryView historyView;
    MusicDnaBarsView barsView;
    juce::Rectangle<int> titleArea, subtitleArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicDnaView)
};
