/*
 * Mixes the arrangement's audio clips into the output from one ring per track, which the lanes
 * fill ahead of time. setSections builds the rings and hands them out to lanes, and resetAt then
 * sets the start, raises the requested generation and sets the lanes running. addTo reads a ring
 * only when its lane has reached that generation and the ring covers the whole block. The lanes
 * work on the shared sections and rings, so they must be stopped or paused before either is
 * rebuilt. Gains and peaks pass through atomics in the rings.
 */
#include "Audio/Arrangement/ArrangementAudioMix.h"

#include "Audio/Arrangement/ArrangementMixLanes.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
    #include <emmintrin.h>
#endif

namespace tonvikAudio
{
namespace
{
    std::int64_t framesAt (double seconds, double rate)
    {
        // Rounds to the nearest frame: 1.00001 s at 48000 Hz is 48000.48 and gives 48000.
        return static_cast<std::int64_t> (std::floor (seconds * rate + 0.5));
    }

    /** The loudest of the samples and `peak`; a NaN sample is passed over. */
    float loudest (const float* samples, int count, float peak) noexcept
    {
        int i = 0;
#if defined(__SSE2__)
        // maxps keeps its second operand when the first is NaN, as the scalar test below does.
        const auto magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
        // All four lanes start from the given peak, so the result is never below it.
        auto peaks = _mm_set1_ps (peak);
        // Takes whole groups of four; of 10 samples the last two are left to the loop at the end.
        for (; i + 4 <= count; i += 4)
            peaks = _mm_max_ps (_mm_and_ps (_mm_loadu_ps (samples + i), magnitude), peaks);
        alignas (16) float lanes[4];
        _mm_store_ps (lanes, peaks);
        for (const auto lane : lanes)
            peak = peak < lane ? lane : peak;
#endif
        for (; i < count; ++i)
            peak = peak < std::abs (samples[i]) ? std::abs (samples[i]) : peak;
        return peak;
    }

    /** Adds the samples times a gain that starts at `from` and grows by `step` per frame,
        counting frames from `firstFrame`. */
    void addRamped (float* out, const float* samples, int count, float from, float step, int firstFrame) noexcept
    {
        // The frame offset lets two calls continue one ramp. From 0 to 1 over 4 frames the gains
        // are 0, 0.25, 0.5 and 0.75, and the next block begins at 1.
        for (int i = 0; i < count; ++i)
            out[i] += samples[i] * (from + step * static_cast<float> (firstFrame + i));
    }
} // namespace

ArrangementAudioMix::~ArrangementAudioMix()
{
    stop();
}

void ArrangementAudioMix::stopLanes()
{
    for (auto& lane : lanes)
        lane->stopRendering();
}

void ArrangementAudioMix::setSections (std::vector<ArrangementAudioSourceSection> newSections)
{
    // The lanes must be gone before the sections and rings they refer to are replaced. addTo walks
    // the rings without a lock, so it must not run during this method either.
    stopLanes();
    lanes.clear();
    shared.activeStretchers = 0;
    shared.sections = std::move (newSections);

    auto& rings = shared.rings;
    rings.clear();
    shared.sectionRing.clear();
    trackRing.clear();
    for (const auto& section : shared.sections)
    {
        // Tracks 0 and 3 alone end up as 0, -1, -1, 1: the gaps stay at -1.
        if (section.track >= 0 && static_cast<std::size_t> (section.track) >= trackRing.size())
            trackRing.resize (static_cast<std::size_t> (section.track) + 1, -1);

        std::int32_t ring = section.track >= 0 ? trackRing[static_cast<std::size_t> (section.track)] : -1;
        if (ring < 0)
        {
            ring = -1;
            // Finds the ring of a negative track, which has no place in trackRing. Sections with
            // the same negative number still share a ring, but setTrackGain and takeTrackPeak
            // cannot reach it.
            for (std::size_t r = 0; r < rings.size(); ++r)
                if (rings[r]->track == section.track)
                    ring = static_cast<std::int32_t> (r);
        }
        if (ring < 0)
        {
            auto made = std::make_unique<ArrangementTrackRing>();
            made->track = section.track;
            // After an earlier reset the ring needs its memory now, because resetAt allocates only
            // when the length changes.
            if (shared.ringLength > 0)
            {
                made->left.assign (static_cast<std::size_t> (shared.ringLength), 0.0f);
                made->right.assign (static_cast<std::size_t> (shared.ringLength), 0.0f);
            }
            ring = static_cast<std::int32_t> (rings.size());
            rings.push_back (std::move (made));
            if (section.track >= 0)
                trackRing[static_cast<std::size_t> (section.track)] = ring;
        }
        // Runs parallel to the sections: entry i is the ring of section i.
        shared.sectionRing.push_back (static_cast<std::size_t> (ring));
    }

    const auto laneOf = mixLaneOfRings (shared.sections, shared.sectionRing, rings.size());
    // The highest lane number plus one; without sections there are no rings and so no lanes.
    const auto laneTotal = laneOf.empty() ? 0 : *std::max_element (laneOf.begin(), laneOf.end()) + 1;
    for (std::size_t lane = 0; lane < laneTotal; ++lane)
    {
        std::vector<std::size_t> laneRings, laneSections;
        for (std::size_t r = 0; r < rings.size(); ++r)
            if (laneOf[r] == lane)
            {
                laneRings.push_back (r);
                // The lanes are added in this same order, so the number is also the index addTo
                // uses to find the ring's lane.
                rings[r]->lane = lane;
            }
        for (std::size_t i = 0; i < shared.sections.size(); ++i)
            if (laneOf[shared.sectionRing[i]] == lane)
                laneSections.push_back (i);
        const juce::String name = lane == 0 ? "ArrangementAudioMix" : "ArrangementAudioMix " + juce::String (lane + 1);
        lanes.push_back (std::make_unique<ArrangementMixLane> (shared, name, std::move (laneRings), std::move (laneSections)));
    }
}

std::int64_t ArrangementAudioMix::setLoopSeconds (double seconds)
{
    const auto previous = shared.loopFrames.load();
    const double kept = std::isfinite (seconds) && seconds > 0.0 ? seconds : 0.0;
    // Kept in seconds as well, so that resetAt can work out the frames again for another rate.
    loopSeconds = kept;
    const double rate = shared.sampleRate.load();
    shared.loopFrames = rate > 0.0 ? framesAt (kept, rate) : 0;
    return previous;
}

void ArrangementAudioMix::resetAt (double rate, double startSeconds)
{
    // Tested before anything is stored, so a refused call leaves the current generation playing.
    if (! std::isfinite (startSeconds) || ! std::isfinite (rate) || rate <= 0.0)
        return;

    shared.sampleRate = rate;
    const double loop = loopSeconds.load();
    shared.loopFrames = loop > 0.0 ? framesAt (loop, rate) : 0;
    shared.startFrame = framesAt (std::max (startSeconds, 0.0), rate);

    // Raised only after the rate, loop and start are stored, so a lane that sees the new number
    // also finds the values that belong to it.
    const auto g = shared.requestedGeneration.load();
    shared.requestedGeneration = g + 1;

    // Two seconds of frames, 88200 at 44100 Hz. At an unchanged rate the memory stays and the
    // lanes are not paused.
    const auto length = static_cast<std::int32_t> (std::ceil (2.0 * rate));
    if (length != shared.ringLength)
    {
        // The lanes write into these buffers, so they have to rest while the memory is replaced.
        for (auto& lane : lanes)
            lane->pause();
        shared.ringLength = length;
        for (auto& ring : shared.rings)
        {
            ring->left.assign (static_cast<std::size_t> (length), 0.0f);
            ring->right.assign (static_cast<std::size_t> (length), 0.0f);
        }
    }

    // Comes last, when the rings have their final size. The number passed on is the one from
    // before the raise.
    for (auto& lane : lanes)
    {
        lane->expectGenerationAfter (g);
        lane->startRendering();
    }
}

void ArrangementAudioMix::start (double rate, double startSeconds)
{
    resetAt (rate, startSeconds);
}

void ArrangementAudioMix::stop()
{
    // Sections and rings stay, so a later resetAt can start again without setSections.
    stopLanes();
    shared.activeStretchers = 0;
}

bool ArrangementAudioMix::isPrefilled() const noexcept
{
    if (shared.rings.empty())
        return true;
    // The generations are compared first, because until a lane has taken up the new one its rings'
    // write frames may still count from an earlier start.
    const auto requested = shared.requestedGeneration.load();
    for (const auto& lane : lanes)
        if (lane->generation() != requested)
            return false;
    const auto from = shared.startFrame.load();
    for (const auto& ring : shared.rings)
        if (ring->ringWriteFrame.load() - from < shared.ringLength)
            return false;
    return true;
}

void ArrangementAudioMix::addTo (juce::AudioBuffer<float>& buffer, int numSamples, std::int64_t frame) noexcept
{
    const auto requested = shared.requestedGeneration.load();
    const auto ringLength = shared.ringLength;
    const int channels = buffer.getNumChannels();
    for (auto& ringPointer : shared.rings)
    {
        auto& ring = *ringPointer;
        // The target is what setTrackGain last asked for; the applied gain is where the previous
        // block's ramp was heading.
        const float target = ring.gain.load (std::memory_order_relaxed);
        const float applied = ring.appliedGain.load (std::memory_order_relaxed);
        const bool current = lanes[ring.lane]->generation() == requested;

        // The whole block must be ready: written up to frame 1000, a block of 512 from frame 500
        // is skipped, as only 500 frames are there.
        if (current && ringLength > 0 && ring.ringWriteFrame.load() - frame >= numSamples)
        {
            const int frames = std::min (numSamples, ringLength);
            float peak = 0.0f;
            float* left = channels > 0 ? buffer.getWritePointer (0) : nullptr;
            float* right = channels > 1 ? buffer.getWritePointer (1) : nullptr;
            const float step = (target - applied) / static_cast<float> (numSamples);
            // The block's frames lie in at most two runs of the ring, before and after its end.
            for (int done = 0, slot = ringSlotOf (frame, ringLength); done < frames; slot = 0)
            {
                // From slot 88000 of a ring of 88200, a block of 512 takes 200 frames to the end
                // and then 312 from slot 0.
                const int run = std::min (frames - done, ringLength - slot);
                const float* l = ring.left.data() + slot;
                const float* r = ring.right.data() + slot;
                // Measured before the gain and on both sides, so a silenced track or a mono output
                // still reports its full peak.
                peak = loudest (r, run, loudest (l, run, peak));
                if (left != nullptr)
                    addRamped (left + done, l, run, applied, step, done);
                if (right != nullptr)
                    addRamped (right + done, r, run, applied, step, done);
                done += run;
            }

            // takeTrackPeak may empty the value in between. A failed exchange reloads it into
            // seen, and the comparison is made again, so a larger peak is never overwritten by a
            // smaller one.
            float seen = ring.peak.load (std::memory_order_relaxed);
            while (peak > seen && ! ring.peak.compare_exchange_weak (seen, peak, std::memory_order_relaxed))
            {
            }
        }
        else
        {
            // Counts once per ring and block, so three late rings add three.
            ++shared.underruns;
        }
        // Stored for a skipped ring too, which then comes back at the target gain without a ramp.
        ring.appliedGain.store (target, std::memory_order_relaxed);
    }

    shared.readFrame = frame + numSamples;
    // Such a block cannot be filled from a ring, and adds one to whatever the rings counted
    // themselves.
    if (numSamples > ringLength && ! shared.rings.empty())
        ++shared.underruns;
}

void ArrangementAudioMix::setTrackGain (std::int32_t track, float gain) noexcept
{
    if (track < 0 || static_cast<std::size_t> (track) >= trackRing.size())
        return;
    const auto ring = trackRing[static_cast<std::size_t> (track)];
    // NaN is caught first because clamp would let it through. Only the target changes here; addTo
    // ramps to it over its next block.
    if (ring >= 0)
        shared.rings[(std::size_t) ring]->gain.store (std::isnan (gain) ? 0.0f : std::clamp (gain, 0.0f, 1.0f),
                                                      std::memory_order_relaxed);
}

float ArrangementAudioMix::takeTrackPeak (std::int32_t track) noexcept
{
    if (track < 0 || static_cast<std::size_t> (track) >= trackRing.size())
        return 0.0f;
    const auto ring = trackRing[static_cast<std::size_t> (track)];
    // Reads and clears in one step, so a peak arriving at the same moment is kept for this call or
    // the next.
    return ring >= 0 ? shared.rings[(std::size_t) ring]->peak.exchange (0.0f) : 0.0f;
}
} // namespace tonvikAudio
