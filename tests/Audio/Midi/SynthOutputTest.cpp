/*
 * Plays clip programmes through SynthOutput on an offline audio device and judges the result by
 * the level, pitch and spectrum of the recording. A test opens an output, starts recording on the
 * device, starts a programme and then pumps the device by hand, so playback moves on only while a
 * test pumps. The fixture selects the test sound font first and then builds the setup, which the
 * outputs of a test share. A test that changes the rate or the device has to fetch the device
 * again from the setup, because the pointer it held belongs to the earlier state.
 */
#include "Audio/ArrangementFixtures.h"
#include "Audio/ClipFixtures.h"
#include "Audio/AudioTestSupport.h"
#include "Audio/SoundChecks.h"
#include "Audio/SoundFontUses.h"
#include "Audio/TestSoundFont.h"

#include "Audio/Arrangement/ArrangementEngine.h"
#include "Audio/Midi/SynthOutput.h"
#include "Audio/Players/TestTone.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
using tonvik::test::programmeOf;
using tonvik::test::offlineDevice;
using tonvik::test::recordedWav;
using tonvik::test::toneLevelDb;
using tonvikAudio::ClipProgramme;
using tonvikAudio::PlayEvent;

// The level measurements take this rate along with each recording, so it has to match the rate the
// offline device runs at. The test that switches to 44100 Hz passes its own rate instead.
constexpr double rate = 48000.0;

struct SynthOutputTest : ::testing::Test
{
    // A failed check on the settings returns before `setup` is built. Two device names are
    // registered so that a test can switch from one to the other.
    void SetUp() override
    {
        tonvik::test::useTestSoundFont();
        ASSERT_EQ (settings.opened, "");
        setup = tonvik::test::offlineSetup (settings.config, &type, { "Offline output", "Offline output 2" });
    }

    /** Plays `programme` on a fresh output for `seconds` and returns what sounded. */
    juce::AudioBuffer<float> play (std::shared_ptr<const ClipProgramme> programme, double seconds, double start = 0.0,
                                   bool loop = false)
    {
        // A new output for each call keeps held notes and controller values of one recording out
        // of the next, which lets a test compare two calls directly. Recording begins before the
        // start so that the first frames are captured, and it is given one second more than will
        // be pumped.
        SynthOutput output (*setup);
        EXPECT_EQ (output.open(), "");
        auto* device = offlineDevice (*setup);
        device->record (seconds + 1.0);
        output.start (std::move (programme), start, loop);
        EXPECT_TRUE (device->pumpSeconds (seconds));
        output.stop();
        return recordedWav (*device);
    }

    // `setup` is built from this object's config. Members are destroyed in reverse order, so the
    // setup goes first and the settings outlive it; keep this order.
    tonvik::test::SettingsLibrary settings;
    OfflineAudioDeviceType* type = nullptr;
    std::unique_ptr<AudioSetup> setup;
};
} // namespace

TEST_F (SynthOutputTest, NothingSoundsBeforeASuccessfulOpenOrWithoutAProgramme)
{
    SynthOutput output (*setup);
    EXPECT_EQ (output.name(), "Built-in sound generator");
    EXPECT_EQ (output.kind(), OutputKind::soundGenerator);
    // A start before open() is ignored, not remembered: the later open() must not bring this
    // programme to life, as the silent recording below confirms.
    output.start (tonvikAudio::buildTestTone(), 0.0, false);
    EXPECT_FALSE (output.isPlaying()) << "not opened yet";

    ASSERT_EQ (output.open(), "");
    // A null programme is accepted on an open output and leaves it idle.
    output.start (nullptr, 0.0, false);
    EXPECT_FALSE (output.isPlaying());
    auto* device = offlineDevice (*setup);
    device->record (1.0);
    device->pumpSeconds (0.5);
    EXPECT_EQ (device->recording().getMagnitude (0, device->recording().getNumSamples()), 0.0f);

    tonvik::test::SettingsLibrary other;
    // With an empty device list open() returns its error text, and a start after that failure has
    // no effect either.
    auto silent = tonvik::test::offlineSetup (other.config, nullptr, {});
    SynthOutput failed (*silent);
    EXPECT_EQ (failed.open(), "No audio output device is available");
    failed.start (tonvikAudio::buildTestTone(), 0.0, false);
    EXPECT_FALSE (failed.isPlaying());
}

TEST_F (SynthOutputTest, TheTestToneSoundsItsChordAndEndsAfterItsRelease)
{
    SynthOutput output (*setup);
    ASSERT_EQ (output.open(), "");
    auto* device = offlineDevice (*setup);
    device->record (3.0);
    output.start (tonvikAudio::buildTestTone(), 0.0, false);
    // The chord lasts 1.0 s and its release is given 1.5 s, so playing ends at 2.5 s. Pumping to
    // 2.4 s stops just short of that, and 0.2 s more passes it.
    device->pumpSeconds (2.4);
    EXPECT_TRUE (output.isPlaying()) << "the release of the one-second chord still sounds";
    device->pumpSeconds (0.2);
    EXPECT_FALSE (output.isPlaying()) << "1.5 s after the end";
    const auto sound = recordedWav (*device);

    // These are the pitches of C4, E4 and G4. The window from 0.1 to 0.9 s lies inside the
    // one-second chord, which keeps the attack and the note-off out of the measurement.
    const double c = toneLevelDb (sound, 0, rate, 261.6, 0.1, 0.9);
    const double e = toneLevelDb (sound, 0, rate, 329.6, 0.1, 0.9);
    const double g = toneLevelDb (sound, 0, rate, 392.0, 0.1, 0.9);
    const double strongest = std::max ({ c, e, g });
    for (const double tone : { c, e, g })
        EXPECT_GT (tone, strongest - 10.0);
    // 300 and 355 Hz lie between the chord's tones. Levels 30 dB down there show three separate
    // pitches; noise spread over the whole range would pass the check above but not this one.
    EXPECT_LT (toneLevelDb (sound, 0, rate, 300.0, 0.1, 0.9), strongest - 30.0);
    EXPECT_LT (toneLevelDb (sound, 0, rate, 355.0, 0.1, 0.9), strongest - 30.0);
}

TEST_F (SynthOutputTest, ChannelTenPlaysDrumsThroughTheSetUpOfEveryProgramme)
{
    // The channel goes into the low four bits of each status byte: channel 9 gives 0xb9, 0xc9,
    // 0x99 and 0x89. Before the note come a controller reset (121), bank select 0 (controllers 0
    // and 32) and program 0, and this set-up must not turn the drum channel into a piano.
    auto hiHat = [this] (std::uint8_t channel) {
        const auto b = (std::uint8_t) (0xb0 | channel);
        return play (programmeOf ({ { 0.0, b, 121, 0 },
                                    { 0.0, b, 0, 0 },
                                    { 0.0, b, 32, 0 },
                                    { 0.0, (std::uint8_t) (0xc0 | channel), 0, 0 },
                                    { 0.0, (std::uint8_t) (0x90 | channel), 42, 110 },
                                    { 0.2, (std::uint8_t) (0x80 | channel), 42, 0 } },
                                  0.2),
                     0.3);
    };
    // Key 42 is the closed hi-hat in the General MIDI drum map and a low F sharp of about 92 Hz on
    // a melodic channel. The share of sound above 4000 Hz therefore tells the two apart.
    EXPECT_GT (tonvik::test::highShare (hiHat (9), 0, rate, 4000.0, 0.0, 0.3), 0.5) << "a hi-hat on channel 10";
    EXPECT_LT (tonvik::test::highShare (hiHat (0), 0, rate, 4000.0, 0.0, 0.3), 0.5) << "a low piano key on channel 1";
}

TEST_F (SynthOutputTest, ChannelVolumeFollowsTheSquareLaw)
{
    // The volume controller precedes the note at the same time 0.0, so the order in the list
    // matters. Key 69 is the A at 440 Hz.
    auto level = [this] (std::uint8_t volume) {
        const auto sound = play (programmeOf ({ { 0.0, 0xb0, 7, volume }, { 0.0, 0x90, 69, 100 }, { 1.0, 0x80, 69, 0 } }, 1.0), 1.0);
        return toneLevelDb (sound, 0, rate, 440.0, 0.1, 0.9);
    };
    // Under a square law the gain is (50/100)² = 0.25, which is about -12 dB. A linear law would
    // give only -6 dB and fall outside the tolerance.
    EXPECT_NEAR (level (50) - level (100), -12.0, 1.5);
}

TEST_F (SynthOutputTest, TheGeneratorVolumeScalesWhatSounds)
{
    // The volume belongs to the shared setup and outlasts a call, so each call sets its own value
    // before it plays. The two calls below may therefore run in either order.
    auto level = [this] (float volume) {
        setup->setVolume (volume);
        return tonvik::test::rmsDb (play (tonvikAudio::buildTestTone(), 1.0), 0, rate, 0.1, 0.9);
    };
    // This volume is a plain factor on the samples: 0.25 against 1.0 is about -12 dB.
    EXPECT_NEAR (level (0.25f) - level (1.0f), 20.0 * std::log10 (0.25), 0.3);
}

TEST_F (SynthOutputTest, AStartInsideTheClipAppliesTheControllersInForceBeforeTheNote)
{
    // Loud at first, silenced at 1 s; the note at 3 s stays silent only if that state arrives.
    const auto clip = programmeOf ({ { 0.0, 0xc0, 0, 0 },
                                     { 0.0, 0xb0, 7, 127 },
                                     { 1.0, 0xb0, 7, 0 },
                                     { 3.0, 0x90, 69, 100 },
                                     { 4.0, 0x80, 69, 0 } },
                                   4.0);
    // Playing 1.0 s from 2.5 s covers the clip from 2.5 to 3.5 s, so the note at 3.0 s falls 0.5 s
    // into the recording. Both controller events lie before the start.
    const auto fromInside = play (clip, 1.0, 2.5);
    EXPECT_LT (fromInside.getMagnitude (0, 0, fromInside.getNumSamples()), 1.0e-4f);

    // The counterpart, silent first and loud from 1 s: it shows that the latest value wins, and
    // that the silence above is not just a note that never played.
    const auto loud = programmeOf ({ { 0.0, 0xb0, 7, 0 }, { 1.0, 0xb0, 7, 127 }, { 3.0, 0x90, 69, 100 }, { 4.0, 0x80, 69, 0 } }, 4.0);
    const auto sounding = play (loud, 1.0, 2.5);
    // The window opens at 0.55 s, just after the note begins at 0.5 s.
    EXPECT_GT (toneLevelDb (sounding, 0, rate, 440.0, 0.55, 0.95), toneLevelDb (sounding, 0, rate, 300.0, 0.55, 0.95) + 30.0);
}

TEST_F (SynthOutputTest, TheSameDeviceAtAnotherRateContinuesAndAnotherDeviceStops)
{
    // Rebuilding the generator for the new rate ends sounding notes; the next ones play.
    std::vector<PlayEvent> notes { { 0.0, 0xc0, 19, 0 } };
    // A note every 0.25 s, each held for 0.2 s. The last one ends at 1.95 s, inside the two-second
    // loop.
    for (int i = 0; i < 8; ++i)
    {
        notes.push_back ({ i * 0.25, 0x90, 69, 100 });
        notes.push_back ({ i * 0.25 + 0.2, 0x80, 69, 0 });
    }
    const auto held = programmeOf (notes, 2.0, 2.0);
    SynthOutput output (*setup);
    ASSERT_EQ (output.open(), "");
    output.start (held, 0.0, true);
    ASSERT_TRUE (offlineDevice (*setup)->pumpSeconds (0.3));

    ASSERT_EQ (setup->chooseSampleRate (44100.0), "");
    // Fetched again after the change of rate, since the earlier device may have been replaced.
    auto* device = offlineDevice (*setup);
    ASSERT_EQ (device->getCurrentSampleRate(), 44100.0);
    EXPECT_TRUE (output.isPlaying());
    // Playback had reached 0.3 s. If it carries on from there, the measured window spans about 0.4
    // to 0.8 s of the clip and contains the notes that begin at 0.5 and 0.75 s.
    device->record (1.0);
    device->pumpSeconds (0.6);
    const auto after = device->recording();
    EXPECT_GT (toneLevelDb (after, 0, 44100.0, 440.0, 0.1, 0.5), toneLevelDb (after, 0, 44100.0, 480.0, 0.1, 0.5) + 20.0)
        << "still the organ's A, at the new rate";

    // Unlike a new rate, another device ends playback, and nothing of the loop may reach the new
    // device.
    ASSERT_EQ (setup->chooseDevice ("Offline output 2"), "");
    EXPECT_FALSE (output.isPlaying());
    auto* other = offlineDevice (*setup);
    other->record (1.0);
    other->pumpSeconds (0.3);
    EXPECT_EQ (other->recording().getMagnitude (0, other->recording().getNumSamples()), 0.0f);
}

TEST_F (SynthOutputTest, ABlockLongerThanTheDeviceBufferIsSilentAndReportedOnce)
{
    SynthOutput output (*setup);
    ASSERT_EQ (output.open(), "");
    auto* device = offlineDevice (*setup);
    output.start (tonvikAudio::buildTestTone(), 0.0, false);
    device->record (1.0);
    // One block of 2048 frames, more than the output was prepared for. Two more follow, and the
    // three together leave a single pending error, which the first take clears.
    ASSERT_TRUE (device->pump (1, 2048));
    EXPECT_EQ (device->recording().getMagnitude (0, 2048), 0.0f);
    device->pump (2, 2048);
    EXPECT_EQ (output.takePendingError(), SystemSynth::blockTooLongError);
    EXPECT_EQ (output.takePendingError(), 0);
}

TEST_F (SynthOutputTest, ItsGeneratorPlaysAFontNoArrangementGeneratorPlays)
{
    // A clip press opens the output while an arrangement still plays, and a change of the MIDI
    // setting drops it before the arrangement stops. Setting up or freeing a generator counts
    // the uses of its font's presets and samples without atomics, so that font must not be one
    // the audio thread renders at the same time.
    std::vector<tonvikAudio::ArrangementTrackProgramme> tracks;
    for (std::uint8_t t = 0; t < 4; ++t)
        tracks.push_back (tonvik::test::trackOf (tonvik::test::noteEvents (t, (std::uint8_t) (60 + t), 100, 0.0, 1.0)));
    const auto arrangement = tonvik::test::arrangementOf (std::move (tracks));
    // The plan has to hold several generators, or the comparison of fonts below would cover just
    // one of them.
    const auto plan = tonvik::test::planOf (*arrangement, 1);
    ASSERT_EQ (plan.devices, 4) << "one generator per render lane";

    // Created before the engine opens so that it sees the fonts the arrangement uses. The take()
    // after the first pumping separates these from the fonts used when the output opens.
    tonvik::test::SoundFontUses uses;
    tonvikAudio::ArrangementEngine engine (*setup, 2.0, false);
    ASSERT_TRUE (engine.open (arrangement, plan));
    engine.start (0.0);
    ASSERT_TRUE (offlineDevice (*setup)->pumpSeconds (0.1));
    const auto arrangementFonts = uses.take();
    // An empty set would let the final check pass without comparing anything.
    ASSERT_FALSE (arrangementFonts.empty());

    SynthOutput output (*setup);
    ASSERT_EQ (output.open(), "");
    const auto clipFonts = uses.take();
    ASSERT_EQ (clipFonts.size(), 1u);
    EXPECT_EQ (arrangementFonts.count (*clipFonts.begin()), 0u);
}

TEST (SynthOutputLevel, TheTestTonePeaksWellBelowFullScaleOnTheDefaultFont)
{
    const char* font = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    if (! juce::File (font).existsAsFile())
        GTEST_SKIP() << "the default General MIDI font is not installed";
    // Replaces the small test font by the installed one, and has to come before the output opens.
    tonvik::test::useTestSoundFont (font);
    tonvik::test::SettingsLibrary settings;
    ASSERT_EQ (settings.opened, "");
    auto setup = tonvik::test::offlineSetup (settings.config);
    SynthOutput output (*setup);
    ASSERT_EQ (output.open(), "");
    auto* device = offlineDevice (*setup);
    device->record (3.0);
    output.start (tonvikAudio::buildTestTone(), 0.0, false);
    // 2.5 s covers the one-second chord and its whole release, so the peak is that of the complete
    // sound.
    device->pumpSeconds (2.5);
    const auto sound = device->recording();
    const double peak = std::max (tonvik::test::peakDb (sound, 0), tonvik::test::peakDb (sound, 1));
    // The louder channel must peak between about 0.25 and 0.71 of full scale: clearly audible,
    // with room left below clipping.
    EXPECT_GT (peak, -12.0);
    EXPECT_LT (peak, -3.0);
}
