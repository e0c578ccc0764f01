/*
 * Feeds synthesised tones to a streaming key detector and checks which keys it lists or which
 * reason it gives for listing none. An extractor takes begin with the rate and channels, then push
 * for the samples, then finish with the file name, because the name can itself lead to a refusal;
 * keysOf wraps that order. Beside the keys, the result holds window counts and a mean chroma,
 * which show how far the analysis got.
 */
#include "Core/Analysis/Sound/KeyFromSoundExtractor.h"
#include "Core/Analysis/Notes/KeyNames.h"

#include "Core/Analysis/SoundFixtures.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <numbers>

using namespace tonvik;

namespace
{
    constexpr double rate = 44100.0;

    // Each tone adds at most 0.25, so three together stay within 0.75. The length is cut to whole
    // samples: 10 s at 44100 Hz is 441000.
    std::vector<float> tones (std::initializer_list<double> hz, double seconds, double sampleRate = rate)
    {
        std::vector<float> v (static_cast<std::size_t> (seconds * sampleRate));
        for (std::size_t i = 0; i < v.size(); ++i)
        {
            double s = 0.0;
            for (double f : hz)
                s += std::sin (2.0 * std::numbers::pi * f * static_cast<double> (i) / sampleRate);
            v[i] = static_cast<float> (0.25 * s);
        }
        return v;
    }

    std::vector<float> cMajorChord (double seconds) { return tones ({ 261.63, 329.63, 392.0 }, seconds); }

    // Interleaves left and right. A factor of -1 makes each pair add up to zero, which the reasons
    // test uses for channels that cancel.
    std::vector<float> stereo (const std::vector<float>& left, float rightFactor)
    {
        std::vector<float> v;
        for (float s : left)
        {
            v.push_back (s);
            v.push_back (s * rightFactor);
        }
        return v;
    }

    KeyFromSoundResult keysOf (const std::vector<float>& samples, std::int32_t channels = 1, double sampleRate = rate,
                               std::string_view fileName = "Pad.wav", std::size_t block = 4096)
    {
        KeyFromSoundExtractor extractor;
        extractor.begin (sampleRate, channels);
        test::pushInBlocks (extractor, samples, channels, block);
        return extractor.finish (fileName);
    }

    std::vector<std::string> keyTexts (const KeyFromSoundResult& result)
    {
        std::vector<std::string> texts;
        for (const auto& key : result.keys.value)
            texts.push_back (keyNameText (key));
        return texts;
    }

    // Keys whose scale holds C, E and G, in the order the result must list them. F minor fits only
    // with its raised seventh, E; its natural form has E flat.
    const std::vector<std::string> keysOfCEG { "C major", "F major", "G major", "D minor",
                                               "E minor", "F minor", "A minor" };
} // namespace

TEST (KeyFromSoundExtractor, WindowsFollowTheSampleRate)
{
    struct Case
    {
        double rate;
        std::uint64_t window;
    };
    // The window doubles just above 48000 and 96000 Hz, so it lasts about 0.34 s at 48000, 96000
    // and 192000 alike. The ends 32000 and 192000 are included; outside them the window is 0 and
    // the extractor inactive.
    for (const Case c : { Case { 32000, 16384 }, Case { 44100, 16384 }, Case { 48000, 16384 }, Case { 48001, 32768 },
                          Case { 96000, 32768 }, Case { 96001, 65536 }, Case { 192000, 65536 }, Case { 31999, 0 },
                          Case { 192001, 0 } })
    {
        KeyFromSoundExtractor extractor;
        extractor.begin (c.rate, 1);
        EXPECT_EQ (extractor.windowSize(), c.window) << c.rate;
        EXPECT_EQ (extractor.isActive(), c.window != 0) << c.rate;
    }

    // Windows overlap by half: 10 s at 44.1 kHz hold (441000 - 16384) / 8192 + 1 of them.
    KeyFromSoundExtractor extractor;
    extractor.begin (rate, 1);
    const auto chord = cMajorChord (10.0);
    extractor.push (chord.data(), chord.size());
    // 424616 / 8192 is 51.8, cut to 51, and the first window makes 52. They are there before
    // finish, so push analyses windows as they fill.
    EXPECT_EQ (extractor.analysedWindows().size(), 52u);
}

TEST (KeyFromSoundExtractor, ChordListsEveryKeyThatHoldsIt)
{
    const auto result = keysOf (cMajorChord (10.0));
    ASSERT_TRUE (result.keys.known) << result.keys.reason;
    EXPECT_EQ (result.keys.origin, Origin::computed);
    EXPECT_EQ (keyTexts (result), keysOfCEG);

    EXPECT_EQ (result.loudWindows, 52u);
    EXPECT_EQ (result.tonalWindows, 52u);
    double sum = 0.0;
    for (std::size_t pc = 0; pc < 12; ++pc)
    {
        sum += result.meanChroma[pc];
        // Classes count from C, so 0, 4 and 7 are C, E and G. The other nine must be exactly zero,
        // not just small.
        if (pc == 0 || pc == 4 || pc == 7)
            EXPECT_GT (result.meanChroma[pc], 0.25) << pc;
        else
            EXPECT_EQ (result.meanChroma[pc], 0.0) << pc;
    }
    EXPECT_NEAR (sum, 1.0, 1e-12);

    // Blocks of any size, stereo, or another supported rate give the same answer.
    EXPECT_EQ (keysOf (cMajorChord (10.0), 1, rate, "Pad.wav", 1), result);
    EXPECT_EQ (keysOf (cMajorChord (10.0), 1, rate, "Pad.wav", 1000000), result);
    // Only the key names are compared from here on, because the stereo mix and the 96 kHz windows
    // do not hold the same sample values.
    EXPECT_EQ (keyTexts (keysOf (stereo (cMajorChord (10.0), 0.5f), 2)), keysOfCEG);
    EXPECT_EQ (keyTexts (keysOf (tones ({ 261.63, 329.63, 392.0 }, 10.0, 96000.0), 1, 96000.0)), keysOfCEG);
}

TEST (KeyFromSoundExtractor, ChordMadeBySox)
{
    if (std::system ("sox --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sox is not installed";

    const auto file = test::freshFolder ("sox") / "chord.f32";
    // Raw 32-bit floats without a header match the vector's layout in memory, so the file can be
    // read straight into it.
    const auto command = "sox -n -r 44100 -c 1 -b 32 -e floating-point -t raw '" + file.string()
                       + "' synth 10 sine 261.63 sine 329.63 sine 392 channels 1 2>/dev/null";
    ASSERT_EQ (std::system (command.c_str()), 0);

    std::ifstream in (file, std::ios::binary);
    std::vector<float> samples (441000);
    in.read (reinterpret_cast<char*> (samples.data()), static_cast<std::streamsize> (samples.size() * sizeof (float)));
    // A short file would leave zeros at the end of the buffer and test a different sound.
    ASSERT_EQ (in.gcount(), static_cast<std::streamsize> (samples.size() * sizeof (float)));

    const auto result = keysOf (samples);
    ASSERT_TRUE (result.keys.known) << result.keys.reason;
    EXPECT_EQ (keyTexts (result), keysOfCEG);
}

TEST (KeyFromSoundExtractor, ReasonsComeInTheirOrder)
{
    auto broken = cMajorChord (10.0);
    broken[5] = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        const char* what;
        std::vector<float> samples;
        std::int32_t channels;
        double rate;
        const char* fileName;
        const char* reason;
    };
    // Rows with two grounds for refusal fix the order: NaN comes before the rate, and silence
    // before the drum name. 0.3 s is 13230 samples, less than one window of 16384; 3 s fills
    // windows but misses the 4 s of loud sound.
    const Case cases[] = {
        { "NaN, also at an unsupported rate", broken, 1, 31999.0, "Pad.wav", "invalid samples" },
        { "infinity", std::vector<float> { std::numeric_limits<float>::infinity() }, 1, rate, "Pad.wav", "invalid samples" },
        { "rate too low", cMajorChord (10.0), 1, 31999.0, "Pad.wav", "sample rate" },
        { "rate too high", cMajorChord (10.0), 1, 192001.0, "Pad.wav", "sample rate" },
        { "all zeros, drum name", std::vector<float> (441000, 0.0f), 1, rate, "Kick.wav", "silent" },
        { "nothing pushed", {}, 1, rate, "Pad.wav", "silent" },
        { "inverted stereo", stereo (cMajorChord (10.0), -1.0f), 2, rate, "Pad.wav", "channels cancel" },
        { "drum name", cMajorChord (10.0), 1, rate, "Loops/Snare Roll.wav", "drums" },
        { "shorter than a window", cMajorChord (0.3), 1, rate, "Pad.wav", "too short" },
        { "loud for under 4 s", cMajorChord (3.0), 1, rate, "Pad.wav", "too short" },
        { "tone below the range", tones ({ 30.0 }, 10.0), 1, rate, "Pad.wav", "no clear tones" },
    };
    for (const auto& c : cases)
    {
        const auto result = keysOf (c.samples, c.channels, c.rate, c.fileName);
        EXPECT_FALSE (result.keys.known) << c.what;
        EXPECT_EQ (result.keys.reason, c.reason) << c.what;
    }

    // A refusal keeps the figures counted before it.
    const auto quiet = keysOf (tones ({ 30.0 }, 10.0));
    EXPECT_EQ (quiet.loudWindows, 52u);
    EXPECT_EQ (quiet.tonalWindows, 0u);
    const auto brief = keysOf (cMajorChord (3.0));
    EXPECT_GT (brief.loudWindows, 0u);
    // The chord is as tonal as the 10 s one, yet the count is 0: the length refusal comes before
    // tonal windows are counted.
    EXPECT_EQ (brief.tonalWindows, 0u);
}

TEST (KeyFromSoundExtractor, QuietStretchesDoNotCountAsLoud)
{
    // 1 s of chord, 8 s of the chord 80 dB down, 1 s of chord: the loud span runs from the
    // first to the last loud window, so it is long enough, but the quiet windows, tonal as
    // they are, do not count.
    auto samples = cMajorChord (1.0);
    auto whisper = cMajorChord (8.0);
    for (auto& v : whisper)
        v *= 1e-4f;
    samples.insert (samples.end(), whisper.begin(), whisper.end());
    const auto end = cMajorChord (1.0);
    samples.insert (samples.end(), end.begin(), end.end());

    const auto result = keysOf (samples);
    // At most 11 of the 52 windows touch the chord at full level: six start within the first 44100
    // samples and five reach past sample 396900.
    EXPECT_LT (result.loudWindows, 16u);
    // Any reason but "too short" shows that the span passed; what is missing is enough windows
    // that are both loud and tonal.
    EXPECT_EQ (result.keys.reason, "no clear tones");
}
