/*
 * Works through a queue of tracks on a timer: start fills the queue and sets a budget, and each
 * tick either watches the running render or begins the next one. The front entry stays queued
 * while it renders, so a pause that stops the render leaves it to be tried again. The timer ends
 * itself once the queue is empty or the budget or cache room is used up.
 */
#include "App/Plugins/PreviewWarmup.h"

#include "App/Plugins/PreviewPlayback.h"
#include "Plugins/Preview/PreviewCache.h"

#include <algorithm>

PreviewWarmup::PreviewWarmup (PreviewPlayback& player, const juce::File& folder, Gate mayRender)
    : playback (player), cacheFolder (folder), gate (std::move (mayRender))
{
}

PreviewWarmup::~PreviewWarmup()
{
    stop();
}

// The tighter limit wins: with 10485760 bytes and 40 files left, 10485760 / 4194304 gives 2, so 2
// fit. A cache already past a limit gives 0, not a negative count.
int PreviewWarmup::freeSlots() const
{
    const auto use = tonvik::previewCacheUse (cacheFolder);
    const auto byBytes = (tonvik::maxPreviewCacheBytes - use.bytes) / bytesPerPreview;
    const auto byFiles = (std::int64_t) (tonvik::maxPreviewCacheFiles - use.files);
    return (int) std::max<std::int64_t> (0, std::min (byBytes, byFiles));
}

void PreviewWarmup::start (const std::vector<ExportSoundProject>& projects, PreviewRequests newRequests)
{
    // Has to come before the new requests are stored, because it clears the requests, queue and
    // counters.
    stop();
    requests = std::move (newRequests);
    budget = std::min (freeSlots(), maxRendersPerList);
    // Demo phrases sound alike for every track of a plugin: only a track's own notes are worth it.
    for (const auto& project : projects)
        for (const auto& track : project.tracks)
            if (track.playable && track.previewKind == ExportPreviewKind::trackNotes)
                queue.emplace_back (project.id, track.id);
    lastActivity = juce::Time::getMillisecondCounter();
    if (budget > 0 && ! queue.empty())
        startTimer (tickMs);
}

void PreviewWarmup::stop()
{
    stopTimer();
    if (rendering)
    {
        playback.stop();
        rendering = false;
    }
    queue.clear();
    requests = {};
    started = 0;
    budget = 0;
}

void PreviewWarmup::pause()
{
    if (rendering)
    {
        playback.stop();
        rendering = false;
    }
    lastActivity = juce::Time::getMillisecondCounter();
}

void PreviewWarmup::timerCallback()
{
    // Each tick with the gate closed restarts the quiet period, so the wait counts from when the
    // gate opens again.
    if (gate && ! gate())
    {
        pause();
        return;
    }

    if (rendering)
    {
        if (playback.runningForTest())
            return;
        // The render has ended, well or not, and its entry goes either way, so a failing track is
        // not tried again.
        rendering = false;
        if (! queue.empty())
            queue.pop_front();
    }

    // Unsigned subtraction stays right when the counter wraps: from 4294967000 to 1704 is 2000 ms,
    // which is enough to go on.
    if (juce::Time::getMillisecondCounter() - lastActivity < quietMs)
        return;
    // A render the user asked for.
    if (playback.runningForTest())
        return;

    while (! queue.empty())
    {
        const auto [project, track] = queue.front();
        // A track with a file costs no budget, and the loop looks at the next one in the same
        // tick.
        if (playback.readyFile (track) != juce::File())
        {
            queue.pop_front();
            continue;
        }
        if (started >= budget || freeSlots() < 1)
        {
            stopTimer();
            return;
        }
        // Set around this one call only; left on, it would mark the user's next render as a
        // warm-up.
        playback.nextRunIsWarmup = true;
        if (requests.prepare)
            requests.prepare (project, track);
        playback.nextRunIsWarmup = false;
        ++started;
        // When no render runs after the request, the entry is dropped, or it would be asked for
        // again on later ticks. It still counts against the budget.
        rendering = playback.runningForTest();
        if (! rendering)
            queue.pop_front();
        return;
    }
    stopTimer();
}
