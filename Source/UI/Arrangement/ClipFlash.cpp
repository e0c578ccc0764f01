/*
 * Derives each pulse from the time since the start instead of counting ticks, so late timer calls
 * change how smooth the flash looks but not how long it lasts.
 */
#include "UI/Arrangement/ClipFlash.h"

#include <algorithm>
#include <cmath>

ClipFlash::~ClipFlash()
{
    stopTimer();
}

double ClipFlash::now()
{
    return juce::Time::getMillisecondCounterHiRes();
}

void ClipFlash::start (std::vector<long long> clipIds)
{
    stopTimer();
    ids.clear();
    for (const auto id : clipIds)
        if (std::find (ids.begin(), ids.end(), id) == ids.end())
            ids.push_back (id);
    if (ids.empty())
        return;
    startMs = now();
    startTimerHz (30);
}

void ClipFlash::clear()
{
    stopTimer();
    ids.clear();
}

double ClipFlash::elapsedMilliseconds() const
{
    return now() - startMs;
}

float ClipFlash::strength (long long clipId) const
{
    if (std::find (ids.begin(), ids.end(), clipId) == ids.end())
        return 0.0f;
    const double t = juce::jlimit (0.0, lengthMs, now() - startMs);
    // Three full cosine cycles: 0 at the start, 1 at 400 ms, 0 again at 800 ms.
    return (float) (0.5 - 0.5 * std::cos (6.0 * juce::MathConstants<double>::pi * t / lengthMs));
}

void ClipFlash::setElapsedForTest (double ms)
{
    startMs = now() - juce::jlimit (0.0, lengthMs, ms);
}

void ClipFlash::finishForTest()
{
    stopTimer();
    ids.clear();
    if (onTick)
        onTick();
}

void ClipFlash::timerCallback()
{
    // Runs before the ids are cleared, so on the last tick the owner still finds the clips to
    // repaint, now at strength 0.
    if (onTick)
        onTick();
    if (now() - startMs >= lengthMs)
    {
        stopTimer();
        ids.clear();
    }
}
