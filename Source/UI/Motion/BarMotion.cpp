/*
 * Tracks one run of a playhead through an item, so that age can tell how long ago any position was
 * passed. Views feed it with play, jumpTo and stop, then query age and settled with the same
 * clock. Positions are fractions of a pass, and passSeconds turns them into time.
 */
#include "UI/Motion/BarMotion.h"

#include <juce_core/juce_core.h>

namespace
{
// A backward step this soon after a jump is the jump itself arriving, not a loop.
constexpr double jumpGraceSeconds = 0.1;
constexpr double fadeAfterStopSeconds = 1.5;
} // namespace

void BarMotion::play (std::int64_t newItem, double newPosition, double newPassSeconds, double now)
{
    passSeconds = newPassSeconds;
    if (newItem != item || ! running)
    {
        item = newItem;
        passStart = newPosition;
        jumpTime = -1.0;
        stopTime = -1.0;
        running = true;
        wrapped = false;
    }
    else if (newPosition < position)
    {
        const bool justJumped = jumpTime >= 0.0 && now - jumpTime <= jumpGraceSeconds;
        if (! justJumped)
        {
            wrapped = true;
            passStart = 0.0;
        }
    }
    position = newPosition;
}

void BarMotion::jumpTo (double newPosition, double now)
{
    if (! running)
        return;
    passStart = newPosition;
    position = newPosition;
    wrapped = false;
    jumpTime = now;
}

void BarMotion::stop (double now)
{
    if (! running)
        return;
    // Because a stopped motion ignores further stops, stopTime keeps the first one and the fade is
    // not restarted.
    running = false;
    stopTime = now;
}

double BarMotion::age (double bar, double now) const
{
    if (item == 0)
        return -1.0;
    double d = (position - bar) * passSeconds;
    if (d < 0.0)
    {
        // Ahead of the playhead: passed only in the previous pass, if there was one.
        if (! wrapped)
            return -1.0;
        // One pass is added for a bar last met before the wrap: with 4 s passes, position 0.1 and
        // bar 0.9, -3.2 becomes 0.8 s.
        d += passSeconds;
    }
    // In the first pass, bars before the starting point or the last jump were skipped, not played.
    if (! wrapped && bar < passStart)
        return -1.0;
    return stopTime >= 0.0 ? d + (now - stopTime) : d;
}

bool BarMotion::settled (double now) const
{
    return stopTime < 0.0 || now - stopTime >= fadeAfterStopSeconds;
}

double BarMotion::now()
{
    return juce::Time::getMillisecondCounterHiRes() / 1000.0;
}
