/*
 * Exercises a disk cache of waveform entries in a fresh folder. A fixture builds one cache and one
 * source file with a fixed modification time; the tests write an entry for that source, then
 * change the entry file, the source or the key and check whether a read still answers. An entry
 * counts only while the source's size and time match the stamp stored with it. Successful reads
 * also fill a shared store of decoded entries in memory, so several tests read once first to reach
 * that second layer.
 */
#include "Scan/Samples/WaveCache.h"

#include "Core/Bytes/Sha256.h"
#include "Scan/Samples/SampleExport.h"
#include "Scan/Samples/WaveMemory.h"
#include "Scan/SampleFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace
{
using namespace tonvik;
using namespace tonvik::test;

// Envelope and bands get equal length, which a write requires. The fixed frame count lets the
// thread test recognise a whole entry.
WaveEntry entryOf (std::size_t points)
{
    WaveEntry entry;
    entry.envelope = std::vector<EnvelopePair> (points, { -0.5f, 0.5f });
    entry.bands = std::vector<BandShares> (points, { 0.2f, 0.6f, 0.2f });
    entry.sampleRate = 48000.0;
    entry.frames = 123456789;
    return entry;
}

struct WaveCacheTest : ::testing::Test
{
    std::filesystem::path folder = freshFolder ("cache");
    WaveCache cache { fileOf (folder / "wavecache") };
    juce::File source = writtenFile (folder / "song.wav", bytesOf ("the sample's bytes"));

    // A fixed time replaces the time of writing, so tests can move the source by exactly 1 ms
    // (from ...123 to ...124) and know that the stamps differ.
    void SetUp() override { touch (source, 1'600'000'000'123); }

    std::vector<juce::File> filesInCache() const
    {
        auto files = cache.folder().findChildFiles (juce::File::findFiles, true, "*");
        return { files.begin(), files.end() };
    }
};

TEST_F (WaveCacheTest, EntryFileIsNamedByTheKeysHash)
{
    const auto file = cache.entryFile ("ext:/a.wav");
    // The digest's first two characters name the folder and the whole digest names the file: a
    // digest beginning with 3f would lie in folder 3f.
    const auto digest = juce::String (sha256Hex ("ext:/a.wav", 10));
    EXPECT_EQ (file, cache.folder().getChildFile (digest.substring (0, 2)).getChildFile (digest + ".wave"));
}

TEST_F (WaveCacheTest, WrittenEntryReadsBackByteExactly)
{
    auto entry = entryOf (3);
    entry.envelope = { { -1.5f, 1.5f }, { -1.0f, 0.0f }, { 0.25f, 0.75f } };
    entry.bands = { { -0.1f, 0.5f, 2.0f }, { 0.0f, 1.0f, 0.0f }, { 1.0f / 3.0f, 0.25f, 0.8f } };
    ASSERT_TRUE (cache.write ("emb:p/a.wav", source, entry, replaceFileAtomically));

    const auto bytes = readBytes (cache.entryFile ("emb:p/a.wav").getFullPathName().toStdString());
    // A head of 44 bytes, then 5 bytes a point, two for the envelope pair and three for the bands:
    // 3 points give 59 bytes.
    ASSERT_EQ (bytes.size(), 44u + 5u * 3u);
    EXPECT_EQ (Bytes (bytes.begin(), bytes.begin() + 4), bytesOf ("TVKW"));
    // Out-of-range values clamp; halves round to even (0.5 × 255 = 127.5 gives 128).
    const Bytes points (bytes.begin() + 44, bytes.end());
    // Each point is stored whole before the next: minimum, maximum, then the three bands. Envelope
    // values are signed bytes scaled by 127, so -1.5 clamps to -127 (0x81) and 0.25 gives 31.75,
    // rounded to 32. Bands are unsigned and scaled by 255: 1/3 gives 85 and 0.25 gives 63.75,
    // rounded to 64.
    const Bytes expected { 0x81, 127, 0, 128, 255, 0x81, 0, 0, 255, 0, 32, 95, 85, 64, 204 };
    EXPECT_EQ (points, expected);

    const auto read = cache.read ("emb:p/a.wav", source);
    ASSERT_TRUE (read);
    EXPECT_EQ (read->sampleRate, 48000.0);
    EXPECT_EQ (read->frames, 123456789);
    // What comes back is the stored byte divided by its scale, not the value written: 0.5 returns
    // as 128/255, about 0.502, and 0.25 as 32/127, about 0.252.
    EXPECT_EQ (read->envelope[0], (EnvelopePair { -1.0f, 1.0f }));
    EXPECT_EQ (read->bands[0].mid, 128.0f / 255.0f);
    EXPECT_EQ (read->envelope[2].min, 32.0f / 127.0f);
}

TEST_F (WaveCacheTest, PointLimitAndShapeChecks)
{
    EXPECT_TRUE (cache.write ("full", source, entryOf (1024), replaceFileAtomically));
    ASSERT_TRUE (cache.read ("full", source));
    EXPECT_EQ (cache.read ("full", source)->envelope.size(), 1024u);

    auto unequal = entryOf (4);
    unequal.bands = std::vector (unequal.bands.begin(), unequal.bands.end() - 1);
    for (const auto& [key, entry] : { std::pair { "over", entryOf (1025) }, std::pair { "empty", entryOf (0) }, std::pair { "unequal", unequal } })
    {
        EXPECT_FALSE (cache.write (key, source, entry, replaceFileAtomically)) << key;
        EXPECT_FALSE (cache.entryFile (key).exists()) << key;
    }
    EXPECT_EQ (filesInCache().size(), 1u) << "a refused write leaves a file behind";
}

TEST_F (WaveCacheTest, DamagedOrForeignEntriesCountAsMissing)
{
    ASSERT_TRUE (cache.write ("k", source, entryOf (2), replaceFileAtomically));
    const auto path = cache.entryFile ("k").getFullPathName().toStdString();
    const auto good = readBytes (path);

    const auto changed = [&] (std::size_t at, std::uint8_t value)
    {
        auto bytes = good;
        bytes[at] = value;
        return bytes;
    };
    auto longer = good;
    longer.push_back (0);
    auto shorter = good;
    shorter.pop_back();
    // Numbers in the head are little-endian, so these changes hit their lowest byte. The point
    // count at 8 goes from 2 to 0 or 3 while the body still holds 10 bytes. The size at 12 goes
    // from 18, the length of the source, to 99. The time at 20 loses its last 123 ms, because
    // 1'600'000'000'000 is a multiple of 256.
    const std::pair<const char*, Bytes> cases[] = {
        { "trailing byte", longer },
        { "missing byte", shorter },
        { "head only", Bytes (good.begin(), good.begin() + 44) },
        { "too short for a head", Bytes (good.begin(), good.begin() + 43) },
        { "magic", changed (0, 'X') },
        { "version 3", changed (4, 3) },
        { "no points", changed (8, 0) },
        { "more points than bytes", changed (8, 3) },
        { "stored size", changed (12, 99) },
        { "stored time", changed (20, 0) },
    };
    // The good entry is read only after the loop: a successful read beforehand would put it in
    // memory, which could then answer despite the damaged bytes.
    for (const auto& [what, bytes] : cases)
    {
        writeBytes (path, bytes);
        EXPECT_FALSE (cache.read ("k", source)) << what;
    }
    writeBytes (path, good);
    EXPECT_TRUE (cache.read ("k", source));
    // An intact entry is still a miss when the source does not exist, since there is no stamp to
    // compare.
    EXPECT_FALSE (cache.read ("k", fileOf (folder / "no such source.wav")));
}

TEST_F (WaveCacheTest, TouchingTheSourceMakesTheEntryStaleAndTheNextWriteReplacesIt)
{
    ASSERT_TRUE (cache.write ("k", source, entryOf (2), replaceFileAtomically));
    touch (source, 1'600'000'000'124);
    EXPECT_FALSE (cache.read ("k", source));

    ASSERT_TRUE (cache.write ("k", source, entryOf (5), replaceFileAtomically));
    const auto read = cache.read ("k", source);
    ASSERT_TRUE (read);
    EXPECT_EQ (read->envelope.size(), 5u);
}

TEST_F (WaveCacheTest, SourceThatChangedSinceReadingBeganIsNotCached)
{
    // Stands for the stamp a caller takes before decoding. Given this stamp, the write refuses
    // when the source no longer matches it, so points computed from old content are not filed
    // under the new stamp.
    const auto before = sourceStampOf (source);
    ASSERT_TRUE (before);
    touch (source, 1'600'000'009'000);
    EXPECT_FALSE (cache.write ("k", source, entryOf (2), replaceFileAtomically, before));
    EXPECT_FALSE (cache.write ("k", fileOf (folder / "gone.wav"), entryOf (2), replaceFileAtomically));

    // A move that fails leaves nothing; a source touched after the last check keeps the
    // entry stamped as it was when reading began, so the entry is stale at once.
    const auto moveAfterTouch = [&] (const juce::File& from, const juce::File& to)
    {
        touch (source, 1'600'000'010'000);
        return replaceFileAtomically (from, to);
    };
    const MoveInto failingMove = [] (const juce::File&, const juce::File&) { return false; };
    EXPECT_FALSE (cache.write ("k", source, entryOf (2), failingMove));
    EXPECT_TRUE (filesInCache().empty()) << "a failed move leaves its temporary file";
    EXPECT_TRUE (cache.write ("k", source, entryOf (2), moveAfterTouch));
    EXPECT_FALSE (cache.read ("k", source)) << "the entry holds the stamp from before the change";
}

TEST_F (WaveCacheTest, KeysSharingTheirFirstHexDigitsShareAFolder)
{
    // Find two keys whose hashes begin alike.
    std::map<juce::String, std::string> seen;
    std::string first, second;
    // Two hexadecimal digits allow 256 folder names, so the 257th key at the latest repeats one
    // and the loop ends.
    for (int i = 0; second.empty(); ++i)
    {
        const auto key = "ext:/s" + std::to_string (i) + ".wav";
        const auto folderName = cache.entryFile (key).getParentDirectory().getFileName();
        if (const auto found = seen.find (folderName); found != seen.end())
        {
            first = found->second;
            second = key;
        }
        seen.emplace (folderName, key);
    }
    ASSERT_TRUE (cache.write (first, source, entryOf (1), replaceFileAtomically));
    ASSERT_TRUE (cache.write (second, source, entryOf (2), replaceFileAtomically));
    EXPECT_EQ (cache.entryFile (first).getParentDirectory(), cache.entryFile (second).getParentDirectory());
    EXPECT_EQ (cache.read (first, source)->envelope.size(), 1u);
    EXPECT_EQ (cache.read (second, source)->envelope.size(), 2u);
}

TEST_F (WaveCacheTest, AnEntryReadBeforeIsServedFromMemoryOnlyWhileItsSourceIsUnchanged)
{
    // Each case reads its entry once, so memory holds it, then changes the source as named.
    const auto restamp = [] (const juce::File& file, const Bytes& bytes, std::int64_t millis)
    {
        writeBytes (file.getFullPathName().toStdString(), bytes);
        touch (file, millis);
    };
    // The stamp is size and time together, so each part is changed alone: 1 ms later at 18 bytes,
    // then 19 bytes at the old time. The last two cases leave no regular file to stamp.
    const std::pair<const char*, std::function<void (const juce::File&)>> changes[] = {
        { "one ms later", [] (const juce::File& file) { touch (file, 1'600'000'000'124); } },
        { "another size at the same time", [&] (const juce::File& file) { restamp (file, bytesOf ("longer sample bytes"), 1'600'000'000'123); } },
        { "deleted", [] (const juce::File& file) { file.deleteFile(); } },
        { "a folder in its place", [] (const juce::File& file) { file.deleteFile(); file.createDirectory(); } },
    };
    int n = 0;
    for (const auto& [what, change] : changes)
    {
        const auto sample = writtenFile (folder / (std::to_string (++n) + ".wav"), bytesOf ("the sample's bytes"));
        touch (sample, 1'600'000'000'123);
        const auto key = "ext:" + sample.getFullPathName().toStdString();
        ASSERT_TRUE (cache.write (key, sample, entryOf (2), replaceFileAtomically)) << what;
        ASSERT_TRUE (cache.read (key, sample)) << what;
        // Without this check the misses below could pass simply because memory had not kept the
        // entry.
        ASSERT_NE (WaveMemory::shared().find (cache.folder().getFullPathName().toStdString(), key, sample.getFullPathName().toStdString()), nullptr)
            << what;

        change (sample);
        EXPECT_FALSE (cache.read (key, sample)) << what;
        EXPECT_FALSE (cache.readOnDisk (key, sample.getFullPathName().toStdString())) << what;
        EXPECT_EQ (WaveMemory::shared().find (cache.folder().getFullPathName().toStdString(), key, sample.getFullPathName().toStdString()), nullptr)
            << what << ": a stale entry stays in memory";
    }
}

TEST_F (WaveCacheTest, AWriteReplacesWhatMemoryServes)
{
    ASSERT_TRUE (cache.write ("k", source, entryOf (2), replaceFileAtomically));
    ASSERT_TRUE (cache.read ("k", source));
    const auto shown = cache.read ("k", source); // from memory, sharing its points
    ASSERT_TRUE (shown);
    // A copy taken before the write, so the last check would notice if the replacement altered the
    // shared points in place.
    const std::vector<EnvelopePair> shownPoints = shown->envelope.points();
    ASSERT_EQ (shownPoints.size(), 2u);
    // The same stamp: only the write itself can tell memory that the entry is new.
    ASSERT_TRUE (cache.write ("k", source, entryOf (5), replaceFileAtomically));
    EXPECT_EQ (cache.read ("k", source)->envelope.size(), 5u);
    EXPECT_EQ (shown->envelope.points(), shownPoints) << "a waveform handed out before the write keeps its points";
}

TEST_F (WaveCacheTest, APathTextReadsTheSameEntryAsItsFile)
{
    const auto path = source.getFullPathName().toStdString();
    ASSERT_TRUE (cache.write ("k", source, entryOf (3), replaceFileAtomically));
    for (int round = 0; round < 2; ++round) // from the file, then from memory
    {
        EXPECT_EQ (cache.readOnDisk ("k", path), cache.read ("k", source)) << round;
        // Needed beside the comparison, since two empty results would also be equal.
        EXPECT_TRUE (cache.readOnDisk ("k", path)) << round;
    }
    EXPECT_FALSE (cache.readOnDisk ("k", "song.wav")) << "a relative path names no file";
    EXPECT_FALSE (cache.readOnDisk ("k", "")) << "nor does an empty one";

    // Memory answers a read for the same source only: an entry written for one file is not
    // served for another that happens to share its key.
    const auto other = writtenFile (folder / "other.wav", bytesOf ("other bytes, other size"));
    // The other file has 23 bytes against the 18 in the stamp, so the entry on disk does not fit
    // it either once memory has declined.
    EXPECT_FALSE (cache.read ("k", other));
    EXPECT_FALSE (cache.readOnDisk ("k", other.getFullPathName().toStdString()));
}

TEST_F (WaveCacheTest, ForgettingTheDecodedEntriesMakesReadsGoToTheFilesAgain)
{
    ASSERT_TRUE (cache.write ("k", source, entryOf (2), replaceFileAtomically));
    ASSERT_TRUE (cache.read ("k", source));
    cache.folder().deleteRecursively();
    EXPECT_TRUE (cache.read ("k", source)) << "memory still holds the entry of an unchanged source";
    cache.forgetDecoded();
    EXPECT_FALSE (cache.read ("k", source));
}

TEST_F (WaveCacheTest, ReadersOnManyThreadsSeeWholeEntriesWhileOneWrites)
{
    ASSERT_TRUE (cache.write ("k", source, entryOf (2), replaceFileAtomically));
    std::atomic<bool> done { false };
    std::atomic<int> torn { 0 }, served { 0 };
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back ([&]
                              {
                                  while (! done)
                                      if (const auto read = cache.read ("k", source))
                                      {
                                          // Counts the hits, so that a run in which each read
                                          // missed cannot pass as a success.
                                          ++served;
                                          const auto points = read->envelope.size();
                                          // An entry is whole if it has the point count of one
                                          // kind of write or the other, equally many bands and the
                                          // known frame count; 5 points with 2 bands would be a
                                          // mix of two writes.
                                          if ((points != 2 && points != 5) || read->bands.size() != points || read->frames != 123456789)
                                              ++torn;
                                      }
                              });
    // Starts with 5 points at i = 0 and ends with 2 at i = 199, which the final check relies on.
    // Each write differs in length from the one before, so a mixture would show.
    for (int i = 0; i < 200; ++i)
        cache.write ("k", source, entryOf (i % 2 == 0 ? 5 : 2), replaceFileAtomically);
    // Must come before the joins: the readers loop until they see it.
    done = true;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ (torn, 0);
    EXPECT_GT (served, 0);
    EXPECT_EQ (cache.read ("k", source)->envelope.size(), 2u) << "the last write is what is read";
}
} // namespace
