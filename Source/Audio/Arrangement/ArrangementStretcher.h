#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <memory>

namespace RubberBand
{
class RubberBandStretcher;
}

namespace tonvikAudio
{
/** Time-stretches stereo audio of one source rate to the output rate, keeping the source's
    pitch: Rubber Band in its real-time mode stretches at the source rate, fed on request, and
    a Lagrange interpolator brings its output to the output rate (half the cost of letting the
    stretcher change the pitch); the output is aligned with the wanted source position. Owned
    and used by one thread. */
class ArrangementStretcher
{
public:
    /** Hands the stretcher the next input frames when it asks for them. */
    class Input
    {
    public:
        virtual ~Input() = default;

        /** The next `frames` frames (2 channels, from sample 0), or nullptr when they cannot be
            read. */
        virtual const juce::AudioBuffer<float>* next (int frames) = 0;
    };

    /** `ratio` is source seconds per output second; sourceRate and outputRate in Hz. */
    ArrangementStretcher (double sourceRate, double outputRate, double ratio);
    ~ArrangementStretcher();

    /** Source frames per output frame. */
    double rate() const noexcept { return framesRate; }

    /** Input frames `begin` takes. */
    int beginFrames() const noexcept { return startPad; }

    /** How many source frames before the wanted position reading must start: those frames
        settle the stretcher, so the first output frame is the wanted one. */
    int framesBeforeStart() const noexcept { return startPad; }

    /** Starts afresh with the frames before the wanted position (silence where they lie
        before the file's start). */
    void begin (const juce::AudioBuffer<float>& input, int frames);

    /** About how many input frames the next `outputFrames` will take; a hint only, since the
        stretcher asks for input as it needs it. */
    int inputFramesFor (int outputFrames) const noexcept;

    /** Writes the next `outputFrames` frames into both channels of `out`, pulling input from
        `input` as needed. False when the input failed. */
    bool render (Input& input, float* const* out, int outputFrames);

    /** Input taken and output given since `begin`. */
    std::int64_t inputConsumed() const noexcept { return consumed; }
    std::int64_t outputProduced() const noexcept { return produced; }

private:
    /** The stretcher's next `frames` frames (at the source rate) into `out` from `offset`. */
    bool pull (Input& input, float* const* out, int offset, int frames);

    std::unique_ptr<RubberBand::RubberBandStretcher> engine;
    double framesRate = 1.0;
    /** Stretched frames per output frame: the source rate over the output rate. */
    double toOutputRate = 1.0;
    int startPad = 0;
    int startDelay = 0;
    int dropLeft = 0;
    std::int64_t consumed = 0;
    std::int64_t produced = 0;
    juce::AudioBuffer<float> dropped;

    /** Stretched frames the interpolators have not taken yet. */
    juce::AudioBuffer<float> stretched;
    int stretchedFrames = 0;
    std::array<juce::LagrangeInterpolator, 2> interpolators;

    JUCE_DECLARE_NON_COPYABLE (ArrangementStretcher)
};
} // namespace tonvikAudio
