#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

/** Three short pulses over 2.4 s on the boxes of given clips, so the eye finds a clip the user
    jumped to from elsewhere. Runs its 30 Hz timer only while flashing; message thread. */
class ClipFlash : private juce::Timer
{
public:
    /** Length of the whole flash. */
    static constexpr double lengthMs = 2400.0;

    ClipFlash() = default;
    ~ClipFlash() override;

    /** Called on every tick; the owner repaints the boxes of the flashing clips. */
    std::function<void()> onTick;

    /** Restarts the flash for these clips (each once, first occurrence kept); an empty list
        only stops it. */
    void start (std::vector<long long> clipIds);

    /** Stops the flash at once. */
    void clear();

    /** The clips that flash, in the order first given. */
    const std::vector<long long>& flashingClips() const noexcept { return ids; }

    double elapsedMilliseconds() const;

    /** 0..1: 0.5 - 0.5 cos (6 pi t / 2400) for a flashing clip, 0 for any other. */
    float strength (long long clipId) const;

    bool isRunning() const noexcept { return isTimerRunning(); }

    void setElapsedForTest (double ms);
    /** Ends the flash and calls onTick once. */
    void finishForTest();

private:
    void timerCallback() override;
    static double now();

    std::vector<long long> ids;
    double startMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClipFlash)
};
