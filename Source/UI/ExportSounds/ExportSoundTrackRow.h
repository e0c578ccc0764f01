#pragma once

#include "Core/Music/NotePictureView.h"
#include "Plugins/ExportSounds/ExportSoundRows.h"
#include "UI/Motion/BarMotion.h"
#include "UI/Plugins/PluginLookTile.h"
#include "UI/ExportSounds/ExportSoundPlayButton.h"
#include "UI/Widgets/DragGripCell.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

/** One track of a sound list: its name, note picture, Play button, preview state and message;
    in the plugin sheet also drag grips for the rendered sound and the notes, and a tile that
    shows the plugin's window. Animates at 30 Hz only while it plays, renders, prepares or its
    bars still fade. Message thread only. */
class ExportSoundTrackRow : public juce::Component,
                           public juce::SettableTooltipClient
{
public:
    ExportSoundTrackRow (juce::String name, ExportPreviewKind previewKind, NotePictureView picture, juce::String pictureLabel,
                         bool selectable, bool selected, juce::String reason, std::function<void()> onClick);
    ~ExportSoundTrackRow() override;

    std::function<void()> onPlay;
    std::function<void()> onStop;
    /** A click into the note picture while it can be previewed: 0 to 1 along it. */
    std::function<void (double position)> onSeek;
    /** A drag started on the audio grip or the MIDI grip; the grip is the drag source. */
    std::function<void (juce::Component* grip)> onDragAudio;
    std::function<void (juce::Component* grip)> onDragMidi;
    std::function<void()> onAudioGripPressed;
    std::function<void()> onShowLook;
    std::function<void()> onClick;

    /** The search text highlighted in the name. */
    juce::String matchText;
    /** The plugin format shown as a tag beside the picture label. */
    juce::String formatText;
    /** The passing playhead lights the bars; off when the owner turns animations off. */
    bool showMotion = true;
    /** Length of the sound that plays, for the bar motion; 0 while not known. */
    double previewSeconds = 0.0;

    /** A preview state: while playing a text is the busy text ("Preparing preview"), while
        not playing a status (a failure); the position is clamped to 0..1. */
    void setPreview (const juce::String& text, bool playing, double position);
    void jumpMotionTo (double position, double nowSeconds);
    /** "Rendering PERCENT %" while present. */
    void setRenderProgress (std::optional<double> progress);
    void setWholeTrackReady (bool);
    void setSelected (bool);
    /** Creates the audio and MIDI grips; only the first call does anything. */
    void showDragGrips();
    void setAudioTooltip (const juce::String&);
    void setDragTooltip (const juce::String&);
    /** Creates the picture tile (idle when available, else unavailable); first call only. */
    void showLookTile (bool available);
    void setLookThumbnail (const juce::Image&);
    /** Ignored once the tile is unavailable. */
    void setLookState (PluginLookTile::State);

    /** The reason, the preview status or "This track has no notes to play"; else empty. */
    juce::String message() const;
    /** 60, or the wrapped message's height + 64. */
    int heightFor (int width) const;
    juce::Rectangle<int> noteArea() const;
    juce::Rectangle<int> messageBounds() const;
    /** The drawn tile of a grip: the grip's x, y and width, 44 high. */
    juce::Rectangle<int> gripTile (const juce::Component& grip) const;

    ExportSoundPlayButton& playButton() noexcept { return play; }
    DragGripCell* audioGrip() const noexcept { return audio.get(); }
    DragGripCell* midiGrip() const noexcept { return midi.get(); }
    PluginLookTile* lookTile() const noexcept { return look.get(); }
    bool isPlaying() const noexcept { return playing; }
    bool isSelected() const noexcept { return selected; }
    double playheadPosition() const noexcept { return position; }
    const juce::String& busy() const noexcept { return busyText; }
    const juce::String& status() const noexcept { return statusText; }
    std::optional<double> renderProgress() const noexcept { return progress; }
    bool isWholeTrackReady() const noexcept { return wholeTrackReady; }
    bool isAnimating() const noexcept { return motionTimer.isTimerRunning(); }
    const BarMotion& barMotion() const noexcept { return motion; }

    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;
    void paint (juce::Graphics&) override;

private:
    struct MotionTimer : juce::Timer
    {
        std::function<void()> tick;
        void timerCallback() override { tick(); }
    };

    bool isIdle() const noexcept { return ! playing && ! progress.has_value() && busyText.isEmpty(); }
    void updateMotionTimer();
    void paintGrip (juce::Graphics&, const DragGripCell& grip, bool isAudio, double now) const;
    void paintBusyRing (juce::Graphics&, double now) const;

    struct MeasuredMessage
    {
        juce::String text;
        int width = 0, height = 0;
    };
    mutable MeasuredMessage measured;

    std::unique_ptr<DragGripCell> audio, midi;
    std::unique_ptr<PluginLookTile> look;
    bool audioDraggable = false, midiDraggable = false;
    std::optional<double> progress;
    bool wholeTrackReady = false;
    juce::String name, pictureLabel, reason, statusText, busyText;
    NotePictureView picture;
    ExportPreviewKind previewKind;
    bool selectable, selected, playing = false;
    double position = 0.0;
    BarMotion motion;
    MotionTimer motionTimer;
    ExportSoundPlayButton play;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportSoundTrackRow)
};
