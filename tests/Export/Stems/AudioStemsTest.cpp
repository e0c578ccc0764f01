/*
 * Writes small WAV files, builds plans whose sections play them, runs tonvik::writeAudioStems into
 * an output folder and compares the reported error, problems and file count with what can be read
 * back from disk. The expected positions rest on 120 bpm and 48 kHz, where one beat is 24000
 * frames and half a second. Sections give their place in beats and their source range in seconds,
 * so a span of two beats over one second of source plays at normal speed. The sample pattern
 * contains no zero, which lets a plain comparison tell sound from silence. The last test skips the
 * writer and calls tonvik::readFrames on an open reader.
 */
#include "Export/ExportFiles.h"

#include "Export/Stems/AudioStems.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace tonvik::test;

constexpr double pi = 3.14159265358979323846;

/** The power of one frequency in a stretch of the first channel (Goertzel, Hann window). */
double powerAt (const juce::AudioBuffer<float>& frames, double hz, int from, int to)
{
    // The angle per frame assumes 48 kHz whatever the buffer holds, so frames at another rate
    // would be measured at the wrong frequency.
    const double w = 2 * pi * hz / 48000.0;
    double s1 = 0, s2 = 0;
    for (int i = from; i < to; ++i)
    {
        // The window falls to zero at both ends of the stretch, which keeps a strong tone from
        // leaking into distant frequencies. The divisor is the index of the last frame, so the
        // stretch must be at least two frames long.
        const double window = 0.5 - 0.5 * std::cos (2 * pi * (i - from) / (to - from - 1));
        const double s0 = frames.getSample (0, i) * window + 2 * std::cos (w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // The last two filter states are enough to give the squared magnitude without the phase. The
    // result is not scaled by the length of the stretch, so only powers taken over equally long
    // stretches can be compared.
    return s1 * s1 + s2 * s2 - 2 * std::cos (w) * s1 * s2;
}

// Frame i holds (i % 100 + 1) / 128: frame 0 is 1/128, frame 99 is 100/128 and frame 100 is 1/128
// again. The repeat lets a test work out the value at a source frame without keeping the data, and
// a shift by one frame changes the value.
juce::File sample (const char* name, double rate, int channels, int frames)
{
    // Steps of 1/128 survive 16 bits exactly.
    return wavFile (freshDirectory ("samples").getChildFile (name), rate, channels, frames,
                    [] (int i) { return (double) (i % 100 + 1) / 128.0; });
}
} // namespace

TEST (AudioStems, OneStereoFloatFilePerTrackAsLongAsTheLatestSection)
{
    const auto kick = sample ("kick.wav", 48000, 1, 48000);
    auto muted = audioTrack ("Muted", { section (0, 7, 0, 1, kick) });
    muted.muted = true;
    // Two of the four tracks get a file: the muted one and the one without sections are passed
    // over. The two tracks called Bass also show that a repeated name gets a number instead of
    // replacing the earlier file.
    auto plan = planOf ({ audioTrack ("Bass", { section (1, 3, 0, 1, kick) }), muted,
                          audioTrack ("Bass", { section (0, 2, 0, 1, kick) }), audioTrack ("Notes only", {}) });
    const auto folder = freshDirectory ("stems");
    const auto result = tonvik::writeAudioStems (plan, folder, {}, {}, {});
    ASSERT_EQ (result.error, "");
    EXPECT_TRUE (result.problems.isEmpty()) << result.problems.joinIntoString ("\n");
    EXPECT_EQ (result.files, 2);

    const auto audio = folder.getChildFile ("Audio tracks");
    EXPECT_EQ (audio.getNumberOfChildFiles (juce::File::findFiles), 2) << "no file for the muted track, nothing temporary";
    // Seven beats last 3.5 seconds, or 168000 frames. The length comes from the whole plan, so
    // both Bass files run to the end of the muted track even though their own sections stop at
    // beats 3 and 2.
    const auto frames = (int) std::ceil (3.5 * 48000.0);
    for (const char* name : { "Bass.wav", "Bass2.wav" })
    {
        const auto file = audio.getChildFile (name);
        ASSERT_TRUE (file.existsAsFile()) << name;
        // Tag 3 is the WAV format code for floating point samples.
        EXPECT_EQ (wavHeaderFacts (file), "tag 3 rate 48000 channels 2 bits 32 frames " + std::to_string (frames))
            << name << ": 48 kHz stereo float, to the muted track's end at beat 7";
    }

    const auto bass = readWav (audio.getChildFile ("Bass.wav"));
    ASSERT_EQ (bass.frames.getNumSamples(), frames);
    EXPECT_EQ (bass.frames.getSample (0, 23999), 0.0f) << "beat 1 at 120 bpm starts at frame 24000";
    // The offsets sit on the edges of the pattern: 99 is its highest step, 100 its first wrap to
    // the lowest, and 47999 the last frame of the one-second source. An error of one frame shows
    // at each of them.
    for (const int i : { 0, 1, 99, 100, 47999 })
    {
        EXPECT_NEAR (bass.frames.getSample (0, 24000 + i), (float) (i % 100 + 1) / 128.0f, 1e-4f) << i;
        EXPECT_EQ (bass.frames.getSample (1, 24000 + i), bass.frames.getSample (0, 24000 + i)) << "mono in both channels";
    }
    EXPECT_EQ (bass.frames.getSample (0, 72000), 0.0f) << "silent after the section";
}

TEST (AudioStems, SectionsArePlacedAtTheirOffsetIntoTheSource)
{
    const auto ramp = sample ("ramp.wav", 48000, 2, 24000);
    // The ramp lasts half a second, so source frames below 0 or from 24000 on count as silence.
    // The cases only have to say which source frame they expect.
    const auto expected = [] (int sourceFrame) { return sourceFrame < 0 || sourceFrame >= 24000 ? 0.0f : (float) (sourceFrame % 100 + 1) / 128.0f; };
    struct Case
    {
        const char* what;
        tonvikExport::AudioSection section;
        /** Source frame of output frame i, or none for silence. */
        std::function<int (int)> sourceOf;
    };
    // A source start of -0.25 seconds is 12000 frames before the sample, so output frames 0 to
    // 11999 are silent and frame 12000 plays source frame 0. A start of 0.125 seconds begins at
    // source frame 6000 and runs out at output frame 18000. In the first case beat 0 lies 24000
    // frames into the source, exactly where the ramp ends, so silence is right there, and a writer
    // that ignored the offset would play the ramp.
    const Case cases[] = {
        { "starts before beat 0", section (-1, 1, 0, 1, ramp), [] (int i) { return i + 24000; } },
        { "source shorter than its span", section (0, 2, 0, 1, ramp), [] (int i) { return i; } },
        { "negative source start", section (0, 2, -0.25, 0.75, ramp), [] (int i) { return i - 12000; } },
        { "later source start", section (0, 1, 0.125, 0.625, ramp), [] (int i) { return i + 6000; } },
    };
    for (const auto& c : cases)
    {
        const auto folder = freshDirectory ("stems");
        const auto result = tonvik::writeAudioStems (planOf ({ audioTrack ("A", { c.section }) }), folder, {}, {}, {});
        ASSERT_EQ (result.error, "") << c.what;
        EXPECT_TRUE (result.problems.isEmpty()) << c.what << ": " << result.problems.joinIntoString ("; ");
        const auto out = readWav (folder.getChildFile ("Audio tracks/A.wav"));
        ASSERT_GT (out.frames.getNumSamples(), 0) << c.what;
        // A step of 997 shares no factor with the pattern length of 100, so the probes land on a
        // different step of the pattern each time instead of meeting the same value again.
        for (int i = 0; i < out.frames.getNumSamples(); i += 997)
            ASSERT_NEAR (out.frames.getSample (1, i), expected (c.sourceOf (i)), 1e-4f) << c.what << " at frame " << i;
    }
}

TEST (AudioStems, ASmallSpeedChangeIsResampledALargerOneStretched)
{
    const auto toneAt = [] (int frame) { return 0.5 * std::sin (2 * pi * 1000.0 * frame / 48000.0); };
    // Four seconds of tone leave room for the fastest case, which reads 2 * 1.25 = 2.5 seconds of
    // source.
    const auto tone = wavFile (freshDirectory ("samples").getChildFile ("tone.wav"), 48000, 1, 4 * 48000, toneAt);
    // Rounds the sine to the 16 bit grid, so that the comparison below starts from the values in
    // the file and not from the ideal wave.
    const auto stored = [&toneAt] (int frame) { return (float) std::round (toneAt (frame) * 32767) / 32767.0f; };
    for (const double speed : { 1.004, 1.006, 1.25 })
    {
        // Two seconds of timeline play `speed` times two seconds of the source.
        const auto folder = freshDirectory ("stems");
        const auto result = tonvik::writeAudioStems (planOf ({ audioTrack ("T", { section (0, 4, 0, 2 * speed, tone) }) }), folder,
                                                     {}, {}, {});
        ASSERT_EQ (result.error, "") << speed;
        const auto out = readWav (folder.getChildFile ("Audio tracks/T.wav"));
        ASSERT_EQ (out.frames.getNumSamples(), 96000);

        // Resampling reads linearly between the source frames; the stretcher makes frames of its own.
        int interpolated = 0;
        // From 4000 up to but not including 90000 in steps of 1000 gives 86 probes, the count
        // expected below. They keep away from both ends of the 96000 frames.
        for (int i = 4000; i < 90000; i += 1000)
        {
            // Output frame 10000 at speed 1.004 reads the source at frame 10040.
            const double x = i * speed;
            const auto w = (float) (x - std::floor (x));
            const auto expected = stored ((int) x) + (stored ((int) x + 1) - stored ((int) x)) * w;
            if (std::abs (out.frames.getSample (0, i) - expected) < 2e-4f)
                ++interpolated;
        }
        if (speed < 1.005)
        {
            EXPECT_EQ (interpolated, 86) << speed;
        }
        else
        {
            // A few matches are allowed because a stretched sine can still pass through the
            // expected value at a probe by chance.
            EXPECT_LT (interpolated, 9) << speed;
        }

        // Over one second a tone a few percent higher is told apart from the source's 1 kHz.
        const double source = powerAt (out.frames, 1000, 24000, 72000);
        const double shifted = powerAt (out.frames, 1000 * speed, 24000, 72000);
        if (speed < 1.005)
        {
            EXPECT_GT (shifted, 10 * source) << speed << ": resampled, the pitch follows the speed";
        }
        else if (speed > 1.1)
        {
            EXPECT_GT (source, 10 * shifted) << speed << ": stretched, the pitch stays";
        }
    }
}

TEST (AudioStems, ProgressCountsWholePercentsOfEachTrackAndNeverOne)
{
    const auto kick = sample ("kick.wav", 48000, 1, 4800);
    // 100 blocks of 4096 frames at 48 kHz and 120 bpm, then a track of the same length.
    const double beats = 100.0 * 4096 / 24000.0;
    // Track B ends after a tenth of a beat, but its file is as long as the timeline and therefore
    // takes the same 100 blocks as A.
    auto plan = planOf ({ audioTrack ("A", { section (0, beats, 0, 0.1, kick) }), audioTrack ("B", { section (0, 0.1, 0, 0.05, kick) }) });
    std::vector<double> reported;
    const auto result = tonvik::writeAudioStems (plan, freshDirectory ("stems"), {}, {}, [&reported] (double p) { reported.push_back (p); });
    ASSERT_EQ (result.error, "");
    // This has to be an ASSERT, since the loop below indexes up to element 199.
    ASSERT_EQ (reported.size(), 200u);
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_DOUBLE_EQ (reported[(size_t) i], i / 100.0);
        // The second hundred starts again at 0: the value is the progress within the current
        // track, not within the export. The highest value is 0.99, so a caller cannot wait for 1
        // to learn that the work is done.
        EXPECT_DOUBLE_EQ (reported[(size_t) i + 100], i / 100.0);
    }

    reported.clear();
    // A tenth of a beat is 2400 frames, less than one block of 4096.
    ASSERT_EQ (tonvik::writeAudioStems (planOf ({ audioTrack ("A", { section (0, 0.1, 0, 0.05, kick) }) }), freshDirectory ("stems"),
                                        {}, {}, [&reported] (double p) { reported.push_back (p); }).error, "");
    EXPECT_EQ (reported, std::vector<double> { 0.0 }) << "one block reports only its start";
}

TEST (AudioStems, AStopLeavesNoFileAndNoError)
{
    const auto kick = sample ("kick.wav", 48000, 1, 48000);
    const auto plan = planOf ({ audioTrack ("A", { section (0, 20, 0, 1, kick) }), audioTrack ("B", { section (0, 20, 0, 1, kick) }) });
    for (const int stopAt : { 1, 5, 40 })
    {
        int asked = 0;
        const auto folder = freshDirectory ("stems");
        // The comparison with >= keeps answering yes after the first stop, so the outcome does not
        // depend on how often the writer asks again. With stopAt 1 the very first question is
        // answered with a stop.
        const auto result = tonvik::writeAudioStems (plan, folder, {}, [&] { return ++asked >= stopAt; }, {});
        EXPECT_EQ (result.error, "") << stopAt;
        EXPECT_EQ (result.files, 0) << stopAt;
        EXPECT_FALSE (folder.getChildFile ("Audio tracks").exists()) << stopAt << ": no folder is left empty";
    }
}

TEST (AudioStems, SectionsThatFailStaySilentAndNameTheirTrack)
{
    const auto folder = freshDirectory ("samples");
    const auto kick = sample ("kick.wav", 48000, 1, 48000);
    const auto garbage = folder.getChildFile ("garbage.wav");
    garbage.replaceWithText ("not a sound at all");
    // A constant signal keeps its value through the conversion from 44.1 to 48 kHz, so the check
    // at the end needs no resampled reference.
    const auto wide = wavFile (folder.getChildFile ("wide.wav"), 44100, 4, 44100, [] (int) { return 0.25; });
    auto muted = section (0, 1, 0, 0.5, kick);
    muted.muted = true;

    // The third section squeezes 1000 seconds of source into one beat, a speed of 2000, and is
    // refused for its size although its file is fine.
    const auto plan = planOf ({ audioTrack ("Lost", { section (0, 1, 0, 0.5, folder.getChildFile ("gone.wav")),
                                                      section (1, 2, 0, 0.5, garbage),
                                                      section (0, 1, 0, 1000, kick) }),
                                audioTrack ("Quiet", { muted }),
                                audioTrack ("Wide", { section (0, 1, 0, 0.5, wide) }) });
    const auto out = freshDirectory ("stems");
    const auto result = tonvik::writeAudioStems (plan, out, {}, {}, {});
    ASSERT_EQ (result.error, "");
    // The problems follow the timeline and not the list of sections. The oversized section starts
    // at beat 0 and is reported before the garbage file, which is listed earlier but starts at
    // beat 1. The line for Wide is only a notice: that track still gets its file.
    EXPECT_EQ (result.problems.joinIntoString ("\n"), "Lost: the file is not where the project says\n"
                                                        "Lost: The audio section is too large to process safely\n"
                                                        "Lost: sample could not be read\n"
                                                        "Wide: Only the first two audio channels are included");
    EXPECT_EQ (result.files, 1) << "each section opens once, in the block it first reaches";
    EXPECT_FALSE (out.getChildFile ("Audio tracks/Lost.wav").exists()) << "a track whose sections all fail gets no file";
    EXPECT_FALSE (out.getChildFile ("Audio tracks/Quiet.wav").exists()) << "nor one whose sections are all muted";
    const auto wideOut = readWav (out.getChildFile ("Audio tracks/Wide.wav"));
    EXPECT_NEAR (wideOut.frames.getSample (1, 1000), 0.25f, 1e-4f);
}

TEST (AudioStems, TimelinesThatCannotBeWrittenFailBeforeAnyFile)
{
    const auto kick = sample ("kick.wav", 48000, 1, 48000);
    struct Case
    {
        const char* what;
        tonvikExport::Plan plan;
        const char* error;
    };
    auto incomplete = planOf ({ audioTrack ("A", { section (0, 1, 0, 0.5, kick) }) });
    incomplete.complete = false;
    // At 24000 frames per beat, 1e16 beats are 2.4e20 frames, beyond the 64 bit limit of about
    // 9.2e18. With 1e12 beats the count of 2.4e16 still fits, but at 8 bytes per stereo float
    // frame it would need 1.92e17 bytes, so the free space has to refuse it.
    const Case cases[] = {
        { "no tempo", planOf ({ audioTrack ("A", { section (0, 1, 0, 0.5, kick) }) }, 0), "Tempo or time signature is missing, invalid or changes" },
        { "infinite tempo", planOf ({ audioTrack ("A", { section (0, 1, 0, 0.5, kick) }) }, std::numeric_limits<double>::infinity()),
          "Tempo or time signature is missing, invalid or changes" },
        { "incomplete plan", incomplete, "Tempo or time signature is missing, invalid or changes" },
        { "past 2^63 frames", planOf ({ audioTrack ("A", { section (0, 1e16, 0, 1, kick) }) }), "The audio track is too long to export safely" },
        { "more than the disk holds", planOf ({ audioTrack ("A", { section (0, 1e12, 0, 1, kick) }) }),
          "The audio track is too long to export safely" },
    };
    for (const auto& c : cases)
    {
        const auto folder = freshDirectory ("stems");
        const auto result = tonvik::writeAudioStems (c.plan, folder, {}, {}, {});
        EXPECT_EQ (result.error, c.error) << c.what;
        // The search goes into subfolders, so a leftover temporary file would be found too.
        EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, true).size(), 0) << c.what;
    }

    const auto blocked = freshDirectory ("blocked");
    blocked.getChildFile ("Audio tracks").replaceWithText ("a file where the folder goes");
    EXPECT_EQ (tonvik::writeAudioStems (planOf ({ audioTrack ("A", { section (0, 1, 0, 0.5, kick) }) }), blocked, {}, {}, {}).error,
               "The folder Audio tracks could not be created in " + blocked.getFullPathName() + ": a file stands where the folder belongs");

    // The section lies wholly before beat 0 and leaves a timeline of no length. That is a problem
    // of the track, not an error of the export.
    const auto early = tonvik::writeAudioStems (planOf ({ audioTrack ("A", { section (-2, 0, 0, 1, kick) }) }), freshDirectory ("stems"),
                                                {}, {}, {});
    EXPECT_EQ (early.error, "");
    EXPECT_EQ (early.problems, juce::StringArray ("A: audio length is unknown")) << "a timeline that ends at beat 0";
}

TEST (AudioStems, ReadingFramesFillsSilenceOutsideTheSample)
{
    const auto mono = sample ("mono.wav", 48000, 1, 10);
    juce::WavAudioFormat wav;
    // The reader takes over the released stream, and the argument true has the stream deleted if
    // no reader can be made.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (mono.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    // One buffer serves all cases, so samples left from an earlier case would show up where
    // silence is expected.
    juce::AudioBuffer<float> buffer;
    struct Case
    {
        int count;
        std::int64_t start;
        std::vector<float> left;
    };
    const auto v = [] (int i) { return (float) (i + 1) / 128.0f; };
    // Reading 4 frames from -2 gives two silent frames and then source frames 0 and 1. A count of
    // 0 still yields one frame. In the last case start plus count passes the largest 64 bit value,
    // so the end cannot be found by plain addition.
    const Case cases[] = {
        { 4, -2, { 0, 0, v (0), v (1) } },
        { 3, 8, { v (8), v (9), 0 } },
        { 2, 10, { 0, 0 } },
        { 0, 3, { v (3) } },
        { 2, -5, { 0, 0 } },
        { 2, std::numeric_limits<std::int64_t>::max() - 1, { 0, 0 } },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (tonvik::readFrames (*reader, buffer, c.count, c.start)) << c.start;
        // The source is mono, yet the buffer has two channels with the same content.
        ASSERT_EQ (buffer.getNumChannels(), 2);
        ASSERT_EQ (buffer.getNumSamples(), (int) c.left.size());
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            EXPECT_NEAR (buffer.getSample (0, i), c.left[(size_t) i], 1e-6f) << c.start << " frame " << i;
            EXPECT_EQ (buffer.getSample (1, i), buffer.getSample (0, i));
        }
    }
}
