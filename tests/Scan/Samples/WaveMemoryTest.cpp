/*
 * Checks the memory that holds decoded waveforms. Entries are kept under a cache folder and key,
 * and are found again only with the name of the source they were read from. A byte budget limits
 * the total, and the least recently used entry goes first. A reader hands keep the value writes()
 * had when it began, which lets the memory refuse an entry that a write may have overtaken.
 */
#include "Scan/Samples/WaveMemory.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace tonvik;

WaveMemory::Kept keptOf (std::size_t points, std::string source = "/music/a.wav")
{
    WaveMemory::Kept kept;
    // Copied here and moved on the next line; in the other order the source name would be taken
    // from a moved-from string.
    kept.sourceName = source;
    kept.stampPath = std::move (source);
    kept.stamp = { 1000, 1'600'000'000'000 };
    kept.entry.envelope = std::vector<EnvelopePair> (points, { -0.5f, 0.5f });
    kept.entry.bands = std::vector<BandShares> (points, { 0.2f, 0.6f, 0.2f });
    kept.entry.sampleRate = 44100.0;
    kept.entry.frames = 88200;
    return kept;
}

/** A memory with room for exactly `count` entries of 1024 points under keys "k0".."k9". */
WaveMemory memoryFor (std::size_t count)
{
    // Measured with a two-character key like those the tests use, so each such entry costs the
    // same.
    return WaveMemory (count * WaveMemory::bytesOf ("f", "k0", keptOf (1024)));
}

TEST (WaveMemory, KeepsWhatWasReadForTheSameSourceOnly)
{
    WaveMemory memory (1u << 20);
    memory.keep ("f", "k", keptOf (3), memory.writes());
    const auto found = memory.find ("f", "k", "/music/a.wav");
    ASSERT_NE (found, nullptr);
    EXPECT_EQ (found->entry, keptOf (3).entry);

    EXPECT_EQ (memory.find ("f", "k", "/music/b.wav"), nullptr) << "another source under the same key";
    EXPECT_EQ (memory.find ("g", "k", "/music/a.wav"), nullptr) << "another cache folder";
    EXPECT_EQ (memory.find ("f", "k2", "/music/a.wav"), nullptr);
}

TEST (WaveMemory, DropsTheLeastRecentlyUsedToStayWithinItsBudget)
{
    auto memory = memoryFor (3);
    for (const auto* key : { "k0", "k1", "k2" })
        memory.keep ("f", key, keptOf (1024), memory.writes());
    EXPECT_EQ (memory.entriesHeld(), 3u);

    // Finding an entry counts as using it: the order from oldest becomes k1, k2, k0, so keeping k3
    // drops k1.
    ASSERT_NE (memory.find ("f", "k0", "/music/a.wav"), nullptr); // k1 is now the oldest
    memory.keep ("f", "k3", keptOf (1024), memory.writes());
    EXPECT_EQ (memory.entriesHeld(), 3u);
    EXPECT_EQ (memory.find ("f", "k1", "/music/a.wav"), nullptr);
    for (const auto* key : { "k0", "k2", "k3" })
        EXPECT_NE (memory.find ("f", key, "/music/a.wav"), nullptr) << key;
    EXPECT_LE (memory.bytesHeld(), 3 * WaveMemory::bytesOf ("f", "k0", keptOf (1024)));

    // Keeping a key again replaces its entry instead of counting it twice.
    const auto before = memory.bytesHeld();
    memory.keep ("f", "k3", keptOf (1024), memory.writes());
    EXPECT_EQ (memory.bytesHeld(), before);
    EXPECT_EQ (memory.entriesHeld(), 3u);
}

TEST (WaveMemory, AnEntryLargerThanTheWholeBudgetIsNotKept)
{
    const auto one = WaveMemory::bytesOf ("f", "k0", keptOf (1024));
    WaveMemory exact (one);
    exact.keep ("f", "k0", keptOf (1024), exact.writes());
    EXPECT_EQ (exact.entriesHeld(), 1u) << "an entry of exactly the budget fits";

    // One byte short of the large entry, yet enough for one with a single point, so the refusal
    // concerns that entry and does not disable the memory.
    WaveMemory small (one - 1);
    small.keep ("f", "k0", keptOf (1024), small.writes());
    small.keep ("f", "k1", keptOf (1), small.writes());
    EXPECT_EQ (small.find ("f", "k0", "/music/a.wav"), nullptr);
    EXPECT_NE (small.find ("f", "k1", "/music/a.wav"), nullptr) << "what was there stays";
}

TEST (WaveMemory, WhatAWriteMayHaveReplacedIsNeitherKeptNorServed)
{
    WaveMemory memory (1u << 20);
    memory.keep ("f", "k", keptOf (3), memory.writes());
    memory.keep ("f", "other", keptOf (3), memory.writes());

    // A reader that began before a write finished must not keep the file it read.
    const auto readerBegan = memory.writes();
    memory.forget ("f", "k");
    EXPECT_EQ (memory.find ("f", "k", "/music/a.wav"), nullptr);
    // Keeping with the number from before the forget is refused; accepting it would bring back the
    // content the write replaced.
    memory.keep ("f", "k", keptOf (3), readerBegan);
    EXPECT_EQ (memory.find ("f", "k", "/music/a.wav"), nullptr);
    EXPECT_NE (memory.find ("f", "other", "/music/a.wav"), nullptr) << "a write forgets its own key only";

    // A stale entry is dropped only while it is still the one found.
    const auto stale = memory.find ("f", "other", "/music/a.wav");
    memory.keep ("f", "other", keptOf (5), memory.writes());
    // The pointer tells whether the entry is still the one judged stale. The key was kept again
    // with 5 points, so it no longer matches and nothing is dropped; the second call passes the
    // current pointer and does drop the entry.
    memory.forgetIfStill ("f", "other", stale.get());
    ASSERT_NE (memory.find ("f", "other", "/music/a.wav"), nullptr);
    EXPECT_EQ (memory.find ("f", "other", "/music/a.wav")->entry.envelope.size(), 5u);
    memory.forgetIfStill ("f", "other", memory.find ("f", "other", "/music/a.wav").get());
    EXPECT_EQ (memory.find ("f", "other", "/music/a.wav"), nullptr);
}

TEST (WaveMemory, ForgettingAFolderLeavesTheOthers)
{
    WaveMemory memory (1u << 20);
    for (const auto* folder : { "/data/wavecache", "/data/wavecache2", "/other/wavecache" })
        for (const auto* key : { "a", "b" })
            memory.keep (folder, key, keptOf (2), memory.writes());
    // "/data/wavecache" is also the beginning of "/data/wavecache2", so folders must match as
    // whole names. Two of the six entries go and four stay.
    memory.forgetFolder ("/data/wavecache");
    EXPECT_EQ (memory.entriesHeld(), 4u);
    EXPECT_EQ (memory.find ("/data/wavecache", "a", "/music/a.wav"), nullptr);
    EXPECT_NE (memory.find ("/data/wavecache2", "b", "/music/a.wav"), nullptr);
    // Both remaining folder names have 16 characters and the keys have one, so the four entries
    // are equal in size and one of them can be multiplied.
    EXPECT_EQ (memory.bytesHeld(), 4 * WaveMemory::bytesOf ("/data/wavecache2", "a", keptOf (2)));
}
} // namespace
