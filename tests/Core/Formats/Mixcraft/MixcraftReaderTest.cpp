/*
 * Tests the Mixcraft reader with project files that the writer header builds in memory, and in one
 * test with real projects from a fixture folder. Bytes go through readOf, which returns a document
 * or an error text; tests of refused or altered files use it directly. Tests of files that must be
 * accepted pass a list of blocks to documentOf, which adds the RIFF header and expects an empty
 * error. The order of the blocks is often the point of a test, because the reader ties lanes,
 * clips and devices to what came before them. The damage tests alter finished bytes and then mend
 * the RIFF size where the header must still agree with the length, so that the intended check is
 * the one that fails.
 */
#include "Core/Formats/Mixcraft/MixcraftReader.h"
#include "MixcraftWriter.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>

namespace
{
namespace w = tonvik::test::mixcraft;
using tonvik::MixcraftDocument;

tonvik::MixcraftRead readOf (const w::Bytes& bytes)
{
    return tonvik::readMixcraft (bytes.data(), bytes.size());
}

// A read error is recorded as a failure without stopping the test, and an empty document is
// returned in place of the missing one.
MixcraftDocument documentOf (const std::vector<w::Bytes>& blocks)
{
    auto read = readOf (w::file (blocks));
    EXPECT_EQ (read.error, "");
    return read.document ? std::move (*read.document) : MixcraftDocument {};
}

/** An independent walk of a written file: the identifiers of its top-level blocks, LIST blocks
    as "LIST:" and their type, checking every size and pad byte on the way. */
std::vector<std::string> walk (const w::Bytes& bytes)
{
    std::vector<std::string> ids;
    // The walk starts behind the 12-byte header: "RIFF", the four-byte size and the form "MXC3".
    std::size_t at = 12;
    while (at < bytes.size())
    {
        EXPECT_LE (at + 8, bytes.size());
        // Sizes are little-endian. The top byte is widened before its shift because 128 or more
        // shifted by 24 does not fit a 32-bit int.
        const std::size_t size = bytes[at + 4] | (bytes[at + 5] << 8) | (bytes[at + 6] << 16) | (static_cast<std::size_t> (bytes[at + 7]) << 24);
        std::string id (bytes.begin() + static_cast<long> (at), bytes.begin() + static_cast<long> (at) + 4);
        // A LIST block's type is the first four bytes of its payload, so it is counted in the size
        // and the step below needs no special case for it.
        if (id == "LIST")
            id += ":" + std::string (bytes.begin() + static_cast<long> (at) + 8, bytes.begin() + static_cast<long> (at) + 12);
        ids.push_back (id);
        if (size % 2 == 1)
        {
            EXPECT_EQ (bytes[at + 8 + size], 0) << id << " has no pad byte";
        }
        // The pad byte is not part of the size: a payload of 3 bytes moves the walk on by 8 + 3 +
        // 1 = 12.
        at += 8 + size + size % 2;
    }
    // A last block whose size is too large would carry the walk beyond the end, so equality is
    // checked and not just that the loop ended.
    EXPECT_EQ (at, bytes.size());
    return ids;
}

// Checks the test writer itself, since the reader tests prove little if the bytes they feed in do
// not have the intended layout.
TEST (MixcraftWriter, WritesTheBlocksOfTheExampleProjectWithTheirSizes)
{
    const auto bytes = w::file (w::voxAndKeys());
    EXPECT_EQ (std::string (bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out the identifier and the size field, hence the 8. Three of its four
    // bytes are enough for a file below 16 MiB.
    EXPECT_EQ (bytes[4] | (bytes[5] << 8) | (bytes[6] << 16), static_cast<int> (bytes.size() - 8));
    EXPECT_EQ (walk (bytes), (std::vector<std::string> { "PROJ", "Mark", "TrkA", "LanI", "ClpA", "LIST:EfxL", "TrkM", "LIST:ClpM" }));
    // The marker list is its head and two records; the audio clip block is of the newest kind.
    EXPECT_EQ (w::markerPayload ({ {}, {} }).size(), 80u + 2 * 504);
    EXPECT_EQ (w::audioClipPayload ({}).size(), 1416u);
    // The block head takes 8 bytes, the payload is 464 + 5 = 469, and that odd size brings one pad
    // byte: 478 in all.
    EXPECT_EQ (w::device ({ "X" }).size(), 8u + 464 + 5 + 1);
}

TEST (MixcraftReader, RefusesWhatIsNoMixcraftProject)
{
    const auto good = w::file ({ w::version (2.0) });
    auto noForm = good;
    // A size of 3 cannot even cover the four bytes of the form, so the file is refused as foreign
    // and not as cut off.
    noForm[4] = 3;
    noForm[5] = noForm[6] = noForm[7] = 0;
    auto otherForm = good;
    otherForm[11] = '4';
    auto notRiff = good;
    notRiff[0] = 'X';
    const std::vector<std::pair<const char*, w::Bytes>> cases {
        { "size without the form", noForm }, { "other form", otherForm },
        { "no RIFF", notRiff },              { "eleven bytes", w::Bytes (good.begin(), good.begin() + 11) },
    };
    for (const auto& [name, bytes] : cases)
    {
        const auto read = readOf (bytes);
        EXPECT_FALSE (read.document) << name;
        EXPECT_EQ (read.error, "not a Mixcraft project") << name;
    }
    // Empty input gets the same answer as a foreign file, with a null pointer and a length of
    // zero.
    EXPECT_EQ (tonvik::readMixcraft (nullptr, 0).error, "not a Mixcraft project");
}

// Mixcraft's own header that declares more than the file holds: the file lost its end.
TEST (MixcraftReader, AProjectShorterThanItsHeaderSaysIsCutOff)
{
    const auto good = w::file ({ w::version (2.0), w::track (true, "A") });
    auto longSize = good;
    // The header block and track make 580 bytes, so the size field holds 572. Raising its low byte
    // by one makes it claim one byte more than there is, without a carry.
    longSize[4] += 1;
    // Three ways to the same state: a size one too large, a last byte dropped, and nothing left
    // but the 12-byte header, which still declares the full length.
    for (const auto& bytes : { longSize, w::Bytes (good.begin(), good.end() - 1), w::Bytes (good.begin(), good.begin() + 12) })
    {
        const auto read = readOf (bytes);
        EXPECT_FALSE (read.document) << bytes.size();
        EXPECT_EQ (read.error, "Mixcraft file is cut off") << bytes.size();
    }
}

TEST (MixcraftReader, BlocksPastTheDeclaredEndAreCountedNotRead)
{
    // Mixcraft's backups leave their last block out of the RIFF size.
    auto backup = w::file ({ w::version (2.0) });
    const auto past = w::track (true, "Past");
    // The block goes in after the size was written, so the declared end still lies right behind
    // the version block.
    backup.insert (backup.end(), past.begin(), past.end());
    const auto read = readOf (backup);
    ASSERT_TRUE (read.document) << read.error;
    EXPECT_TRUE (read.document->tracks.empty());
    EXPECT_TRUE (read.document->versionKnown);
    // The track behind the declared end adds to this count but not to the tracks, and it does not
    // make the read fail.
    EXPECT_EQ (read.document->blocksPastDeclaredEnd, 1u);
    EXPECT_EQ (documentOf ({ w::version (2.0) }).blocksPastDeclaredEnd, 0u);

    // Two blocks and a broken head behind them.
    auto more = backup;
    more.insert (more.end(), past.begin(), past.end());
    // Three bytes are too few for a block head, yet behind the declared end they count as one more
    // block: two tracks and this rest give 3.
    more.insert (more.end(), { 'A', 'B', 'C' });
    EXPECT_EQ (readOf (more).document->blocksPastDeclaredEnd, 3u);

    // A declared end inside a block cuts that block.
    auto cut = w::file ({ w::version (2.0) });
    // The size drops from 20 to 19, so the declared end falls inside the version block's payload.
    // All bytes are still there, which is why the error is a corrupt tree and not a cut-off file.
    cut[4] -= 1;
    EXPECT_EQ (readOf (cut).error, "corrupt Mixcraft block tree");
}

// Twelve bytes are a valid project when the size field says 4, the form alone. Without a version
// header none of the version flags is set, not even versionUnknown.
TEST (MixcraftReader, TheHeaderAloneIsAnEmptyProject)
{
    const auto read = readOf (w::file ({}));
    ASSERT_TRUE (read.document);
    const auto& d = *read.document;
    EXPECT_TRUE (d.tracks.empty() && d.clips.empty() && d.devices.empty() && d.tempoPoints.empty());
    EXPECT_FALSE (d.markerListRead || d.versionUnknown || d.versionKnown || d.versionNot2);
}

TEST (MixcraftReader, ABlockThatRunsPastTheEndBreaksTheTree)
{
    // An odd payload of 3 bytes needs a pad byte. It is taken off and the RIFF size lowered with
    // it, so that the header agrees with the length and the missing pad is the one thing left to
    // find.
    auto noPad = w::file ({ w::version (2.0), w::block ("ABCD", w::Bytes (3, 1)) });
    noPad.pop_back();
    noPad[4] -= 1;
    auto tooLong = w::file ({ w::version (2.0), w::block ("ABCD", w::Bytes (4, 1)) });
    // The last block is 12 bytes long, so its size field starts 8 bytes before the end. It now
    // claims 5 bytes where 4 are left.
    tooLong[tooLong.size() - 8] = 5;
    auto shortHead = w::file ({ w::version (2.0) });
    shortHead.insert (shortHead.end(), { 'A', 'B', 'C' });
    // The stray bytes are taken into the declared size. Inside it a broken head is an error,
    // whereas behind the declared end it is merely counted.
    shortHead[4] += 3;
    // Zeros where a block's name stands are no block, whatever size they give.
    auto zeroed = w::file ({ w::version (2.0), w::Bytes (8, 0), w::track (true, "A") });
    for (const auto* bytes : { &noPad, &tooLong, &shortHead, &zeroed })
    {
        const auto read = readOf (*bytes);
        EXPECT_FALSE (read.document);
        EXPECT_EQ (read.error, "corrupt Mixcraft block tree");
    }
}

// laneInfoFollows needs the lane block directly behind the track, and envelopeFollowsLaneInfo
// needs the envelope directly behind that lane block.
TEST (MixcraftReader, LaneAndEnvelopeFlagsFollowTheBlockOrder)
{
    const auto both = documentOf ({ w::track (false, "K"), w::laneInfo(), w::envelope() });
    EXPECT_TRUE (both.tracks[0].laneInfoFollows);
    EXPECT_TRUE (both.tracks[0].envelopeFollowsLaneInfo);
    EXPECT_EQ (both.envelopeCount, 1u);

    // The same blocks in the other order: the envelope now stands between track and lane block, so
    // neither flag is set.
    const auto neither = documentOf ({ w::track (false, "K"), w::envelope(), w::laneInfo() });
    EXPECT_FALSE (neither.tracks[0].laneInfoFollows);
    EXPECT_FALSE (neither.tracks[0].envelopeFollowsLaneInfo);

    // The MSTA block ends the run that began with the track. The envelope is still counted,
    // because envelopeCount does not depend on the flags.
    const auto afterMaster = documentOf ({ w::track (true, "A"), w::block ("MSTA"), w::laneInfo(), w::envelope() });
    EXPECT_FALSE (afterMaster.tracks[0].laneInfoFollows);
    EXPECT_FALSE (afterMaster.tracks[0].envelopeFollowsLaneInfo);
    EXPECT_EQ (afterMaster.envelopeCount, 1u);
}

// A device list belongs to whatever track, master or strip block came last. With no such block
// before it, it belongs to the master.
TEST (MixcraftReader, DevicesTakeTheTrackOrStripOfTheWalk)
{
    const auto list = w::devices ("EfxL", { { "Comp" } });
    const auto d = documentOf ({ list, w::track (true, "A"), list, w::block ("MSTA"), list, w::strip ("FSMD", "Bus \xE9"), list,
                                 w::strip ("FXSD", ""), list });
    ASSERT_EQ (d.devices.size(), 5u);
    EXPECT_EQ (d.devices[0].channel, "Master");
    EXPECT_FALSE (d.devices[0].trackDawId);
    EXPECT_EQ (d.devices[1].channel, "");
    EXPECT_EQ (d.devices[1].trackDawId, "mixcraft_track_0");
    EXPECT_EQ (d.devices[2].channel, "Master");
    EXPECT_FALSE (d.devices[2].trackDawId);
    // Strip names are converted: the single byte E9 comes out as the UTF-8 pair C3 A9. The
    // textField function tested at the end refuses such a byte instead.
    EXPECT_EQ (d.devices[3].channel, "Bus \xC3\xA9");
    // A strip without a name still replaces the master as the owner, so the channel is empty and
    // not "Master".
    EXPECT_EQ (d.devices[4].channel, "");
    EXPECT_FALSE (d.devices[4].trackDawId);

    // A strip name needs its zero byte inside the payload.
    w::Bytes unterminated (8, 0);
    unterminated.insert (unterminated.end(), { 'A', 'B' });
    const auto cut = documentOf ({ w::block ("FSMD", unterminated), list });
    EXPECT_EQ (cut.devices[0].channel, "");
}

// A clip takes the index of the track it follows. Before the first track, and behind a strip, it
// has none; the strip does not use up an index, so the MIDI track is number 1.
TEST (MixcraftReader, ClipsKeepTheirTrackAndMidiMembers)
{
    w::MidiClip midi;
    const auto d = documentOf ({ w::audioClip ({}), w::track (true, "A"), w::audioClip ({}), w::strip ("FXSD", "Send"),
                                 w::audioClip ({}), w::track (false, "K"), w::midiClip (midi) });
    ASSERT_EQ (d.clips.size(), 4u);
    EXPECT_FALSE (d.clips[0].track);
    EXPECT_EQ (d.clips[1].track, 0u);
    EXPECT_FALSE (d.clips[2].track);
    const auto& m = d.clips[3];
    EXPECT_FALSE (m.audio);
    EXPECT_EQ (m.track, 1u);
    ASSERT_EQ (m.members.size(), 3u);
    EXPECT_EQ (m.members[0].id, "CpMD");
    EXPECT_EQ (m.members[1].id, "ClhM");
    // A member's bytes are its payload without the 8-byte head, while the clip's own bytes,
    // checked next, begin with the list type.
    EXPECT_EQ (m.members[1].bytes.size(), 168u);
    EXPECT_EQ (std::string (m.bytes.begin(), m.bytes.begin() + 4), "ClpM");
    EXPECT_FALSE (m.innerTreeBroken);

    // The second member claims more than the list holds: the first stays, the tree is broken.
    auto members = w::midiHeader (midi);
    auto broken = w::block ("CleM", w::Bytes (16, 0));
    // The size goes from 16 to 40 within the member alone. The LIST block around it is built later
    // with its true size, so the file's outer tree stays whole and just this clip is marked.
    broken[4] = 40;
    members.insert (members.end(), broken.begin(), broken.end());
    w::Bytes payload { 'C', 'l', 'p', 'M' };
    payload.insert (payload.end(), members.begin(), members.end());
    // The second list holds nothing but its type. That is an empty clip and no broken one.
    const auto b = documentOf ({ w::track (false, "K"), w::block ("LIST", payload), w::block ("LIST", { 'C', 'l', 'p', 'M' }) });
    ASSERT_EQ (b.clips.size(), 2u);
    EXPECT_TRUE (b.clips[0].innerTreeBroken);
    ASSERT_EQ (b.clips[0].members.size(), 1u);
    EXPECT_EQ (b.clips[0].members[0].id, "ClhM");
    EXPECT_TRUE (b.clips[1].members.empty());
    EXPECT_FALSE (b.clips[1].innerTreeBroken);
}

TEST (MixcraftReader, MarkerListIsReadOnlyWhenWhole)
{
    const w::Marker head { 0, 128, 7, 8, true, false, "Start" };
    const auto good = documentOf ({ w::markers ({ head, { 1000, 60, 4, 4, false, true, "B" } }) });
    EXPECT_TRUE (good.markerListRead);
    ASSERT_EQ (good.tempoPoints.size(), 2u);
    EXPECT_EQ (good.tempoPoints[0].tempo, 128);
    EXPECT_EQ (good.tempoPoints[0].numerator, 7u);
    EXPECT_EQ (good.tempoPoints[0].denominator, 8u);
    EXPECT_TRUE (good.tempoPoints[0].setsTempo);
    EXPECT_FALSE (good.tempoPoints[0].setsTimeSignature);
    EXPECT_EQ (good.tempoPoints[1].position, 1000);
    // The text is the whole field of the record, from offset 4 up to the tempo at 296, and is not
    // cut at the zero byte behind the name.
    EXPECT_EQ (good.tempoPoints[1].text.size(), 292u);
    EXPECT_EQ (good.tempoPoints[1].text[0], 'B');

    auto countTwo = w::markerPayload ({ head });
    // The count at offset 8 now says two while one record follows.
    countTwo[8] = 2;
    auto noRecords = w::markerPayload ({});
    auto ragged = w::markerPayload ({ head });
    // One byte more than whole records need also makes the list unreadable.
    ragged.push_back (0);
    // A tempo or position that is no finite number discards the whole list. It is not handled like
    // a zeroed record, which is left out by itself.
    auto infinite = w::markerPayload ({ { 0, std::numeric_limits<double>::infinity(), 4, 4, false, false, "" } });
    auto nanPosition = w::markerPayload ({ head, { std::numeric_limits<double>::quiet_NaN(), 60, 4, 4, false, false, "" } });
    for (const auto* payload : { &countTwo, &noRecords, &ragged, &infinite, &nanPosition })
    {
        const auto d = documentOf ({ w::block ("Mark", *payload) });
        EXPECT_FALSE (d.markerListRead);
        EXPECT_TRUE (d.tempoPoints.empty());
    }

    // A second marker list takes back the points of the first, even though both are whole and
    // equal.
    const auto twice = documentOf ({ w::markers ({ head }), w::markers ({ head }) });
    EXPECT_FALSE (twice.markerListRead);
    EXPECT_TRUE (twice.tempoPoints.empty());
}

// Every record carries the tempo in effect at its marker: one without is damage, and in a list
// that holds such a record a marker out of time order is damaged too. The start stays.
TEST (MixcraftReader, DamagedMarkerRecordsAreLeftOutAndCounted)
{
    const w::Marker start { 0, 120, 4, 4, true, true, "Start" };
    // What a wiped record looks like: its tempo of 0 is what gives it away.
    const w::Marker zeroed { 0, 0, 0, 0, false, false, "" };
    // These markers have a tempo and a name, so at (0) behind a later marker stands for a record
    // that lost its position but kept its tempo.
    const auto at = [] (double position) { return w::Marker { position, 120, 4, 4, false, false, "M" }; };
    // Order matters once a record without tempo is in the list: 2000, 1000, wiped, 2000 keeps both
    // 2000s, since an equal position is not out of order. A marker without a name right behind a
    // wiped record is left out too, as 2000 is in the seventh case, while the unnamed one at 3000
    // after it is kept.
    const struct
    {
        const char* what;
        std::vector<w::Marker> records;
        std::vector<double> kept;
        std::uint64_t damaged;
    } cases[] = {
        { "intact", { start, at (1000), at (1000), at (3000) }, { 0, 1000, 1000, 3000 }, 0 },
        { "intact, out of order", { start, at (2000), at (1000) }, { 0, 2000, 1000 }, 0 },
        { "zeroed records, one only its end", { start, at (1000), at (0), zeroed, zeroed, at (4000) }, { 0, 1000, 4000 }, 3 },
        { "records before the one ahead of them", { start, at (2000), at (1000), zeroed, at (2000) }, { 0, 2000, 2000 }, 2 },
        { "the start without tempo", { zeroed, at (1000) }, { 0, 1000 }, 1 },
        { "all after the start zeroed", { start, zeroed, zeroed }, { 0 }, 2 },
        { "a name wiped after zeroed records", { start, zeroed, { 2000, 120, 4, 4, false, false, "" }, { 3000, 120, 4, 4, false, false, "" } },
          { 0, 3000 }, 2 },
        { "unnamed in an intact list", { start, { 2000, 120, 4, 4, false, false, "" } }, { 0, 2000 }, 0 },
    };
    for (const auto& c : cases)
    {
        const auto d = documentOf ({ w::markers (c.records) });
        EXPECT_TRUE (d.markerListRead) << c.what;
        std::vector<double> kept;
        for (const auto& point : d.tempoPoints)
            kept.push_back (point.position);
        EXPECT_EQ (kept, c.kept) << c.what;
        // A start without tempo is counted here although it is kept, so points and damaged records
        // can add up to one more than the list held.
        EXPECT_EQ (d.damagedMarkers, c.damaged) << c.what;
    }
}

/** Each 4 KiB page of the real projects' marker lists zeroed: a copy keeps only records the
    intact project holds, and counts what it left out. */
TEST (MixcraftReader, RealProjectsWithAZeroedPageOfMarkersSaySo)
{
    TONVIK_REQUIRE_FIXTURES (folder, "mixcraft");
    const auto sameRecord = [] (const tonvik::MixcraftTempoPoint& a, const tonvik::MixcraftTempoPoint& b)
    { return a.position == b.position && a.tempo == b.tempo && a.text == b.text; };
    int pages = 0;
    for (const auto& file : std::filesystem::directory_iterator (folder))
    {
        const auto name = file.path().filename().string();
        if (file.path().extension() != ".mx8")
            continue;
        const auto bytes = tonvik::test::readBytes (file.path());
        const auto intact = readOf (bytes);
        ASSERT_TRUE (intact.document) << name;
        EXPECT_EQ (intact.document->damagedMarkers, 0u) << name;
        const std::string mark = "Mark";
        // Takes the first place where the four letters occur in the raw bytes, without walking the
        // blocks.
        const auto list = static_cast<std::size_t> (std::search (bytes.begin(), bytes.end(), mark.begin(), mark.end()) - bytes.begin());
        const auto listEnd = list + 8 + (bytes[list + 4] | (bytes[list + 5] << 8) | (bytes[list + 6] << 16));
        // Rounds down to a page boundary, so the first page may begin before the list: a list at
        // byte 5000 starts with the page at 4096.
        for (auto page = list / 4096 * 4096; page < listEnd; page += 4096)
        {
            // Pages that wipe at least one whole record; a stretch of zeros within one record's
            // position is not told from a marker placed there.
            const auto records = list + 8 + 80;
            // Just the part of the page that covers records counts. A stretch of 2 * 504 bytes
            // holds at least one whole record wherever it begins; a shorter one might touch two
            // records and wipe neither.
            if (std::min (page + 4096, listEnd) < std::max (page, records) + 2 * 504)
                continue;
            ++pages;
            SCOPED_TRACE (name + ", page at byte " + std::to_string (page));
            auto damaged = bytes;
            std::fill (damaged.begin() + static_cast<std::ptrdiff_t> (page),
                       damaged.begin() + static_cast<std::ptrdiff_t> (std::min (page + 4096, damaged.size())), 0);
            const auto read = readOf (damaged);
            // A page can also hit block heads or the head of the marker list. Then the file or the
            // list is refused outright, and there are no points to compare.
            if (! read.document || ! read.document->markerListRead)
                continue;
            const auto& points = read.document->tempoPoints;
            const auto& all = intact.document->tempoPoints;
            EXPECT_GT (read.document->damagedMarkers, 0u);
            // Written as a negation so that a tempo that is not a number would count as damaged
            // too.
            const bool startDamaged = ! (points.front().tempo > 0);
            // A damaged start is both kept and counted, so it is taken off once. With 76 records
            // of which the start and nine others are hit, 67 points + 10 damaged - 1 = 76.
            EXPECT_EQ (points.size() + read.document->damagedMarkers - (startDamaged ? 1 : 0), all.size());
            // Every record after the start is one of the intact project's, in its order.
            auto from = all.begin() + 1;
            for (std::size_t k = 1; k < points.size(); ++k)
            {
                // The search goes on behind the last match, so a record out of order, or one found
                // twice, would fail.
                from = std::find_if (from, all.end(), [&] (const auto& point) { return sameRecord (point, points[k]); });
                ASSERT_NE (from, all.end()) << "record " << k;
                ++from;
            }
        }
    }
    // Without this the test would pass when the folder held no project with a large enough marker
    // list.
    EXPECT_GT (pages, 0);

    // The copy of the issue: nine markers were moved to the start and lost their names.
    auto bytes = tonvik::test::readBytes (folder / "cymatic-palm-pads-project.mx8");
    std::fill (bytes.begin() + 32768, bytes.begin() + 36864, 0);
    const auto read = readOf (bytes);
    ASSERT_TRUE (read.document) << read.error;
    EXPECT_EQ (read.document->damagedMarkers, 9u);
    EXPECT_EQ (read.document->tempoPoints.size(), 76u - 9);
    // The start itself may stand at 0 and is skipped; no other kept marker may have ended up
    // there.
    EXPECT_EQ (std::count_if (read.document->tempoPoints.begin() + 1, read.document->tempoPoints.end(),
                              [] (const auto& point) { return point.position == 0; }),
               0);
}

// versionUnknown and versionKnown can both be set when headers differ: 3.0 followed by 2.0 sets
// the two of them. versionNot2 is false in that case, although one of the headers is not 2.0. A
// version that is no number counts as unknown.
TEST (MixcraftReader, VersionFlagsFollowTheProjectHeaders)
{
    struct Case
    {
        std::vector<double> versions;
        bool unknown, known, not2;
    };
    const Case cases[] = {
        { { 2.0 }, false, true, false },
        { { 1.8 }, false, true, true },
        { { 1.92, 3.0 }, true, false, true },
        { { 3.0, 2.0 }, true, true, false },
        { { std::numeric_limits<double>::quiet_NaN() }, true, false, true },
    };
    for (const auto& c : cases)
    {
        std::vector<w::Bytes> blocks;
        for (const auto v : c.versions)
            blocks.push_back (w::version (v));
        // Seven bytes are one short of the double that holds the version. The block comes last, so
        // the flags set by the headers before it must survive it.
        blocks.push_back (w::block ("PROJ", w::Bytes (7, 0)));  // too short to say anything
        const auto d = documentOf (blocks);
        EXPECT_EQ (d.versionUnknown, c.unknown) << c.versions.back();
        EXPECT_EQ (d.versionKnown, c.known) << c.versions.back();
        EXPECT_EQ (d.versionNot2, c.not2) << c.versions.back();
    }
}

TEST (MixcraftReader, TextFieldsMustBeTerminatedStrictUtf8)
{
    using tonvik::mixcraft::textField;
    EXPECT_EQ (textField ({ 0x41, 0xC3, 0xA9, 0x00 }, 0), "A\xC3\xA9");
    // A zero byte at once is an empty text, which is a result and differs from the missing value
    // of the cases below.
    EXPECT_EQ (textField ({ 0x00 }, 0), "");
    EXPECT_EQ (textField ({ 0x41, 0x42, 0x00 }, 1), "B");
    // Each entry breaks one rule. C0 80 would be a two-byte form of zero, ED A0 80 is U+D800, F4
    // 90 80 80 is U+110000, and E2 82 lacks its third byte.
    const std::vector<std::vector<std::uint8_t>> bad {
        { 0x41, 0xE9, 0x00 },             // Latin-1
        { 0x41, 0x42, 0x43 },             // no zero byte
        { 0xC0, 0x80, 0x00 },             // over-long
        { 0xED, 0xA0, 0x80, 0x00 },       // surrogate
        { 0xF4, 0x90, 0x80, 0x80, 0x00 }, // above U+10FFFF
        { 0xE2, 0x82, 0x00 },             // cut off by the zero
    };
    for (const auto& bytes : bad)
        EXPECT_FALSE (textField (bytes, 0)) << bytes.size();
    // An offset equal to the size leaves no byte to read, so there is no text, not an empty one.
    EXPECT_FALSE (textField ({ 0x41, 0x00 }, 2));
}
} // namespace
