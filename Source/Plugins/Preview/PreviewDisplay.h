#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/** What shows the state of plugin sound previews, one per track. A preview playback reports:
    "Preparing preview" while it renders, the length and an empty text once the sound plays,
    the playhead on each tick, and an empty text (or a failure) with playing false at the end.
    A display keeps only the latest state per track and accepts any order, repeated calls and
    tracks it does not show. Message thread only. */
class PreviewDisplay
{
public:
    virtual ~PreviewDisplay() = default;

    /** `track` -1 stands for the instrument's default preset; an empty text shows none. */
    virtual void setPreviewState (std::int64_t track, const juce::String& text, bool playing) = 0;

    /** The playhead as a fraction of the previewed phrase; displays clamp it to 0..1. */
    virtual void setPreviewPlayhead (std::int64_t track, double fraction) = 0;

    /** The length of the sound that now plays. */
    virtual void setPreviewLength (std::int64_t track, double seconds)
    {
        juce::ignoreUnused (track, seconds);
    }
};
