/*
 * Stretches audio in two stages: Rubber Band changes the duration at the source rate, then two
 * interpolators, one per channel, convert to the output rate. After `begin` has primed the engine
 * and set how many late frames to discard, each `render` call has `pull` feed input until enough
 * stretched frames are ready. Frames the interpolators leave over stay at the front of `stretched`
 * for the next call, so calls must follow one another without gaps; a new position needs `begin`
 * again.
 */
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
    // A ratio of 1.5 from 44100 to 48000 Hz gives 1.378125 source frames per output frame. A
    // result that is not finite or not positive falls back to 1.
    framesRate = ratio * sourceRate / outputRate;
    if (! std::isfinite (framesRate) || framesRate <= 0.0)
        framesRate = 1.0;
    toOutputRate = std::isfinite (sourceRate / outputRate) && sourceRate > 0.0 ? sourceRate / outputRate : 1.0;

    // The time ratio is stretched length over source length, so the rates cancel out: 0.91875 /
    // 1.378125 is 1 / 1.5.
    engine = std::make_unique<RB> (engineRate (sourceRate), 2,
                                   RB::OptionProcessRealTime | RB::OptionEngineFaster | RB::OptionThreadingNever,
                                   toOutputRate / framesRate, 1.0);
    engine->setMaxProcessSize (maxProcessFrames);
    startPad = static_cast<int> (engine->getPreferredStartPad());
    startDelay = static_cast<int> (engine->getStartDelay());
    dropped.setSize (2, 1024);
    stretched.setSize (2, maxProcessFrames);
}

// Defined here because the header only declares the stretcher class, and deleting it needs the
// full type.
ArrangementStretcher::~ArrangementStretcher() = default;

void ArrangementStretcher::begin (const juce::AudioBuffer<float>& input, int frames)
{
    engine->reset();
    consumed = 0;
    produced = 0;
    // The interpolators answer two frames late; starting two frames on makes up for it, as
    // for repitched audio.
    dropLeft = startDelay + (toOutputRate != 1.0 ? 2 : 0);
    stretchedFrames = 0;
    for (auto& interpolator : interpolators)
        interpolator.reset();

    frames = std::min (frames, input.getNumSamples());
    // Cut to the size promised to the engine: 20000 frames go in as 8192, 8192 and 3616. They are
    // not added to `consumed`.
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
    // Worked out from the totals since `begin`, so rounding does not add up. At 1.378125, a first
    // block of 512 needs 706 frames and the next 705.
    return static_cast<int> (std::max<long long> (0, std::llround (static_cast<double> (produced + outputFrames) * framesRate)
                                                        - consumed));
}

bool ArrangementStretcher::pull (Input& input, float* const* out, int offset, int frames)
{
    // Rubber Band asks for input as it needs it; the guard only stops a stretcher that
    // would never give output.
    for (int rounds = 0;; ++rounds)
    {
        // The late frames must go before anything is delivered, or the output would lag behind the
        // wanted position.
        while (dropLeft > 0 && engine->available() > 0)
        {
            const int piece = std::min ({ dropLeft, engine->available(), dropped.getNumSamples() });
            engine->retrieve (dropped.getArrayOfWritePointers(), static_cast<std::size_t> (piece));
            dropLeft -= piece;
        }
        if (dropLeft == 0 && engine->available() >= frames)
            break;
        if (rounds > 4096)
            return false;

        // At least 64 frames, so each round moves on even when the engine reports that it needs
        // none.
        const int wanted = std::clamp (static_cast<int> (engine->getSamplesRequired()), 64, maxProcessFrames);
        const auto* block = input.next (wanted);
        if (block == nullptr)
            return false;
        const float* channels[2] = { block->getReadPointer (0), block->getReadPointer (block->getNumChannels() > 1 ? 1 : 0) };
        engine->process (channels, static_cast<std::size_t> (wanted), false);
        consumed += wanted;
    }

    float* at[2] = { out[0] + offset, out[1] + offset };
    const auto got = static_cast<int> (engine->retrieve (at, static_cast<std::size_t> (frames)));
    // Silence fills whatever the engine did not hand over, so the block never holds stale samples.
    for (int c = 0; c < 2; ++c)
        std::fill (at[c] + got, at[c] + frames, 0.0f);
    return true;
}

bool ArrangementStretcher::render (Input& input, float* const* out, int outputFrames)
{
    if (outputFrames < 1)
        return true;

    if (toOutputRate == 1.0)
    {
        if (! pull (input, out, 0, outputFrames))
            return false;
        produced += outputFrames;
        return true;
    }

    // A frame more than the interpolators can take, so they never run short.
    const int needed = static_cast<int> (std::ceil (outputFrames * toOutputRate)) + 2;
    // Grows with its contents kept, since unused frames from the last call are at the front.
    if (needed > stretched.getNumSamples())
        stretched.setSize (2, needed, true, false, true);
    // Only the shortfall is pulled, written behind the frames already kept.
    if (stretchedFrames < needed && ! pull (input, stretched.getArrayOfWritePointers(), stretchedFrames, needed - stretchedFrames))
        return false;
    stretchedFrames = std::max (stretchedFrames, needed);

    int used = 0;
    // Both channels run with the same ratio and counts, so they use up the same number of frames
    // and one `used` serves for both.
    for (int c = 0; c < 2; ++c)
        used = interpolators[(std::size_t) c].process (toOutputRate, stretched.getReadPointer (c), out[c], outputFrames,
                                                       stretchedFrames, 0);
    for (int c = 0; c < 2; ++c)
    {
        auto* kept = stretched.getWritePointer (c);
        std::copy (kept + used, kept + stretchedFrames, kept);
    }
    stretchedFrames -= used;
    produced += outputFrames;
    return true;
}
} // namespace tonvikAudio
