#include "Audio/ArrangementFixtures.h"
#include "Audio/SoundChecks.h"
#include "Audio/TestSoundFont.h"
#include "Core/Formats/ProTools/StereoSession.h"
#include "Support/TestSupport.h"

#include "Audio/Arrangement/ArrangementEngine.h"
#include "Audio/Arrangement/ArrangementPreparation.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"

namespace
{
using namespace tonvikAudio;
namespace pt = tonvik::test::protools;
using tonvik::test::rmsDb;
using tonvik::test::toneLevelDb;

constexpr double rate = 48000.0;
constexpr int frames = 96000;
constexpr double leftTone = 500.0, rightTone = 800.0;

float sine (double frequency, int frame, float amplitude)
{
    return amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * frame / rate);
}

void writeWav (const std::filesystem::path& path, int channels, const std::function<float (int, int)>& value)
{
    const auto bytes = tonvik::test::wavBytes (rate, channels, frames, value);
    tonvik::test::writeBytes (path, std::vector<unsigned char> ((const unsigned char*) bytes.getData(),
                                                               (const unsigned char*) bytes.getData() + bytes.getSize()));
}

/** Stereo tracks whose one clip Pro Tools keeps as a region on each channel, placed at the
    start: "Take" of the interleaved "Take.wav", "Split" of the mono files "Split.L.wav" and
    "Split.R.wav". Each left channel sounds a 500 Hz tone at half scale, each right an 800 Hz one
    at a quarter. */
std::filesystem::path stereoSession()
{
    const auto folder = tonvik::test::freshFolder ("ptplay");
    const auto audio = folder / "Audio Files";
    writeWav (audio / "Take.wav", 2, [] (int c, int i) { return c == 0 ? sine (leftTone, i, 0.5f) : sine (rightTone, i, 0.25f); });
    writeWav (audio / "Split.L.wav", 1, [] (int, int i) { return sine (leftTone, i, 0.5f); });
    writeWav (audio / "Split.R.wav", 1, [] (int, int i) { return sine (rightTone, i, 0.25f); });
    pt::StereoSession shape;
    shape.rate = static_cast<std::uint32_t> (rate);
    shape.frames = frames;
    shape.bpm = 120.0;
    const auto bytes = pt::stereoSession (shape);
    tonvik::test::writeBytes (folder / "Song.ptx", std::vector<unsigned char> (bytes.begin(), bytes.end()));
    return folder / "Song.ptx";
}

struct StereoClipPlayback : ::testing::Test
{
    void SetUp() override
    {
        tonvik::test::useTestSoundFont();
        ASSERT_EQ (settings.opened, "");
        setup = tonvik::test::offlineSetup (settings.config);
        ASSERT_EQ (setup->open(), "");
        // At full volume the output is the files' own level.
        setup->setVolume (1.0f);
        device = tonvik::test::offlineDevice (*setup);
    }

    /** The audio clips of the session's track `trackName` as the library hands them to playback,
        rendered: the recording from where the arrangement starts. */
    juce::AudioBuffer<float> rendered (const tonvik::Project& project, const std::string& trackName)
    {
        ArrangementRequest request;
        request.input.tempo = "120";
        std::vector<TonvikQueries::ArrangementAudioClip> loaded;
        for (std::size_t t = 0; t < project.tracks.size(); ++t)
        {
            if (project.tracks[t].name != trackName)
                continue;
            ArrangementTrackInput track;
            track.name = trackName;
            request.input.tracks.push_back (track);
            request.trackIds.push_back ((std::int64_t) t + 1);
            for (std::size_t c = 0; c < project.clips.size(); ++c)
            {
                // As the library hands a clip over: with the one file it plays.
                auto clip = project.clips[c];
                std::erase_if (clip.contents, [] (const tonvik::Content& content) { return ! tonvik::playsContent (content); });
                if (clip.trackDawId != project.tracks[t].dawId || clip.contents.size() != 1)
                    continue;
                TonvikQueries::ArrangementAudioClip row;
                row.clipId = (std::int64_t) c + 1;
                row.trackId = (std::int64_t) t + 1;
                row.sampleId = (std::int64_t) c + 1;
                row.clip = clip;
                row.samplePath = juce::String (clip.contents[0].audioPath);
                row.external = true;
                loaded.push_back (row);
            }
        }
        request.projectId = 1;
        const auto prepared = prepareLoadedArrangement (std::move (request), loaded, ChannelTargetKind::soundGenerator);
        EXPECT_NE (prepared.programme, nullptr);
        if (prepared.programme == nullptr)
            return {};

        ArrangementEngine engine (*setup, 2.0, false);
        EXPECT_TRUE (engine.open (prepared.programme, prepared.plan));
        auto mix = std::make_unique<ArrangementAudioMix>();
        mix->setSections (prepared.sections);
        engine.setAudioMix (std::move (mix));
        device->record (2.5);
        engine.start (0.0);
        EXPECT_TRUE (tonvik::test::pumpPaced (*device, 2.2));
        auto sound = tonvik::test::recordedWav (*device);
        // The recording begins with the silent blocks of the prefill.
        const int prefill = sound.getNumSamples() - (int) std::llround (engine.playFrame());
        juce::AudioBuffer<float> played (2, sound.getNumSamples() - prefill);
        for (int c = 0; c < 2; ++c)
            played.copyFrom (c, 0, sound, c, prefill, played.getNumSamples());
        EXPECT_EQ (engine.takeAudioFailureCount(), 0);
        return played;
    }

    tonvik::test::SettingsLibrary settings;
    std::unique_ptr<AudioSetup> setup;
    OfflineAudioDevice* device = nullptr;
};
} // namespace

// Each channel's region of a stereo clip once: the interleaved file sounds at its own level on
// each side (not twice it, as two clips of the file would), and a clip kept in two mono files
// sounds its left file alone, at that file's level on both sides, and never its right one.
TEST_F (StereoClipPlayback, AStereoClipSoundsAtTheLevelOfItsFile)
{
    const SampleChoiceTable noChoices;
    const auto read = ProjectScan::readAnyProjectFile (juce::File (stereoSession().string()), nullptr, &noChoices, {});
    ASSERT_EQ (read.error, "");
    // A sine of amplitude a has an RMS of a / sqrt 2: -9.03 dBFS at half scale, -15.05 at a quarter.
    const double half = 20.0 * std::log10 (0.5 / std::sqrt (2.0)), quarter = 20.0 * std::log10 (0.25 / std::sqrt (2.0));

    const auto take = rendered (read.project, "Take");
    ASSERT_GT (take.getNumSamples(), (int) (1.9 * rate));
    EXPECT_NEAR (rmsDb (take, 0, rate, 0.2, 1.8), half, 0.3);
    EXPECT_NEAR (rmsDb (take, 1, rate, 0.2, 1.8), quarter, 0.3);
    EXPECT_LT (toneLevelDb (take, 0, rate, rightTone, 0.2, 1.8), toneLevelDb (take, 0, rate, leftTone, 0.2, 1.8) - 40.0)
        << "each channel on its own side";

    const auto split = rendered (read.project, "Split");
    ASSERT_GT (split.getNumSamples(), (int) (1.9 * rate));
    for (int side = 0; side < 2; ++side)
    {
        EXPECT_NEAR (rmsDb (split, side, rate, 0.2, 1.8), half, 0.3) << side;
        EXPECT_LT (toneLevelDb (split, side, rate, rightTone, 0.2, 1.8), toneLevelDb (split, side, rate, leftTone, 0.2, 1.8) - 40.0) << side;
    }
}
