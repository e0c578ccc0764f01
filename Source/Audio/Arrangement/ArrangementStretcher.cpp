#include "Audio/Arrangement/ArrangementStretcher.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <cmath>

namespace tonvikAudio
{
namespace
{
    /** Input handed over in one call at most, so the stretcher's buffers are sized once. */
    constexpr int maxProcessFrames = 8192;

    /** Rubber Band works at rates of 8 to 192 kHz only; the rate sets its window sizes. */
    std::size_t engineRate (double sourceRate)
    {
        return static_cast<std::size_t> (std::clamp (std::lround (sourceRate), 8000L, 192000L));
    }
} // namespace

ArrangementStretcher::ArrangementStretcher (double sourceRate, double outputRate, double ratio)
{
    using RB = RubberBand::RubberBandStretcher;
    framesRate = ratio * sourceRate / outputRate;
    if (! std::isfinite (framesRate) || framesRate <= 0.0)
        framesRate = 1.0;

    // The pitch scale turns the file's rate into the device's, so the output comes out at the
    // device rate with the file's pitch.
    const double pitch = std::isfinite (sourceRate / outputRate) && sourceRate > 0.0 ? sourceRate / outputRate : 1.0;
    engine = std::make_unique<RB> (engineRate (sourceRate), 2,
                                   RB::OptionProcessRealTime | RB::OptionEngineFaster | RB::OptionThreadingNever,
                                   1.0 / framesRate, pitch);
    engine->setMaxProcessSize (maxProcessFrames);
    startPad = static_cast<int> (engine->getPreferredStartPad());
    startDelay = static_cast<int> (engine->getStartDelay());
    dropped.setSize (2, 1024);
}

ArrangementStretcher::~ArrangementStretcher() = default;

void ArrangementStretcher::begin (const juce::AudioBuffer<float>& input, int frames)
{
    engine->reset();
    consumed = 0;
    produced = 0;
    dropLeft = startDelay;

    frames = std::min (frames, input.getNumSamples());
    for (int done = 0; done < frames;)
    {
        const int piece = std::min (frames - done, maxProcessFrames);
        const float* channels[2] = { input.getReadPointer (0, done),
                                     input.getReadPointer (input.getNumChannels() > 1 ? 1 : 0, done) };
        engine->process (channels, static_cast<std::size_t> (piece), false);
        done += piece;
    }
}

int ArrangementStretcher::inputFramesFor (int outputFrames) const noexcept
{
    return static_cast<int> (std::max<long long> (0, std::llround (static_cast<double> (produced + outputFrames) * framesRate)
                                                        - consumed));
}

bool ArrangementStretcher::render (Input& input, float* const* out, int outputFrames)
{
    if (outputFrames < 1)
        return true;

    // Rubber Band asks for input as it needs it; the guard only stops a stretcher that
    // would never give output.
    for (int rounds = 0;; ++rounds)
    {
        while (dropLeft > 0 && engine->available() > 0)
        {
            const int piece = std::min ({ dropLeft, engine->available(), dropped.getNumSamples() });
            engine->retrieve (dropped.getArrayOfWritePointers(), static_cast<std::size_t> (piece));
            dropLeft -= piece;
        }
        if (dropLeft == 0 && engine->available() >= outputFrames)
            break;
        if (rounds > 4096)
            return false;

        const int wanted = std::clamp (static_cast<int> (engine->getSamplesRequired()), 64, maxProcessFrames);
        const auto* block = input.next (wanted);
        if (block == nullptr)
            return false;
        const float* channels[2] = { block->getReadPointer (0), block->getReadPointer (block->getNumChannels() > 1 ? 1 : 0) };
        engine->process (channels, static_cast<std::size_t> (wanted), false);
        consumed += wanted;
    }

    const auto got = static_cast<int> (engine->retrieve (out, static_cast<std::size_t> (outputFrames)));
    for (int c = 0; c < 2; ++c)
        std::fill (out[c] + got, out[c] + outputFrames, 0.0f);
    produced += outputFrames;
    return true;
}
} // namespace tonvikAudio
