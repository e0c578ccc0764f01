/*
 * Checks how an ArrangementMidiFeed turns a programme into MIDI messages stamped in milliseconds,
 * following the clock of an engine that runs on an offline device. The feed plans about half a
 * second ahead, and the tests call that planning step by hand after pumping the device, so its
 * timing is under their control. RecordingSink stands in for the output and keeps scheduled and
 * immediate messages in one list. Tests remember the length of that list before an action and look
 * at what was added after it. Separate tests cover the time stamp formula, the shared clock pair
 * and the JUCE sink on fake ports.
 */
#include "Audio/ArrangementFixtures.h"
#include "Audio/FakeMidiPorts.h"

#include "Audio/Arrangement/ArrangementMidiFeed.h"
#include "Audio/Arrangement/JuceArrangementMidiSink.h"

#include <thread>

namespace
{
using namespace tonvikAudio;
using tonvik::test::arrangementOf;
using tonvik::test::joined;
using tonvik::test::noteEvents;
using tonvik::test::offlineDevice;
using tonvik::test::planOf;
using tonvik::test::trackOf;

constexpr double rate = 48000.0;

/** Keeps every message with the millisecond it is due at. */
class RecordingSink final : public ArrangementMidiSink
{
public:
    // For a scheduled message ms is the time it is due; for an immediate one it is the moment of
    // the call. The flag tells the two apart.
    struct Sent
    {
        double ms;
        std::vector<std::uint8_t> bytes;
        bool now;
    };

    bool open() override { return openable; }
    void sendBlock (const juce::MidiBuffer& block, juce::uint32 startMs) override
    {
        // The sample position of an event is read as milliseconds after startMs, not as audio
        // samples: position 250 with a start of 10000 is due at 10250.
        for (const auto m : block)
            sent.push_back ({ (double) startMs + m.samplePosition, { m.data, m.data + m.numBytes }, false });
    }
    void sendNow (const juce::MidiMessage& message) override
    {
        sent.push_back ({ juce::Time::getMillisecondCounterHiRes(),
                          { message.getRawData(), message.getRawData() + message.getRawDataSize() }, true });
    }
    // Only counts. What was recorded stays in the list, so indices remembered by a test remain
    // valid after a clear.
    void clearPending() override { ++clears; }

    std::vector<Sent> since (std::size_t from, std::uint8_t kind, int data1 = -1) const
    {
        std::vector<Sent> found;
        // The size is checked before the second byte is read, as a message may consist of a single
        // byte.
        for (std::size_t i = from; i < sent.size(); ++i)
            if ((sent[i].bytes[0] & 0xF0) == kind && (data1 < 0 || (sent[i].bytes.size() > 1 && sent[i].bytes[1] == data1)))
                found.push_back (sent[i]);
        return found;
    }

    bool openable = true;
    int clears = 0;
    std::vector<Sent> sent;
};

struct ArrangementMidiFeedTest : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_EQ (settings.opened, "");
        ASSERT_EQ (setup->open(), "");
        device = offlineDevice (*setup);
    }

    /** One planning step after `seconds` more of playback; the clock it planned on. */
    MidiClockPair step (double seconds = 0.0)
    {
        // At least one block is pumped in either case, so the engine has had a chance to write its
        // clock before the feed plans on it.
        if (seconds > 0.0)
            device->pumpSeconds (seconds);
        else
            device->pump (1);
        feed.planAhead();
        // The clock is read after planning and with no block in between, so it is the pair the
        // messages were stamped with.
        return engine.clock().read();
    }

    /** The timeline times of the note-ons planned from `from` on, by the clock they were planned with. */
    std::vector<double> plannedNoteOns (std::size_t from, const MidiClockPair& clock) const
    {
        std::vector<double> times;
        for (const auto& s : sink.since (from, 0x90))
            if (! s.now)
                times.push_back (clock.seconds + (s.ms - std::trunc (clock.milliseconds)) / 1000.0);
        return times;
    }

    tonvik::test::SettingsLibrary settings;
    // Made here and not in SetUp, because the engine below needs it when the fixture is built. The
    // order of these members matters: the feed refers to the engine and the sink, and is destroyed
    // before them.
    std::unique_ptr<AudioSetup> setup = tonvik::test::offlineSetup (settings.config);
    OfflineAudioDevice* device = nullptr;
    ArrangementEngine engine { *setup, 1.0, true };
    RecordingSink sink;
    ArrangementMidiFeed feed { engine, sink };
};
} // namespace

TEST (MidiDeviceTiming, TimeStampsFollowTheClockAndTheDeviceProfile)
{
    const MidiClockPair clock { 2.0, 10000.0 };
    // 2.25 s is a quarter of a second after the clock's 2.0 s, hence 250 ms after its 10000.
    EXPECT_DOUBLE_EQ (midiEventTimestamp (clock, 2.25, 0.0, 0.0), 10250.0);
    // Time before the clock gives an earlier stamp, and both offsets are added in milliseconds:
    // 10000 - 500 + 5 - 171 = 9334.
    EXPECT_DOUBLE_EQ (midiEventTimestamp (clock, 1.5, 5.0, -171.0), 10000.0 - 500.0 + 5.0 - 171.0);
    // A time or an offset that is not a finite number falls back to the clock's own milliseconds,
    // so no such value reaches a device.
    EXPECT_DOUBLE_EQ (midiEventTimestamp (clock, std::nan (""), 0.0, 0.0), 10000.0);
    EXPECT_DOUBLE_EQ (midiEventTimestamp ({ 2.0, 10000.0 }, 3.0, INFINITY, 0.0), 10000.0);

    struct Case
    {
        const char* name;
        double offset, exponent;
    };
    // The device is known by part of its name, in upper or lower case. Other names, the empty one
    // included, get no shift and an exponent of 1, which leaves volumes as they are.
    for (const auto& c : { Case { "Microsoft GS Wavetable Synth", -171.0, 1.6 }, Case { "microsoft gs wavetable", -171.0, 1.6 },
                           Case { "USB MIDI Interface", 0.0, 1.0 }, Case { "", 0.0, 1.0 } })
    {
        EXPECT_EQ (midiDeviceProfile (c.name).offsetMs, c.offset) << c.name;
        EXPECT_EQ (midiDeviceProfile (c.name).volumeExponent, c.exponent) << c.name;
    }
}

TEST (MidiDeviceTiming, TheClockPairIsReadWholeWhileItIsWritten)
{
    MidiDeviceClock clock;
    std::atomic<bool> done { false };
    std::thread writer ([&] {
        // In a whole pair the milliseconds are twice the seconds. A mix of two writes breaks that,
        // since the numbers grow with each store, and they are small enough for a double to hold
        // exactly.
        for (int i = 1; i < 2000000; ++i)
            clock.store (i, 2.0 * i);
        done = true;
    });
    int torn = 0;
    while (! done)
    {
        const auto pair = clock.read();
        // Also holds for a read before the first store, provided the pair starts at 0 and 0.
        torn += pair.milliseconds != 2.0 * pair.seconds ? 1 : 0;
    }
    writer.join();
    EXPECT_EQ (torn, 0);
}

TEST_F (ArrangementMidiFeedTest, WithoutADeviceNothingStarts)
{
    sink.openable = false;
    EXPECT_FALSE (feed.open ("Gone", 0.0));
    EXPECT_EQ (feed.pendingError(), "midi_output_unavailable");
    const auto programme = arrangementOf ({ trackOf (noteEvents (0, 60, 100, 0.0, 1.0)) });
    // Start must fail by itself after the failed open and report the same error, without setting
    // the engine going.
    EXPECT_FALSE (feed.start (programme, planOf (*programme), 0.0));
    EXPECT_EQ (feed.pendingError(), "midi_output_unavailable");
    EXPECT_FALSE (engine.isPlaying());
    EXPECT_FALSE (feed.isRunning());
}

TEST_F (ArrangementMidiFeedTest, EventsFromTheStartOnAreStampedOnTheClock)
{
    // The window after the start at 1.0 s reaches to about 1.5 s. Key 62 sits right on its lower
    // edge, 64 inside, and 60 and 65 just outside on either side.
    const auto programme = arrangementOf ({ trackOf (joined ({ noteEvents (0, 60, 100, 0.999, 0.9995), noteEvents (0, 62, 100, 1.0, 1.2),
                                                               noteEvents (0, 64, 100, 1.3, 1.4), noteEvents (0, 65, 100, 2.0, 2.1) })) });
    ASSERT_TRUE (feed.open ("USB MIDI", 0.0));
    ASSERT_TRUE (feed.start (programme, planOf (*programme), 1.0));
    const auto clock = step();

    std::map<int, double> due;
    for (const auto& s : sink.since (0, 0x90))
        due[s.bytes[1]] = s.ms;
    EXPECT_EQ (due.count (60), 0u) << "a millisecond before the start: dropped";
    ASSERT_EQ (due.count (62), 1u) << "exactly at the start: sent";
    ASSERT_EQ (due.count (64), 1u);
    // The stamp is the distance from the clock in milliseconds added to the clock's own
    // milliseconds; 1 ms of tolerance covers the rounding to whole milliseconds.
    EXPECT_NEAR (due[64], (1.3 - clock.seconds) * 1000.0 + clock.milliseconds, 1.0);
    EXPECT_EQ (due.count (65), 0u) << "beyond the half second ahead";

    // Moves the window on to about 2.1 s, which brings in the note at 2.0 s. It has to be stamped
    // with the newer clock.
    const auto later = step (0.6);
    ASSERT_EQ (sink.since (0, 0x90).back().bytes[1], 65);
    EXPECT_NEAR (sink.since (0, 0x90).back().ms, (2.0 - later.seconds) * 1000.0 + later.milliseconds, 1.0);
}

TEST_F (ArrangementMidiFeedTest, ABusyHalfSecondIsPlannedWholeAndInOrder)
{
    // 150 repeated strikes of one key, each ending exactly where the next begins.
    std::vector<PlayEvent> events;
    // Strikes come every 3 ms and the last ends at 0.01 + 150 * 0.003 = 0.46 s, so all of them fit
    // into one planning step.
    for (int n = 0; n < 150; ++n)
        for (const auto& e : noteEvents (0, 60, 100, 0.01 + n * 0.003, 0.01 + (n + 1) * 0.003))
            events.push_back (e);
    const auto programme = arrangementOf ({ trackOf (std::move (events)) });
    ASSERT_TRUE (feed.open ("USB MIDI", 0.0));
    ASSERT_TRUE (feed.start (programme, planOf (*programme), 0.0));
    // Taken after start, so the messages that set up the channels are not counted with the notes.
    const auto from = sink.sent.size();
    step();

    std::vector<RecordingSink::Sent> notes;
    for (auto i = from; i < sink.sent.size(); ++i)
        if ((sink.sent[i].bytes[0] & 0xE0) == 0x80)
            notes.push_back (sink.sent[i]);
    ASSERT_EQ (notes.size(), 300u);
    for (std::size_t i = 1; i < notes.size(); ++i)
    {
        ASSERT_LE (notes[i - 1].ms, notes[i].ms) << i;
        // At equal milliseconds the sending order decides. The end of the old strike has to come
        // first, or it would silence the new one, which has the same key.
        if (notes[i - 1].ms == notes[i].ms)
        {
            EXPECT_FALSE ((notes[i - 1].bytes[0] & 0xF0) == 0x90 && (notes[i].bytes[0] & 0xF0) == 0x80)
                << "a strike is not cut by the end of the one before it, at " << i;
        }
    }
}

TEST_F (ArrangementMidiFeedTest, ALoopPlansEveryPassAlsoOfEventsBeforeTheStart)
{
    const auto programme = arrangementOf ({ trackOf (noteEvents (0, 60, 100, 0.5, 0.6)) });
    engine.setLoopSeconds (2.0);
    ASSERT_TRUE (feed.open ("USB MIDI", 0.0));

    // From 0.0 the note at 0.5 comes up in the first pass. The start at 3.0 is one second into the
    // second pass, past the strike at 2.5, so the next one is at 4.5 s.
    for (const double start : { 0.0, 3.0 })
    {
        ASSERT_TRUE (feed.start (programme, planOf (*programme), start));
        std::vector<double> planned;
        for (int tick = 0; tick < 40; ++tick)
        {
            const auto from = sink.sent.size();
            // Steps of 0.15 s are much shorter than the half second planned ahead, so no strike
            // becomes late and is sent at once, which plannedNoteOns would leave out.
            const auto clock = step (0.15);
            for (const auto t : plannedNoteOns (from, clock))
                planned.push_back (t);
        }
        // The clock does not jump back at the loop point, so the times simply grow by 2 s per
        // pass. 40 steps cover about 6 s.
        const std::vector<double> expected = start == 0.0 ? std::vector<double> { 0.5, 2.5, 4.5, 6.5 }
                                                          : std::vector<double> { 4.5, 6.5, 8.5 };
        ASSERT_GE (planned.size(), expected.size()) << "from " << start;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR (planned[i], expected[i], 0.002) << "from " << start;
    }
}

TEST_F (ArrangementMidiFeedTest, ALateTickSendsWhatIsDueAtOnce)
{
    const auto programme = arrangementOf ({ trackOf (joined ({ noteEvents (0, 60, 100, 0.1, 0.15), noteEvents (0, 62, 100, 0.3, 0.35),
                                                               noteEvents (0, 64, 100, 0.9, 0.95), noteEvents (0, 65, 100, 1.4, 1.45) })) });
    ASSERT_TRUE (feed.open ("USB MIDI", 0.0));
    ASSERT_TRUE (feed.start (programme, planOf (*programme), 0.0));
    // At about 0.7 s keys 60 and 62 are overdue, 64 at 0.9 s is within the next half second, and
    // 65 at 1.4 s is still beyond it and must not be sent yet.
    device->pumpSeconds (0.7); // the clock runs on while nobody plans
    const auto from = sink.sent.size();
    step();

    std::vector<int> now, scheduled;
    for (const auto& s : sink.since (from, 0x90))
        (s.now ? now : scheduled).push_back (s.bytes[1]);
    EXPECT_EQ (now, (std::vector<int> { 60, 62 }));
    EXPECT_EQ (scheduled, std::vector<int> { 64 });
}

TEST_F (ArrangementMidiFeedTest, TrackControlsSendChannelVolumesAtOnce)
{
    // Tracks 0 and 1 share channel 2; track 2 plays channel 4.
    const auto programme = arrangementOf ({ trackOf (noteEvents (2, 60, 100, 0.0, 9.0)), trackOf (noteEvents (2, 64, 100, 0.0, 9.0)),
                                            trackOf (noteEvents (4, 67, 100, 0.0, 9.0)) });
    ASSERT_TRUE (feed.open ("USB MIDI", 0.0));
    ASSERT_TRUE (feed.start (programme, planOf (*programme), 0.0));
    step();

    // No block is pumped and no planning step is made, so the volumes must go out inside the call
    // itself.
    auto volumesAfter = [&] (const std::function<void()>& change) {
        const auto from = sink.sent.size();
        change();
        std::map<int, int> v;
        for (const auto& s : sink.since (from, 0xB0, 7))
        {
            EXPECT_TRUE (s.now);
            v[s.bytes[0] & 0x0F] = s.bytes[2];
        }
        return v;
    };
    auto v = volumesAfter ([&] { feed.setTrackMuted (2, true); });
    EXPECT_EQ (v[4], 0);
    // The burst also covers channels whose volume stays the same, so channel 2 reports its 100
    // here.
    EXPECT_EQ (v[2], 100);
    v = volumesAfter ([&] { feed.setTrackGain (0, 0.5f); });
    EXPECT_EQ (v[2], 100) << "track 1 keeps channel 2 at full gain";
    v = volumesAfter ([&] { feed.setTrackGain (1, 0.25f); });
    // Track 0 is at 0.5 and track 1 at 0.25, so the channel gets 100 * 0.5 = 50, with no square
    // root as for the engine's own voices.
    EXPECT_EQ (v[2], 50) << "the louder of the two, on a linear scale";
    // Replaces all gains, mutes and solos together, so the mute set on track 2 above is lifted and
    // its channel returns to 100.
    v = volumesAfter ([&] { feed.setTrackControls ({ 1.0f, 1.0f, 1.0f }, { false, false, false }, { false, false, true }, {}); });
    EXPECT_EQ (v[2], 0) << "one burst for all the tracks: the soloed one plays alone";
    EXPECT_EQ (v[4], 100);

    const auto notes = sink.since (0, 0x90);
    EXPECT_EQ (notes.size(), 3u) << "the notes keep playing, silently";
}

TEST_F (ArrangementMidiFeedTest, ALocateRestoresTheStateAndStrikesHeldNotesOnce)
{
    const auto programme = arrangementOf ({ trackOf (joined ({ { { 0.0, 0xc0, 19, 0 }, { 0.5, 0xb0, 7, 80 } },
                                                               noteEvents (0, 60, 100, 1.0, 5.0) })) });
    ASSERT_TRUE (feed.open ("USB MIDI", 0.0));
    ASSERT_TRUE (feed.start (programme, planOf (*programme), 0.0));
    step();

    // 3.0 s is after the volume of 80 set at 0.5 s and inside the note. 0.25 s is before both, so
    // the volume goes back to 100 and the note at 1.0 s is too far ahead to be planned.
    for (const auto& [to, volume] : std::vector<std::pair<double, int>> { { 3.0, 80 }, { 0.25, 100 } })
    {
        const auto from = sink.sent.size();
        const auto clears = sink.clears;
        feed.locate (to);
        EXPECT_EQ (sink.clears, clears + 1);
        // Controller 123 ends all notes of one channel, and there are 16 channels.
        EXPECT_EQ (sink.since (from, 0xB0, 123).size(), 16u) << "all notes off first";
        ASSERT_EQ (sink.since (from, 0xC0).size(), 1u);
        EXPECT_EQ (sink.since (from, 0xC0)[0].bytes, (std::vector<std::uint8_t> { 0xC0, 19 }));
        const auto volumes = sink.since (from, 0xB0, 7);
        ASSERT_FALSE (volumes.empty());
        // The last volume is the one the device keeps, so any sent before it do not matter.
        EXPECT_EQ (volumes.back().bytes[2], volume) << "after locating to " << to;

        // Planning twice shows that the held note is not struck again by the step that follows the
        // locate.
        step();
        step();
        const auto struck = sink.since (from, 0x90);
        EXPECT_EQ (struck.size(), to == 3.0 ? 1u : 0u) << "the held note once, after locating to " << to;
    }
}

TEST_F (ArrangementMidiFeedTest, TheWindowsSoftwareSynthGetsItsNotesEarlyAndSofterVolumes)
{
    const auto programme = arrangementOf ({ trackOf (joined ({ { { 1.1, 0xb0, 7, 100 } }, noteEvents (0, 60, 100, 1.2, 1.3) })) });
    ASSERT_TRUE (feed.open ("Microsoft GS Wavetable Synth", 0.0));
    ASSERT_TRUE (feed.start (programme, planOf (*programme), 1.0));
    // The notes have to leave 171 ms early, so the clock needs room before the start or the first
    // ones would already be late.
    EXPECT_NEAR ((double) engine.playFrame() / rate, 0.5, 1e-9) << "the clock runs half a second ahead of the start";

    // Brings the clock to about 0.8 s, from where the note at 1.2 s is within the half second
    // planned ahead.
    const auto clock = step (0.3);
    const auto ons = sink.since (0, 0x90);
    ASSERT_EQ (ons.size(), 1u);
    EXPECT_NEAR (ons[0].ms, (1.2 - clock.seconds) * 1000.0 + clock.milliseconds - 171.0, 1.0);

    feed.setTrackGain (0, 0.5f);
    const auto volume = sink.since (0, 0xB0, 7).back();
    // The volume is bent by 1 / 1.6: 0.5 to the power 0.625 is about 0.648, which gives 65, where
    // another device would get 50.
    EXPECT_EQ (volume.bytes[2], (int) std::floor (std::pow (0.5, 1.0 / 1.6) * 100.0 + 0.5));
}

TEST_F (ArrangementMidiFeedTest, NotesWaitUntilTheAudioClipsAreReadyToFollow)
{
    juce::WaitableEvent release;
    auto section = tonvik::test::sectionOf (1, 0.0, 1.0, 0.0, 1.0, tonvik::test::sineWav (rate, 1000.0, 1.0));
    auto open = section.open;
    section.open = [open, &release] {
        release.wait (10000);
        return open();
    };
    const auto programme = arrangementOf ({ trackOf (joined ({ noteEvents (0, 60, 100, 0.0, 0.5), noteEvents (0, 62, 100, 0.2, 0.5) })),
                                            trackOf ({}) },
                                          { tonvik::test::programmeSectionOf (section) });
    auto mix = std::make_unique<ArrangementAudioMix>();
    mix->setSections ({ section });
    engine.setAudioMix (std::move (mix));
    ASSERT_TRUE (feed.open ("USB MIDI", 0.0));
    ASSERT_TRUE (feed.start (programme, planOf (*programme), 0.0));

    // Half a second of device time, in which both notes would have been planned if the clock were
    // running.
    for (int i = 0; i < 5; ++i)
        step (0.1);
    EXPECT_FALSE (engine.clockRunning());
    EXPECT_TRUE (sink.since (0, 0x90).empty()) << "nothing is planned while the audio is not ready";

    release.signal();
    ASSERT_TRUE (tonvik::test::pumpMessagesUntil ([&] {
        device->pump (1);
        return engine.clockRunning();
    }));
    // The first planning step with a running clock sees both notes, at 0.0 and 0.2 s, at once.
    const auto clock = step();
    const auto ons = sink.since (0, 0x90);
    ASSERT_EQ (ons.size(), 2u);
    // Had the clock counted the time spent waiting, it would already stand past half a second and
    // the notes would be late.
    EXPECT_LT (clock.seconds, 0.05) << "the clock starts at the start, once the audio is ready";
    EXPECT_NEAR (ons[1].ms, (0.2 - clock.seconds) * 1000.0 + clock.milliseconds, 1.0);
}

TEST_F (ArrangementMidiFeedTest, TheEndOfTheEngineStopsTheFeed)
{
    const auto programme = arrangementOf ({ trackOf (noteEvents (0, 60, 100, 0.0, 0.1)) });
    ASSERT_TRUE (feed.open ("USB MIDI", 0.0));
    ASSERT_TRUE (feed.start (programme, planOf (*programme), 0.0));
    // Runs past the end of a programme whose last note-off is at 0.1 s. The planning step in it
    // finds the engine stopped and shuts the feed down.
    step (1.8);
    EXPECT_FALSE (feed.isRunning());
    EXPECT_EQ (feed.pendingError(), "audio_device_required");
}

TEST (JuceArrangementMidiSink, SchedulesOnTheDeviceAndStopsItsThreadWhenGone)
{
    tonvik::test::FakeMidiPorts ports;
    // The extra scope destroys the sink before the number of sending threads is checked below.
    ports.devices.add (juce::MidiDeviceInfo ("Synth", "synth-1"));
    {
        JuceArrangementMidiSink sink (juce::MidiDeviceInfo ("Synth", "synth-1"), ports);
        ASSERT_TRUE (sink.open());
        EXPECT_EQ (ports.sendingThreads, 1);
        juce::MidiBuffer block;
        // JUCE counts channels from 1, so this goes out with status 0x90. The position of 250 is
        // in milliseconds and, added to the block's start at now + 100, makes it due at now + 350.
        block.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 250);
        sink.sendBlock (block, ports.now + 100);
        sink.sendNow (juce::MidiMessage::controllerEvent (1, 7, 90));
        ASSERT_EQ (ports.sent.size(), 2u);
        EXPECT_EQ (ports.sent[0].ms, ports.now + 350);
        // Status 0x90, key 60 as 3c and velocity 100 as 64, all in hexadecimal.
        EXPECT_EQ (ports.sent[0].bytes, "90 3c 64");
        EXPECT_TRUE (ports.sent[1].immediately);
        // The note is still waiting for its time, so clearing has to take it off the schedule.
        sink.clearPending();
        EXPECT_EQ (ports.scheduled().size(), 0u);
    }
    EXPECT_EQ (ports.sendingThreads, 0);

    JuceArrangementMidiSink gone (juce::MidiDeviceInfo ("Other", "other-1"), ports);
    EXPECT_FALSE (gone.open());
    gone.sendNow (juce::MidiMessage::controllerEvent (1, 7, 90)); // nothing open: nothing happens
}
