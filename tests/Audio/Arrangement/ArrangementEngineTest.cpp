/*
 * Checks an ArrangementEngine from outside by running an offline device block by block and looking
 * at what comes out. Tests about sound use the built-in generator and measure tone levels in the
 * recorded output. Tests about messages put in FakeVoice, which writes what it is sent into the
 * fixture's VoiceLog. A test builds a programme, opens the engine with a plan, starts it at a
 * position in seconds and then pumps blocks, which is what moves the play position on. Audio clips
 * need one more step: a mix is filled with sections and handed to the engine before the start.
 */
#include "Audio/ArrangementFixtures.h"
#include "Audio/SoundChecks.h"
#include "Audio/TestSoundFont.h"

#include "Audio/Arrangement/ArrangementEngine.h"

#include <cstring>

namespace
{
using namespace tonvikAudio;
using tonvik::test::arrangementOf;
using tonvik::test::joined;
using tonvik::test::noteEvents;
using tonvik::test::offlineDevice;
using tonvik::test::planOf;
using tonvik::test::recordedWav;
using tonvik::test::toneLevelDb;
using tonvik::test::trackOf;

constexpr double rate = 48000.0;
// Frames in a normal pumped block. Frame 960, for example, falls in block 1 at offset 960 - 512 =
// 448.
constexpr int block = 512;

/** What the engine hands one voice, with the block it came in. */
struct VoiceLog
{
    struct Message
    {
        // The block is the count of blocks this voice had rendered when the message came, starting
        // at 0, so block * 512 + offset gives the frame at which the message takes effect, counted
        // from the voice's first render.
        int voice, block;
        std::uint8_t status, data1, data2;
        int offset;
    };

    std::vector<Message> messages() const
    {
        // Returns a copy made under the lock, so a test can walk through the messages while a
        // voice goes on adding to the log.
        const juce::ScopedLock sl (lock);
        return sent;
    }

    /** Messages of one kind (status high nibble) or, for controllers, one controller. */
    std::vector<Message> of (std::uint8_t kind, int controller = -1) const
    {
        std::vector<Message> found;
        // Goes through messages() so that the lock is held just for the copy. The low nibble of
        // the status is the channel and is masked away: kind 0x90 finds 0x90 to 0x9F.
        for (const auto& m : messages())
            if ((m.status & 0xF0) == kind && (controller < 0 || m.data1 == controller))
                found.push_back (m);
        return found;
    }

    // Empties the messages alone. The voices keep their indices and block counts, so block numbers
    // logged afterwards carry on rather than start again at 0.
    void clear()
    {
        const juce::ScopedLock sl (lock);
        sent.clear();
    }

    // Guards sent and preparedRates. JUCE lets a const CriticalSection be entered, so the const
    // readers above need no mutable here.
    juce::CriticalSection lock;
    std::vector<Message> sent;
    std::vector<double> preparedRates;
    // The index the next voice takes; it grows by one as a FakeVoice is built and is not reset by
    // clear().
    int voices = 0;
};

/** A voice that records what it is sent and sounds a steady 0.25 on both channels. */
class FakeVoice final : public ArrangementVoice
{
public:
    // Takes its number from the shared log, so voices made by the same fixture are told apart even
    // across several engines.
    explicit FakeVoice (VoiceLog& l) : log (l), index (l.voices++) {}

    bool prepare (double sampleRate, std::int32_t) override
    {
        const juce::ScopedLock sl (log.lock);
        log.preparedRates.push_back (sampleRate);
        return true;
    }
    void sendMidi (std::uint8_t status, std::uint8_t data1, std::uint8_t data2, std::int32_t offset) override
    {
        const juce::ScopedLock sl (log.lock);
        // Uses the count before the coming render, so a message sent ahead of a block carries that
        // block's number.
        log.sent.push_back ({ index, blocks, status, data1, data2, offset });
    }
    void render (juce::AudioBuffer<float>& buffer, std::int32_t numSamples) override
    {
        // Counts at the start of the render. Messages for the first block are logged as block 0,
        // those that come between the first and second render as block 1.
        ++blocks;
        // Overwrites the buffer rather than adding to it. The steady level lets a test tell a
        // rendered block from a silent one by its magnitude alone.
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.25f, numSamples);
    }
    // Not logged, so the log holds what came through sendMidi and nothing else.
    void allNotesOff() override {}
    std::int32_t takePendingError() override { return 0; }

private:
    VoiceLog& log;
    int index;
    int blocks = 0;
};

struct ArrangementEngineTest : ::testing::Test
{
    void SetUp() override
    {
        // The sound font is chosen before any engine exists, and the setup is opened before the
        // device is taken from it, because the device pointer comes out of the opened setup.
        tonvik::test::useTestSoundFont();
        ASSERT_EQ (settings.opened, "");
        setup = tonvik::test::offlineSetup (settings.config);
        ASSERT_EQ (setup->open(), "");
        device = offlineDevice (*setup);
    }

    std::unique_ptr<ArrangementEngine> fakeEngine()
    {
        // The factory keeps a pointer to the fixture and hands its log to the voices by reference.
        // The engine must therefore be gone before the fixture is, which holds while it is a local
        // of the test body.
        return std::make_unique<ArrangementEngine> (*setup, 2.0, false, [this] { return std::make_unique<FakeVoice> (log); });
    }

    /** Plays the programme on the built-in sound generator and records `seconds` of it. */
    juce::AudioBuffer<float> sounds (std::shared_ptr<const ArrangementProgramme> programme, double seconds,
                                     const std::function<void (ArrangementEngine&)>& adjust = {})
    {
        // A fresh engine per call, so gains set by one adjust never carry over into the next
        // measurement.
        ArrangementEngine engine (*setup, 2.0, false);
        EXPECT_TRUE (engine.open (programme, planOf (*programme)));
        // Runs after open, when the tracks are known, and before start, so the change already
        // counts for the first block.
        if (adjust)
            adjust (engine);
        // Asks for a second more than is pumped, so the recording does not end before the sound
        // does.
        device->record (seconds + 1.0);
        engine.start (0.0);
        EXPECT_TRUE (device->pumpSeconds (seconds));
        return recordedWav (*device);
    }

    tonvik::test::SettingsLibrary settings;
    // Engines hold a reference to this setup and the raw device pointer below does not own its
    // target, so both depend on it staying alive for the whole test.
    std::unique_ptr<AudioSetup> setup;
    OfflineAudioDevice* device = nullptr;
    VoiceLog log;
};

std::shared_ptr<const ArrangementProgramme> pianoThenBass()
{
    // 0xc0 and 0xc1 are program changes on channels 0 and 1, the low nibble being the channel. The
    // notes follow each other, 0 to 1 s and 1 to 2 s, so each can be measured with the other out
    // of the way.
    return arrangementOf ({ trackOf (joined ({ { { 0.0, 0xc0, 0, 0 } }, noteEvents (0, 60, 100, 0.0, 1.0) })),
                            trackOf (joined ({ { { 0.0, 0xc1, 33, 0 } }, noteEvents (1, 45, 100, 1.0, 2.0) })) });
}
} // namespace

TEST_F (ArrangementEngineTest, EachTrackSoundsOnItsOwnProgramAndPlaybackEndsAfterTheRelease)
{
    ArrangementEngine engine (*setup, 2.0, false);
    const auto programme = pianoThenBass();
    ASSERT_TRUE (engine.open (programme, planOf (*programme)));
    // The last note-off is at 2.0 s and the release adds 1.5 s.
    EXPECT_DOUBLE_EQ (engine.endSeconds(), 3.5);
    device->record (4.0);
    engine.start (0.0);
    // Two pumps put the checks on either side of the end: 3.4 s is before 3.5 s, 3.4 + 0.2 = 3.6 s
    // is after it.
    device->pumpSeconds (3.4);
    EXPECT_TRUE (engine.isPlaying());
    device->pumpSeconds (0.2);
    EXPECT_FALSE (engine.isPlaying()) << "1.5 s after the last note-off";
    const auto sound = recordedWav (*device);

    // Key 60 is 261.6 Hz and key 45 is 110 Hz. The window keeps clear of both ends of the first
    // note, so neither its attack nor the bass that begins at 1.0 s counts.
    const double c4 = toneLevelDb (sound, 0, rate, 261.6, 0.1, 0.9);
    EXPECT_GT (c4, toneLevelDb (sound, 0, rate, 110.0, 0.1, 0.9) + 20.0);
    // Begins 0.3 s after the change of notes, which leaves the piano time to fade out under the
    // bass.
    const double a2 = toneLevelDb (sound, 0, rate, 110.0, 1.3, 1.9);
    EXPECT_GT (a2, toneLevelDb (sound, 0, rate, 261.6, 1.3, 1.9) + 20.0);
}

TEST_F (ArrangementEngineTest, MuteAndGainReachTheSoundAtTheNextBlock)
{
    const auto bass = arrangementOf ({ trackOf ({ { 0.0, 0xc0, 0, 0 } }),
                                       trackOf (joined ({ { { 0.0, 0xc1, 33, 0 } }, noteEvents (1, 45, 100, 0.0, 3.0) })) });
    ArrangementEngine engine (*setup, 2.0, false);
    ASSERT_TRUE (engine.open (bass, planOf (*bass)));
    device->record (2.0);
    engine.start (0.0);
    device->pump (94); // just past one second
    engine.setTrackMuted (1, true);
    device->pump (94);
    const auto sound = recordedWav (*device);
    // The mute is set between two pumps, so its place in the recording is known exactly: 94 * 512
    // = 48128 frames, or about 1.003 s.
    const double muteAt = 94.0 * block / rate;
    const double before = toneLevelDb (sound, 0, rate, 110.0, muteAt - 0.5, muteAt);
    // Skips two blocks, about 21 ms, so that the sound of the bass dying away is not measured as
    // sound after the mute.
    const double after = toneLevelDb (sound, 0, rate, 110.0, muteAt + 2.0 * block / rate, muteAt + 0.5);
    EXPECT_LT (after, before - 40.0) << "silent within two blocks";

    const double full = toneLevelDb (sounds (bass, 1.0), 0, rate, 110.0, 0.1, 0.9);
    const double quarter = toneLevelDb (sounds (bass, 1.0, [] (ArrangementEngine& e) { e.setTrackGain (1, 0.25f); }), 0, rate,
                                        110.0, 0.1, 0.9);
    // A quarter of the amplitude is 20 * log10 (0.25) = -12.04 dB. The tolerance leaves room for
    // the channel volume being sent in whole steps.
    EXPECT_NEAR (quarter - full, -12.0, 1.5);
}

TEST_F (ArrangementEngineTest, ALocateStrikesTheHeldNoteAgainAtOnce)
{
    const auto held = arrangementOf ({ trackOf (joined ({ { { 0.0, 0xc0, 0, 0 } }, noteEvents (0, 60, 100, 0.0, 6.0) })) });
    ArrangementEngine engine (*setup, 2.0, false);
    ASSERT_TRUE (engine.open (held, planOf (*held)));
    device->record (6.0);
    engine.start (0.0);
    device->pumpSeconds (3.0); // the piano note has all but died away
    // What has been recorded so far marks the moment of the locate in the recording, where the
    // timeline jumps from about 3 s to 4 s without a gap in the sound.
    const int locateAt = device->recording().getNumSamples();
    // Calling start while playing is the locate. Position 4.0 lies inside the note, which lasts
    // from 0 to 6 s, so no note-on of the programme follows and the strike has to come from the
    // restored state.
    engine.start (4.0);
    // Read before the next pump: the position moves at once, not with the following block.
    EXPECT_NEAR ((double) engine.playFrame() / rate, 4.0, 1e-9);
    device->pumpSeconds (0.5);
    const auto sound = recordedWav (*device);
    const double t = locateAt / rate;
    EXPECT_GT (toneLevelDb (sound, 0, rate, 261.6, t, t + 0.2), toneLevelDb (sound, 0, rate, 261.6, t - 0.2, t) + 10.0);
    EXPECT_GT (toneLevelDb (sound, 0, rate, 261.6, t, t + 0.2), toneLevelDb (sound, 0, rate, 261.6, 0.0, 0.2) - 6.0)
        << "as loud as the first strike";
}

TEST_F (ArrangementEngineTest, ALocateRestoresProgramsControllersAndHeldNotesExceptDrums)
{
    // At 3.0 s program 25 has replaced 24, key 60 is held until 5.0 s and key 64 has ended at 1.5
    // s. Drum key 42 on channel 9 also spans the position, but striking it again would add a beat
    // the programme does not have.
    const auto programme = arrangementOf ({
        trackOf (joined ({ { { 0.0, 0xc0, 24, 0 }, { 0.5, 0xb0, 7, 90 }, { 0.5, 0xb0, 10, 30 }, { 0.9, 0xc0, 25, 0 } },
                           noteEvents (0, 60, 100, 1.0, 5.0), noteEvents (0, 64, 100, 1.0, 1.5) })),
        trackOf (noteEvents (9, 42, 100, 1.0, 5.0)),
    });
    auto engine = fakeEngine();
    ASSERT_TRUE (engine->open (programme, planOf (*programme)));
    engine->start (3.0);
    device->pump (1);

    const auto programs = log.of (0xC0);
    ASSERT_EQ (programs.size(), 1u) << "only the latest program before the position";
    EXPECT_EQ (programs[0].data1, 25);
    const auto pans = log.of (0xB0, 10);
    ASSERT_EQ (pans.size(), 1u);
    EXPECT_EQ (pans[0].data2, 30);

    const auto notes = log.of (0x90);
    ASSERT_EQ (notes.size(), 1u) << "the held piano key, not the ended one nor the drum";
    EXPECT_EQ (notes[0].data1, 60);
    // The restored note belongs to the very start of the block, not to the offset of its original
    // strike at 1.0 s.
    EXPECT_EQ (notes[0].offset, 0);

    // Channel volumes go out scaled: 90 at full gain, and 100 on the drum channel.
    std::map<int, int> volumes;
    // The map keeps the last value per channel, which is the one that counts if a volume goes out
    // more than once. The drum track has no controller 7 of its own and so shows the starting
    // volume, 100.
    for (const auto& m : log.of (0xB0, 7))
        volumes[m.status & 0x0F] = m.data2;
    EXPECT_EQ (volumes[0], 90);
    EXPECT_EQ (volumes[9], 100);
}

TEST_F (ArrangementEngineTest, EventsGoOutAtTheirFrameAndLateOnesAreSkipped)
{
    // At 48 kHz, 0.01 s is frame 480, in the first block, and 0.02 s is frame 960, in the second
    // at offset 448. The strike at 0.5 s is frame 24000, far past the 1024 frames pumped here, so
    // a single note-on is expected.
    const auto programme = arrangementOf ({ trackOf (joined ({ noteEvents (0, 60, 100, 0.01, 0.02), noteEvents (0, 62, 100, 0.5, 0.6) })) });
    auto engine = fakeEngine();
    ASSERT_TRUE (engine->open (programme, planOf (*programme)));
    engine->start (0.0);
    device->pump (2);
    const auto ons = log.of (0x90);
    ASSERT_EQ (ons.size(), 1u);
    EXPECT_EQ (ons[0].offset, 480);
    EXPECT_EQ (log.of (0x80).at (0).offset, 960 - block);
    EXPECT_EQ (log.of (0x80).at (0).block, 1);
}

TEST_F (ArrangementEngineTest, TheChannelVolumeFollowsTheLouderTrackAndTheGroupRules)
{
    // Tracks 0 and 1 share channel 3; track 2 lies in group track 3, track 4 on its own.
    const auto programme = arrangementOf ({
        trackOf (noteEvents (3, 60, 100, 0.0, 9.0)), trackOf (noteEvents (3, 64, 100, 0.0, 9.0)),
        trackOf (noteEvents (5, 67, 100, 0.0, 9.0)), trackOf ({}), trackOf (noteEvents (6, 70, 100, 0.0, 9.0)),
    });
    auto engine = fakeEngine();
    ASSERT_TRUE (engine->open (programme, planOf (*programme)));
    // The place in the list is the track and the value is its group track, with -1 for none: track
    // 2 belongs to track 3.
    engine->setTrackParents ({ -1, -1, 3, -1, -1 });
    engine->start (0.0);
    // Lets the volumes of the start go out first, so that the steps below see the effect of their
    // own change and nothing else.
    device->pump (1);

    // Returns the volumes sent in the one block after the change. A channel missing from the map
    // got no message, which is how a volume that did not change shows.
    auto volumesAfter = [&] (const std::function<void()>& change) {
        log.clear();
        change();
        device->pump (1);
        std::map<int, int> v;
        for (const auto& m : log.of (0xB0, 7))
            v[m.status & 0x0F] = m.data2;
        return v;
    };

    auto v = volumesAfter ([&] { engine->setTrackGain (0, 0.25f); });
    EXPECT_EQ (v.count (3), 0u) << "track 1 still plays channel 3 at full gain";
    v = volumesAfter ([&] { engine->setTrackGain (1, 0.25f); });
    EXPECT_EQ (v[3], 50) << "now the louder of the two is a quarter: 100 x sqrt (0.25)";

    v = volumesAfter ([&] { engine->setTrackMuted (3, true); });
    EXPECT_EQ (v[5], 0) << "muting the group mutes its member";
    EXPECT_EQ (v.count (6), 0u);

    // Both changes fall between the same two blocks, so the engine acts on their sum. Had the mute
    // stayed, the group's member would remain silent in spite of the solo.
    v = volumesAfter ([&] {
        engine->setTrackMuted (3, false);
        engine->setTrackSolo (3, true);
    });
    EXPECT_EQ (v[5], 100) << "the member of a soloed group plays";
    EXPECT_EQ (v[3], 0);
    EXPECT_EQ (v[6], 0);

    v = volumesAfter ([&] { engine->setTrackParents ({ -1, -1, -1, -1, -1 }); });
    EXPECT_EQ (v[5], 0) << "out of the group, it is not soloed any more";

    // The solo on track 3 was never taken back, so returning track 2 to the group is enough to let
    // it play again.
    v = volumesAfter ([&] { engine->setTrackParent (2, 3); });
    EXPECT_EQ (v[5], 100);

    engine->setTrackGain (99, 0.0f); // beyond the tracks: ignored
    engine->setTrackParent (-1, 0);
}

TEST_F (ArrangementEngineTest, AProgrammeWithoutNotesEndsAfterTheReleaseButALoopNeverEnds)
{
    auto engine = fakeEngine();
    // The single event is at 0.0 s, so the 1.5 s release is counted from there: still playing at
    // 1.4 s, over at 1.6 s.
    const auto silent = arrangementOf ({ trackOf ({ { 0.0, 0xc0, 5, 0 } }) });
    ASSERT_TRUE (engine->open (silent, planOf (*silent)));
    engine->start (0.0);
    device->pumpSeconds (1.4);
    EXPECT_TRUE (engine->isPlaying());
    device->pumpSeconds (0.2);
    EXPECT_FALSE (engine->isPlaying());

    const auto phrase = arrangementOf ({ trackOf (joined ({ noteEvents (0, 60, 100, 0.25, 0.5) })) });
    auto looping = fakeEngine();
    looping->setLoopSeconds (1.0);
    ASSERT_TRUE (looping->open (phrase, planOf (*phrase)));
    // Both engines write to the same log, so what the first one sent and what open sent is dropped
    // before the strikes are counted.
    log.clear();
    looping->start (0.0);
    // 4.5 s covers four whole passes and the first half of a fifth, which gives strikes at 0.25,
    // 1.25, 2.25, 3.25 and 4.25 s.
    device->pumpSeconds (4.5);
    EXPECT_TRUE (looping->isPlaying());
    std::vector<double> strikes;
    for (const auto& m : log.of (0x90))
        strikes.push_back ((m.block * block + m.offset) / rate);
    // The size is asserted, not just expected, as the loop below would otherwise compare strikes
    // of the wrong passes. The first strike, at frame 12000, is logged as block 23 with offset
    // 224.
    ASSERT_EQ (strikes.size(), 5u);
    for (std::size_t i = 0; i < strikes.size(); ++i)
        EXPECT_NEAR (strikes[i], 0.25 + (double) i, 1.0 / rate);
}

TEST_F (ArrangementEngineTest, ABlockLargerThanPreparedIsSilentButTimeMovesOn)
{
    auto engine = fakeEngine();
    const auto programme = arrangementOf ({ trackOf (noteEvents (0, 60, 100, 0.0, 9.0)) });
    ASSERT_TRUE (engine->open (programme, planOf (*programme)));
    device->record (1.0);
    engine->start (0.0);
    device->pump (1);
    // The device was set up for 512 frames, and this block brings 4096 of them at once. The normal
    // blocks around it show that the engine recovers by itself.
    device->pump (1, 4096);
    device->pump (1);
    EXPECT_EQ (engine->playFrame(), 2 * block + 4096);
    const auto sound = device->recording();
    EXPECT_GT (sound.getMagnitude (0, 0, block), 0.1f);
    // Exactly zero over frames 512 to 4607: the big block is cleared whole, not filled for its
    // first 512 frames.
    EXPECT_EQ (sound.getMagnitude (0, block, 4096), 0.0f);
    EXPECT_GT (sound.getMagnitude (0, block + 4096, block), 0.1f);
}

TEST_F (ArrangementEngineTest, ADeviceRateChangeKeepsThePositionAndRestoresTheState)
{
    auto engine = fakeEngine();
    const auto programme = arrangementOf ({ trackOf (joined ({ { { 0.0, 0xc0, 40, 0 } }, noteEvents (0, 60, 100, 0.0, 9.0) })) });
    ASSERT_TRUE (engine->open (programme, planOf (*programme)));
    engine->start (0.0);
    device->pumpSeconds (1.0);
    // Kept in seconds, because the same moment has another frame number at the new rate: frame
    // 48000 at 48 kHz becomes 44100 at 44.1 kHz.
    const double before = (double) engine->playFrame() / engine->sampleRate();
    // Without this the program and note of the first start would be counted together with the
    // restored ones.
    log.clear();
    device->changeRateBySelf (44100.0);
    EXPECT_EQ (engine->sampleRate(), 44100.0);
    // One frame of tolerance covers the rounding of the position to a whole frame at the new rate.
    EXPECT_NEAR ((double) engine->playFrame() / 44100.0, before, 1.0 / 44100.0);
    EXPECT_TRUE (engine->isPlaying());
    EXPECT_EQ (log.of (0xC0).size(), 1u) << "the program is set again";
    EXPECT_EQ (log.of (0x90).size(), 1u) << "and the held note struck again";
}

TEST_F (ArrangementEngineTest, OpenFailsWithoutADeviceAndForAnEmptyProgramme)
{
    auto engine = fakeEngine();
    EXPECT_FALSE (engine->open (nullptr, {}));
    // A missing programme makes open fail without an error text; the missing device further down
    // does leave one.
    EXPECT_EQ (engine->pendingError(), "");
    const auto programme = arrangementOf ({ trackOf (noteEvents (0, 60, 100, 0.0, 1.0)) });
    auto plan = planOf (*programme);
    // A negative device count stands for a plan that cannot be played, and open has to turn it
    // down although the programme is good.
    plan.devices = -1;
    EXPECT_FALSE (engine->open (programme, plan));

    tonvik::test::SettingsLibrary other;
    auto silent = tonvik::test::offlineSetup (other.config, nullptr, {});
    ArrangementEngine lonely (*silent, 2.0, false);
    EXPECT_FALSE (lonely.open (programme, planOf (*programme)));
    EXPECT_EQ (lonely.pendingError(), "audio_device_required");
    // Start after a failed open must do nothing, so that a caller who ignores the result does not
    // get a running engine.
    lonely.start (0.0);
    EXPECT_FALSE (lonely.isPlaying());
}

TEST_F (ArrangementEngineTest, WhileTheRingsFillBlocksStaySilentAndThePositionHolds)
{
    // Declared before the engine and the mix, so it is destroyed after them. The section's open
    // function refers to it and may still be waiting.
    juce::WaitableEvent release;
    auto section = tonvik::test::sectionOf (1, 0.0, 1.0, 0.0, 1.0, tonvik::test::sineWav (rate, 1000.0, 1.0));
    auto open = section.open;
    section.open = [open, &release] {
        // The limit of 10 s lets a failing test come to an end instead of hanging.
        release.wait (10000);
        return open();
    };
    const auto programme = arrangementOf ({ trackOf (noteEvents (0, 60, 100, 0.0, 1.0)), trackOf ({}) },
                                          { tonvik::test::programmeSectionOf (section) });
    auto engine = fakeEngine();
    ASSERT_TRUE (engine->open (programme, planOf (*programme)));
    auto mix = std::make_unique<ArrangementAudioMix>();
    // The sections go in while the test still owns the mix; the move hands it to the engine and
    // leaves this pointer empty.
    mix->setSections ({ section });
    engine->setAudioMix (std::move (mix));
    device->record (2.0);
    engine->start (0.0);
    // 20 blocks are about 213 ms in which a running engine would long since have sent the note at
    // 0.0 s.
    device->pump (20);
    EXPECT_EQ (engine->playFrame(), 0);
    EXPECT_TRUE (log.of (0x90).empty()) << "no note goes out before the audio can follow";
    EXPECT_EQ (device->recording().getMagnitude (0, 0, 20 * block), 0.0f);

    release.signal();
    // Pumps one block at a time and stops as soon as the position moves, since how long the rings
    // take to fill depends on other threads.
    ASSERT_TRUE (tonvik::test::pumpMessagesUntil ([&] {
        device->pump (1);
        return engine->playFrame() > 0;
    }));
    tonvik::test::pumpPaced (*device, 0.5);
    // One strike in all: the note at 0.0 s was held back, not lost and not sent twice.
    EXPECT_EQ (log.of (0x90).size(), 1u);
    EXPECT_EQ (engine->takeAudioUnderrunCount(), 0);
}

TEST_F (ArrangementEngineTest, AudioClipsSoundFromTheirBeatOnTheDeviceRate)
{
    // A second of 1 kHz at 44.1 kHz at beat 4 of 120 BPM.
    auto section = tonvik::test::sectionOf (0, 2.0, 3.0, 0.0, 1.0, tonvik::test::sineWav (44100.0, 1000.0, 1.0));
    const auto programme = arrangementOf ({ trackOf ({}) }, { tonvik::test::programmeSectionOf (section) });
    ArrangementEngine engine (*setup, 2.0, false);
    ASSERT_TRUE (engine.open (programme, planOf (*programme)));
    auto mix = std::make_unique<ArrangementAudioMix>();
    mix->setSections ({ section });
    engine.setAudioMix (std::move (mix));
    device->record (4.0);
    engine.start (0.0);
    ASSERT_TRUE (tonvik::test::pumpPaced (*device, 3.5));
    const auto sound = recordedWav (*device);
    // Recording starts with the silent blocks of the prefill: find the first sound.
    int first = 0;
    while (first < sound.getNumSamples() && sound.getSample (0, first) == 0.0f)
        ++first;
    // The device recorded more frames than the engine played, and the difference is the time it
    // waited for the rings. Taking it off turns a place in the recording into a place on the
    // timeline.
    const int silentPrefill = sound.getNumSamples() - (int) std::llround (engine.playFrame());
    EXPECT_NEAR ((first - silentPrefill) / rate, 2.0, 0.001);
    const double t = (double) silentPrefill / rate;
    // 1088.4 Hz is 1000 * 48000 / 44100, the pitch the clip would have if its samples were played
    // at the device rate without conversion.
    EXPECT_GT (toneLevelDb (sound, 0, rate, 1000.0, t + 2.1, t + 2.9), toneLevelDb (sound, 0, rate, 1088.4, t + 2.1, t + 2.9) + 20.0);
    EXPECT_EQ (engine.takeAudioUnderrunCount(), 0);
    EXPECT_EQ (engine.takeAudioFailureCount(), 0);
}

TEST_F (ArrangementEngineTest, AsManyStretchedClipsAsMayRunAtOnceAllSound)
{
    // Each track a tone of its own at 44.1 kHz, slowed down without changing its pitch.
    std::vector<ArrangementAudioSourceSection> sections;
    std::vector<ArrangementAudioSection> programmeSections;
    std::vector<ArrangementTrackProgramme> tracks;
    for (int t = 0; t < arrangementMaxStretchers; ++t)
    {
        // 1.2 s of source is spread over 1.5 s of timeline, so it runs at 0.8 of its speed. The
        // tones lie 25 Hz apart, beginning at 200 Hz.
        sections.push_back (tonvik::test::sectionOf (t, 0.0, 1.5, 0.0, 1.2, tonvik::test::sineWav (44100.0, 200.0 + 25.0 * t, 1.5)));
        programmeSections.push_back (tonvik::test::programmeSectionOf (sections.back()));
        tracks.push_back (trackOf ({}));
    }
    const auto programme = arrangementOf (std::move (tracks), std::move (programmeSections));
    ArrangementEngine engine (*setup, 2.0, false);
    ASSERT_TRUE (engine.open (programme, planOf (*programme)));
    auto mix = std::make_unique<ArrangementAudioMix>();
    mix->setSections (sections);
    // Asked before the move below, after which the pointer is empty.
    EXPECT_GT (mix->laneCount(), 1) << "more stretchers than one thread keeps up with";
    engine.setAudioMix (std::move (mix));
    device->record (2.0);
    engine.start (0.0);
    // Play begins once every ring holds its first two seconds.
    ASSERT_TRUE (tonvik::test::pumpMessagesUntil ([&] {
        device->pump (1);
        return engine.playFrame() > 0;
    }));
    ASSERT_TRUE (tonvik::test::pumpPaced (*device, 1.4));

    // Peaks are read per track, so one silent clip cannot hide behind the others in the sum.
    for (int t = 0; t < arrangementMaxStretchers; ++t)
        EXPECT_GT (engine.takeTrackPeak ((std::size_t) t), 0.3f) << "track " << t;
    EXPECT_EQ (engine.takeTooManyStretchedCount(), 0);
    EXPECT_EQ (engine.takeAudioFailureCount(), 0);
}

TEST_F (ArrangementEngineTest, GeneratorsRenderedSideBySideSoundTheSameAsOnOneThread)
{
    // Four generators, each with its own program, chords, a bend and volume moves; drums on the last.
    std::vector<ArrangementTrackProgramme> tracks;
    for (std::uint8_t t = 0; t < 4; ++t)
    {
        const auto channel = (std::uint8_t) (t == 3 ? 9 : t);
        std::vector<PlayEvent> events { { 0.0, (std::uint8_t) (0xc0 | channel), (std::uint8_t) (t * 24), 0 } };
        for (int step = 0; step < 12; ++step)
        {
            // The 13 ms shift per track keeps the four generators from getting their events at the
            // same frames.
            const double at = step * 0.2 + t * 0.013;
            // Adding 0 to 6 gives keys 48 to 54, 55 to 61 and 64 to 70, so the three chord notes
            // never share a key. Chords last 0.35 s and start every 0.2 s, so they overlap their
            // neighbours, but neighbours differ in key and no note-off ends a newer note.
            for (const std::uint8_t key : { 48, 55, 64 })
                for (const auto& e : noteEvents (channel, (std::uint8_t) (key + (step + t) % 7), 100, at, at + 0.35))
                    events.push_back (e);
            events.push_back ({ at + 0.05, (std::uint8_t) (0xb0 | channel), 7, (std::uint8_t) (60 + step * 5) });
            // The second data byte is the coarse part of the bend, with 64 as the centre, so the
            // bend climbs from none at step 0 to 75 at step 11.
            events.push_back ({ at + 0.1, (std::uint8_t) (0xe0 | channel), 0, (std::uint8_t) (64 + step) });
        }
        tracks.push_back (trackOf (std::move (events)));
    }
    const auto programme = arrangementOf (std::move (tracks));
    const auto plan = planOf (*programme, 1);
    // With fewer than four generators the comparison would say little about rendering them side by
    // side.
    ASSERT_EQ (plan.devices, 4);

    auto rendered = [&] (int mostThreads) {
        ArrangementEngine engine (*setup, 2.0, false);
        // Set before open, so the limit is known when the engine gets ready to play.
        engine.setMostRenderThreads (mostThreads);
        EXPECT_TRUE (engine.open (programme, plan));
        engine.start (0.0);
        // Rounded down to whole blocks: 144000 / 512 gives 281. The last chord ends at about 2.59
        // s and so still fits.
        const int blocks = (int) (3.0 * rate / block);
        juce::AudioBuffer<float> out (2, blocks * block);
        for (int b = 0; b < blocks; ++b)
        {
            float* channels[2] { out.getWritePointer (0, b * block), out.getWritePointer (1, b * block) };
            // Calls the engine directly, so both runs get the same blocks in the same order, with
            // nothing but the number of threads to tell them apart.
            engine.audioDeviceIOCallbackWithContext (nullptr, 0, channels, 2, block, {});
        }
        engine.detachCallback();
        return out;
    };

    const auto oneThread = rendered (1);
    const auto sideBySide = rendered (0);
    EXPECT_GT (oneThread.getMagnitude (0, 0, oneThread.getNumSamples()), 0.01f) << "it did play";
    for (int c = 0; c < 2; ++c)
    {
        int firstDifference = -1;
        for (int i = 0; i < oneThread.getNumSamples() && firstDifference < 0; ++i)
            if (std::memcmp (oneThread.getReadPointer (c, i), sideBySide.getReadPointer (c, i), sizeof (float)) != 0)
                firstDifference = i;
        EXPECT_EQ (firstDifference, -1) << "channel " << c;
    }
}
