#pragma once

#include "App/Plugins/PreviewRequests.h"
#include "Plugins/ExportSounds/ExportSoundRows.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

class PreviewPlayback;

/** Renders the previews of a sound list ahead, one at a time, while the user is idle, so that
    pressing play later finds them in the preview cache. It waits 2 seconds after every user
    activity, never renders beside a render the user asked for, stops when the cache is nearly
    full and starts at most 30 renders per list. Message thread only; the renders run on the
    player's own thread. */
class PreviewWarmup : public juce::Timer
{
public:
    /** Asked on every tick whether a render may run now. */
    using Gate = std::function<bool()>;

    /** Renders started per list at most. */
    static constexpr int maxRendersPerList = 30;
    /** What one preview is reckoned to take of the cache's byte limit. */
    static constexpr std::int64_t bytesPerPreview = 4194304;
    static constexpr int tickMs = 100;
    static constexpr std::uint32_t quietMs = 2000;

    PreviewWarmup (PreviewPlayback& playback, const juce::File& cacheFolder, Gate gate);
    ~PreviewWarmup() override;

    /** Warms the playable tracks that play their own notes, in list order, through the
        requests' `prepare`. */
    void start (const std::vector<ExportSoundProject>& projects, PreviewRequests requests);
    /** Ends all warm-up work: the running render stops and the queue empties. */
    void stop();
    /** Stops a running warm-up render and restarts the quiet period; the queue stays. */
    void pause();
    /** How many more previews fit in the cache, by its file and byte limits. */
    int freeSlots() const;

    void timerCallback() override;

    /** Millisecond counter of the last user activity, start or pause; the owner sets it too. */
    std::uint32_t lastActivity = 0;

    const std::deque<std::pair<std::int64_t, std::int64_t>>& queuedForTest() const noexcept { return queue; }
    int startedForTest() const noexcept { return started; }
    int budgetForTest() const noexcept { return budget; }
    bool renderingForTest() const noexcept { return rendering; }

private:
    PreviewPlayback& playback;
    juce::File cacheFolder;
    Gate gate;
    PreviewRequests requests;
    /** (project id, track id) still to warm; the front one stays while it renders. */
    std::deque<std::pair<std::int64_t, std::int64_t>> queue;
    int started = 0;
    int budget = 0;
    bool rendering = false;

    JUCE_DECLARE_NON_COPYABLE (PreviewWarmup)
};
