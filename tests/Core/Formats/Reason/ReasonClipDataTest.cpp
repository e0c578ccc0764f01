/*
 * Checks the readers for clip heads, note lists and point lists on payloads made by the song
 * writer, then the clip node built from a head and its notes. The small helpers pass a payload on
 * as pointer and size and return what the reader gives, where an empty optional means the payload
 * was refused. Several cases shorten or change a valid payload by a few bytes to find the exact
 * edge between accepted and refused.
 */
#include "Core/Formats/Reason/ReasonClipData.h"
#include "Support/ReasonSongWriter.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::reason;
using namespace tonvik::reason;

std::optional<ClipHead> head (const Bytes& payload)
{
    return readClipHead (payload.data(), payload.size());
}

std::optional<std::vector<Note>> notes (const Bytes& payload)
{
    return readNotes (payload.data(), payload.size());
}

std::optional<std::vector<Point>> points (const Bytes& payload)
{
    return readPoints (payload.data(), payload.size());
}

std::string attribute (const tonvik::XmlNode& node, const char* name)
{
    const auto* value = node.findAttribute (name);
    // "(none)" keeps a missing attribute apart from one that is present but empty.
    return value == nullptr ? "(none)" : *value;
}

TEST (ReasonClipData, ClipHeads)
{
    const auto full = head (clipHead (15360, 61440, "Verse", true, 30720, true));
    ASSERT_TRUE (full);
    EXPECT_EQ (full->position, 15360u);
    EXPECT_EQ (full->length, 61440u);
    EXPECT_EQ (full->name, "Verse");
    EXPECT_TRUE (full->muted);
    EXPECT_EQ (full->loopLength, 30720u);
    EXPECT_TRUE (full->loopOff);

    auto shortest = clipHead (1, 2, "", true);
    // With an empty name, 26 bytes reach just through the mute byte. The loop fields behind it may
    // be missing and then read as 0 and false.
    shortest.resize (26);
    const auto minimal = head (shortest);
    ASSERT_TRUE (minimal);
    EXPECT_EQ (minimal->name, "");
    EXPECT_TRUE (minimal->muted);
    EXPECT_EQ (minimal->loopLength, 0u);
    EXPECT_FALSE (minimal->loopOff);

    auto noMuteByte = clipHead (1, 2, "ab");
    // The two letters of the name move the mute byte to index 27, so 28 bytes are needed and 27
    // are refused.
    noMuteByte.resize (27);
    EXPECT_FALSE (head (noMuteByte));
    EXPECT_FALSE (head (Bytes (25, 0)));
}

TEST (ReasonClipData, NoteLists)
{
    // 300 and 200000 do not fit into one byte, so they cover numbers stored over several.
    const auto read = notes (noteList ({ { 10, 300, 60, 100 }, { 400, 200000, 127, 0, 1 } }));
    ASSERT_TRUE (read);
    ASSERT_EQ (read->size(), 2u);
    EXPECT_EQ ((*read)[0].time, 10u);
    EXPECT_EQ ((*read)[0].duration, 300u);
    EXPECT_EQ ((*read)[1].time, 400u);
    EXPECT_EQ ((*read)[1].duration, 200000u);
    EXPECT_EQ ((*read)[1].key, 127u);
    EXPECT_EQ ((*read)[1].marking, 1u);

    Bytes emptyList;
    zeros (emptyList, 10);
    EXPECT_EQ (notes (emptyList), std::vector<Note> {});
    // The high bit says that the number goes on, but the payload ends here.
    emptyList[9] = 0x80;
    EXPECT_FALSE (notes (emptyList)) << "start time running past the payload";

    auto noDistance = noteList ({ { 0, 10 } });
    noDistance.pop_back();
    EXPECT_FALSE (notes (noDistance));
    // Keys and velocities end at 127, so a key of 128 and, below, a velocity of 200 refuse the
    // whole list.
    EXPECT_FALSE (notes (noteList ({ { 0, 10, 128 } })));
    EXPECT_FALSE (notes (noteList ({ { 0, 10, 60, 200 } })));
    auto fiveByteNumber = noteList ({ { 0, 10 } });
    fiveByteNumber[11] = 0xFF; // the duration's first byte
    // The four bytes with the high bit set make the duration run into a fifth byte, which is
    // refused.
    fiveByteNumber.insert (fiveByteNumber.begin() + 12, { 0xFF, 0xFF, 0xFF });
    EXPECT_FALSE (notes (fiveByteNumber));
}

TEST (ReasonClipData, PointLists)
{
    const auto read = points (pointList ({ { 0, 120000 }, { 15360, 90000, true } }));
    ASSERT_TRUE (read);
    ASSERT_EQ (read->size(), 2u);
    EXPECT_EQ ((*read)[1].time, 15360u);
    EXPECT_EQ ((*read)[1].value, 90000u);
    EXPECT_FALSE ((*read)[0].extra);
    EXPECT_TRUE ((*read)[1].extra);

    // A list without points is valid and gives an empty vector, unlike a payload that is too
    // short.
    EXPECT_EQ (points (pointList ({})), std::vector<Point> {});
    EXPECT_FALSE (points (Bytes (17, 0)));
    auto cut = pointList ({ { 0, 1 } });
    cut.pop_back();
    EXPECT_FALSE (points (cut));
}

// 15360 ticks make 1 in the node's times, so position 30720 becomes 2 and the loop length 7680
// becomes 0.5. Of the five notes, the one at 15359 starts on the clip's last tick and stays, while
// the one at 15360 starts at its end and is counted as beyond it. Marking 1 counts as muted and 7
// as another marking, which leaves two notes.
TEST (ReasonClipData, NoteClipPlacesNotesAndCountsWhatItLeavesOut)
{
    NoteCounts counts;
    const auto clip = noteClip (*head (clipHead (30720, 15360, "Hook", true, 7680)),
                                { { 0, 7680, 60, 127 }, { 15359, 1, 61, 0 }, { 15360, 5, 62, 10 }, { 5, 5, 63, 10, 1 }, { 5, 5, 64, 10, 7 } },
                                counts);
    ASSERT_TRUE (clip);
    EXPECT_EQ (clip->attributes, (tonvik::AttributeList { { "time", "2" }, { "duration", "1" }, { "name", "Hook" }, { "enable", "false" },
                                                           { "loopStart", "0" }, { "loopEnd", "0.5" } }));
    const auto& noteNodes = clip->children.at (0).children;
    ASSERT_EQ (noteNodes.size(), 2u);
    EXPECT_EQ (noteNodes[0].attributes, (tonvik::AttributeList { { "time", "0" }, { "duration", "0.5" }, { "channel", "0" }, { "key", "60" },
                                                                 { "vel", "1" } }));
    // This is 15359 / 15360, written with enough digits to keep the tick.
    EXPECT_EQ (attribute (noteNodes[1], "time"), "0.9999348958333333");
    EXPECT_EQ (attribute (noteNodes[1], "vel"), "0");
    EXPECT_EQ (counts.beyondEnd, 1u);
    EXPECT_EQ (counts.muted, 1u);
    EXPECT_EQ (counts.otherMarking, 1u);

    // A loop as long as the clip would change nothing and is left out. The clip still gets its one
    // child for notes, though that stays empty.
    const auto loopWhole = noteClip (*head (clipHead (0, 15360, "", false, 15360)), {}, counts);
    ASSERT_TRUE (loopWhole);
    EXPECT_EQ (attribute (*loopWhole, "loopEnd"), "(none)");
    EXPECT_EQ (attribute (*loopWhole, "name"), "(none)");
    ASSERT_EQ (loopWhole->children.size(), 1u);
    EXPECT_TRUE (loopWhole->children[0].children.empty());
    // The loop length of 100 is shorter than the clip, so only the loopOff flag keeps the loop
    // attributes away.
    const auto loopOff = noteClip (*head (clipHead (0, 15360, "", false, 100, true)), {}, counts);
    EXPECT_EQ (attribute (*loopOff, "loopStart"), "(none)");
}
} // namespace
