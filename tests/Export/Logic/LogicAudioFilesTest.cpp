/*
 * Checks how audio files get into a Logic project: copied as they are when both format and sample
 * rate fit, and converted to a 24-bit WAV otherwise. The first test sends a row of sources through
 * placeLogicAudioFile with one shared list of placed files, then reads each result back and
 * compares it with its source. The others cover the choice of the project rate, files that cannot
 * be read, and an MP3 as the source.
 */
#include "Export/LogicWriterFixtures.h"

#include "Export/Logic/LogicAudioConvert.h"

#include <gtest/gtest.h>

using namespace writerTest;
using namespace logicTest;

TEST (LogicAudioFiles, FilesAreCopiedOnlyAsWavAiffOrCafAtTheProjectRateAndNamedApart)
{
    const auto folder = freshFolder ("logic-place");
    const auto audio = folder.getChildFile ("Audio Files");
    audio.createDirectory();
    // Carries over from one case to the next: what has been placed so far affects the name of the
    // next file, so the order of the table matters.
    std::vector<LogicAudioFileInfo> placed;

    struct Case
    {
        juce::File source;
        double projectRate;
        const char* name;
        bool copied;
    };

    // kick.aif and kick.wav can stand side by side because their extensions differ, but the second
    // kick.wav becomes "kick 2.wav". loop.flac has the right rate and is converted for its format
    // alone. The second take.caf is converted for its rate alone, which makes it a WAV and keeps
    // it clear of the first take.caf.
    const Case cases[] = {
        { audioFile (folder.getChildFile ("a/pad.wav"), 44100), 48000, "pad.wav", false },
        { audioFile (folder.getChildFile ("a/kick.aif"), 48000), 48000, "kick.aif", true },
        { audioFile (folder.getChildFile ("a/kick.wav"), 44100), 48000, "kick.wav", false },
        { audioFile (folder.getChildFile ("b/kick.wav"), 48000), 48000, "kick 2.wav", true },
        { audioFile (folder.getChildFile ("a/loop.flac"), 44100), 44100, "loop.wav", false },
        { audioFile (folder.getChildFile ("a/take.caf"), 44100, 0.5, 1), 44100, "take.caf", true },
        { audioFile (folder.getChildFile ("b/take.caf"), 48000), 44100, "take.wav", false },
    };

    for (const auto& c : cases)
    {
        const auto result = placeLogicAudioFile (info (c.source), audio, c.projectRate, formats(), placed);
        ASSERT_EQ (result.fileName, juce::String (c.name)) << c.source.getFullPathName();
        // file still names the source, while the name, rate and size in the result describe the
        // placed file.
        EXPECT_EQ (result.file, c.source);
        const auto written = info (audio.getChildFile (c.name));
        EXPECT_EQ (written.sampleRate, c.projectRate) << c.name;
        // The bit depth shows which way was taken: a copy keeps the 16 bits of its source, a
        // conversion writes 24.
        EXPECT_EQ (written.bitsPerSample, c.copied ? 16u : 24u) << c.name;
        const auto type = ! c.copied ? "WAV" : c.source.hasFileExtension ("aif") ? "AIFF" : c.source.hasFileExtension ("caf") ? "CAF" : "WAV";
        EXPECT_EQ (written.type, juce::String (type)) << c.name;
        EXPECT_EQ (result.sampleRate, c.projectRate);
        EXPECT_EQ (result.size, audio.getChildFile (c.name).getSize());
        // A copy has to match byte for byte. A conversion is measured by its length: half a second
        // gives 24000 frames at 48000 and 22050 at 44100.
        if (c.copied)
            EXPECT_TRUE (audio.getChildFile (c.name).hasIdenticalContentTo (c.source)) << c.name;
        else
            EXPECT_EQ (written.lengthInSamples, (juce::int64) std::round (0.5 * c.projectRate)) << c.name;
    }

    // A source placed before is not placed again.
    const auto again = placeLogicAudioFile (info (cases[0].source), audio, 48000, formats(), placed);
    EXPECT_EQ (again.fileName, "pad.wav");
    // Still one entry for each of the seven cases, so the repeated call added none.
    EXPECT_EQ (placed.size(), std::size (cases));
    EXPECT_FALSE (audio.getChildFile ("pad 2.wav").exists());
}

TEST (LogicAudioFiles, TheProjectRateComesFromTheFirstWavAiffOrCafAt44100Or48000)
{
    // Formats that are not copied are named with a leading dot, like ".flac", and the others
    // without one, like "WAV".
    auto at = [] (const char* type, double rate)
    {
        LogicAudioFileInfo i;
        i.type = type;
        i.sampleRate = rate;
        return i;
    };

    // Without a usable file the rate falls back to 44100, even when a FLAC or MP3 has 48000. In
    // the third list the WAV at 96000 is passed over, and the AIFF wins over the WAV after it
    // because it comes first.
    EXPECT_EQ (logicProjectRate ({}), 44100);
    EXPECT_EQ (logicProjectRate ({ at (".flac", 48000), at (".mp3", 48000) }), 44100);
    EXPECT_EQ (logicProjectRate ({ at ("WAV", 96000), at ("AIFF", 48000), at ("WAV", 44100) }), 48000);
    EXPECT_EQ (logicProjectRate ({ at (".flac", 48000), at ("CAF", 44100) }), 44100);
}

TEST (LogicAudioFiles, UnreadableFilesHaveNoHeader)
{
    const auto folder = freshFolder ("logic-unreadable");
    const auto empty = folder.getChildFile ("empty.wav");
    empty.create();
    const auto text = folder.getChildFile ("notes.wav");
    text.replaceWithText ("not audio");
    const auto notCaf = folder.getChildFile ("notes.caf");
    // Begins with the four letters that open a CAF file, so a look at those alone would accept it.
    notCaf.replaceWithText ("caff but not audio");
    // A CAF file cut off in its header.
    const auto cut = folder.getChildFile ("cut.caf");
    juce::MemoryBlock whole;
    audioFile (folder.getChildFile ("whole.caf"), 44100).loadFileAsData (whole);
    // 20 bytes hold the 8-byte file header and the 12-byte header of the first chunk, but nothing
    // of that chunk's content.
    cut.replaceWithData (whole.getData(), 20);
    LogicAudioFileInfo read;

    for (const auto& file : { empty, text, notCaf, cut, folder.getChildFile ("missing.wav") })
    {
        EXPECT_FALSE (readLogicAudioFileInfo (file, formats(), read)) << file.getFileName();
        EXPECT_EQ (writeLogicWav (file, 48000, folder.getChildFile ("out.wav"), formats()), ExportFile::Failure::other) << file.getFileName();
    }

    // No failed conversion may leave an output file behind. The call after this check has a
    // readable source, so only the rate of 0 can make it fail.
    EXPECT_FALSE (folder.getChildFile ("out.wav").exists());
    EXPECT_EQ (writeLogicWav (audioFile (folder.getChildFile ("ok.wav"), 44100), 0, folder.getChildFile ("out.wav"), formats()),
               ExportFile::Failure::other);
}

TEST (LogicAudioFiles, Mp3SourcesAreConvertedAtTheProjectRate)
{
    TONVIK_REQUIRE_FIXTURES (mp3s, "audio-mp3");
    const juce::File source ((mp3s / "mutagen-97-unknown-23-update.mp3").string());
    const auto header = info (source);
    EXPECT_EQ (header.type, ".mp3");
    EXPECT_EQ (header.sampleRate, 44100);
    EXPECT_EQ (header.numChannels, 2u);
    ASSERT_GT (header.lengthInSamples, 3 * 44100);

    const auto audio = freshFolder ("logic-mp3").getChildFile ("Audio Files");
    audio.createDirectory();
    std::vector<LogicAudioFileInfo> placed;
    const auto result = placeLogicAudioFile (header, audio, 48000, formats(), placed);
    ASSERT_EQ (result.fileName, "mutagen-97-unknown-23-update.wav");
    const auto written = info (audio.getChildFile (result.fileName));
    EXPECT_EQ (written.sampleRate, 48000);
    EXPECT_EQ (written.bitsPerSample, 24u);
    // The frame count grows with the rate: three seconds, 132300 frames at 44100, would become
    // 144000 at 48000.
    EXPECT_EQ (written.lengthInSamples, std::llround ((double) header.lengthInSamples * 48000 / 44100));
}
