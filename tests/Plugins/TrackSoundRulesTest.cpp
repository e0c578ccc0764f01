// The rules around a track's sound that need no plugin: which sounds an export may take, how a
// chosen sound enters an export plan, the preview cache's limits, loop folding and the whole
// track's time limit.
#include "HostingSupport.h"

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/PluginStates/ClapPreset.h"
#include "Core/PluginStates/VstPreset.h"
#include "Plugins/ExportSounds/ExportSoundState.h"
#include "Plugins/Preview/PreviewCache.h"
#include "Plugins/Preview/PreviewLoopFold.h"
#include "Plugins/Preview/PreviewRender.h"
#include "Plugins/Preview/PreviewWave.h"
#include "Support/TestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using namespace tonvik::test;

const std::string classA = "0123456789ABCDEF0123456789ABCDEF";
const std::string classB = "FEDCBA9876543210FEDCBA9876543210";

// Builds a whole preset file in memory, not just the component bytes. An injected sound is later
// compared with all of it.
std::vector<std::uint8_t> vst3Settings (const std::string& classId, std::uint8_t marker)
{
    VstPreset preset;
    preset.classId = classId;
    preset.component = { marker, 1, 2, 3 };
    std::vector<std::uint8_t> bytes;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns bytes.
    EXPECT_TRUE (writeVstPreset (preset, bytes));
    return bytes;
}

ExportPluginState pluginState (std::string format, std::string pluginId, bool chosen, std::string role = "instrument")
{
    ExportPluginState state;
    state.format = std::move (format);
    state.pluginId = std::move (pluginId);
    state.role = std::move (role);
    state.chosen = chosen;
    // Starting bytes that differ from the sounds injected below, so finding { 9, 9 } afterwards
    // proves that the entry was left alone.
    state.stateBytes = { 9, 9 };
    return state;
}

TEST (TrackSoundRules, OnlyVst3AndClapSoundsAreOfferedForAnExport)
{
    // The format is matched exactly: "VST3" in capitals and an empty format are both turned down.
    for (const auto& [format, offered] : std::vector<std::pair<std::string, bool>> {
             { "vst3", true }, { "clap", true }, { "au", false }, { "vst2", false }, { "stock", false }, { "", false }, { "VST3", false } })
    {
        ExportInstrumentChoice instrument;
        instrument.format = format;
        EXPECT_EQ (exportWindowSupportsSoundChoice (instrument), offered) << format;
    }
}

TEST (TrackSoundRules, AChosenSoundReplacesOnlyTheChosenInstrumentsOfItsPlugin)
{
    tonvikExport::Plan plan;
    // Only the first entry meets every condition. Each of the others differs from it in a single
    // point, so a dropped condition shows up as one changed entry.
    plan.pluginStates = {
        pluginState ("vst3", "vst3:" + classA, true),              // takes it
        pluginState ("vst3", "vst3:" + classB, true),              // another plugin
        pluginState ("vst3", "vst3:" + classA, false),             // not the chosen instrument
        pluginState ("vst3", "vst3:" + classA, true, "audioFX"),   // an effect
        pluginState ("vst2", "vst3:" + classA, true),              // another format
    };
    // A copy taken before any injection; both loops below compare with it entry by entry.
    const auto original = plan.pluginStates;

    injectExportSoundState (plan, {});
    for (std::size_t i = 0; i < plan.pluginStates.size(); ++i)
        EXPECT_EQ (plan.pluginStates[i].stateBytes, original[i].stateBytes) << "empty settings change nothing, state " << i;

    // The class id of a preset may be written in lower case.
    auto lower = classA;
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (auto& c : lower)
        c = (char) std::tolower ((unsigned char) c);
    // The plan holds the id in upper case and this preset in lower case, so the match has to
    // ignore letter case. The preset must still arrive unchanged, its lower-case id included.
    const auto sound = vst3Settings (lower, 7);
    injectExportSoundState (plan, sound);
    EXPECT_EQ (plan.pluginStates[0].stateBytes, sound);
    for (std::size_t i = 1; i < plan.pluginStates.size(); ++i)
        EXPECT_EQ (plan.pluginStates[i].stateBytes, original[i].stateBytes) << "state " << i;

    // A CLAP sound enters the chosen CLAP instrument of its id, and needs some state after the head.
    tonvikExport::Plan clapPlan;
    clapPlan.pluginStates = { pluginState ("clap", "clap:org.example.synth", true), pluginState ("clap", "clap:org.example.other", true) };
    std::vector<std::uint8_t> withState;
    const std::vector<std::uint8_t> body { 1, 2, 3 };
    ASSERT_TRUE (writeClapPreset ("org.example.synth", body, withState));
    // The body stands at the end of the preset, so cutting its 3 bytes off leaves the head alone,
    // which still names the right plugin.
    const std::vector<std::uint8_t> headOnly (withState.begin(), withState.end() - (std::ptrdiff_t) body.size());
    // Done before the full preset goes in, while the entry still holds its starting bytes, so that
    // a refusal is visible as { 9, 9 }.
    injectExportSoundState (clapPlan, headOnly);
    EXPECT_EQ (clapPlan.pluginStates[0].stateBytes, (std::vector<std::uint8_t> { 9, 9 }));
    injectExportSoundState (clapPlan, withState);
    EXPECT_EQ (clapPlan.pluginStates[0].stateBytes, withState);
    EXPECT_EQ (clapPlan.pluginStates[1].stateBytes, (std::vector<std::uint8_t> { 9, 9 }));
}

TEST (TrackSoundRules, TheCacheKeepsTheNewestFiftyFilesWithinItsBytes)
{
    const auto folder = freshJuceFolder ("cache");
    const auto now = juce::Time::getCurrentTime();
    // Ages are set by hand because files written in one quick loop would have nearly equal times,
    // and the order of removal would be left to chance. A larger age means an older file.
    const auto make = [&] (const juce::String& name, std::size_t bytes, int ageSeconds)
    {
        const auto file = folder.getChildFile (name);
        juce::MemoryBlock block (bytes, true);
        EXPECT_TRUE (file.replaceWithData (block.getData(), block.getSize()));
        EXPECT_TRUE (file.setLastModificationTime (now - juce::RelativeTime::seconds (ageSeconds)));
        return file;
    };

    // 52 previews, one of them in upper case; other kinds of file are never touched.
    for (int i = 0; i < 51; ++i)
        make ("p" + juce::String (i) + ".wav", 10, 1000 - i);
    // The upper-case name has to count towards the limit. If it did not, only 51 previews would be
    // seen and p1.wav would survive.
    const auto newestUpper = make ("NEW.WAV", 10, 1);
    // Both of these are older than every preview, so they would be the first to go if the
    // extension were not checked. The second has ".wav" in the middle of its name, which must not
    // be enough.
    const auto picture = make ("old.png", 10, 5000);
    const auto notes = make ("old.wav.notes", 10, 5000);
    // Of the 52 previews the two oldest go: p0 at 1000 seconds and p1 at 999. p2 to p50 are 49
    // files, and NEW.WAV makes 50.
    trimPreviewCache (folder, ".wav");
    EXPECT_FALSE (folder.getChildFile ("p0.wav").exists());
    EXPECT_FALSE (folder.getChildFile ("p1.wav").exists());
    EXPECT_TRUE (folder.getChildFile ("p2.wav").exists());
    EXPECT_TRUE (newestUpper.exists());
    EXPECT_TRUE (picture.exists());
    EXPECT_TRUE (notes.exists());
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*.wav").size(), maxPreviewCacheFiles);

    // Bytes: two files over the limit together lose the older one; at the limit both stay.
    const auto bytesFolder = freshJuceFolder ("bytes");
    // Two files of this size add up to exactly the limit as long as the limit is even.
    const auto half = (std::size_t) (maxPreviewCacheBytes / 2);
    const auto older = bytesFolder.getChildFile ("a.wav");
    const auto newer = bytesFolder.getChildFile ("b.wav");
    for (const auto& [file, size, age] : { std::tuple { older, half, 20 }, std::tuple { newer, half, 10 } })
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        // Writing one byte at the last position gives the file its full length without writing all
        // of its contents.
        out.setPosition ((juce::int64) size - 1);
        out.writeByte (0);
        // The byte must reach the disk before the time is set. Left in the buffer, it would be
        // written when the stream closes and move the modification time to now.
        out.flush();
        file.setLastModificationTime (now - juce::RelativeTime::seconds (age));
    }
    trimPreviewCache (bytesFolder, ".wav");
    EXPECT_TRUE (older.exists() && newer.exists()) << "exactly the limit is kept";
    {
        // Opening an existing file keeps its contents, so the byte at offset `half` makes it half
        // + 1 bytes long and puts the pair one byte over the limit.
        juce::FileOutputStream out (newer);
        out.setPosition ((juce::int64) half);
        out.writeByte (0);
    }
    // Set only after the block has closed the stream, for the same reason as the flush above. The
    // file remains the newer one, at 10 seconds against 20.
    newer.setLastModificationTime (now - juce::RelativeTime::seconds (10));
    trimPreviewCache (bytesFolder, ".wav");
    EXPECT_FALSE (older.exists());
    EXPECT_TRUE (newer.exists());
}

/** A 16-bit stereo WAV file of the given left-channel samples (right is their negation). */
void writeWave (const juce::File& file, const std::vector<float>& left, double rate)
{
    juce::AudioBuffer<float> buffer (2, (int) left.size());
    for (int i = 0; i < (int) left.size(); ++i)
    {
        buffer.setSample (0, i, left[(std::size_t) i]);
        buffer.setSample (1, i, -left[(std::size_t) i]);
    }
    juce::WavAudioFormat wav;
    // The writer owns the stream. Its destructor completes the WAV header, so the file can be read
    // only once this function has returned.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 16, {}, 0));
    ASSERT_NE (writer, nullptr);
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()));
}

// Gives back the left channel and reports channels and rate through the references. An unreadable
// file gives an empty list and leaves both references as they were. The file must have two
// channels and at least one sample, because the first sample of the second channel is read too.
std::vector<float> readLeft (const juce::File& file, int& channels, double& rate)
{
    juce::WavAudioFormat wav;
    // The reader takes over the released stream; `true` has the stream deleted as well when it
    // cannot be opened as a WAV file.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    channels = (int) reader->numChannels;
    rate = reader->sampleRate;
    juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, (int) reader->lengthInSamples, 0, true, true);
    std::vector<float> left;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        left.push_back (buffer.getSample (0, i));
    // The tolerance of 1/4096 is eight steps of a 16-bit sample, which leaves room for rounding
    // when the file is written, folded and written again.
    EXPECT_NEAR (buffer.getSample (1, 0), -buffer.getSample (0, 0), 1.0 / 4096) << "each channel is folded on its own";
    return left;
}

TEST (TrackSoundRules, ALoopMixesItsTailBackOntoItsStart)
{
    const auto folder = freshJuceFolder ("fold");
    // At 1000 samples a second one sample lasts a millisecond, so a loop of 0.004 seconds is 4
    // samples.
    const double rate = 1000;
    struct Case
    {
        const char* name;
        std::vector<float> samples;
        double loopSeconds;
        // The left channel after folding, as long as the loop. In "twice" the loop has 2 samples:
        // samples 0, 2 and 4 add up to 0.3, samples 1 and 3 to 0.2. In "rounded" sample 3 lands on
        // sample 0, giving 0.1 + 0.4.
        std::vector<float> expected;
    };
    // Samples past the loop's end add onto sample j modulo the loop, wrapping more than once when
    // the tail is longer than the loop; a short file is padded with silence.
    for (const auto& c : std::vector<Case> {
             { "tail", { 0.1f, 0.2f, 0.3f, 0.4f, 0.05f, 0.1f }, 0.004, { 0.15f, 0.3f, 0.3f, 0.4f } },
             { "twice", { 0.1f, 0.1f, 0.1f, 0.1f, 0.1f }, 0.002, { 0.3f, 0.2f } },
             { "short", { 0.5f, 0.25f }, 0.004, { 0.5f, 0.25f, 0, 0 } },
             { "rounded", { 0.1f, 0.2f, 0.3f, 0.4f }, 0.0025, { 0.5f, 0.2f, 0.3f } }, // 2.5 samples round to 3
         })
    {
        const auto file = folder.getChildFile (juce::String (c.name) + ".wav");
        writeWave (file, c.samples, rate);
        ASSERT_TRUE (foldPreviewLoop (file, c.loopSeconds)) << c.name;
        int channels = 0;
        double readRate = 0;
        auto left = readLeft (file, channels, readRate);
        EXPECT_EQ (channels, 2) << c.name;
        EXPECT_EQ (readRate, rate) << c.name;
        const auto& expected = c.expected;
        // Fatal, because the loop below indexes `expected` by the length of `left`.
        ASSERT_EQ (left.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < left.size(); ++i)
            EXPECT_NEAR (left[i], expected[i], 1.0 / 4096) << c.name << " sample " << i;
        EXPECT_FALSE (file.getSiblingFile (file.getFileName() + ".fold").exists()) << c.name;
    }

    // Unusable lengths and files leave the file as it was.
    const auto file = folder.getChildFile ("kept.wav");
    writeWave (file, { 0.1f, 0.2f }, rate);
    const auto before = file.loadFileAsString();
    // 0.0001 seconds is a tenth of a sample and rounds to an empty loop; 1e10 seconds would be
    // 1e13 samples, far more than an int can count.
    for (const double seconds : std::vector<double> { 0.0, -1.0, std::nan (""), INFINITY, 0.0001, 1e10 })
        EXPECT_FALSE (foldPreviewLoop (file, seconds)) << seconds;
    EXPECT_EQ (file.loadFileAsString(), before);
    const auto notWave = folder.getChildFile ("text.wav");
    notWave.replaceWithText ("not a wave");
    EXPECT_FALSE (foldPreviewLoop (notWave, 1));
    EXPECT_FALSE (foldPreviewLoop (folder.getChildFile ("missing.wav"), 1));
    EXPECT_FALSE (previewWavePeakDb (folder.getChildFile ("missing.wav")).has_value());
}

TEST (TrackSoundRules, AWholeTrackGetsTwiceItsLengthAndAMinute)
{
    // The limit is twice the length plus 60000 ms: 600 seconds give 1200000 + 60000. The last two
    // cases fix the rounding: 0.00025 seconds double to 0.5 ms, which rounds up to 1, while 0.0002
    // seconds double to 0.4 ms and add nothing.
    for (const auto& [seconds, ms] : std::vector<std::pair<double, int>> {
             { 600, 1260000 }, { 0, 60000 }, { 1.5, 63000 }, { 0.00025, 60001 }, { 0.0002, 60000 } })
        EXPECT_EQ (wholeTrackTimeLimitMs (seconds), ms) << seconds;
}
} // namespace
} // namespace tonvik
