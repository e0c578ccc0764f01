#pragma once

#include "Audio/Arrangement/ArrangementAudioSourceSection.h"
#include "Audio/Arrangement/ArrangementMixLane.h"
#include "Audio/Arrangement/ArrangementMixShared.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace tonvikAudio
{
/** The arrangement's audio clips, decoded, repitched or time-stretched ahead of the play
    position into one two-second stereo ring per track, which the audio callback only adds into
    its output. The rendering runs on lanes, threads named "ArrangementAudioMix" (and
    "ArrangementAudioMix 2" and on when the stretched tracks need more than one), each with
    tracks of its own.

    The mix follows the engine through generations: every reset (a start, a locate, a device
    restart) rewinds the rings to the new start and reopens the readers. A loop is folded in
    the lanes: every new pass reopens the readers.

    Threads: the message thread sets sections and the loop and starts and stops; the audio
    thread calls addTo, isPrefilled, setTrackGain and takeTrackPeak, and from the engine's
    device notifications resetAt, start and stop. Nothing the audio thread calls allocates,
    locks or waits. */
class ArrangementAudioMix final
{
public:
    ArrangementAudioMix() = default;

    /** Stops the lanes and frees everything. */
    ~ArrangementAudioMix();

    /** Takes the sections (the lanes are stopped first and not restarted), makes one ring per
        distinct track, in the order of each track's first section, and shares the rings out
        among the lanes. */
    void setSections (std::vector<ArrangementAudioSourceSection> sections);

    /** Loop length; 0, a negative or a non-finite value means no loop. Returns the previous
        loop length in frames. Applies from the next reset. */
    std::int64_t setLoopSeconds (double seconds);

    /** Begins a generation at `startSeconds` (below 0 counts as 0) at the output rate and
        starts the lanes that do not run. Ignored for a bad rate or time. */
    void resetAt (double sampleRate, double startSeconds);

    /** The same. */
    void start (double sampleRate, double startSeconds);

    /** Ends the lanes (waiting for them) and closes every reader. */
    void stop();

    /** The current generation has begun in every lane and every ring holds a full ring length
        from the start; true at once without rings. Audio thread. */
    bool isPrefilled() const noexcept;

    /** Adds every ring's frames from `frame` into channels 0 and 1 of `buffer`, with the
        track's gain ramped over the block; a ring that is not far enough ahead is skipped and
        counted as an underrun. Audio thread. */
    void addTo (juce::AudioBuffer<float>& buffer, int numSamples, std::int64_t frame) noexcept;

    /** The track's effective gain, clamped to 0 to 1. */
    void setTrackGain (std::int32_t track, float gain) noexcept;

    /** The largest absolute sample of the track since the last call; 0 without a ring. */
    float takeTrackPeak (std::int32_t track) noexcept;

    /** Counters since the last call, reset in one exchange. */
    std::int32_t takeAudioFailures() noexcept { return shared.audioFailures.exchange (0); }
    std::int32_t takeUnderruns() noexcept { return shared.underruns.exchange (0); }
    std::int32_t takeTooManyStretched() noexcept { return shared.tooManyStretched.exchange (0); }
    std::uint64_t takeEmbeddedReadMicroseconds() noexcept { return shared.embeddedReadMicroseconds.exchange (0); }

    /** Frames per ring channel: two seconds at the output rate, 0 before the first reset. */
    std::int32_t ringLengthFrames() const noexcept { return shared.ringLength; }

    std::int32_t ringCount() const noexcept { return static_cast<std::int32_t> (shared.rings.size()); }

    /** The threads the rendering runs on. */
    std::int32_t laneCount() const noexcept { return static_cast<std::int32_t> (lanes.size()); }

private:
    void stopLanes();

    ArrangementMixShared shared;
    std::vector<std::unique_ptr<ArrangementMixLane>> lanes;

    /** Ring index per track index, -1 for a track without audio. */
    std::vector<std::int32_t> trackRing;

    std::atomic<double> loopSeconds { 0.0 };

    JUCE_DECLARE_NON_COPYABLE (ArrangementAudioMix)
};
} // namespace tonvikAudio
