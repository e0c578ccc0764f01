#pragma once

#include "Audio/Arrangement/ArrangementAudioSourceSection.h"
#include "Audio/Arrangement/ArrangementStretcher.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace tonvikAudio
{
/** Sections time-stretched at once at most. One mix thread runs about ten stretchers of
    44.1 kHz audio on a 48 kHz device in real time (the change of rate nearly doubles the
    cost); six keep it at 1.5 times real time on a CI machine. Further sections stay silent
    and are counted. */
inline constexpr std::int32_t arrangementMaxStretchers = 6;

/** The two interpolators of a repitched section, one per channel. */
using RepitchInterpolators = std::array<juce::LagrangeInterpolator, 2>;

/** Resamples `frames` output frames at `rate` source frames per output frame from the
    decoder at `readPos` into both channels of `out` (from sample 0); `consumed` is the input
    used. The interpolators keep their state, so consecutive calls join without clicks.
    False for no frames, a bad rate, an exhausted file or a failed read. */
bool renderRepitch (juce::AudioFormatReader& decoder, RepitchInterpolators& interpolators,
                    juce::AudioBuffer<float>& scratch, std::int64_t readPos, double rate, int frames,
                    juce::AudioBuffer<float>& out, int& consumed);

/** The arrangement's audio clips, decoded, repitched or time-stretched ahead of the play
    position by a thread of its own ("ArrangementAudioMix") into one two-second stereo ring
    per track, which the audio callback only adds into its output.

    The mix follows the engine through generations: every reset (a start, a locate, a device
    restart) rewinds the rings to the new start and reopens the readers. A loop is folded in
    here: every new pass reopens the readers.

    Threads: the message thread sets sections and the loop and starts and stops; the audio
    thread calls addTo, isPrefilled, setTrackGain and takeTrackPeak, and from the engine's
    device notifications resetAt, start and stop. Nothing the audio thread calls allocates,
    locks or waits. */
class ArrangementAudioMix final : private juce::Thread
{
public:
    ArrangementAudioMix();

    /** Stops the thread and frees everything. */
    ~ArrangementAudioMix() override;

    /** Takes the sections (the thread is stopped first and not restarted) and makes one ring
        per distinct track, in the order of each track's first section. */
    void setSections (std::vector<ArrangementAudioSourceSection> sections);

    /** Loop length; 0, a negative or a non-finite value means no loop. Returns the previous
        loop length in frames. Applies from the next reset. */
    std::int64_t setLoopSeconds (double seconds);

    /** Begins a generation at `startSeconds` (below 0 counts as 0) at the output rate and
        starts the thread when it does not run. Ignored for a bad rate or time. */
    void resetAt (double sampleRate, double startSeconds);

    /** The same. */
    void start (double sampleRate, double startSeconds);

    /** Ends the thread (waiting for it) and closes every reader. */
    void stop();

    /** The current generation has begun and every ring holds a full ring length from the
        start; true at once without rings. Audio thread. */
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
    std::int32_t takeAudioFailures() noexcept { return audioFailures.exchange (0); }
    std::int32_t takeUnderruns() noexcept { return underruns.exchange (0); }
    std::int32_t takeTooManyStretched() noexcept { return tooManyStretched.exchange (0); }
    std::uint64_t takeEmbeddedReadMicroseconds() noexcept { return embeddedReadMicroseconds.exchange (0); }

    /** Frames per ring channel: two seconds at the output rate, 0 before the first reset. */
    std::int32_t ringLengthFrames() const noexcept { return ringLength; }

    std::int32_t ringCount() const noexcept { return static_cast<std::int32_t> (rings.size()); }

private:
    struct TrackRing
    {
        std::int32_t track = 0;
        std::vector<float> left, right;
        std::atomic<float> gain { 1.0f };
        std::atomic<float> peak { 0.0f };
        std::atomic<float> appliedGain { 1.0f };
        std::atomic<std::int64_t> ringWriteFrame { 0 };
    };

    struct Reader;

    void run() override;
    void beginGeneration (std::int64_t generation);
    void renderAhead (std::int64_t ringFrame, std::int64_t timelineFrame, int count);
    bool openReader (const ArrangementAudioSourceSection& section, Reader& reader);
    bool skipEmbeddedTo (const ArrangementAudioSourceSection& section, Reader& reader, std::int64_t target);
    bool readStretchInput (Reader& reader, int frames);
    bool renderStretched (const ArrangementAudioSourceSection& section, Reader& reader, double ratio, double seconds,
                          int frames);
    bool renderRepitched (const ArrangementAudioSourceSection& section, Reader& reader, double ratio, double seconds,
                          int frames, int count);
    void fail (Reader& reader);
    void dropStretcher (Reader& reader);
    void finishReader (Reader& reader);
    void closeReader (Reader& reader);
    void clearReaders();
    void restartReaders();
    void realignReaders (std::int64_t skippedFrames);

    std::vector<ArrangementAudioSourceSection> sections;
    std::vector<std::unique_ptr<Reader>> readers;
    std::vector<std::unique_ptr<TrackRing>> rings;
    std::vector<std::size_t> sectionRing;

    /** Ring index per track index, -1 for a track without audio. */
    std::vector<std::int32_t> trackRing;

    juce::AudioFormatManager formats;
    juce::AudioBuffer<float> sectionAudio;

    std::atomic<std::int64_t> readFrame { 0 }, writeFrame { 0 };
    std::atomic<std::int64_t> requestedGeneration { 0 }, seenGeneration { 0 };
    std::atomic<std::int32_t> audioFailures { 0 }, underruns { 0 }, tooManyStretched { 0 };
    std::atomic<std::uint64_t> embeddedReadMicroseconds { 0 };
    std::atomic<double> sampleRate { 0.0 };
    std::atomic<std::int64_t> startFrame { 0 };
    std::atomic<std::int64_t> loopFrames { 0 };
    std::atomic<double> loopSeconds { 0.0 };
    std::int32_t ringLength = 0;
    std::int32_t activeStretchers = 0;
    std::uint64_t loopPass = 0;

    JUCE_DECLARE_NON_COPYABLE (ArrangementAudioMix)
};
} // namespace tonvikAudio
