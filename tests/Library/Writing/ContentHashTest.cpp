/*
 * Pins down what contentHash and contentHashBytes make of a clip: the exact bytes of the smallest
 * clips, which changes move the hash, and how errors come back. contentHashBytes yields the
 * stream, and the empty clip shows the hash to be its SHA-256 in hex. Both return an error text,
 * where an empty one means success, and hand over the result through the last argument, which is
 * left empty on failure.
 */
#include "Library/ProjectBuilder.h"

#include "Core/Bytes/Sha256.h"
#include "Library/Writing/ContentHash.h"

#include <gtest/gtest.h>

#include <functional>

namespace tonvik
{
namespace
{
using test::note;

std::string hashOf (const Clip& clip)
{
    std::string hash;
    EXPECT_EQ (contentHash (clip, hash), "");
    return hash;
}

// The changes further down reach into this clip by index: contents[0] holds two notes, contents[1]
// is audio with one warp, and there is one point and one inner clip. Dropping or reordering a part
// makes those lambdas index past the end or edit the wrong content.
Clip richClip()
{
    auto clip = test::notesClip ("t1", "n1", { note ("0", "1", "60"), note ("1", "1", "62") });
    clip.name = "Verse";
    clip.points.push_back ({ "0", "1", "linear", "normalized" });
    auto audio = test::audioClip ("t1", "a1", "Audio/loop.wav").contents.front();
    audio.warps.push_back ({ "0", "0" });
    clip.contents.push_back (audio);
    clip.innerClips.push_back (test::notesClip ("t1", "n2", { note ("0", "0.5", "48") }));
    clip.innerClips.back().placement = Placement::inner;
    return clip;
}

/** A clip nested `levels` deep, the outer clip counting as the first level. */
Clip nested (int levels)
{
    // One level needs no pass, since this clip already counts; nested (3) wraps twice and gives
    // three clips. Each pass moves the finished stack into a new outer clip, so only the outermost
    // one ends up with the arrangement placement.
    Clip clip;
    clip.placement = Placement::inner;
    for (int level = 1; level < levels; ++level)
    {
        Clip outer;
        outer.placement = Placement::inner;
        outer.innerClips.push_back (std::move (clip));
        clip = std::move (outer);
    }
    clip.placement = Placement::arrangement;
    return clip;
}

TEST (ContentHash, AnEmptyClipHashesItsTags)
{
    std::vector<std::uint8_t> stream;
    ASSERT_EQ (contentHashBytes (Clip {}, stream), "");
    // A clip with nothing set is tag 0x10, twelve zero bytes and tag 0x11. A field added to the
    // stream would change this length and the hash too.
    std::vector<std::uint8_t> expected (14, 0x00);
    expected.front() = 0x10;
    expected.back() = 0x11;
    EXPECT_EQ (stream, expected);
    EXPECT_EQ (hashOf (Clip {}), sha256Hex (expected.data(), expected.size()));
    EXPECT_EQ (hashOf (Clip {}).size(), 64u);
}

TEST (ContentHash, APresentEmptyTextIsNotAnAbsentOne)
{
    Clip clip;
    clip.time = "";
    std::vector<std::uint8_t> stream;
    ASSERT_EQ (contentHashBytes (clip, stream), "");
    // A present but empty text takes the mark 0x01 and four zero bytes, while the absent field
    // after it is a single 0x00.
    const std::vector<std::uint8_t> start { 0x10, 0x01, 0, 0, 0, 0, 0x00 };
    EXPECT_TRUE (std::equal (start.begin(), start.end(), stream.begin()));
    EXPECT_NE (hashOf (clip), hashOf (Clip {}));
}

TEST (ContentHash, OnlyWhatTheClipPlaysCounts)
{
    const auto base = hashOf (richClip());
    EXPECT_EQ (hashOf (richClip()), base);

    struct Change
    {
        const char* what;
        std::function<void (Clip&)> apply;
        bool changesHash;
    };
    const Change changes[] = {
        { "name", [] (Clip& c) { c.name = "Chorus"; }, false },
        { "colour", [] (Clip& c) { c.color = "#ff0000"; }, false },
        { "comment", [] (Clip& c) { c.comment = "new"; }, false },
        { "track", [] (Clip& c) { c.trackDawId = "t2"; }, false },
        { "scene and slot", [] (Clip& c) { c.placement = Placement::scene; c.sceneDawId = "s1"; c.slotDawId = "x"; }, false },
        { "unsupported list", [] (Clip& c) { c.unsupported = "loop"; }, false },
        { "curves", [] (Clip& c) { c.curves.push_back ({ "pitchBend", {}, {}, {}, {}, { { "0", "1", {} } } }); }, false },
        { "content id", [] (Clip& c) { c.contents[0].dawId = "other"; }, false },
        { "warp time unit", [] (Clip& c) { c.contents[1].warpTimeUnit = "seconds"; }, false },
        { "note rel", [] (Clip& c) { c.contents[0].notes[0].rel = "0.5"; }, false },
        { "note expression", [] (Clip& c) { c.contents[0].notes[0].expressions.push_back ({ "timbre", {}, {} }); }, false },
        { "note key", [] (Clip& c) { c.contents[0].notes[0].key = "61"; }, true },
        { "note velocity", [] (Clip& c) { c.contents[0].notes[1].vel = "0.5"; }, true },
        { "clip time", [] (Clip& c) { c.time = "4"; }, true },
        { "clip enable", [] (Clip& c) { c.enable = "false"; }, true },
        { "clip point", [] (Clip& c) { c.points[0].value = "0.5"; }, true },
        { "audio path", [] (Clip& c) { c.contents[1].audioPath = "Audio/other.wav"; }, true },
        { "audio external", [] (Clip& c) { c.contents[1].audioExternal = "true"; }, true },
        { "warp", [] (Clip& c) { c.contents[1].warps[0].contentTime = "0.1"; }, true },
        { "inner clip note", [] (Clip& c) { c.innerClips[0].contents[0].notes[0].duration = "1"; }, true },
        { "order of contents", [] (Clip& c) { std::swap (c.contents[0], c.contents[1]); }, true },
    };
    for (const auto& change : changes)
    {
        // Each change gets a new clip, so effects do not add up and a row is judged against base
        // alone.
        auto clip = richClip();
        change.apply (clip);
        EXPECT_EQ (hashOf (clip) != base, change.changesHash) << change.what;
    }
}

TEST (ContentHash, FailsWithTheNotesWritersMessage)
{
    auto clip = test::notesClip ("t1", std::nullopt, { note ("", "1", "60") });
    std::string hash = "old";
    EXPECT_EQ (contentHash (clip, hash), "note 0: time is empty");
    EXPECT_TRUE (hash.empty());

    // The copy goes inside before the outer contents are cleared, which leaves the bad note in the
    // inner clip alone, so the message has to come from there.
    clip.innerClips.push_back (clip);
    clip.contents.clear();
    std::vector<std::uint8_t> stream { 1 };
    EXPECT_EQ (contentHashBytes (clip, stream), "note 0: time is empty") << "an inner clip's error stops the whole hash";
    EXPECT_TRUE (stream.empty());
}

TEST (ContentHash, RefusesClipsNestedPastTheLimit)
{
    std::string hash;
    EXPECT_EQ (contentHash (nested (maxClipNesting), hash), "");
    // hash still holds the digest from the call at the limit, so finding it empty shows that the
    // refusal cleared it.
    EXPECT_EQ (contentHash (nested (maxClipNesting + 1), hash), "clips nest deeper than 200 levels");
    EXPECT_TRUE (hash.empty());
}
} // namespace
} // namespace tonvik
