/*
 * Builds Reason songs in memory and checks which streams are listed as recordings, how they are
 * named and how they are given out as WAV. songWith puts recordings into a song and streamsOf
 * reads their heads back, while reasonAudioWav repeats the way from file bytes to samples. In
 * these streams the samples start at byte 1,024 and take four bytes each, and in the WAV they
 * start at byte 44, so most expected sizes follow from those numbers. The last test goes one level
 * down, to the places of the blocks and the bytes read across them.
 */
#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/Reason/ReasonAudio.h"
#include "Core/Formats/Reason/ReasonContainer.h"
#include "Core/Bytes/LittleEndian.h"
#include "Support/ReasonExampleSong.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::reason;

std::map<std::uint32_t, tonvik::ReasonAudioStream> streamsOf (const Bytes& file)
{
    // 16 is the position newestEntry finds in the example song in the last test; the older entry
    // there stands at 34.
    return tonvik::reason::readAudioStreams (file.data(), file.size(), 16);
}

Bytes songWith (std::vector<Stream> recordings)
{
    return simpleSong (bodyHead(), {}, std::move (recordings));
}

TEST (ReasonAudio, ListsOnlyStreamsWithARecordingsHead)
{
    auto badSignature = audioStream (1, 44100, 10);
    badSignature[3] = 0;
    auto partFrame = audioStream (2, 44100, 10);
    // A stereo frame takes eight bytes, so removing four leaves nine whole frames and a half.
    partFrame.resize (partFrame.size() - 4);
    const struct
    {
        const char* what;
        Bytes stream;
        bool listed;
    } cases[] = {
        { "mono", audioStream (1, 44100, 10), true },
        { "stereo", audioStream (2, 48000, 10), true },
        { "head only", audioStream (1, 44100, 0), false },
        { "three channels", audioStream (3, 44100, 10), false },
        { "rate 7,999", audioStream (1, 7999, 10), false },
        { "rate 8,000", audioStream (1, 8000, 10), true },
        { "rate 384,000", audioStream (1, 384000, 10), true },
        { "rate 384,001", audioStream (1, 384001, 10), false },
        { "not a whole frame", partFrame, false },
        { "another signature", badSignature, false },
    };
    // Each stream is put in as number 3, and a refused one must be missing from the map, not
    // listed with empty values.
    for (const auto& c : cases)
    {
        const auto streams = streamsOf (songWith ({ { 3, c.stream } }));
        EXPECT_EQ (streams.count (3), c.listed ? 1u : 0u) << c.what;
    }
    const auto stereo = streamsOf (songWith ({ { 3, audioStream (2, 48000, 10) } }));
    // The fields are the number, the channels, the rate and the count of frames.
    EXPECT_EQ (stereo.at (3), (tonvik::ReasonAudioStream { 3, 2, 48000, 10 }));
}

TEST (ReasonAudio, ReferenceTexts)
{
    EXPECT_EQ (tonvik::reasonAudioPath (5, "Bass.aif"), "audio/05 Bass.wav");
    EXPECT_EQ (tonvik::reasonAudioPath (12, ""), "audio/12 Recording.wav");
    EXPECT_EQ (tonvik::reasonAudioPath (3, "Vocal.WAV"), "audio/03 Vocal.wav");
    // Nothing stands before the dot, so .wav is kept as the name and the extension is added after
    // it.
    EXPECT_EQ (tonvik::reasonAudioPath (3, ".wav"), "audio/03 .wav.wav");
    EXPECT_EQ (tonvik::reasonAudioPath (3, "a/b:c\\d"), "audio/03 a_b_c_d.wav");
    EXPECT_EQ (tonvik::reasonAudioPath (3, "x.aiff"), "audio/03 x.wav");

    // Reading back needs digits, a number of at least 2 and a blank after it; what follows the
    // blank may be empty. Leading zeros are fine, so 007 gives 7. 4294967295 is the largest 32-bit
    // value, and one more is refused instead of wrapping to 0.
    const struct
    {
        const char* text;
        std::optional<std::uint32_t> number;
    } cases[] = {
        { "audio/05 Bass.wav", 5 },   { "audio/007 x", 7 },           { "audio/1 x", std::nullopt },
        { "audio/2x", std::nullopt }, { "audio/2", std::nullopt },    { "audio/ x", std::nullopt },
        { "audio/2 ", 2 },            { "audio/4294967295 a", 4294967295u }, { "audio/4294967296 a", std::nullopt },
        { "sample/2 x", std::nullopt }, { "audio/", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tonvik::reasonAudioStream (c.text), c.number) << c.text;
}

TEST (ReasonAudio, WavOfARecording)
{
    const auto song = songWith ({ { 2, audioStream (1, 44100, 1000) } });
    const auto wav = tonvik::reasonAudioWav (song.data(), song.size(), 2);
    ASSERT_TRUE (wav);
    // 1,000 mono samples of four bytes plus the 44 bytes of the head. Stops the test if wrong,
    // since the reads below use fixed positions.
    ASSERT_EQ (wav->size(), 4044u);
    EXPECT_EQ (std::string (wav->begin(), wav->begin() + 4), "RIFF");
    // The RIFF size leaves out its own eight leading bytes: 4,044 - 8.
    EXPECT_EQ (tonvik::readLe32 (wav->data() + 4), 4036u);
    // Format 3 is floating point in WAV, which goes with the 32 bits per sample checked below.
    EXPECT_EQ (tonvik::readLe16 (wav->data() + 20), 3u);
    EXPECT_EQ (tonvik::readLe16 (wav->data() + 22), 1u);
    EXPECT_EQ (tonvik::readLe32 (wav->data() + 24), 44100u);
    // Bytes per second: 44,100 frames of four bytes.
    EXPECT_EQ (tonvik::readLe32 (wav->data() + 28), 176400u);
    EXPECT_EQ (tonvik::readLe16 (wav->data() + 32), 4u);
    EXPECT_EQ (tonvik::readLe16 (wav->data() + 34), 32u);
    EXPECT_EQ (std::string (wav->begin() + 36, wav->begin() + 40), "data");
    EXPECT_EQ (tonvik::readLe32 (wav->data() + 40), 4000u);
    const auto stream = audioStream (1, 44100, 1000);
    // The samples must arrive unchanged, byte for byte. The size checked above keeps both ranges
    // at 4,000 bytes.
    EXPECT_TRUE (std::equal (wav->begin() + 44, wav->end(), stream.begin() + 1024));

    EXPECT_FALSE (tonvik::reasonAudioWav (song.data(), song.size(), 3));
    EXPECT_FALSE (tonvik::reasonAudioWav (song.data(), 41, 2));
}

TEST (ReasonAudio, ARecordingCutOffAtTheFilesEndIsNotListed)
{
    // A recording the song lists must also be one it can give out as WAV. The recording's
    // blocks come last, so the cut takes samples and leaves its head.
    State newest { 2, { Stream { 1, songStream (bodyHead(), {}) }, Stream { 2, audioStream (1, 44100, 1000) } } };
    auto song = songFile (newest, State { 1, {} });
    ASSERT_EQ (streamsOf (song).count (2), 1u);
    // 100 bytes are 25 samples. The recording has to drop out as a whole and must not be listed
    // with the remaining 975.
    song.resize (song.size() - 100);
    EXPECT_EQ (streamsOf (song).count (2), 0u);
    EXPECT_FALSE (tonvik::reasonAudioWav (song.data(), song.size(), 2));
}

TEST (ReasonAudio, RecordingAcrossBlocksAndTheExamplesLength)
{
    const auto song = exampleSong();
    const auto wav = tonvik::reasonAudioWav (song.data(), song.size(), 2);
    ASSERT_TRUE (wav);
    // The stream is 1,024 + 352,800 bytes long and spans two blocks, so equal samples also show
    // that the blocks are joined in the right order.
    EXPECT_EQ (wav->size(), 44u + 4 * 88200);
    const auto stream = exampleRecording().bytes;
    EXPECT_TRUE (std::equal (wav->begin() + 44, wav->end(), stream.begin() + 1024));
}

// When a number stands twice, the header and the samples both come from the later stream.
TEST (ReasonAudio, TwiceNumberedStreamGivesTheLaterOneWhole)
{
    const auto song = songWith ({ { 2, audioStream (1, 44100, 1000) }, { 2, audioStream (2, 22050, 300) } });
    EXPECT_EQ (streamsOf (song).at (2), (tonvik::ReasonAudioStream { 2, 2, 22050, 300 }));
    const auto wav = tonvik::reasonAudioWav (song.data(), song.size(), 2);
    ASSERT_TRUE (wav);
    // 300 stereo frames of eight bytes. Mixing the earlier header with these samples would show in
    // the size or in the bytes.
    ASSERT_EQ (wav->size(), 44u + 2400);
    const auto later = audioStream (2, 22050, 300);
    EXPECT_TRUE (std::equal (wav->begin() + 44, wav->end(), later.begin() + 1024));

    // A later stream that is not a recording leaves the earlier one as it is.
    auto notRecording = audioStream (1, 44100, 10);
    notRecording[0] = 0;
    const auto mixed = songWith ({ { 2, audioStream (1, 44100, 1000) }, { 2, notRecording } });
    const auto first = tonvik::reasonAudioWav (mixed.data(), mixed.size(), 2);
    ASSERT_TRUE (first);
    EXPECT_EQ (first->size(), 4044u);
}

// A file of less than a megabyte whose recording declares 16,384 blocks, all block 0: the
// stream would be 4 GiB.
TEST (ReasonAudio, StreamLongerThanTheFileIsNoRecording)
{
    // Naming block 0 again and again makes the declared length grow while the file stays small.
    std::vector<std::uint64_t> blocks (16384, 0);
    // The product is 2^32, which would wrap to 0 in 32 bits, so it is computed in 64.
    const auto song = songWith ({ { 2, {}, blocks, std::uint64_t { 16384 } * blockSize } });
    ASSERT_LT (song.size(), 1'000'000u);
    const auto read = tonvik::reason::audioStreamPlaces (song.data(), song.size(), 16);
    EXPECT_TRUE (read.empty());
    EXPECT_TRUE (streamsOf (song).empty());
    EXPECT_FALSE (tonvik::reasonAudioWav (song.data(), song.size(), 2));
}

TEST (ReasonContainer, StreamPlacesAndBytes)
{
    const auto song = exampleSong();
    const auto places = tonvik::reason::audioStreamPlaces (song.data(), song.size(), 16);
    ASSERT_EQ (places.size(), 1u);
    EXPECT_EQ (places[0].number, 2u);
    EXPECT_EQ (places[0].length, 1024u + 4 * 88200);
    ASSERT_EQ (places[0].blocks.size(), 2u);
    // The two blocks lie directly behind each other in the file, one block size apart.
    EXPECT_EQ (places[0].blocks[1] - places[0].blocks[0], blockSize);

    const auto stream = exampleRecording().bytes;
    // Takes the last three bytes of the first block and the first three of the second.
    const auto across = tonvik::reason::streamBytes (song.data(), song.size(), places[0], blockSize - 3, 6);
    ASSERT_TRUE (across);
    EXPECT_EQ (*across, Bytes (stream.begin() + blockSize - 3, stream.begin() + blockSize + 3));
    // Asking for no bytes succeeds with an empty result, whereas a range that ends one byte past
    // the stream gives none at all.
    EXPECT_EQ (tonvik::reason::streamBytes (song.data(), song.size(), places[0], 5, 0), Bytes {});
    EXPECT_FALSE (tonvik::reason::streamBytes (song.data(), song.size(), places[0], places[0].length - 2, 3));

    EXPECT_EQ (tonvik::reason::newestEntry (song.data(), song.size()), 16u);
    EXPECT_FALSE (tonvik::reason::newestEntry (song.data(), 41));
    // The older state has counter 1 and can still be read, but it holds no recordings.
    const auto older = tonvik::reason::songStream (song.data(), song.size(), 34);
    ASSERT_TRUE (older);
    EXPECT_EQ (older->counter, 1u);
    EXPECT_TRUE (tonvik::reason::audioStreamPlaces (song.data(), song.size(), 34).empty());

    // A record that does not fill its last block, or needs one more, is no recording.
    const auto stray = songWith ({ { 3, audioStream (1, 44100, 10), std::vector<std::uint64_t> { 2, 2 } } });
    EXPECT_TRUE (tonvik::reason::audioStreamPlaces (stray.data(), stray.size(), 16).empty());
}
} // namespace
