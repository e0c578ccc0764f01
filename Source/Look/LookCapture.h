#pragma once

#include "Look/LookExitCodes.h"
#include "Look/LookFrame.h"

#include <vector>

namespace tonvik
{
struct LookSubject;

/** What the capture loop does after a round. */
enum class LookStep
{
    again,
    finish,
    /** Off screen the pictures stayed wrong: show the same window on screen. */
    moveOnScreen,
    /** The editor changed its own size so that its pictures no longer fit: make it anew. */
    recreateOnScreen
};

/** The rules of the capture loop, apart from the window: which frames are kept, when they are
    stable, and when the phase moves on screen or ends. Times are milliseconds on any clock
    that the caller keeps. */
class LookCaptureRounds
{
public:
    /** A round's wait before each capture, and the pause before an editor is made anew. */
    static constexpr int waitMs = 100;
    static constexpr int recreatePauseMs = 300;
    /** Off screen, pictures that stay wrong longer than this go on screen. */
    static constexpr double offScreenCheckMs = 1500;
    /** The longest phase off screen, and on screen. */
    static constexpr double offScreenLimitMs = 9500;
    static constexpr double onScreenLimitMs = 8000;
    /** The newest frame is stable when it differs from both older ones in fewer samples. */
    static constexpr double stableShare = 0.01;
    /** Frames kept between rounds. */
    static constexpr std::size_t keptFrames = 3;

    /** The reference size is read once and never changes, also not after an editor is made
        anew. The first phase is off screen and starts at `now`. */
    LookCaptureRounds (LookSize reference, double now);

    /** Adds the newest capture and says what follows. `sizeChanged`: the editor's current size
        differs from the reference size. */
    LookStep add (LookFrame frame, double now, bool sizeChanged);

    /** The window is on screen now: the frames are dropped and the phase starts again. */
    void wentOnScreen (double now);

    /** Whether the newest three frames are stable, by the rules of the current phase. */
    bool stable() const;

    bool onScreen() const noexcept { return shown; }
    LookSize reference() const noexcept { return size; }
    const std::vector<LookFrame>& frames() const noexcept { return kept; }
    /** The newest frame, or none before the first round. */
    const LookFrame* newest() const noexcept { return kept.empty() ? nullptr : &kept.back(); }

private:
    LookSize size;
    double phaseStart;
    bool shown = false;
    std::vector<LookFrame> kept;
};

/** The exit code of the finish for the newest frame: 3 when it is not usable; else 0 when the
    picture was written to `output` through its ".neu" sibling, 1 when not. */
LookExitCode finishLookPicture (const LookFrame* newest, LookSize reference, bool onScreen, const juce::File& output);

/** Runs the capture of the subject's editor, which is on the desktop off screen, and ends the
    process with the code of the finish (for CLAP after deleting editor and plugin). Returns
    only when the editor could not be made again after a size change. */
void runLookCapture (LookSubject& subject, const juce::File& output);
} // namespace tonvik
