#pragma once

#include "UI/Motion/BarMotion.h"
#include "UI/FilterStudio/StudioViewRecords.h"
#include "UI/Widgets/CloseButton.h"
#include "UI/Widgets/RevealButton.h"
#include "UI/Widgets/TonvikButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

/** The detail dock at the right of the Filter studio: title with "Show in folder" and close,
    subtitle, a large preview with play button, drag grip and playhead, a table of facts, the
    reason, the "Used in" box of projects and places, and the box of similar clips or samples.
    It shows a record and reports actions; it computes nothing about clips. Message thread only. */
class StudioDock : public juce::Component,
                   public juce::TooltipClient
{
public:
    /** The rows of the "Used in" box: 30 px each, a project and, when open, its places. */
    class ProjectList : public juce::Component
    {
    public:
        explicit ProjectList (StudioDock& owner) : dock (owner) {}
        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

    private:
        StudioDock& dock;
    };

    /** The rows of the similar box: 44 px each. */
    class SimilarList : public juce::Component
    {
    public:
        explicit SimilarList (StudioDock& owner) : dock (owner) {}
        /** The row whose grip and picture block holds the point, or -1. */
        int pictureRowAt (juce::Point<int>) const;
        void repaintRow (int row);
        int hoveredRow() const noexcept { return hoverRow; }

        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

    private:
        /** The row under y while rows are shown, or -1. */
        int rowAt (int y) const;
        void setHoverRow (int row);

        StudioDock& dock;
        int hoverRow = -1;
    };

    /** The parts of one similar row, for a row at (x, y, w, h). */
    struct SimilarRowLayout
    {
        juce::Rectangle<int> grip, picture, playButton, text, score;
    };
    static SimilarRowLayout layoutSimilarRow (juce::Rectangle<int> row);

    StudioDock();
    ~StudioDock() override;

    std::function<void()> onPlay;
    /** A drag from the preview's grip (the dock's item) or from a similar row's grip. */
    std::function<void (long long id, juce::Component& source)> onDrag;
    std::function<void (const StudioPlaceView&)> onOpenPlace;
    std::function<void()> onClose;
    /** A press on the preview picture; position is a fraction 0 to 1 of the item. */
    std::function<void (double position)> onPlayAt;
    /** A double press on a similar row's text. */
    std::function<void (const StudioSimilarClip&)> onOpenSimilar;
    std::function<void()> onShowInGrid;
    /** A press on a similar row's picture. */
    std::function<void (long long id, const juce::String& sampleKey)> onPlaySimilar;
    std::function<void()> onReveal;

    /** Shows a record; the same item again keeps its similar results. */
    void setData (StudioDockData data);
    const StudioDockData& getData() const noexcept { return data; }
    long long itemId() const noexcept { return data.id; }
    void setRevealProblem (const juce::String& text);
    void setReason (const juce::String& text);
    void setPicture (const NotePictureView& picture, const juce::String& note);
    void setWave (const std::vector<WavePoint>& points, const juce::String& note);
    void setPlayback (bool playing, std::optional<double> position, std::optional<double> seconds);
    void setMotion (bool waves, bool notes);
    bool motionOn() const noexcept { return data.isAudio ? waveMotion : noteMotion; }
    const BarMotion& barMotion() const noexcept { return motion; }

    /** Fits the "Used in" list to its rows and the viewport's width. */
    void refreshList();
    /** Indexes of the projects whose name holds the filter text, ignoring case. */
    std::vector<int> visibleProjects() const;
    /** List rows: each shown project and, when open, its places. */
    int projectRowCount() const;

    void setSimilar (std::vector<StudioSimilarClip> clips, bool searching, const juce::String& note);
    void refreshSimilarList();
    /** The item whose similar results the grid shows; 0 none. */
    void setSimilarGridSource (long long id);
    void setSimilarPicture (long long id, const NotePictureView& picture);
    void setSimilarWave (long long id, const std::vector<WavePoint>& points);
    void setSimilarPlayingClip (long long id);
    void setSimilarPlayingSample (const juce::String& key);
    void setSimilarPlayhead (std::optional<double> position);

    juce::Rectangle<int> previewBounds() const noexcept { return previewRect; }
    juce::Rectangle<int> titleBounds() const noexcept { return titleRect; }
    juce::Rectangle<int> usedInBounds() const noexcept { return usedBoxRect; }
    juce::Rectangle<int> similarBoxBounds() const noexcept { return similarBoxRect; }
    /** The label and value rectangles of the shown facts, in order. */
    struct Fact
    {
        juce::String label;
        juce::Rectangle<int> labelRect, valueRect;
    };
    const std::vector<Fact>& factsForTest() const noexcept { return facts; }
    CloseButton& closeControl() noexcept { return closeButton; }
    RevealButton& revealControl() noexcept { return revealButton; }
    TonvikButton& gridControl() noexcept { return gridButton; }
    juce::TextEditor& projectFilterField() noexcept { return projectFilter; }
    ProjectList& projectRows() noexcept { return projectList; }
    SimilarList& similarRows() noexcept { return similarList; }
    juce::Viewport& projectView() noexcept { return projectViewport; }
    juce::Viewport& similarView() noexcept { return similarViewport; }
    juce::String revealTooltip() { return revealButton.getTooltip(); }

    juce::String titleOfUsedIn() const;
    juce::String titleOfSimilar() const;
    juce::String tooltipAt (juce::Point<int>) const;
    juce::String getTooltip() override;

    static constexpr int projectRowHeight = 30, similarRowHeight = 44, dragDistance = 6;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    friend class ProjectList;
    friend class SimilarList;

    void layoutGridButton();
    bool similarRowsShown() const;
    bool isPlayingRow (const StudioSimilarClip&) const;
    void paintTags (juce::Graphics&, const std::vector<std::pair<juce::String, juce::String>>& tags,
                    const juce::String& fallback, juce::Rectangle<int> area) const;
    /** The fact rows' union of label and value for a label, or empty. */
    juce::Rectangle<int> factRow (const juce::String& label) const;
    juce::Rectangle<int> factValue (const juce::String& label) const;

    ProjectList projectList { *this };
    SimilarList similarList { *this };
    StudioDockData data;
    CloseButton closeButton;
    RevealButton revealButton;
    TonvikButton gridButton;
    long long gridSource = 0;
    juce::TextEditor projectFilter;
    juce::Viewport projectViewport, similarViewport;

    juce::Rectangle<int> titleRect, subtitleRect, factsRect, previewRect, reasonRect, usedTitleRect, similarTitleRect,
        similarListRect, similarBoxRect, usedBoxRect;
    std::vector<Fact> facts;

    int projectHoverRow = -1;
    bool playing = false, previewHovered = false, dragArmed = false, dragStarted = false;
    std::optional<double> playhead;
    BarMotion motion;
    bool waveMotion = true, noteMotion = true;

    long long similarPlayingClip = 0;
    juce::String similarPlayingSample;
    std::optional<double> similarPlayhead;
    long long similarDragId = 0;
    bool similarDragArmed = false, similarDragStarted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StudioDock)
};
