#pragma once

#include "Audio/Arrangement/ArrangementAudioSourceSection.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tonvikAudio
{
/** Sections time-stretched at once at most, over every lane of the mix. Further sections stay
    silent and are counted. */
inline constexpr std::int32_t arrangementMaxStretchers = 32;

/** The slot of engine frame `frame` in a ring of `length` frames. */
inline std::int32_t ringSlotOf (std::int64_t frame, std::int32_t length) noexcept
{
    const auto slot = frame % length;
    return static_cast<std::int32_t> (slot < 0 ? slot + length : slot);
}

/** One track's audio, rendered ahead by one lane of the mix and read by the audio callback.
    The audio for engine frame f lives at index f mod the ring length. */
struct ArrangementTrackRing
{
    std::int32_t track = 0;
    /** The lane that renders this ring. */
    std::size_t lane = 0;
    std::vector<float> left, right;
    /** The track's effective gain from the engine, 0 to 1. */
    std::atomic<float> gain { 1.0f };
    /** Largest absolute sample read since it was taken. */
    std::atomic<float> peak { 0.0f };
    /** The gain at the end of the last block; audio thread only. */
    std::atomic<float> appliedGain { 1.0f };
    /** Frames below it hold valid audio. */
    std::atomic<std::int64_t> ringWriteFrame { 0 };
};

/** What the lanes of the mix and the audio callback share. Sections, rings and ring storage
    change only while every lane is stopped; the rest are atomics. */
struct ArrangementMixShared
{
    std::vector<ArrangementAudioSourceSection> sections;
    std::vector<std::unique_ptr<ArrangementTrackRing>> rings;
    /** Ring index of each section. */
    std::vector<std::size_t> sectionRing;

    /** First frame the audio callback has not consumed yet. */
    std::atomic<std::int64_t> readFrame { 0 };
    /** Bumped by every reset; a lane that has not seen it yet renders nothing that is heard. */
    std::atomic<std::int64_t> requestedGeneration { 0 };

    std::atomic<std::int32_t> audioFailures { 0 }, underruns { 0 }, tooManyStretched { 0 };
    std::atomic<std::uint64_t> embeddedReadMicroseconds { 0 };

    /** Output rate, 0 until the first reset. */
    std::atomic<double> sampleRate { 0.0 };
    /** Frame of the reset position. */
    std::atomic<std::int64_t> startFrame { 0 };
    /** Loop length in frames, 0 = no loop. */
    std::atomic<std::int64_t> loopFrames { 0 };
    /** Frames per ring channel; changes only while every lane is stopped. */
    std::int32_t ringLength = 0;

    /** Readers that own a stretcher, over every lane. */
    std::atomic<std::int32_t> activeStretchers { 0 };

    /** Takes one of the arrangementMaxStretchers places; false when all are taken. */
    bool takeStretcherPlace() noexcept
    {
        auto taken = activeStretchers.load();
        while (taken < arrangementMaxStretchers)
            if (activeStretchers.compare_exchange_weak (taken, taken + 1))
                return true;
        return false;
    }
};
} // namespace tonvikAudio
