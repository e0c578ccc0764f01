/*
 * Plays made-up sections through ArrangementAudioMix the way an audio device would and checks what
 * comes out. A test builds sections with generated WAV bytes, hands them to mixOf, starts the mix,
 * waits until its rings are prefilled and then pulls blocks with addTo at timeline frames it
 * counts itself. Filling goes on in the background while blocks are pulled, so the pace of the
 * pulling matters and the loops here sleep between blocks. What the ear can't tell is read from
 * the take counters: underruns, audio failures, sections over the stretch limit and time spent
 * reading. The last test plays nothing and checks only how rings are shared out among lanes.
 */
#include "Audio/ArrangementFixtures.h"
#include "Audio/SoundChecks.h"

#include "Audio/Arrangement/ArrangementAudioMix.h"
#include "Audio/Arrangement/ArrangementMixLanes.h"

#include <algorithm>
#include <chrono>

namespace
{
using namespace tonvikAudio;
using tonvik::test::sectionOf;
using tonvik::test::sineWav;
using tonvik::test::toneLevelDb;

constexpr double deviceRate = 48000.0;
// At 48000 Hz a block of 512 frames lasts about 10.7 ms; the sleeps in the loops below are chosen
// against that length.
constexpr int block = 512;

/** A file whose every sample is `level`, stored as floats so that levels come out exactly. */
juce::MemoryBlock levelWav (double rate, double seconds, float level = 0.5f)
{
    return tonvik::test::wavBytes (rate, 2, (int) std::lround (seconds * rate), [level] (int, int) { return level; }, 32);
}

// Polls once a millisecond, as filling happens off this thread. Returns false after the timeout
// instead of hanging, so callers must check the result before they trust the rings.
bool waitForPrefill (const ArrangementAudioMix& mix, int timeoutMs = 20000)
{
    const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! mix.isPrefilled())
    {
        if (juce::Time::getMillisecondCounter() > until)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}

/** Starts the mix at `start` seconds and renders `seconds` of it as the audio callback
    would, at ten times real time at most. */
juce::AudioBuffer<float> render (ArrangementAudioMix& mix, double start, double seconds, double rate = deviceRate)
{
    mix.start (rate, start);
    EXPECT_TRUE (waitForPrefill (mix));
    // Rounded up to whole blocks, so the result can be a little longer than asked: 3.5 s is 168000
    // frames, or 328.125 blocks, and gives 329 blocks with 168448 frames.
    const int blocks = (int) std::ceil (seconds * rate / block);
    juce::AudioBuffer<float> out (2, blocks * block);
    out.clear();
    // addTo is told an absolute timeline frame, so the count begins at the frame nearest to
    // `start`, not at zero.
    auto frame = (std::int64_t) std::floor (start * rate + 0.5);
    juce::AudioBuffer<float> one (2, block);
    for (int b = 0; b < blocks; ++b)
    {
        // addTo adds to what the buffer holds; without clearing, the previous block would sound
        // again in this one.
        one.clear();
        mix.addTo (one, block, frame);
        for (int c = 0; c < 2; ++c)
            out.copyFrom (c, b * block, one, c, 0, block);
        frame += block;
        // Five blocks are about 53 ms of sound and the pause is 5 ms, which gives the limit of ten
        // times real time. Pulling without pauses could outrun the two seconds in the rings and
        // cause underruns.
        if (b % 5 == 4)
            juce::Thread::sleep (5);
    }
    return out;
}

// Sections and loop length are set before the caller starts the mix. A loop of 0 plays straight
// through.
std::unique_ptr<ArrangementAudioMix> mixOf (std::vector<ArrangementAudioSourceSection> sections, double loop = 0.0)
{
    auto mix = std::make_unique<ArrangementAudioMix>();
    mix->setSections (std::move (sections));
    mix->setLoopSeconds (loop);
    return mix;
}

// Looks at the left channel only. The end is cut to the buffer, and an empty range gives 0.0, the
// same as silence, so a test for silence needs a window that lies inside the rendered length.
double peakBetween (const juce::AudioBuffer<float>& b, double from, double to, double rate = deviceRate)
{
    const int first = (int) std::round (from * rate);
    const int last = std::min (b.getNumSamples(), (int) std::round (to * rate));
    return last > first ? b.getMagnitude (0, first, last - first) : 0.0;
}
} // namespace

TEST (ArrangementAudioMix, RingsHoldTwoSecondsAtTheOutputRate)
{
    for (const auto& [rate, frames] : std::vector<std::pair<double, int>> { { 44100.0, 88200 }, { 48000.0, 96000 } })
    {
        // Both sections carry track 3 and follow each other, so two sections must end up in one
        // ring.
        auto mix = mixOf ({ sectionOf (3, 0.0, 1.0, 0.0, 1.0, levelWav (rate, 1.0)), sectionOf (3, 1.0, 2.0, 0.0, 1.0, levelWav (rate, 1.0)) });
        mix->start (rate, 0.0);
        EXPECT_EQ (mix->ringLengthFrames(), frames);
        EXPECT_EQ (mix->ringCount(), 1) << "sections of one track share a ring";
        EXPECT_TRUE (waitForPrefill (*mix));
    }

    // With no sections there is no ring to wait for, so the mix must count as prefilled straight
    // after start, without polling.
    ArrangementAudioMix empty;
    empty.setSections ({});
    empty.start (deviceRate, 0.0);
    EXPECT_TRUE (empty.isPrefilled()) << "nothing to fill";
}

TEST (ArrangementAudioMix, AClipSoundsOnlyInItsSpanAtItsOwnPitchWithShortFades)
{
    auto mix = mixOf ({ sectionOf (0, 2.0, 3.0, 0.0, 1.0, sineWav (44100.0, 1000.0, 1.0)) });
    const auto out = render (*mix, 0.0, 3.5);

    EXPECT_EQ (peakBetween (out, 0.0, 2.0), 0.0);
    EXPECT_EQ (peakBetween (out, 3.0, 3.5), 0.0);
    // A 44100 Hz file played sample for sample at 48000 Hz would turn 1000 Hz into 1000 * 48000 /
    // 44100 = 1088.4 Hz, so that is the pitch that must be missing. The window stays 50 ms away
    // from both ends to leave out the fades.
    const double tone = toneLevelDb (out, 0, deviceRate, 1000.0, 2.05, 2.95);
    EXPECT_GT (tone, toneLevelDb (out, 0, deviceRate, 1088.4, 2.05, 2.95) + 20.0) << "resampled to the device rate";
    // One millisecond into a fade of 5 ms the level is at most a fifth of the full one; from 6 ms
    // on the fade is over.
    EXPECT_LT (peakBetween (out, 2.0, 2.001), 0.2 * peakBetween (out, 2.1, 2.2)) << "fades in over 5 ms";
    EXPECT_GT (peakBetween (out, 2.006, 2.01), 0.9 * peakBetween (out, 2.1, 2.2));
    // Underruns would also leave silence, so the silent spans above count only if there were none.
    EXPECT_EQ (mix->takeUnderruns(), 0);
}

// The speed is source length over timeline length: 1 / 2 = 0.5, 3.012 / 3 = 1.004 and 3.018 / 3 =
// 1.006. Repitching multiplies the 1000 Hz tone by the speed, stretching leaves it at 1000 Hz, so
// `heard` and `notHeard` tell which method ran. The last two cases enclose the threshold from both
// sides.
TEST (ArrangementAudioMix, ASpeedAboveTheThresholdStretchesUnlessTheSectionRepitches)
{
    struct Case
    {
        double timeline, source;
        bool repitch;
        double heard, notHeard;
    };
    const std::vector<Case> cases {
        { 2.0, 1.0, false, 1000.0, 500.0 }, // the same second over two: stretched, same pitch
        { 2.0, 1.0, true, 500.0, 1000.0 },  // or slowed down
        { 3.0, 3.012, false, 1004.0, 1000.0 }, // nearly the same speed: repitched
        { 3.0, 3.018, false, 1000.0, 1006.0 }, // stretched
    };
    for (const auto& c : cases)
    {
        // The file lasts 4 s, longer than the longest source span of 3.018 s, so it can't run out
        // and blur the result.
        auto mix = mixOf ({ sectionOf (0, 0.0, c.timeline, 0.0, c.source, sineWav (44100.0, 1000.0, 4.0), c.repitch) });
        const auto out = render (*mix, 0.0, c.timeline + 0.2);
        const double from = 0.1, to = c.timeline - 0.1;
        // The stretcher's pitch may sit a hertz off, with faint sidebands.
        auto near = [&] (double f) {
            // Takes the loudest of five probes from 2 Hz below to 2 Hz above the pitch; -400 dB is
            // just a start below them.
            double best = -400.0;
            for (double d = -2.0; d <= 2.0; d += 1.0)
                best = std::max (best, toneLevelDb (out, 0, deviceRate, f + d, from, to));
            return best;
        };
        EXPECT_GT (near (c.heard), near (c.notHeard) + 6.0)
            << c.source << " s over " << c.timeline << (c.repitch ? " repitched" : "");
        EXPECT_GT (peakBetween (out, to - 0.1, to), 0.3) << "it sounds to its end";
        EXPECT_EQ (mix->takeAudioFailures(), 0);
    }
}

TEST (ArrangementAudioMix, UnreadableAudioCountsOnceAndStaysSilentInEveryLoopPass)
{
    auto missing = sectionOf (0, 0.0, 1.0, 0.0, 1.0, {});
    missing.open = [] { return tonvik::SampleStream {}; };
    // The length 23 takes in the text without its terminator.
    juce::MemoryBlock garbage ("not a sound file at all", 23);
    // The loop of 0.5 s makes the 2 s below four passes. Each section still counts once, so the
    // two kinds of failure, a stream that doesn't open and bytes that aren't audio, give 2 and not
    // 8.
    auto mix = mixOf ({ missing, sectionOf (1, 0.0, 1.0, 0.0, 1.0, garbage) }, 0.5);
    const auto out = render (*mix, 0.0, 2.0);
    EXPECT_EQ (out.getMagnitude (0, 0, out.getNumSamples()), 0.0f);
    EXPECT_EQ (mix->takeAudioFailures(), 2);
}

TEST (ArrangementAudioMix, ALoopRestartsTheSectionAtEveryPass)
{
    // A tone that grows louder over four seconds, looped every 1.5 s.
    const auto rising = tonvik::test::wavBytes (44100.0, 2, 4 * 44100, [] (int, int i) {
        return (float) (0.1 + 0.2 * i / 44100.0) * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / 44100.0);
    });
    // The loudness tells the position in the file. Around 0.3 s the amplitude is 0.16, and the
    // windows at 1.7 s and 3.2 s are the same spot one and two passes later. Without the loop, 1.8
    // s would have an amplitude of 0.46, about 9 dB louder.
    auto mix = mixOf ({ sectionOf (0, 0.0, 4.0, 0.0, 4.0, rising) }, 1.5);
    const auto out = render (*mix, 0.0, 4.5);
    const double first = tonvik::test::rmsDb (out, 0, deviceRate, 0.2, 0.4);
    EXPECT_NEAR (tonvik::test::rmsDb (out, 0, deviceRate, 1.7, 1.9), first, 0.5);
    EXPECT_NEAR (tonvik::test::rmsDb (out, 0, deviceRate, 3.2, 3.4), first, 0.5);
    EXPECT_GT (tonvik::test::rmsDb (out, 0, deviceRate, 1.2, 1.4), first + 6.0) << "later in the pass, louder";
}

TEST (ArrangementAudioMix, AFileShorterThanItsSpanEndsByItsMethod)
{
    // Repitched audio fails once the file is exhausted; stretched audio runs on in silence.
    auto repitched = mixOf ({ sectionOf (0, 0.0, 2.0, 0.0, 2.0, sineWav (48000.0, 1000.0, 1.0)) });
    const auto a = render (*repitched, 0.0, 2.0);
    EXPECT_GT (peakBetween (a, 0.5, 0.9), 0.3);
    EXPECT_EQ (peakBetween (a, 1.1, 2.0), 0.0);
    EXPECT_EQ (repitched->takeAudioFailures(), 1);

    // A source of 2.2 s over 2 s is a speed of 1.1, which stretches. The one second of file then
    // lasts about 0.91 s, so the first window lies before its end and the second well after it.
    auto stretched = mixOf ({ sectionOf (0, 0.0, 2.0, 0.0, 2.2, sineWav (48000.0, 1000.0, 1.0)) });
    const auto b = render (*stretched, 0.0, 2.0);
    EXPECT_GT (peakBetween (b, 0.3, 0.8), 0.3);
    EXPECT_LT (peakBetween (b, 1.3, 2.0), 0.01);
    EXPECT_EQ (stretched->takeAudioFailures(), 0);
}

TEST (ArrangementAudioMix, OverlappingSectionsOfATrackAddUpThroughTheirFades)
{
    const auto level = levelWav (deviceRate, 2.0);
    // The second section starts 10 ms before the first ends. It fades in from 1.990 to 1.995 s and
    // the first fades out from 1.995 to 2.000 s, so the sum goes 0.5, 0.75, 1.0, 0.75, 0.5 at the
    // times checked. Its source of 1.01 s keeps the speed at 1.
    auto mix = mixOf ({ sectionOf (0, 1.0, 2.0, 0.0, 1.0, level), sectionOf (0, 1.99, 3.0, 0.0, 1.01, level) });
    const auto out = render (*mix, 0.0, 3.0);
    auto at = [&out] (double t) { return out.getSample (0, (int) std::llround (t * deviceRate)); };
    EXPECT_NEAR (at (1.5), 0.5f, 1e-6);
    EXPECT_NEAR (at (1.9925), 0.5f * 1.0f + 0.5f * 0.5f, 1e-3) << "the second fades in";
    EXPECT_NEAR (at (1.995), 1.0f, 1e-3) << "both at full level";
    EXPECT_NEAR (at (1.9975), 0.5f * 0.5f + 0.5f, 1e-3) << "the first fades out";
    EXPECT_NEAR (at (2.5), 0.5f, 1e-6);
}

TEST (ArrangementAudioMix, TrackGainRampsOverABlockAndPeaksAreMeasuredBeforeIt)
{
    auto mix = mixOf ({ sectionOf (2, 0.0, 3.0, 0.0, 3.0, levelWav (deviceRate, 3.0)) });
    mix->start (deviceRate, 0.0);
    ASSERT_TRUE (waitForPrefill (*mix));

    juce::AudioBuffer<float> one (2, block);
    one.clear();
    // Frame 24000 is half a second in: past the fade, and within the two seconds already in the
    // ring, so no waiting is needed between these blocks.
    mix->addTo (one, block, 24000);
    EXPECT_NEAR (one.getSample (1, 100), 0.5f, 1e-6);

    mix->setTrackGain (2, 0.25f);
    mix->setTrackGain (7, 0.0f); // a track without audio
    one.clear();
    mix->addTo (one, block, 24000 + block);
    EXPECT_NEAR (one.getSample (0, 0), 0.5f, 1e-6) << "the ramp starts at the old gain";
    // Halfway through the block the gain is the mean of 1 and 0.25, which is 0.625, and the sample
    // 0.3125. The next block is at the new gain throughout: 0.5 * 0.25 = 0.125.
    EXPECT_NEAR (one.getSample (0, block / 2), 0.5f * (1.0f + 0.25f) / 2.0f, 1e-3);
    one.clear();
    mix->addTo (one, block, 24000 + 2 * block);
    EXPECT_NEAR (one.getSample (0, 10), 0.125f, 1e-6);

    EXPECT_FLOAT_EQ (mix->takeTrackPeak (2), 0.5f);
    EXPECT_EQ (mix->takeTrackPeak (2), 0.0f) << "taking resets it";
    // Asking for the peak of a track without audio is allowed and gives 0.
    EXPECT_EQ (mix->takeTrackPeak (7), 0.0f);
    EXPECT_EQ (mix->takeUnderruns(), 0);
}

TEST (ArrangementAudioMix, ARingNotFarEnoughAheadIsSkippedAndCounted)
{
    auto mix = mixOf ({ sectionOf (0, 0.0, 1.0, 0.0, 1.0, levelWav (deviceRate, 1.0)) });
    mix->start (deviceRate, 0.0);
    ASSERT_TRUE (waitForPrefill (*mix));
    juce::AudioBuffer<float> far (2, block);
    far.clear();
    // The ring holds 96000 frames from the start and this asks for frame 240000. The call must
    // return at once with nothing added, and the one ring left out counts as one underrun.
    mix->addTo (far, block, 5 * 48000); // five seconds on: not rendered yet
    EXPECT_EQ (far.getMagnitude (0, 0, block), 0.0f);
    EXPECT_EQ (mix->takeUnderruns(), 1);
}

TEST (ArrangementAudioMix, EmbeddedAudioIsReadForwardToItsStartAndTheTimeCounted)
{
    // The last two arguments are repitch and embedded. The section begins 30 s into the sound, so
    // there is a stretch to read through before the first sample is heard.
    auto mix = mixOf ({ sectionOf (0, 0.0, 1.0, 30.0, 31.0, sineWav (44100.0, 1000.0, 31.5), false, true) });
    const auto out = render (*mix, 0.0, 1.0);
    EXPECT_GT (toneLevelDb (out, 0, deviceRate, 1000.0, 0.1, 0.9), toneLevelDb (out, 0, deviceRate, 700.0, 0.1, 0.9) + 20.0);
    EXPECT_GT (mix->takeEmbeddedReadMicroseconds(), 0u);
    EXPECT_EQ (mix->takeAudioFailures(), 0);
}

namespace
{
/** A WAV of an hour of silence that takes a millisecond per read, like audio deep inside a
    slow archive. */
class SlowHourOfWav final : public juce::InputStream
{
public:
    SlowHourOfWav()
    {
        // One silent frame gives a complete header to work from; its sample is cut off again
        // below.
        header = tonvik::test::wavBytes (44100.0, 2, 1, [] (int, int) { return 0.0f; });
        // Make the data chunk claim an hour; its size field is the last before the data.
        const juce::uint32 dataBytes = 3600u * 44100u * 4u;
        auto* bytes = static_cast<char*> (header.getData());
        // The last 8 bytes are the 4 bytes of the data size and the 4 bytes of the one stereo
        // frame. The size becomes 635040000, which fits 32 bits, and dropping the frame leaves the
        // bare header.
        std::memcpy (bytes + header.getSize() - 8, &dataBytes, 4);
        header.setSize (header.getSize() - 4);
        total = (juce::int64) header.getSize() + dataBytes;
    }

    juce::int64 getTotalLength() override { return total; }
    bool isExhausted() override { return position >= total; }
    juce::int64 getPosition() override { return position; }
    // Positions outside the stream are clamped to its ends and reported as a success.
    bool setPosition (juce::int64 p) override
    {
        position = juce::jlimit<juce::int64> (0, total, p);
        return true;
    }
    // Serves header bytes up to the header's size and zeros after it, so the hour takes no memory.
    // The count is cut to what is left, which makes a read at the end return 0. The sleep is per
    // call, whatever its size.
    int read (void* dest, int bytes) override
    {
        juce::Thread::sleep (1);
        const auto n = (int) std::min<juce::int64> (bytes, total - position);
        for (int i = 0; i < n; ++i)
        {
            const auto at = position + i;
            static_cast<char*> (dest)[i] = at < (juce::int64) header.getSize() ? static_cast<const char*> (header.getData())[at] : 0;
        }
        position += n;
        return n;
    }

private:
    juce::MemoryBlock header;
    juce::int64 total = 0, position = 0;
};
} // namespace

TEST (ArrangementAudioMix, StoppingDoesNotWaitForALongForwardRead)
{
    ArrangementAudioSourceSection deep;
    deep.start = 0.0;
    deep.end = 10.0;
    // At 4 bytes a frame, 3000 s is about 529 MB into the data, far more than the wait below can
    // get through at a millisecond per read.
    deep.sourceStart = 3000.0;
    deep.sourceEnd = 3010.0;
    deep.embedded = true;
    deep.open = [] {
        tonvik::SampleStream s;
        s.stream = std::make_unique<SlowHourOfWav>();
        return s;
    };
    auto mix = mixOf ({ deep });
    mix->start (deviceRate, 0.0);
    juce::Thread::sleep (200);
    // Guards the test itself: if the forward read had already ended, the stop below would prove
    // nothing.
    ASSERT_FALSE (mix->isPrefilled()) << "still reading forward";

    const auto began = std::chrono::steady_clock::now();
    // Stopping has to break off the forward read midway, as reading to its end would take far
    // longer than 200 ms.
    mix->stop();
    EXPECT_LT (std::chrono::steady_clock::now() - began, std::chrono::milliseconds (200));
}

TEST (ArrangementAudioMix, StretchedSectionsBeyondTheLimitStaySilentAndAreCounted)
{
    std::vector<ArrangementAudioSourceSection> sections;
    // The bound is inclusive, so there is one track more than may stretch. Each plays 0.6 s of
    // source in 0.3 s, a speed of 2, all at the same time. The one left over counts as too many,
    // not as an audio failure.
    for (int t = 0; t <= arrangementMaxStretchers; ++t)
        sections.push_back (sectionOf (t, 0.0, 0.3, 0.0, 0.6, sineWav (44100.0, 1000.0, 1.0)));
    auto mix = mixOf (std::move (sections));
    render (*mix, 0.0, 0.5);
    EXPECT_EQ (mix->takeTooManyStretched(), 1);
    EXPECT_EQ (mix->takeAudioFailures(), 0);
}

TEST (ArrangementAudioMix, AfterAnUnderrunTheAudioGoesOnFromWhereTheTimelineIs)
{
    // A tone that grows louder over eight seconds, played at speed and stretched.
    const auto rising = tonvik::test::wavBytes (deviceRate, 2, 8 * (int) deviceRate, [] (int, int i) {
        return (float) (0.05 + 0.1 * i / deviceRate) * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / deviceRate);
    });
    // Speed 1.0 takes the path without a stretcher and 0.8 the one with it; both must find their
    // place again after the jump.
    for (const double ratio : { 1.0, 0.8 })
    {
        auto mix = mixOf ({ sectionOf (0, 0.0, 8.0, 0.0, 8.0 * ratio, rising) });
        mix->start (deviceRate, 0.0);
        ASSERT_TRUE (waitForPrefill (*mix));

        // The device asks for 4 s while the rings hold the first two, then goes on at half
        // real time until they follow.
        juce::AudioBuffer<float> one (2, block);
        auto frame = (std::int64_t) (4.0 * deviceRate);
        const auto until = juce::Time::getMillisecondCounter() + 20000;
        // Each round pulls 10.7 ms of sound and sleeps 20 ms, so filling can catch up. Taking the
        // underruns resets them, so the loop ends at the first round without one, or after 20 s.
        do
        {
            one.clear();
            mix->addTo (one, block, frame);
            frame += block;
            juce::Thread::sleep (20);
        } while (mix->takeUnderruns() > 0 && juce::Time::getMillisecondCounter() < until);

        juce::AudioBuffer<float> heard (2, 50 * block);
        heard.clear();
        const double from = (double) frame / deviceRate;
        for (int b = 0; b < 50; ++b)
        {
            one.clear();
            mix->addTo (one, block, frame);
            heard.copyFrom (0, b * block, one, 0, 0, block);
            frame += block;
            juce::Thread::sleep (5);
        }
        // The 50 blocks last about 0.53 s and the section ends at 8 s, so a start before 7 s keeps
        // the whole comparison inside it.
        ASSERT_LT (from, 7.0) << ratio;
        EXPECT_EQ (mix->takeUnderruns(), 0) << ratio;

        // As loud as a playback started there, once a stretcher has settled after the jump.
        auto fresh = mixOf ({ sectionOf (0, 0.0, 8.0, 0.0, 8.0 * ratio, rising) });
        const auto started = render (*fresh, from, 50.0 * block / deviceRate);
        const double span = 50.0 * block / deviceRate;
        // The rising tone makes a wrong place audible: at speed 1.0 the amplitude is 0.45 at 4 s
        // but 0.25 at 2 s, about 5 dB less, well outside the tolerance of 1 dB.
        EXPECT_NEAR (tonvik::test::rmsDb (heard, 0, deviceRate, 0.35, span), tonvik::test::rmsDb (started, 0, deviceRate, 0.35, span), 1.0)
            << "at " << from << " s, speed " << ratio;
    }
}

TEST (ArrangementAudioMix, AFinishedStretchedSectionMakesRoomForTheNext)
{
    // As many tracks as may stretch at once, each with two stretched sections in a row.
    auto twoInARow = [] (double firstEnd, double secondStart, double secondLength = 1.0) {
        std::vector<ArrangementAudioSourceSection> sections;
        for (int t = 0; t < arrangementMaxStretchers; ++t)
        {
            // The source is 0.8 of the timeline length, so both sections of a track stretch, and
            // the first ones alone use up the limit.
            sections.push_back (sectionOf (t, 0.0, firstEnd, 0.0, 0.8 * firstEnd, sineWav (44100.0, 1000.0, 4.0)));
            sections.push_back (sectionOf (t, secondStart, secondStart + secondLength, 0.0, 0.8 * secondLength,
                                           sineWav (44100.0, 1000.0, 4.0)));
        }
        return mixOf (std::move (sections));
    };

    // The second sections start at the very moment the first end, so they can sound only if
    // finished stretchers give up their places.
    auto played = twoInARow (0.5, 0.5);
    const auto out = render (*played, 0.0, 1.5);
    EXPECT_EQ (played->takeTooManyStretched(), 0);
    EXPECT_GT (peakBetween (out, 0.6, 1.4), 0.3) << "the second ones sound";

    // The reader runs ahead of the filled rings (an underrun), past the first sections' end,
    // and on at half real time until the rings keep up again.
    auto jumped = twoInARow (2.5, 6.0, 3.0);
    jumped->start (deviceRate, 0.0);
    ASSERT_TRUE (waitForPrefill (*jumped));
    juce::AudioBuffer<float> one (2, block);
    auto frame = (std::int64_t) (6.1 * deviceRate);
    const auto until = juce::Time::getMillisecondCounter() + 20000;
    do
    {
        one.clear();
        jumped->addTo (one, block, frame);
        frame += block;
        juce::Thread::sleep (20);
    } while (jumped->takeUnderruns() > 0 && juce::Time::getMillisecondCounter() < until);
    // The second sections end at 9 s. The last block pulled must lie before that, or its silence
    // would say nothing about the limit.
    ASSERT_LT (frame, (std::int64_t) (9.0 * deviceRate));
    EXPECT_EQ (jumped->takeTooManyStretched(), 0);
    EXPECT_GT (one.getMagnitude (0, 0, block), 0.3f) << "the second ones sound";
}

TEST (ArrangementAudioMix, StretchedTracksShareOutAmongLanesByTheirWeight)
{
    // No audio is opened here, so the sections carry empty data; only their spans matter, with
    // speeds of 1 and 0.8.
    const auto plain = [] (int track) { return sectionOf (track, 0.0, 1.0, 0.0, 1.0, {}); };
    const auto slow = [] (int track) { return sectionOf (track, 0.0, 1.0, 0.0, 0.8, {}); };
    struct Case
    {
        const char* what;
        int plainTracks, stretchedTracks;
        std::size_t lanes;
    };
    const Case cases[] = {
        { "nothing stretched", 16, 0, 1 },
        { "as many as one lane takes", 4, (int) arrangementStretchedTracksPerLane, 1 },
        { "one more", 4, (int) arrangementStretchedTracksPerLane + 1, 2 },
        { "every stretcher that may run", 0, arrangementMaxStretchers, 4 },
        { "more than may run", 0, arrangementMaxStretchers + 8, arrangementMaxMixLanes },
    };
    for (const auto& c : cases)
    {
        std::vector<ArrangementAudioSourceSection> sections;
        std::vector<std::size_t> sectionRing;
        for (int t = 0; t < c.stretchedTracks + c.plainTracks; ++t)
        {
            // Stretched tracks come last, so the busiest are not simply the first.
            sections.push_back (t < c.plainTracks ? plain (t) : slow (t));
            // Each track gets a ring of its own, so ring, section and track numbers are the same
            // and a lane can be looked up by section below.
            sectionRing.push_back ((std::size_t) t);
        }
        const auto laneOf = mixLaneOfRings (sections, sectionRing, sections.size());
        ASSERT_EQ (laneOf.size(), sections.size()) << c.what;
        std::vector<int> stretchedPerLane (c.lanes, 0), tracksPerLane (c.lanes, 0);
        for (std::size_t r = 0; r < laneOf.size(); ++r)
        {
            // Keeps the counting below inside its vectors, which have one entry per expected lane.
            // Together with the check that each lane has a track, it fixes the number of lanes
            // exactly.
            ASSERT_LT (laneOf[r], c.lanes) << c.what;
            ++tracksPerLane[laneOf[r]];
            stretchedPerLane[laneOf[r]] += playsStretched (sections[r]) ? 1 : 0;
        }
        const auto [fewest, most] = std::minmax_element (stretchedPerLane.begin(), stretchedPerLane.end());
        // The counts may differ by one at most, as they don't always divide evenly among the
        // lanes.
        EXPECT_LE (*most - *fewest, 1) << c.what << ": the stretchers are spread evenly";
        EXPECT_GT (*std::min_element (tracksPerLane.begin(), tracksPerLane.end()), 0) << c.what << ": every lane renders";
    }

    // A repitched section is not stretched, nor one within the threshold.
    auto repitched = slow (0);
    repitched.repitch = true;
    EXPECT_FALSE (playsStretched (repitched));
    // The speeds 1.004 and 1.006 lie on either side of the threshold, as in the playback test
    // above, so the sharing out and the playing agree on what is stretched.
    EXPECT_FALSE (playsStretched (sectionOf (0, 0.0, 1.0, 0.0, 1.004, {})));
    EXPECT_TRUE (playsStretched (sectionOf (0, 0.0, 1.0, 0.0, 1.006, {})));
}
