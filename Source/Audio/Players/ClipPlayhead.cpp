/*
 * Places the playhead that walkClipBlock then advances, and tells from the same position and
 * nextEvent when a clip has rung out.
 */
#include "Audio/Players/ClipPlayhead.h"

namespace tonvikAudio
{
void ClipPlayhead::start (const ClipProgramme* clip, double startSeconds, bool loop) noexcept
{
    programme = clip;
    position = startSeconds;
    looping = clip != nullptr && loop && clip->loopSeconds > 0.0;
    nextEvent = 0;
    if (clip == nullptr)
        return;
    while (nextEvent < clip->events.size() && clip->events[nextEvent].seconds < startSeconds)
        ++nextEvent;
}

bool ClipPlayhead::finished() const noexcept
{
    // A 4 s programme is finished only once position is above 5.5.
    return programme != nullptr && ! looping && nextEvent >= programme->events.size()
           && position > programme->lengthSeconds + releaseSeconds;
}
} // namespace tonvikAudio
