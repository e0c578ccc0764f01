#pragma once

#include "Audio/Arrangement/ArrangementMixShared.h"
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
/** The two interpolators of a repitched section, one per channel. */
using RepitchInterpolators = std::array<juce::LagrangeInterpolator, 2>;

/** Resamples `frames` output frames at `rate` source frames per output frame from the
    decoder at `readPos` into both channels of `out` (from sample 0); `consumed` is the input
    used. The interpolators keep their state, so consecutive calls join without clicks.
    False for no frames, a bad rate, an exhausted file or a failed read. */
bool renderRepitch (juce::AudioFormatReader& decoder, RepitchInterpolators& interpolators,
                    juce::AudioBuffer<float>& scratch, std::int64_t readPos, double rate, int frames,
                    juce::AudioBuffer<float>& out, int& consumed);

/** One thread of the arrangement's audio mix: it decodes, repitches or time-stretches the
    sections of its own rings ahead of the play position, in chunks of 256 frames, and follows
    the engine through the generations of the shared state (a reset rewinds its rings and
    reopens its readers; a loop pass reopens them). Lanes share no ring and no reader, so they
    never wait for each other; only the count of running stretchers is shared.

    Threads: the mix's owner starts, pauses and stops it; everything else runs on its own
    thread. */
class ArrangementMixLane final : private juce::Thread
{
public:
    /** Renders the rings `rings` (indices into `shared.rings`) with the sections `sections`
        (indices into `shared.sections`, exactly those of these rings, in their order). */
    ArrangementMixLane (ArrangementMixShared& shared, const juce::String& threadName, std::vector<std::size_t> rings,
                        std::vector<std::size_t> sections);

    /** Stops the thread and closes every reader. */
    ~ArrangementMixLane() override;

    /** Marks a reset as pending: until the thread has begun the generation after `previous`,
        its rings are not heard. */
    void expectGenerationAfter (std::int64_t previous) noexcept { seenGeneration = previous; }

    /** The generation the thread renders. Audio thread too. */
    std::int64_t generation() const noexcept { return seenGeneration.load(); }

    /** Starts the thread when it does not run. */
    void startRendering();

    /** Ends the thread, waiting for it; the readers stay until the next generation. */
    void pause();

    /** Ends the thread, waiting for it, and closes every reader. */
    void stopRendering();

private:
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
    void releaseStretcherPlaces();
    void realignReaders (std::int64_t skippedFrames);

    ArrangementMixShared& shared;
    const std::vector<std::size_t> ringIndices;
    const std::vector<std::size_t> sectionIndices;

    /** One slot per section of the lane, made lazily. */
    std::vector<std::unique_ptr<Reader>> readers;

    juce::AudioFormatManager formats;
    juce::AudioBuffer<float> sectionAudio;

    /** First frame not yet rendered into the lane's rings (lane thread only). */
    std::int64_t writeFrame = 0;
    std::atomic<std::int64_t> seenGeneration { 0 };
    /** Stretchers this lane's readers own. */
    std::int32_t stretchers = 0;
    std::uint64_t loopPass = 0;

    JUCE_DECLARE_NON_COPYABLE (ArrangementMixLane)
};
} // namespace tonvikAudio
