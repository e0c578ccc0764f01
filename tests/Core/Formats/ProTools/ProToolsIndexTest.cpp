/*
 * Checks that indexedBlocks reads a session's index and that readProTools uses it to notice lost
 * blocks. Sessions are decoded first, since the index is itself part of the decoded session. An
 * index that cannot be read gives nullopt, while an empty one gives an empty list, and the tests
 * keep these two apart: only a readable index can report damage.
 */
#include "Core/Formats/ProTools/ProToolsIndex.h"
#include "Core/Formats/ProTools/ProToolsFields.h"
#include "Core/Formats/ProTools/ProToolsConversion.h"
#include "Core/Formats/ProTools/ProToolsReader.h"
#include "Core/Formats/ProTools/SessionWriter.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace tonvik;
namespace pt = tonvik::test::protools;

// A session that does not decode would also come out as nullopt, like an unreadable index, so the
// expectation inside makes that case fail by itself.
std::optional<std::vector<std::size_t>> indexOf (const pt::Bytes& bytes)
{
    std::string error;
    const auto session = protools::decodeSession (bytes.data(), bytes.size(), error);
    EXPECT_TRUE (session) << error;
    return session ? protools::indexedBlocks (*session) : std::nullopt;
}

// Every real session's index reads to its end and names only blocks of the session: the lists
// with their entries among them, and the blocks a list holds after its entries.
TEST (ProToolsIndex, RealSessionsNameTheirBlocks)
{
    TONVIK_REQUIRE_FIXTURES (fixtures, "protools");
    TONVIK_REQUIRE_FIXTURES (more, "protools-more");
    TONVIK_REQUIRE_FIXTURES (layouts, "protools-layouts");
    for (const auto& file : { fixtures / "RegionTest.ptx", fixtures / "nahsra58-Pro Tools 3 (Student Version).ptx",
                              fixtures / "nahsra58-Student copy of SinkDown.Midi Assn 1.ptx", fixtures / "skirsdeda-RegionPosLimits.ptx",
                              fixtures / "skirsdeda-TempoTimeKeySig.ptx", fixtures / "skirsdeda-big_duration_mess.ptx",
                              more / "evanheismusic-Fool Me - Public Domain Release.ptx", layouts / "3 stereo 3 different clips.ptx",
                              layouts / "120 to 140bpm.ptx", layouts / "3-4 meter at bar 2.ptx" })
    {
        SCOPED_TRACE (file.filename().string());
        const auto bytes = test::readBytes (file);
        std::string error;
        const auto session = protools::decodeSession (bytes.data(), bytes.size(), error);
        ASSERT_TRUE (session) << error;
        const auto named = protools::indexedBlocks (*session);
        ASSERT_TRUE (named);
        EXPECT_GT (named->size(), 100u);
        std::vector<std::size_t> starts;
        // The index names a block by its first byte, whereas begin points at the content behind
        // the 9 header bytes, hence the subtraction. The binary search below needs these starts in
        // ascending order, so it relies on the session keeping its blocks in file order.
        for (const auto& block : session->blocks)
            starts.push_back (block.begin - 9);
        for (const auto at : *named)
            EXPECT_TRUE (std::binary_search (starts.begin(), starts.end(), at)) << at;
        for (const auto type : { protools::content::playlists, protools::content::audioTracks })
            for (const auto* list : session->childrenOf (nullptr, type))
                for (const auto child : list->children)
                    EXPECT_NE (std::find (named->begin(), named->end(), session->blocks[child].begin - 9), named->end())
                        << "every block of the playlists and audio tracks lists";
    }
}

// An index that does not read in its layout to its last byte says nothing.
TEST (ProToolsIndex, AnIndexOfAnotherLayoutSaysNothing)
{
    // Two entries, one with two offsets and one with a single offset. Each variant below changes
    // one thing: the entry count at byte 0 goes from 2 to 3, the byte count of the first place
    // from 8 (two offsets of four bytes) to 7, and the number of steps at byte 4 to 0.
    const auto named = pt::index ({ { 0x1054, { 0x60, 0x70 } }, { 0x1015, { 0x80 } } });
    auto longer = named;
    longer.push_back (0);
    auto moreEntries = named;
    moreEntries[0] = 3;
    auto unevenPlace = named;
    unevenPlace[4 + 15 + 1] = 7; // the first place's byte count
    auto noSteps = named;
    noSteps[4] = 0;
    const std::pair<const char*, pt::Bytes> others[] {
        { "a byte past its entries", longer }, { "more entries than it holds", moreEntries },
        { "a byte count that is not four per offset", unevenPlace }, { "an entry without a path", noSteps },
        { "no entry count", {} },
    };
    for (const auto& [what, content] : others)
        EXPECT_FALSE (indexOf (pt::session ({}, 12, content))) << what;

    // The offsets of all entries come out as one list, in the order of the entries.
    EXPECT_EQ (indexOf (pt::session ({}, 12, named)), (std::vector<std::size_t> { 0x60, 0x70, 0x80 }));
    EXPECT_EQ (indexOf (pt::session ({})), std::vector<std::size_t> {}) << "an empty index";
}

// A block inside a block that no list holds shows its loss only in the index: with the index
// naming it, the session says it is damaged and still reads its timeline.
TEST (ProToolsIndex, ABlockTheIndexNamesThatIsGoneIsDamage)
{
    const std::vector<pt::Bytes> blocks {
        pt::block (0x1234, pt::cat ({ pt::zeros (3), pt::block (0x1235, pt::zeros (8)) })),
        pt::sampleRate (48000),
        pt::audioFiles ({ { "Drums.wav", 96000 } }),
        pt::regions ({ { "Drums", 0, 0, 96000 } }),
        pt::midiEvents ({ { { 0, 60, 480000, 100 } } }),
        pt::midiRegions ({ { "Riff", 0 } }),
        pt::playlists ({ { "Drums", { { 0, 0 } } } }),
        pt::playlists ({ { "Keys", { { 0, 0, 0x40 } } } }, true),
        pt::tempo ({ { 0, 120.0 } }),
    };
    // Position of the inner block's first byte: the outer block's start, its 9 header bytes and
    // the 3 zeros in front of the inner block.
    const auto inner = pt::offsetOf (blocks, 0) + 9 + 3;
    // Flipping the first byte means the inner block is no longer recognised. The outer block keeps
    // its size, so the blocks after it are still found and nothing but the index can tell of the
    // loss.
    const auto broken = [&] (const pt::Bytes& content)
    {
        auto bytes = pt::session (blocks, 12, content);
        bytes[inner] ^= 0xff;
        return bytes;
    };
    const auto named = pt::index ({ { 0x1234, { pt::offsetOf (blocks, 0) } }, { 0x1235, { inner } } });
    // The same loss is reported only where a readable index names the inner block. One extra byte
    // makes the index unreadable, and then the session counts as undamaged rather than as damaged
    // on doubtful evidence.
    const std::tuple<const char*, pt::Bytes, std::string> cases[] {
        { "whole", pt::session (blocks, 12, named), "" },
        { "gone, named", broken (named), "blocks are missing" },
        { "gone, not named", broken (pt::index ({ { 0x1234, { pt::offsetOf (blocks, 0) } } })), "" },
        { "gone, in an index of another layout", broken (pt::cat ({ named, pt::zeros (1) })), "" },
    };
    for (const auto& [what, bytes, damage] : cases)
    {
        const auto read = readProTools (bytes.data(), bytes.size());
        ASSERT_TRUE (read.document) << what << ": " << read.error;
        EXPECT_EQ (read.document->damage, damage) << what;
        // The audio track and the MIDI track, read in each case because the lost block is not part
        // of the timeline.
        EXPECT_EQ (read.document->tracks.size(), 2u) << what;
    }
}
} // namespace
