/*
 * Builds small arrangement archives in memory and checks what a full walk over them yields: the
 * filled document, or the exact failure text with its byte position. The parameterized tests go
 * through walk(), which calls Archive::run directly; the last test wraps an archive in a project
 * file and reads it with readCubase. ArrangementWriter remembers the keys of what it opened last,
 * so a test that needs a key must copy it before a later call replaces it. Expected positions are
 * computed from those keys and count from the archive's first byte.
 */
#include "Core/Formats/Cubase/CubaseArchive.h"
#include "Core/Formats/Cubase/CubaseReader.h"

#include "ArrangementWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

namespace
{
using tonvik::CubaseDocument;
using tonvik::cubase::Archive;
using tonvik::cubase::Failure;
using tonvik::cubase::maxReferencedReads;
using tonvik::cubase::maxTrackListNesting;
using namespace tonvik::test::cubase;

// An empty `failure` means run() returned without throwing. The document is kept in both cases,
// since it holds whatever was stored before a failure.
struct Walked
{
    CubaseDocument document;
    std::string failure;
};

Walked walk (const Bytes& bytes, int w)
{
    Walked walked;
    Archive archive (bytes.data(), bytes.size(), w, walked.document);
    try
    {
        archive.run();
    }
    catch (const Failure& failure)
    {
        walked.failure = failure.what();
    }
    return walked;
}

class CubaseArchiveWalk : public ::testing::TestWithParam<int>
{
};

INSTANTIATE_TEST_SUITE_P (Widths, CubaseArchiveWalk, ::testing::Values (4, 8));

TEST_P (CubaseArchiveWalk, TracksFoldersTempoSignaturesAndMarkersComeInFileOrder)
{
    const int w = GetParam();
    ArrangementWriter arrangement (w);
    arrangement.tempoPoints = { { 0.5f, 0.0, 0.0, 0 }, { 0.4f, 1920.0, 2.0, 1 } };
    arrangement.fixedTempo = 98.5f;
    arrangement.tempoMode = 1;
    arrangement.signatures = { { 0, 3, 4 }, { 4, 7, 8 } };

    // The count covers direct entries only: Acid Bass, the Strings folder, the video track and
    // Crazy Rebel. Violins and the Low folder count in the list of Strings, and Cellos in that of
    // Low.
    arrangement.openList ("", 4);
    arrangement.track ("MInstrumentTrackEvent", "Acid Bass\0\xEF\xBB\xBF");
    arrangement.openFolder ("Strings", 2);
    arrangement.track ("MMidiTrackEvent", "Violins");
    arrangement.openFolder ("Low", 1).track ("MAudioTrackEvent", "Cellos").closeFolder();
    arrangement.closeFolder();
    // A track kind the walk does not know is counted and read over.
    arrangement.a.object ("MVideoTrackEvent", Bytes (40, 0));
    arrangement.track ("MMidiTrackEvent", "Crazy Rebel");
    const auto walked = walk (arrangement.finish ({ "Intro", "" }), w);

    ASSERT_EQ (walked.failure, "");
    const auto& d = walked.document;
    // This has to be an ASSERT: the loop below runs over d.tracks but also indexes the
    // four-element table of expected values.
    ASSERT_EQ (d.tracks.size(), 4u);
    // The second value is an index into d.folders, with -1 for the root's list. Folders are
    // numbered as they open, so Strings is 0 and Low is 1; Crazy Rebel comes after both have
    // closed and is back at -1.
    const std::pair<std::string, int> tracks[] { { "Acid Bass", -1 }, { "Violins", 0 }, { "Cellos", 1 }, { "Crazy Rebel", -1 } };
    for (std::size_t i = 0; i < d.tracks.size(); ++i)
    {
        EXPECT_EQ (d.tracks[i].name, tracks[i].first);
        EXPECT_EQ (d.tracks[i].folder, tracks[i].second);
    }
    ASSERT_EQ (d.folders.size(), 2u);
    EXPECT_EQ (d.folders[0].name, "Strings");
    EXPECT_EQ (d.folders[0].parent, -1);
    EXPECT_EQ (d.folders[1].name, "Low");
    EXPECT_EQ (d.folders[1].parent, 0);

    ASSERT_EQ (d.tempoPoints.size(), 2u);
    // The archive stores the beat length as a 4-byte float. Widened to double it is about
    // 0.400000006, so comparing with the literal 0.4 would fail.
    EXPECT_EQ (d.tempoPoints[1].beatLength, static_cast<double> (0.4f));
    EXPECT_EQ (d.tempoPoints[1].ticks, 1920.0);
    EXPECT_EQ (d.tempoPoints[1].time, 2.0);
    EXPECT_EQ (d.tempoPoints[1].kind, 1);
    EXPECT_EQ (d.fixedTempo, 98.5f);
    EXPECT_EQ (d.tempoMode, 1);

    ASSERT_EQ (d.signatures.size(), 2u);
    // The position is the stored bar number, not a tick count.
    EXPECT_EQ (d.signatures[1].position, 4.0);
    EXPECT_EQ (d.signatures[1].numerator, 7);
    EXPECT_EQ (d.signatures[1].denominator, 8);

    ASSERT_EQ (d.markers.size(), 2u);
    EXPECT_EQ (d.markers[0].name, "Intro");
    // finish() spaces the markers 480 ticks apart from 0, so the second one, which has an empty
    // name, lies at 480.
    EXPECT_EQ (d.markers[1].position, 480.0);
    EXPECT_FALSE (d.rootUnreadable);
    // Comparing the whole map also proves that no known class was counted as unknown.
    EXPECT_EQ (d.counts, (std::map<std::string, std::int32_t> { { "MVideoTrackEvent", 1 } }));
}

TEST_P (CubaseArchiveWalk, EventsOfAListNodeGoToTheirTrack)
{
    const int w = GetParam();
    ArrangementWriter arrangement (w);
    arrangement.openList ("", 1);
    arrangement.openTrack ("MAudioTrackEvent", "Drums", 3);
    // An audio event too short for its clip keeps its head, a part event too short for its head
    // is an incomplete part; an unknown event is counted.
    arrangement.a.open ("MAudioEvent");
    // The 26-byte head is complete, but the w - 1 bytes after it are one too few for an archive
    // number, so nothing that starts with a marker can follow.
    arrangement.a.eventHead (2, 960.0, 480.0, 0.0).zeros (static_cast<std::size_t> (w - 1));
    arrangement.a.close();
    arrangement.a.object ("MMidiPartEvent", Bytes (8, 0));
    arrangement.a.object ("MTextEvent", Bytes (8, 0));
    arrangement.closeTrack ("MAudioTrack");
    const auto walked = walk (arrangement.finish(), w);

    ASSERT_EQ (walked.failure, "");
    ASSERT_EQ (walked.document.tracks.size(), 1u);
    const auto& clips = walked.document.tracks[0].audioClips;
    ASSERT_EQ (clips.size(), 1u);
    EXPECT_EQ (clips[0].start, 960.0);
    EXPECT_EQ (clips[0].flags, 2);
    ASSERT_EQ (walked.document.tracks[0].parts.size(), 1u);
    EXPECT_TRUE (walked.document.tracks[0].parts[0].incomplete);
    // The shortened clip leaves its own entry here, while the incomplete part shows only in its
    // flag and adds no count.
    EXPECT_EQ (walked.document.counts, (std::map<std::string, std::int32_t> { { "MTextEvent", 1 }, { "cubase_audio_inneres_ungueltig", 1 } }));
}

/** Writes `value` as the w-byte number at `at`. */
void patch (Bytes& bytes, std::size_t at, std::uint64_t value, int w)
{
    // The most significant byte goes first: at width 4 the shifts are 24, 16, 8 and 0. Bytes are
    // overwritten in place, so the positions noted while writing stay valid.
    for (int i = 0; i < w; ++i)
        bytes[at + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (value >> (8 * (w - 1 - i)));
}

TEST_P (CubaseArchiveWalk, BrokenLayoutsFailWithWhereAndWhat)
{
    const int w = GetParam();
    const auto W = static_cast<std::size_t> (w);
    const auto at = [] (std::size_t position, const std::string& text) { return "Archive byte " + std::to_string (position) + ": " + text; };

    {
        SCOPED_TRACE ("a list node running past its track event");
        ArrangementWriter arrangement (w);
        arrangement.openList ("", 1).track ("MMidiTrackEvent", "Bass");
        // Copied before finish(), which opens a list node for the marker track and so replaces
        // nodeKey.
        const auto node = arrangement.nodeKey;
        auto bytes = arrangement.finish();
        const auto* p = bytes.data() + node;
        std::uint64_t length = 0;
        for (std::size_t i = 0; i < W; ++i)
            length = (length << 8) | p[i];
        // The added 200 must cross the end of the track event yet stay inside the archive, or the
        // object would be reported as cut off instead. At width 4, 55 bytes of the event follow
        // the node and 172 more follow the event, so 200 lies between 55 and 227.
        patch (bytes, node, length + 200, w);
        EXPECT_EQ (walk (bytes, w).failure, at (node + W, "MListNode exceeds its parent object"));
    }
    {
        SCOPED_TRACE ("a zero denominator");
        ArrangementWriter arrangement (w);
        arrangement.signatures = { { 0, 4, 4 }, { 2, 4, 0 } };
        arrangement.openList ("", 1).track ("MMidiTrackEvent", "Bass");
        const auto bytes = arrangement.finish();
        // From the key: the length field (W), the count (4), the first 16-byte signature, then the
        // bar and numerator of the second (6). The position is that of the zero denominator
        // itself.
        EXPECT_EQ (walk (bytes, w).failure, at (*arrangement.signatureKey + W + 4 + 16 + 6, "time signature denominator is zero"));
    }
    {
        SCOPED_TRACE ("more tracks than the list can hold");
        ArrangementWriter arrangement (w);
        arrangement.openList ("", 1000).track ("MMidiTrackEvent", "Bass");
        const auto list = arrangement.listKey;
        // The count follows the empty name, which takes 5 bytes with its length and zero byte, and
        // 14 bytes of fixed fields (4 + 8 + 2). Only one track is written, so 1000 cannot fit.
        EXPECT_EQ (walk (arrangement.finish(), w).failure, at (list + W + 5 + 14, "invalid track count"));
    }
    {
        SCOPED_TRACE ("a track list where a folder's must be");
        ArrangementWriter arrangement (w);
        arrangement.openList ("", 1);
        arrangement.a.open ("MFolderTrack");
        arrangement.a.eventHead (0, 0.0, 0.0, 0.0);
        arrangement.openNode ("Folder", 0);
        arrangement.a.close();
        arrangement.a.u32 (0);
        arrangement.a.close();
        // As above, the key must be taken before finish() opens the marker track's node.
        const auto node = arrangement.nodeKey;
        EXPECT_EQ (walk (arrangement.finish(), w).failure, at (node + W, "MTrackList is missing"));
    }
}

TEST_P (CubaseArchiveWalk, FolderNestingEndsAtItsLimit)
{
    const int w = GetParam();
    // The root's list counts as the first.
    for (const int lists : { maxTrackListNesting, maxTrackListNesting + 1 })
    {
        SCOPED_TRACE (lists);
        ArrangementWriter arrangement (w);
        arrangement.openList ("", 1);
        // Starts at 1 because the root's list is already open, so `lists` nested lists need one
        // folder fewer. The closing loop below must run equally often to keep the writer's open
        // objects balanced.
        for (int i = 1; i < lists; ++i)
            arrangement.openFolder ("Level " + std::to_string (i), 1);
        const auto deepest = arrangement.listKey;
        arrangement.track ("MMidiTrackEvent", "Deep");
        for (int i = 1; i < lists; ++i)
            arrangement.closeFolder();
        const auto walked = walk (arrangement.finish(), w);

        if (lists == maxTrackListNesting)
        {
            ASSERT_EQ (walked.failure, "");
            ASSERT_EQ (walked.document.tracks.size(), 1u);
            // Folder indices start at 0: with 4 lists there would be 3 folders, the track in
            // folder 2 and that folder's parent 1.
            EXPECT_EQ (walked.document.tracks[0].folder, maxTrackListNesting - 2);
            EXPECT_EQ (walked.document.folders.back().parent, maxTrackListNesting - 3);
        }
        else
        {
            EXPECT_EQ (walked.failure, "Archive byte " + std::to_string (deepest + static_cast<std::size_t> (w))
                                           + ": track lists nested deeper than " + std::to_string (maxTrackListNesting));
        }
    }
}

TEST_P (CubaseArchiveWalk, ReferencesToUnreadObjectsEndAtTheirLimit)
{
    const int w = GetParam();
    const auto W = static_cast<std::size_t> (w);
    for (const int references : { maxReferencedReads, maxReferencedReads + 1 })
    {
        SCOPED_TRACE (references);
        ArrangementWriter arrangement (w);
        // The two extra entries are the Bass track and the video track that holds the zeros.
        arrangement.openList ("", static_cast<std::uint32_t> (references + 2));
        // Must come first: its list node writes the signature track, whose key the copies below
        // refer to.
        arrangement.track ("MMidiTrackEvent", "Bass");
        // Zeros that read as empty objects, one for every reference below.
        const auto blob = arrangement.a.object ("MVideoTrackEvent", Bytes (W * static_cast<std::size_t> (references) + W, 0)) + W;
        for (int i = 0; i < references; ++i)
        {
            arrangement.a.open ("MMidiTrackEvent");
            arrangement.a.eventHead (0, 0.0, 0.0, 0.0);
            arrangement.a.open ("MListNode");
            // Written by hand because openNode() would put the shared tempo key into the first
            // slot. Here each copy points W bytes further, at a length field of zero not read
            // before. The signature key repeats in each copy and uses up none of the limit, as
            // that track was already read with Bass.
            arrangement.a.string ("Copy").u32 (0).integer (blob + W * static_cast<std::size_t> (i)).integer (*arrangement.signatureKey).u32 (0);
            arrangement.a.close();
            arrangement.a.u32 (0);
            arrangement.a.close();
        }
        const auto walked = walk (arrangement.finish(), w);
        // References count from 0, so the one with index maxReferencedReads is the first too many.
        // The failure names the object it points at, not the place of the reference.
        if (references == maxReferencedReads)
            EXPECT_EQ (walked.failure, "");
        else
            EXPECT_EQ (walked.failure, "Archive byte " + std::to_string (blob + W * static_cast<std::size_t> (maxReferencedReads))
                                           + ": more than " + std::to_string (maxReferencedReads) + " referenced objects");
    }
}

TEST_P (CubaseArchiveWalk, ARootThatFailsAfterACompleteTrackListKeepsTheTracks)
{
    const int w = GetParam();

    ArrangementWriter kept (w);
    kept.openList ("", 1).track ("MMidiTrackEvent", "Bass");
    // The tempo slot points at the signature track, after the marker track was read.
    const auto keptWalk = walk (kept.finish ({ "Intro" }, kept.signatureKey), w);
    ASSERT_EQ (keptWalk.failure, "");
    EXPECT_TRUE (keptWalk.document.rootUnreadable);
    EXPECT_EQ (keptWalk.document.tracks.size(), 1u);
    // The marker track had been read when the tempo slot failed, but its markers are not kept.
    EXPECT_TRUE (keptWalk.document.markers.empty());
    // This point comes from the list node of Bass, read before the rest of the root.
    EXPECT_EQ (keptWalk.document.tempoPoints.size(), 1u);

    // Without a track the tempo track is first read in the root, and its failure is the file's:
    // here the slot points at the top object, far longer than the archive.
    ArrangementWriter empty (w);
    empty.openList ("", 0);
    // finish() tests whether a slot was given, not its value, so key 0 is really written. Byte 0
    // holds the declaration marker with all its bits set, which becomes a huge length when read as
    // an object's length field.
    const auto emptyWalk = walk (empty.finish ({ "Intro" }, std::size_t { 0 }), w);
    EXPECT_EQ (emptyWalk.failure, "Archive byte 0: object is cut off");
}

TEST (CubaseArchiveWalkFile, AFileCutInsideTheArrangementFailsWhereItsBytesEnd)
{
    ArrangementWriter arrangement;
    arrangement.openList ("", 2).track ("MMidiTrackEvent", "Bass").track ("MMidiTrackEvent", "Crazy Rebel");
    const auto archive = arrangement.finish();
    // The width must match the writer's default of 4. With a single chunk the archive forms the
    // end of the file, which the offset below relies on.
    const auto whole = projectFile (4, { { "Arrangement1", "PArrangement", archive } });

    const auto read = tonvik::readCubase (whole.data(), whole.size());
    ASSERT_TRUE (read.document) << read.error;
    EXPECT_EQ (read.document->tracks.size(), 2u);

    const std::string name = "Crazy Rebel";
    const auto text = static_cast<std::size_t> (std::search (archive.begin(), archive.end(), name.begin(), name.end()) - archive.begin());
    const auto offset = whole.size() - archive.size();
    // Keeps "Cra" of the name. The chunk lengths still state the full size, so the gap shows only
    // when the text is read.
    const Bytes cut (whole.begin(), whole.begin() + static_cast<std::ptrdiff_t> (offset + text + 3));
    const auto failed = tonvik::readCubase (cut.data(), cut.size());
    EXPECT_FALSE (failed.document);
    // The position is the start of the text within the archive, not the file offset and not the
    // last byte present.
    EXPECT_EQ (failed.error, "Archive byte " + std::to_string (text) + ": file is cut off");
    EXPECT_NE (failed.diagnosis.find (" | recent "), std::string::npos) << failed.diagnosis;
    EXPECT_NE (failed.diagnosis.find ("MListNode@"), std::string::npos) << failed.diagnosis;

    // Cut right after the whole arrangement's last byte is missing, every object reads, and
    // still the file is not complete.
    const Bytes lastByte (whole.begin(), whole.end() - 1);
    // Only the 13 characters of the prefix are compared, which leaves the reported position open.
    EXPECT_EQ (tonvik::readCubase (lastByte.data(), lastByte.size()).error.substr (0, 13), "Archive byte ");
}
} // namespace
