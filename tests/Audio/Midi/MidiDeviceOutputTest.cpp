/*
 * Drives a MIDI device output with a hand-moved clock and compares the messages that reach the
 * fake port, with their due times. start() hands over what is due soon, 50 ms after the current
 * time at the earliest, and queueNextLoop() must then be called regularly to hand over the rest
 * about a second ahead. isPlaying() follows the clock up to 1.5 s past the end of the clip. stop()
 * drops what is still pending and resets the channels used. Expected times are therefore written
 * relative to startMs, which is `now` plus 50 at the start.
 */
#include "Audio/ClipFixtures.h"
#include "Audio/FakeMidiPorts.h"

#include "Audio/Midi/MidiDeviceOutput.h"

#include <gtest/gtest.h>

namespace
{
using tonvik::test::programmeOf;
using tonvik::test::FakeMidiPorts;
using tonvikAudio::ClipProgramme;
using tonvikAudio::PlayEvent;

struct MidiDeviceOutputTest : ::testing::Test
{
    MidiDeviceOutputTest() { ports.devices.add (juce::MidiDeviceInfo ("Piano", "piano")); }

    std::unique_ptr<MidiDeviceOutput> openedOutput()
    {
        auto output = std::make_unique<MidiDeviceOutput> (ports.devices[0], nullptr, ports, ports.clock());
        // Non-fatal because ASSERT macros need a function that returns void.
        EXPECT_EQ (output->open(), "");
        return output;
    }

    /** Moves the clock in 16 ms ticks, topping the output up as the clip player does. */
    void tickUntil (MidiDeviceOutput& output, juce::uint32 until)
    {
        // The signed difference ends the loop when `until` is reached or already past, even across
        // a wrap of the counter.
        while ((juce::int32) (until - ports.now) > 0)
        {
            // The last step is shortened so that the clock lands exactly on `until`, which the
            // checks one millisecond before an end rely on.
            ports.now += std::min<juce::uint32> (16, until - ports.now);
            output.queueNextLoop();
        }
    }

    std::vector<std::pair<juce::uint32, std::string>> scheduled() const
    {
        std::vector<std::pair<juce::uint32, std::string>> result;
        for (const auto& s : ports.scheduled())
            result.emplace_back (s.ms, s.bytes);
        return result;
    }

    FakeMidiPorts ports;
};
} // namespace

TEST_F (MidiDeviceOutputTest, OpeningNeedsADeviceThatOpens)
{
    // An output without a device fails before it asks the ports, hence no open attempt is counted.
    MidiDeviceOutput none ({}, nullptr, ports, ports.clock());
    EXPECT_EQ (none.open(), "No MIDI output device is available");
    EXPECT_EQ (ports.opens, 0);
    EXPECT_EQ (none.name(), "Not available");

    MidiDeviceOutput gone ({ "Gone", "gone" }, nullptr, ports, ports.clock());
    EXPECT_EQ (gone.open(), "The MIDI output device could not be opened");
    gone.start (programmeOf ({ { 0.0, 0x90, 60, 100 } }, 1.0), 0.0, false);
    EXPECT_TRUE (ports.sent.empty()) << "nothing before a successful open";
    EXPECT_FALSE (gone.isPlaying());

    {
        auto output = openedOutput();
        EXPECT_EQ (output->name(), "Piano");
        EXPECT_EQ (output->kind(), OutputKind::midiDevice);
        EXPECT_EQ (ports.sendingThreads, 1);
        // The count stays at 1 because the first port's thread is stopped when the second one
        // starts.
        EXPECT_EQ (output->open(), "") << "opening again replaces the output";
        EXPECT_EQ (ports.sendingThreads, 1);
    }
    EXPECT_EQ (ports.sendingThreads, 0) << "the sending thread ends before the output closes";
}

TEST_F (MidiDeviceOutputTest, AStartInsideTheClipSendsTheStateInForceFirst)
{
    auto output = openedOutput();
    const auto clip = programmeOf ({ { 0.0, 0xc0, 5, 0 },
                                     { 1.0, 0xb0, 7, 90 },
                                     { 3.0, 0x90, 60, 100 },
                                     { 4.0, 0x80, 60, 0 } },
                                   4.0);
    // The program change at 0 s and the controller at 1 s lie before the start at 2.5 s. They are
    // sent at the start time so that the note at 3.0 s, due 500 ms later, sounds as it would when
    // played from the beginning.
    output->start (clip, 2.5, false);
    const auto startMs = ports.now + 50;
    EXPECT_EQ (scheduled(), (std::vector<std::pair<juce::uint32, std::string>> {
                                { startMs, "c0 05" }, { startMs, "b0 07 5a" }, { startMs + 500, "90 3c 64" } }))
        << "the note-off 1.5 s ahead waits for a top-up";

    tickUntil (*output, startMs + 600);
    EXPECT_EQ (scheduled().back(), (std::pair<juce::uint32, std::string> { startMs + 1500, "80 3c 00" }));

    tickUntil (*output, startMs + 2999);
    EXPECT_TRUE (output->isPlaying());
    // 4.0 - 2.5 = 1.5 s of clip are left, and 1.5 s more make 3000 ms.
    tickUntil (*output, startMs + 3000);
    EXPECT_FALSE (output->isPlaying()) << "the clip's length plus 1.5 s after the start";
}

TEST_F (MidiDeviceOutputTest, ALongClipIsHandedOverASecondAtATime)
{
    auto output = openedOutput();
    std::vector<PlayEvent> events;
    for (int i = 0; i < 600; ++i)
    {
        events.push_back ({ i * 0.5, 0x90, 60, 100 });
        events.push_back ({ i * 0.5 + 0.25, 0x80, 60, 0 });
    }
    output->start (programmeOf (events, 300.0), 0.0, false);
    const auto startMs = ports.now + 50;
    EXPECT_LE (ports.sent.size(), 6u) << "only the first second";

    tickUntil (*output, startMs + 300000);
    const auto sent = scheduled();
    // Equal sizes here and equal times below show that the top-ups neither skip nor repeat an
    // event where one window meets the next.
    ASSERT_EQ (sent.size(), events.size());
    for (size_t i = 0; i < sent.size(); ++i)
        ASSERT_EQ (sent[i].first, startMs + (juce::uint32) std::lround (events[i].seconds * 1000.0)) << i;
    EXPECT_TRUE (output->isPlaying());
    tickUntil (*output, startMs + 301500);
    EXPECT_FALSE (output->isPlaying());
}

TEST_F (MidiDeviceOutputTest, NothingLaterThanADayIsScheduled)
{
    auto output = openedOutput();
    output->start (programmeOf ({ { 0.0, 0x90, 60, 100 }, { 90000.0, 0x80, 60, 0 } }, 90000.0), 0.0, false);
    const auto startMs = ports.now + 50;
    tickUntil (*output, startMs + 2000);
    EXPECT_EQ (scheduled().size(), 1u);

    // The clock jumps, as ticking through a day in 16 ms steps would take over five million calls.
    // The limit is 86400 s + 1.5 s = 86401500 ms, although the clip is 90000 s long.
    ports.now = startMs + 86401499;
    EXPECT_TRUE (output->isPlaying());
    ports.now = startMs + 86401500;
    EXPECT_FALSE (output->isPlaying()) << "the end counts at most a day plus 1.5 s";
}

TEST_F (MidiDeviceOutputTest, LoopsRepeatAheadAndSkipRepeatsThatWereMissed)
{
    auto output = openedOutput();
    output->start (programmeOf ({ { 0.0, 0x90, 60, 100 }, { 0.5, 0x80, 60, 0 } }, 2.0, 2.0), 0.0, true);
    const auto startMs = ports.now + 50;
    EXPECT_TRUE (output->isPlaying());

    // At 1100 ms the window reaches 2100 ms: the repeat's note-on at 2000 is inside it, its
    // note-off at 2500 is not.
    tickUntil (*output, startMs + 1100);
    EXPECT_EQ (scheduled().size(), 3u) << "the start and what of the first repeat lies less than a second ahead";
    EXPECT_EQ (scheduled()[2], (std::pair<juce::uint32, std::string> { startMs + 2000, "90 3c 64" }));

    // The message thread stalls for several loop lengths.
    ports.now = startMs + 9500;
    output->queueNextLoop();
    std::vector<juce::uint32> noteOns;
    for (const auto& [ms, bytes] : scheduled())
        if (bytes == "90 3c 64")
            noteOns.push_back (ms - startMs);
    EXPECT_EQ (noteOns, (std::vector<juce::uint32> { 0, 2000, 10000 })) << "repeats at 4, 6 and 8 s were missed";

    output->stop();
    EXPECT_FALSE (output->isPlaying());
    // Left are the note-on and note-off of the first two passes. The second note-off, at 2 s + 0.5
    // s, was still handed over after the stall, so the note begun at 2 s does not hang.
    EXPECT_EQ (scheduled().size(), 4u) << "the repeat at 10 s was dropped";
}

TEST_F (MidiDeviceOutputTest, StopResetsOnlyTheChannelsTheClipUses)
{
    auto output = openedOutput();
    output->start (programmeOf ({ { 0.0, 0xb2, 7, 100 }, { 1.0, 0x90, 60, 100 }, { 2.0, 0x80, 60, 0 } }, 2.0), 1.5, false);
    output->stop();
    // For each channel: all notes off, all sound off, reset controllers, and the pitch wheel to
    // its centre. Channel 2 is included although its one event lies before the start at 1.5 s;
    // channel 1 is not in the clip and gets nothing.
    EXPECT_EQ (ports.immediate(), (std::vector<std::string> { "b0 7b 00", "b0 78 00", "b0 79 00", "e0 00 40", "b2 7b 00",
                                                                "b2 78 00", "b2 79 00", "e2 00 40" }));
    EXPECT_TRUE (ports.scheduled().size() <= 1) << "what was not due yet is gone";

    // Emptied so that anything the second stop sent would show.
    ports.sent.clear();
    output->stop();
    EXPECT_TRUE (ports.sent.empty()) << "a second stop has nothing to reset";
}
