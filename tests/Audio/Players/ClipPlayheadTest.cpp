/*
 * Walks a ClipPlayhead through blocks of frames and checks which events come out and at which
 * offset, then tests the volume ramp. start() sets the position and finds the first event due;
 * each walk sends the events of one block and moves the position on. Most cases use 1000 Hz, where
 * one frame is one millisecond and offsets can be read straight from the times.
 */
#include "Audio/Players/ClipPlayhead.h"
#include "Audio/Players/VolumeRamp.h"

#include <gtest/gtest.h>

namespace
{
using tonvikAudio::ClipPlayhead;
using tonvikAudio::ClipProgramme;
using tonvikAudio::PlayEvent;

using Sent = std::vector<std::pair<int, int>>; // (note or controller number, offset)

// Keeps only the first data byte and the offset, so a note-on and a note-off of the same key look
// alike in the result.
Sent walk (ClipPlayhead& head, int frames, double rate)
{
    Sent sent;
    tonvikAudio::walkClipBlock (head, frames, rate, [&] (const PlayEvent& e, int offset) { sent.emplace_back (e.data1, offset); });
    return sent;
}
} // namespace

TEST (ClipPlayhead, EventsGoOutAtTheirFrameInsideTheBlock)
{
    ClipProgramme clip;
    // At 1000 Hz, 0.0105 s is frame 10.5 and goes out at 10, and 0.0999 s goes out at 99: offsets
    // are rounded down. 0.1 s would be frame 100, outside a block of 0 to 99.
    clip.events = { { 0.0, 0xc0, 1, 0 }, { 0.0105, 0x90, 60, 100 }, { 0.0999, 0x80, 60, 0 }, { 0.1, 0x90, 62, 100 } };
    clip.lengthSeconds = 0.1;
    ClipPlayhead head;
    head.start (&clip, 0.0, false);
    EXPECT_EQ (walk (head, 100, 1000.0), (Sent { { 1, 0 }, { 60, 10 }, { 60, 99 } }));
    EXPECT_EQ (walk (head, 100, 1000.0), (Sent { { 62, 0 } })) << "an event at the block end opens the next block";
    // The position runs on past the clip's length of 0.1 s when there is no loop.
    EXPECT_DOUBLE_EQ (head.position, 0.2);
}

TEST (ClipPlayhead, AStartFindsTheFirstEventAtOrAfterIt)
{
    ClipProgramme clip;
    clip.events = { { 0.0, 0x90, 60, 100 }, { 1.0, 0x80, 60, 0 }, { 2.0, 0x90, 62, 100 } };
    clip.lengthSeconds = 2.0;
    // An event exactly at the start is still played, so 1.0 gives index 1. Beyond the last event
    // the index equals the number of events, 3.
    const std::pair<double, size_t> cases[] = { { 0.0, 0 }, { 0.5, 1 }, { 1.0, 1 }, { 2.0, 2 }, { 2.5, 3 } };
    for (const auto& [start, index] : cases)
    {
        ClipPlayhead head;
        head.start (&clip, start, false);
        EXPECT_EQ (head.nextEvent, index) << start;
    }

    ClipPlayhead past;
    past.start (&clip, 2.5, false);
    EXPECT_TRUE (walk (past, 1000, 1000.0).empty());
    EXPECT_FALSE (past.finished()) << "the release still sounds";
    // The first walk ended at 3.5 s, exactly the length of 2.0 s plus 1.5 s, and was not yet
    // finished. This one goes beyond it.
    walk (past, 1000, 1000.0);
    EXPECT_TRUE (past.finished()) << "1.5 s after the clip's length";
}

TEST (ClipPlayhead, ALoopWrapsInsideTheBlockWithTheEventsAtItsEnd)
{
    ClipProgramme clip;
    clip.events = { { 0.0, 0x90, 60, 100 }, { 0.9375, 0x90, 64, 100 }, { 1.0, 0x80, 60, 0 } };
    clip.lengthSeconds = 1.0;
    clip.loopSeconds = 1.0;
    ClipPlayhead head;
    head.start (&clip, 0.875, true);
    ASSERT_TRUE (head.looping);
    // From 0.875 s, key 64 is 62.5 frames away and the loop's end 125. The note-off at the end
    // goes out before the wrap, so the restarted note is not cut off by it. The remaining 175
    // frames give the position 0.175.
    EXPECT_EQ (walk (head, 300, 1000.0), (Sent { { 64, 62 }, { 60, 125 }, { 60, 125 } }))
        << "the note-off at the loop end, then the restart, both at the wrap frame";
    EXPECT_NEAR (head.position, 0.175, 1e-12);
    EXPECT_FALSE (head.finished()) << "a loop never finishes";

    ClipPlayhead once;
    once.start (&clip, 0.875, false);
    EXPECT_EQ (walk (once, 300, 1000.0), (Sent { { 64, 62 }, { 60, 125 } })) << "without the loop nothing repeats";
}

TEST (ClipPlayhead, ALoopShorterThanAFrameStillMovesOneFrameAtATime)
{
    ClipProgramme clip;
    clip.events = { { 0.0, 0x90, 60, 100 } };
    // The loop lasts a tenth of a frame. Without at least one frame of progress per round the walk
    // would never reach the end of the block; four frames thus give four rounds.
    clip.lengthSeconds = 0.0001;
    clip.loopSeconds = 0.0001;
    ClipPlayhead head;
    head.start (&clip, 0.0, true);
    EXPECT_EQ (walk (head, 4, 1000.0), (Sent { { 60, 0 }, { 60, 1 }, { 60, 2 }, { 60, 3 } }));
}

TEST (VolumeRamp, TheGainMovesLinearlyAndTheNextBlockStartsAtTheTarget)
{
    juce::AudioBuffer<float> block (2, 4);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (block.getWritePointer (c), 1.0f, 4);
    float gain = 1.0f;
    // Over 4 frames from 1 to 0 the factors are 1, 0.75, 0.5 and 0.25. The target itself is not
    // reached within the block but is stored in `gain` for the next one, so no step is heard
    // between blocks.
    tonvikAudio::applyVolumeRamp (block, 4, gain, 0.0f);
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ (block.getSample (c, k), 1.0f - 0.25f * (float) k) << c << "/" << k;
    EXPECT_EQ (gain, 0.0f);

    juce::AudioBuffer<float> silent (2, 4);
    // JUCE marks a cleared buffer, and asking for a write pointer removes the mark. The ramp
    // therefore has to leave such a buffer untouched.
    silent.clear();
    gain = 0.2f;
    tonvikAudio::applyVolumeRamp (silent, 4, gain, 0.7f);
    EXPECT_TRUE (silent.hasBeenCleared()) << "a clear block stays marked clear";
    EXPECT_EQ (gain, 0.7f);

    // With no channels or no frames there is nothing to scale, yet the gain must still arrive at
    // its target: 0.9 after the call with zero frames.
    juce::AudioBuffer<float> none (0, 4);
    gain = 0.2f;
    tonvikAudio::applyVolumeRamp (none, 4, gain, 0.5f);
    tonvikAudio::applyVolumeRamp (block, 0, gain, 0.9f);
    EXPECT_EQ (gain, 0.9f);
}
