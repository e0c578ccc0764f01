#pragma once

#include "UI/Project/ProjectMasterView.h"
#include "UI/Widgets/TonvikButton.h"
#include "ViewModel/Pictures/MiniArrangementView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

/** The small panel at the right of the project head: the open project's master file as a
    waveform with a play button, else the arrangement preview that plays in its place, else a
    button to choose a master. Shows what the controller tells it and reports clicks through
    its callbacks. Message thread only. */
class MasterStrip : public juce::Component,
                    public juce::SettableTooltipClient
{
public:
    /** The round play button; shows play, stop or a busy ring. */
    class PlayButton : public juce::Button
    {
    public:
        PlayButton();
        void setFlags (bool playing, bool loading);
        bool isPlaying() const noexcept { return playing; }
        bool isLoading() const noexcept { return loading; }
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    private:
        bool playing = false, loading = false;
    };

    MasterStrip();
    ~MasterStrip() override;

    std::function<void()> onPlay;
    std::function<void()> onChooseMaster;
    /** The picture was pressed at this fraction (0..1) of its width. */
    std::function<void (double)> onSeek;

    /** Updates buttons, tooltip and layout. */
    void setMaster (const ProjectMasterView&);
    const ProjectMasterView& shownMaster() const noexcept { return master; }

    /** `playhead` is a fraction of the picture; `text` replaces the waveform while not empty. */
    void setPlayback (bool playing, bool loading, std::optional<double> playhead, const juce::String& text);

    void setPreviewPicture (SharedMiniArrangement);
    /** The preview in state Preview when it has a length, else null; what the player plays. */
    SharedMiniArrangement previewPicture() const;

    /** The playback text, else the master's note when there are no points, else empty. */
    juce::String shownNote() const;
    /** The choose button shows only its icon (states Found and Preview). */
    bool iconChoice() const noexcept;

    PlayButton& playButton() noexcept { return play; }
    TonvikButton& chooseButton() noexcept { return choose; }
    juce::Rectangle<int> pictureArea() const noexcept { return picture; }
    int hoverX() const noexcept { return hover; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    /** The playhead and hover lines alone. */
    void paintPlayheadAndHover (juce::Graphics&) const;

private:
    bool hasUsablePreview() const noexcept;
    bool takesPresses() const noexcept;
    void updateTooltip();
    void paintTag (juce::Graphics&) const;

    PlayButton play;
    TonvikButton choose;
    ProjectMasterView master;
    SharedMiniArrangement preview;
    juce::String playbackText;
    std::optional<double> playhead;
    juce::Rectangle<int> picture;
    int hover = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterStrip)
};
