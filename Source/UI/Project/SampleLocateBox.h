#pragma once

#include "UI/Project/SampleLocateBoxView.h"
#include "UI/Widgets/TonvikButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

/** The call-out that helps the user find one missing sample: where the project expects it,
    the same-named files of the user's sample folders (each can be played and chosen), and
    "Choose file...", "Cancel" and "Use this file". Its owner fills the candidates once the
    search has answered. Owned by the enclosing juce::CallOutBox; message thread only. */
class SampleLocateBox : public juce::Component
{
public:
    explicit SampleLocateBox (const LocateBoxView&);
    /** Calls onDismissed unless "Use this file" or "Choose file..." closed the box. */
    ~SampleLocateBox() override;

    /** Play this candidate (by its index in the list). */
    std::function<void (int candidate)> onPlay;
    /** The user wants this candidate as the sample's file. */
    std::function<void (int candidate)> onUse;
    /** The user wants to pick a file. */
    std::function<void()> onChooseFile;
    /** Cancelled, or closed by a click outside. */
    std::function<void()> onDismissed;

    /** Ends the search: new candidates, no selection, nothing playing. */
    void setCandidates (const std::vector<LocateCandidateView>& candidates, bool incomplete);
    /** The candidate that plays; -1 for none. */
    void setPlaying (int candidate);
    /** Selects the candidate, or nothing when the index names no row. */
    void select (int candidate);
    void playCandidate (int candidate);
    void use();
    void chooseFile();
    /** Dismisses the enclosing call-out box, if there is one. */
    void close();

    /** The list part is shown: still searching, or some candidates. */
    bool showsList() const;
    int selectedCandidate() const noexcept { return selected; }
    int playingCandidate() const noexcept { return playing; }
    const LocateBoxView& view() const noexcept { return shown; }

    /** Where each part lies in the box. */
    struct Parts
    {
        juce::Rectangle<int> title, note, sub, hint, list, separator, buttons;
    };
    Parts parts() const;

    /** The explanation under the title: the expected path in bold, then what the search found. */
    juce::AttributedString subText() const;
    /** The small line beside the buttons. */
    juce::String footHint() const;

    TonvikButton& chooseButton() noexcept { return chooseCaption; }
    TonvikButton& cancelButton() noexcept { return cancelCaption; }
    TonvikButton& useButton() noexcept { return useCaption; }
    juce::Viewport& listViewport() noexcept { return list; }

    class Row;
    int rowCount() const noexcept { return (int) rows.size(); }
    Row* row (int index) const;

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int width = 560, rowHeight = 36, visibleRows = 6;

private:
    void rebuild();
    void refreshRows();

    LocateBoxView shown;
    int selected = -1, playing = -1;
    bool acted = false;
    juce::Viewport list;
    juce::Component listContent;
    std::vector<std::unique_ptr<Row>> rows;
    TonvikButton chooseCaption, cancelCaption, useCaption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleLocateBox)
};

/** One candidate: a play button, the file name over its folder, size and date at the right. */
class SampleLocateBox::Row : public juce::Component
{
public:
    Row (SampleLocateBox& box, int index, const LocateCandidateView& candidate);

    void setFlags (bool selected, bool playing);
    bool isSelected() const noexcept { return selectedFlag; }
    bool isPlaying() const noexcept { return playingFlag; }

    /** Where a release plays the candidate instead of selecting it. */
    juce::Rectangle<int> playArea() const;

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    SampleLocateBox& owner;
    int index;
    LocateCandidateView candidate;
    bool selectedFlag = false, playingFlag = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Row)
};

/** The text shortened from its start ("…" and the longest tail that fits the width); the
    text itself when it fits, empty when not even "…" fits. */
juce::String shortenedFromStart (const juce::String& text, const juce::Font& font, int width);
