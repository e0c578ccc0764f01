/*
 * Drives SystemSynth directly, without an audio device: a test prepares it, queues MIDI messages
 * with a frame offset, renders blocks into a buffer and inspects the samples. A message waits in
 * the queue until the next render, which empties the queue. Failures while rendering are not
 * returned but left as a code for takePendingError, which hands it out once. The sound font is
 * chosen for the whole process and generators share it, so a test that makes sound selects its
 * font before it prepares.
 */
#include "Audio/SoundChecks.h"
#include "Support/LogCapture.h"
#include "Support/TestSupport.h"
#include "Audio/TestSoundFont.h"

#include "Audio/Midi/GmSoundFont.h"
#include "Audio/Midi/SystemSynth.h"

#include <cstring>

#include <gtest/gtest.h>

namespace
{
using tonvik::test::toneLevelDb;

constexpr double rate = 48000.0;
constexpr int block = 512;

/** Renders `seconds` of the generator in blocks of `block` frames, with `midi` queued at
    the start of the first block. */
juce::AudioBuffer<float> renderSeconds (SystemSynth& synth, double seconds, int channels = 2)
{
    const int total = (int) (seconds * rate);
    juce::AudioBuffer<float> out (channels, total);
    // The last block is cut to what remains: 0.1 s is 4800 frames, nine blocks of 512 and one of
    // 192. No block exceeds the prepared size, so none is refused as too long.
    for (int start = 0; start < total; start += block)
        synth.render (out, start, std::min (block, total - start));
    return out;
}

// Gives each test a generator already prepared for `rate` and `block`; the font is selected first
// because prepare() needs it.
struct SystemSynthPrepared : ::testing::Test
{
    void SetUp() override
    {
        tonvik::test::useTestSoundFont();
        ASSERT_EQ (synth.prepare (rate, block), "");
    }

    SystemSynth synth;
};
} // namespace

TEST (SystemSynth, PrepareTakesTheRateAndBlockSizeWithinItsLimits)
{
    tonvik::test::useTestSoundFont();
    // `rate` and `blockSize` are what is asked for, the `used` fields what the generator reports
    // afterwards. An empty `error` means that it is ready.
    struct Case
    {
        double rate;
        int blockSize;
        double usedRate;
        int usedFrames;
        const char* error;
    };
    // A rate of zero or less falls back to 44100, and a block below 32 frames is raised to 32, so
    // 16 becomes 32 while 33 stays. 192000 and 4000 Hz are refused, yet the generator still
    // reports the values it was asked for.
    const Case cases[] = {
        { 0.0, 16, 44100.0, 32, "" },
        { -5.0, 0, 44100.0, 32, "" },
        { 48000.0, 33, 48000.0, 33, "" },
        { 48000.0, 32, 48000.0, 32, "" },
        { 96000.0, 4096, 96000.0, 4096, "" },
        { 192000.0, 512, 192000.0, 512, SystemSynth::formatRejectedText },
        { 4000.0, 512, 4000.0, 512, SystemSynth::formatRejectedText },
    };
    for (const auto& c : cases)
    {
        SystemSynth synth;
        EXPECT_EQ (synth.prepare (c.rate, c.blockSize), juce::String (c.error)) << c.rate;
        EXPECT_EQ (synth.isReady(), juce::String (c.error).isEmpty()) << c.rate;
        EXPECT_EQ (synth.currentSampleRate(), c.usedRate) << c.rate;
        EXPECT_EQ (synth.maximumBlockSize(), c.usedFrames) << c.rate;
    }
}

TEST (SystemSynth, SilenceAndNoErrorBeforePrepare)
{
    SystemSynth synth;
    // Messages sent before prepare() are neither played nor reported as an error.
    synth.sendMidi (0x90, 60, 100, 0);
    synth.allNotesOff();
    juce::AudioBuffer<float> out (2, block);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (out.getWritePointer (c), 0.5f, block);
    // The buffer was filled with 0.5, so the silence has to be written by render() itself. Merely
    // returning early would leave the old samples to be heard.
    synth.render (out, 0, block);
    EXPECT_EQ (out.getMagnitude (0, block), 0.0f);
    EXPECT_TRUE (out.hasBeenCleared()) << "a range over the whole buffer marks it clear";
    EXPECT_EQ (synth.takePendingError(), 0);
    EXPECT_EQ (synth.name(), "Built-in sound generator");
}

TEST_F (SystemSynthPrepared, ABlockLongerThanPreparedIsSilentAndReportedOnce)
{
    synth.sendMidi (0x90, 60, 100, 0);
    juce::AudioBuffer<float> out (2, block * 2);
    synth.render (out, 0, block * 2);
    EXPECT_EQ (out.getMagnitude (0, block * 2), 0.0f);
    // 513 frames is the smallest length that is too long. Both refused blocks together leave one
    // pending error.
    synth.render (out, 0, block + 1);
    EXPECT_EQ (synth.takePendingError(), SystemSynth::blockTooLongError);
    EXPECT_EQ (synth.takePendingError(), 0) << "taken once";

    // The note queued with the long block still sounded its note-on, so the next block plays.
    synth.render (out, 0, block);
    EXPECT_GT (out.getMagnitude (0, 0, block), 0.0f);
    EXPECT_EQ (synth.takePendingError(), 0);
}

TEST_F (SystemSynthPrepared, AFullQueueDropsMessagesAndReportsIt)
{
    // Three messages more than the queue holds. The overflow drops them and leaves an error code;
    // it does not stop the generator.
    for (int i = 0; i < SystemSynth::maxQueuedMessages + 3; ++i)
        synth.sendMidi (0xb0, 7, 100, 0);
    juce::AudioBuffer<float> out (2, block);
    synth.render (out, 0, block);
    EXPECT_EQ (synth.takePendingError(), SystemSynth::queueFullError);
    synth.sendMidi (0xb0, 7, 100, 0);
    synth.render (out, 0, block);
    EXPECT_EQ (synth.takePendingError(), 0) << "the queue is empty again after a block";
}

TEST_F (SystemSynthPrepared, LeftGoesToTheFirstChannelAndRightToEveryOther)
{
    // Preparing again silences the note of the previous call, which is never released and would
    // otherwise add to this peak.
    auto peaks = [this] (std::uint8_t pan) {
        synth.prepare (rate, block);
        synth.sendMidi (0xb0, 10, pan, 0);
        synth.sendMidi (0x90, 60, 100, 0);
        const auto out = renderSeconds (synth, 0.5, 4);
        std::vector<float> result;
        for (int c = 0; c < 4; ++c)
            result.push_back (out.getMagnitude (c, 0, out.getNumSamples()));
        return result;
    };
    // Pan 0 is hard left and 127 hard right.
    const auto left = peaks (0);
    const auto right = peaks (127);
    for (int c = 1; c < 4; ++c)
    {
        // With four output channels, channel 0 carries left and channels 1 to 3 carry right. The
        // exact comparison holds because these three must receive the same samples, not merely
        // similar ones.
        EXPECT_LT (left[(size_t) c], left[0] * 0.05f) << c;
        EXPECT_EQ (right[(size_t) c], right[1]) << c;
        EXPECT_GT (right[(size_t) c], right[0] * 2.0f) << c << ": the piano's stereo samples leak a little";
    }
}

TEST_F (SystemSynthPrepared, MessagesTakeEffectAtTheirFrame)
{
    // Offset 300 counts from the start of the next block: frames 0 to 299 must be exactly zero,
    // and the sound begins within the remaining 212.
    synth.sendMidi (0x90, 60, 100, 300);
    juce::AudioBuffer<float> out (2, block);
    synth.render (out, 0, block);
    EXPECT_EQ (out.getMagnitude (0, 0, 300), 0.0f);
    EXPECT_GT (out.getMagnitude (0, 300, block - 300), 0.0f);
}

TEST_F (SystemSynthPrepared, PreparingAgainStartsFromSilence)
{
    // No note-off follows, so the note is still held when prepare() runs again.
    synth.sendMidi (0xc0, 80, 0, 0);
    synth.sendMidi (0x90, 60, 100, 0);
    renderSeconds (synth, 0.1);

    // Both the unchanged rate and a new one have to start silent; skipping the work because the
    // rate is the same would let the held note ring on.
    for (const double again : { rate, 44100.0 })
    {
        ASSERT_EQ (synth.prepare (again, block), "");
        const auto out = renderSeconds (synth, 0.1);
        EXPECT_EQ (out.getMagnitude (0, 0, out.getNumSamples()), 0.0f) << again;
    }
}

TEST_F (SystemSynthPrepared, GeneratorsShareTheSoundFontAndOutliveEachOther)
{
    auto other = std::make_unique<SystemSynth>();
    ASSERT_EQ (other->prepare (rate, block), "");
    other->sendMidi (0x90, 60, 100, 0);
    // Queued now but first rendered after the other generator is gone, so this note starts from
    // the font after one of its users has been destroyed.
    synth.sendMidi (0x90, 67, 100, 0);
    renderSeconds (*other, 0.05);
    other.reset(); // while a note of the font still sounds there

    const auto out = renderSeconds (synth, 0.3);
    // Key 67 is the G at 392 Hz; 300 Hz belongs to neither generator's note.
    EXPECT_GT (toneLevelDb (out, 0, rate, 392.0, 0.05, 0.3), toneLevelDb (out, 0, rate, 300.0, 0.05, 0.3) + 30.0);
}

TEST_F (SystemSynthPrepared, AFontCopyIsAFontOfItsOwnThatSoundsTheSame)
{
    namespace font = tonvikAudio::gmSoundFont;
    // Valid indexes run from 0 to maxCopies - 1. Index 0 is the shared font itself, and an index
    // outside the range gives null.
    font::loadCopies (font::maxCopies);
    ASSERT_NE (font::copy (1), nullptr);
    EXPECT_EQ (font::copy (0), font::shared());
    EXPECT_NE (font::copy (1), font::shared()) << "generators on different threads need fonts of their own";
    EXPECT_EQ (font::copy (1), font::copy (1)) << "each copy is loaded once";
    EXPECT_EQ (font::copy (font::maxCopies), nullptr);
    EXPECT_EQ (font::copy (-1), nullptr);

    // The argument picks the font copy; `synth` from the fixture plays the shared one.
    SystemSynth onCopy (1);
    ASSERT_EQ (onCopy.prepare (rate, block), "");
    for (auto* s : { &synth, &onCopy })
    {
        // A melodic note on channel 1 and a drum on channel 10, at different frames, so both kinds
        // of preset and the timing are compared.
        s->sendMidi (0xc0, 33, 0, 0);
        s->sendMidi (0x90, 45, 100, 10);
        s->sendMidi (0x99, 38, 100, 200);
    }
    const auto shared = renderSeconds (synth, 0.3);
    const auto copied = renderSeconds (onCopy, 0.3);
    // Two silent buffers would also compare equal, so sound is required first.
    EXPECT_GT (shared.getMagnitude (0, 0, shared.getNumSamples()), 0.01f);
    // The samples are compared bit for bit, without a tolerance.
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (std::memcmp (shared.getReadPointer (c), copied.getReadPointer (c), sizeof (float) * (size_t) shared.getNumSamples()), 0)
            << "channel " << c;
}

TEST (SystemSynth, AllNotesOffSilencesEveryChannel)
{
    tonvik::test::useTestSoundFont();
    SystemSynth synth;
    ASSERT_EQ (synth.prepare (rate, block), "");
    for (std::uint8_t channel = 0; channel < 16; ++channel)
    {
        // The bend value is 100 * 128 = 12800, above the centre of 8192, so each channel holds a
        // note bent upwards when the silence is asked for.
        synth.sendMidi ((std::uint8_t) (0xe0 | channel), 0, 100, 0);
        synth.sendMidi ((std::uint8_t) (0x90 | channel), 60, 100, 0);
    }
    renderSeconds (synth, 0.1);
    synth.allNotesOff();
    juce::AudioBuffer<float> out (2, block);
    synth.render (out, 0, block);
    // The first block, about 11 ms, may still carry the notes fading out. This second render
    // overwrites it, and only its result is measured.
    synth.render (out, 0, block);
    EXPECT_LT (out.getMagnitude (0, 0, block), 1.0e-4f);
}

TEST (SystemSynth, ARefusedSoundFontIsLoggedAndStopsEveryPrepare)
{
    // The file starts like a RIFF file but holds no font data, so it exists and can be read, and
    // is refused for its content.
    const auto bad = tonvik::test::freshFolder ("font") / "broken.sf2";
    tonvik::test::writeText (bad, "RIFF but not a sound font");
    tonvik::test::useTestSoundFont (bad.c_str());

    tonvik::test::LogCapture log;
    SystemSynth first, second;
    // The generator still counts as present on the system: a bad font shows up only in prepare().
    EXPECT_TRUE (SystemSynth::existsOnThisSystem());
    EXPECT_EQ (first.prepare (rate, block), SystemSynth::notStartedText);
    EXPECT_EQ (second.prepare (rate, block), SystemSynth::notStartedText);
    EXPECT_FALSE (first.isReady());
    // Two generators failed to prepare, but the rejection is logged once.
    EXPECT_EQ (log.count ("Synth | sound bank " + juce::String (bad.c_str()) + " rejected"), 1)
        << log.lines().joinIntoString ("\n");
}

TEST (SystemSynth, ShownTextsAreEnglishForThisSystem)
{
    // missingText is an internal text that is turned into a sentence for the user, while
    // notStartedText passes through unchanged.
    EXPECT_EQ (SystemSynth::shownText (SystemSynth::missingText), "This system has no built-in sound generator");
    EXPECT_EQ (SystemSynth::shownText (SystemSynth::notStartedText), SystemSynth::notStartedText);
}
