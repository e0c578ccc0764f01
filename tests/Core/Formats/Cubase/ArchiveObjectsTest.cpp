/*
 * Builds small archives in memory with `ArchiveWriter`, reads them back through `Archive` and
 * compares clips, root slots and markers with what was written. Objects refer to each other by the
 * key the writer gave, so the target has to be written, and read, before the reference. The tests
 * tell two kinds of bad input apart: a `Failure` that ends the reading, and damage that is counted
 * in the `CubaseDocument` while the event itself is kept. All cases run with the widths 4 and 8,
 * because the size of some fields depends on the width.
 */
#include "Core/Formats/Cubase/CubaseArchive.h"

#include "ArchiveWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace
{
using namespace std::string_literals;
using tonvik::CubaseAudioClip;
using tonvik::CubaseDocument;
using tonvik::cubase::Archive;
using tonvik::cubase::Failure;
using tonvik::test::cubase::ArchiveWriter;
using tonvik::test::cubase::Bytes;
using Timebase = CubaseAudioClip::Timebase;

// The defaults give a musical clip whose file name and folder both read, so a test names just the
// fields it changes. A set `warpCount` replaces the number of points written ahead of `warps` and
// also forces a warp scale when `warps` is empty, which is how a scale without points is made.
struct ClipLayout
{
    std::uint32_t timeWord = 0;
    std::string fileName = "kick.wav";
    std::string s1 = "wav";
    std::string s2 = "wav";
    std::string folder = "C:/Audio/";
    int hitpoints = 0;
    std::vector<CubaseAudioClip::Warp> warps {};
    std::optional<std::uint32_t> warpCount {};

    /** Refer to an FNPath read before instead of holding one. */
    std::optional<std::uint64_t> pathReference {};
};

/** What a clip holds beyond the layout the older cases need. */
struct ClipContent
{
    /** What a linear clip keeps after its time word. */
    double secondsPerSample = 0.0;

    /** Writes the members after the clip's path, given the path's key. */
    std::function<void (ArchiveWriter&, std::size_t)> members;
};

/** An FNPath object of a wave file; gives its key. */
std::size_t writePath (ArchiveWriter& a, const std::string& fileName, const std::string& folder)
{
    const auto key = a.open ("FNPath");
    // The name carries a terminating zero that the reader drops again, while the folder is written
    // exactly as given.
    a.string (fileName + '\0').zeros (4).string ("wav").string ("wav").string ("x").zeros (6).string (folder);
    a.close();
    return key;
}

/** An audio event holding a clip; gives the clip's key. */
std::size_t writeAudio (ArchiveWriter& a, const ClipLayout& clip, const ClipContent& content = {})
{
    const auto w = static_cast<std::size_t> (a.w);
    a.open ("MAudioEvent");
    a.eventHead (2, 480.0, 960.0, 10.0);
    a.declare ("PMediaDescriptor", false);
    const auto key = a.open ("PAudioClip");
    a.string ("Kick\0"s);
    a.u32 (clip.timeWord);
    // The branches differ in size. With the four-byte time word a linear clip takes 4 + 8 = 12
    // bytes, any other clip 4 + 2w, which is 12 for width 4 but 20 for width 8. Width 4 alone
    // could not show that the reader picks the right one.
    if (clip.timeWord == 10)
        a.real (content.secondsPerSample);
    else
        a.zeros (2 * w);
    a.u32 (static_cast<std::uint32_t> (clip.hitpoints));
    for (int i = 0; i < clip.hitpoints; ++i)
        a.object ("PHitPoint", { 1, 2, 3 });
    // Both branches leave the path's key here, because `members` may have to refer to the same
    // path again further inside the clip.
    std::size_t path = 0;
    if (clip.pathReference)
    {
        path = *clip.pathReference;
        a.integer (path);
    }
    else
    {
        path = a.open ("FNPath");
        a.string (clip.fileName + '\0').zeros (4).string (clip.s1).string (clip.s2).string ("x").zeros (6).string (clip.folder);
        a.close();
    }
    if (content.members)
        content.members (a, path);
    if (! clip.warps.empty() || clip.warpCount)
    {
        const auto count = clip.warpCount.value_or (static_cast<std::uint32_t> (clip.warps.size()));
        // The length 0x0A counts the nine letters and the terminating zero. The `s` suffix is
        // needed because the text starts with zero bytes; as a plain C string it would end before
        // its first character.
        a.raw ("\0\0\0\x0A" "Warpscale\0"s).u16 (0x22);
        a.open ("PAudioWarpScale");
        a.u32 (count);
        for (const auto& warp : clip.warps)
            a.real (warp.sample).real (warp.time);
        // Pads the scale to 24 bytes a point plus 36. Two points make 84 bytes: 4 for the count,
        // 32 for the four reals and 48 zeros here. Without points 32 zeros remain. The subtraction
        // is unsigned, so a `warpCount` far below the number of `warps` would wrap around.
        a.zeros (24 * count + 36 - 4 - 16 * clip.warps.size());
        a.close();
    }
    a.close();
    a.close();
    return key;
}

// What one pass over an archive gave. `clips` keeps the events read before a failure, and an empty
// `failure` means the pass reached the end. The counts made while reading land in `document`, so
// it lives here, beside the clips, and outlasts the `Archive`.
struct Read
{
    std::vector<CubaseAudioClip> clips;
    std::string failure;
    CubaseDocument document;
};

/** Every top-level object of the archive read as an audio event, until one fails. */
Read readAudio (const ArchiveWriter& a)
{
    Read read;
    Archive archive (a.bytes.data(), a.bytes.size(), a.w, read.document);
    std::uint64_t p = 0;
    try
    {
        // `object` moves `p` past the object it reads, which is what ends this loop. Objects of
        // other classes are read as well and then dropped, so that later events can refer to them.
        while (p < a.size())
        {
            const auto o = archive.object (p);
            if (o.className == "MAudioEvent")
                read.clips.push_back (archive.audio (o));
        }
    }
    catch (const Failure& failure)
    {
        read.failure = failure.what();
    }
    return read;
}

// The parameter is the archive's width, handed to the writer and from there, as `a.w`, to the
// reader.
class ArchiveAudio : public ::testing::TestWithParam<int>
{
};

INSTANTIATE_TEST_SUITE_P (Widths, ArchiveAudio, ::testing::Values (4, 8));

// Shows where an event stops being usable. If the head itself is cut off, reading fails and names
// the byte; if the head is whole but what follows is too short, the event keeps its start and
// length, has no file name, and the damage is counted.
TEST_P (ArchiveAudio, ShortEventsFailOrKeepTheirHead)
{
    const int w = GetParam();
    ArchiveWriter tooShort (w);
    const auto key = tooShort.open ("MAudioEvent");
    tooShort.zeros (25).close();
    EXPECT_EQ (readAudio (tooShort).failure, "Archive byte " + std::to_string (key + static_cast<std::size_t> (w)) + ": audio header is cut off");

    ArchiveWriter headOnly (w);
    headOnly.open ("MAudioEvent");
    // The rest is one byte shorter than the width, 3 or 7 bytes, so the head is complete but
    // nothing of full width can follow it.
    headOnly.eventHead (2, 480.0, 960.0, 0.0).zeros (static_cast<std::size_t> (w - 1)).close();
    const auto read = readAudio (headOnly);
    ASSERT_EQ (read.clips.size(), 1u) << read.failure;
    EXPECT_EQ (read.clips[0].start, 480.0);
    EXPECT_EQ (read.clips[0].length, 960.0);
    EXPECT_FALSE (read.clips[0].fileName);
    EXPECT_EQ (read.document.counts.at ("cubase_audio_inneres_ungueltig"), 1);
}

// Rows that expect an empty folder show that the folder is held to stricter rules than the file
// name: two different extensions, a name that is nothing but its extension, or a folder without a
// closing separator lose the folder while the name still reads. Bad warp scales, by contrast, end
// the reading with a `Failure`.
TEST_P (ArchiveAudio, ClipsByTimeBaseWarpsAndFolder)
{
    const struct
    {
        const char* what;
        ClipLayout clip;
        Timebase timebase;
        std::size_t warps;
        std::string folder;
        std::string failure;
    } cases[] {
        { "linear skips 12 bytes", { .timeWord = 10 }, Timebase::linear, 0, "C:/Audio/", "" },
        { "musical skips 2w + 4", { .timeWord = 0 }, Timebase::musical, 0, "C:/Audio/", "" },
        { "another word is unknown", { .timeWord = 1, .hitpoints = 2 }, Timebase::unknown, 0, "C:/Audio/", "" },
        { "rising warps", { .warps = { { 0.0, 0.0 }, { 44100.0, 960.0 } } }, Timebase::musical, 2, "C:/Audio/", "" },
        { "equal samples", { .warps = { { 10.0, 0.0 }, { 10.0, 960.0 } } }, Timebase::musical, 0, "", "warp scale points" },
        { "no points", { .warpCount = 0 }, Timebase::musical, 0, "", "warp scale size" },
        { "extension differs", { .s2 = "aif" }, Timebase::musical, 0, "", "" },
        { "name is only the extension", { .fileName = ".wav" }, Timebase::musical, 0, "", "" },
        { "folder without separator", { .folder = "C:/Audio" }, Timebase::musical, 0, "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ArchiveWriter a (GetParam());
        writeAudio (a, c.clip);
        const auto read = readAudio (a);
        EXPECT_EQ (read.failure, c.failure);
        // A failing row has no clip to look at, so its other expected values are placeholders and
        // must not be compared.
        if (! c.failure.empty())
            continue;
        ASSERT_EQ (read.clips.size(), 1u);
        const auto& clip = read.clips[0];
        EXPECT_EQ (clip.name, "Kick");
        EXPECT_EQ (clip.flags, 2);
        EXPECT_EQ (clip.offset, 10.0);
        // The written name ended in a zero byte; equality with the layout's name shows that the
        // byte is not part of the result.
        EXPECT_EQ (clip.fileName, c.clip.fileName);
        EXPECT_EQ (clip.timebase, c.timebase);
        EXPECT_EQ (clip.warps.size(), c.warps);
        EXPECT_EQ (clip.folder, c.folder);
        // A dropped folder or an unknown time word is not counted as damage.
        EXPECT_TRUE (read.document.counts.empty());
    }
}

// An event may hold a key in place of a clip. It then takes name, file, folder, time base and
// warps from the clip read under that key but keeps its own start. A key under which no clip was
// read leaves the event without a file and is counted.
TEST_P (ArchiveAudio, ReferencesCopyTheClipReadBefore)
{
    const int w = GetParam();
    ArchiveWriter a (w);
    const auto key = writeAudio (a, { .timeWord = 10, .warps = { { 0.0, 0.0 }, { 100.0, 1.0 } } });
    a.open ("MAudioEvent");
    a.eventHead (0, 1920.0, 960.0, 0.0).integer (key).close();
    a.open ("MAudioEvent");
    // No clip was read under key 7, so this event takes the path of a reference without a target.
    a.eventHead (0, 3840.0, 960.0, 0.0).integer (7).close();

    const auto read = readAudio (a);
    ASSERT_EQ (read.clips.size(), 3u) << read.failure;
    const auto& first = read.clips[0];
    const auto& copy = read.clips[1];
    EXPECT_EQ (copy.start, 1920.0);
    EXPECT_EQ (copy.fileName, first.fileName);
    EXPECT_EQ (copy.folder, first.folder);
    EXPECT_EQ (copy.name, first.name);
    EXPECT_EQ (copy.timebase, Timebase::linear);
    EXPECT_EQ (copy.warps, first.warps);

    EXPECT_FALSE (read.clips[2].fileName);
    EXPECT_EQ (read.document.counts.at ("cubase_audio_verweis_vor_erklaerung"), 1);
}

// The path inside a clip may be a key too, here of an `FNPath` standing at the top level. The
// folder ends in a backslash, which serves as the closing separator just as the slash does in the
// other tests.
TEST_P (ArchiveAudio, AFilePathMayBeAReferenceToOneReadBefore)
{
    const int w = GetParam();
    ArchiveWriter a (w);
    const auto path = a.open ("FNPath");
    a.string ("snare.wav\0"s).zeros (4).string ("wav").string ("wav").string ("x").zeros (6).string ("D:\\Samples\\");
    a.close();
    const auto other = a.object ("PPool", Bytes (8, 0));
    writeAudio (a, { .pathReference = path });
    // This key belongs to an object that was read but is no `FNPath`. The class of the target
    // matters, so the clip ends up without a file and one damage is counted, with no failure.
    writeAudio (a, { .pathReference = other });

    const auto read = readAudio (a);
    ASSERT_EQ (read.clips.size(), 2u) << read.failure;
    EXPECT_EQ (read.clips[0].fileName, "snare.wav");
    EXPECT_EQ (read.clips[0].folder, "D:\\Samples\\");
    EXPECT_FALSE (read.clips[1].fileName);
    EXPECT_EQ (read.document.counts.at ("cubase_audio_inneres_ungueltig"), 1);
}

// The rate is the reciprocal of the stored seconds per sample and is kept only within limits:
// 1536000 is accepted, 1537000 and 999 are not. Zero, negative and NaN values give no rate either.
// An unusable rate does not cost the clip, which is still read.
TEST_P (ArchiveAudio, ALinearClipKeepsTheRateItsSamplesCount)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double secondsPerSample;
        std::optional<double> rate;
    } cases[] { { 1.0 / 44100, 44100.0 }, { 1.0 / 1536000, 1536000.0 }, { 1.0 / 999, std::nullopt },
                { 1.0 / 1537000, std::nullopt }, { 0.0, std::nullopt }, { -1.0 / 44100, std::nullopt }, { nan, std::nullopt } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.secondsPerSample);
        ArchiveWriter a (GetParam());
        ClipLayout linear;
        linear.timeWord = 10;
        writeAudio (a, linear, { c.secondsPerSample, {} });
        const auto read = readAudio (a);
        ASSERT_EQ (read.clips.size(), 1u) << read.failure;
        // The comparison is exact: 1.0 / 44100 has to come back as 44100.0 itself, not as a value
        // close to it.
        EXPECT_EQ (read.clips[0].sampleRate, c.rate);
    }
}

/** The audio cluster after an imported clip's origin path names the files the clip plays: its
    own, and for a clip with a fade applied the file the fade was written into. */
TEST_P (ArchiveAudio, TheClusterGivesTheOtherFilesAClipPlaysFrom)
{
    // These three keys are filled in while the first clip is written and are used by the later
    // ones, so the first `writeAudio` has to stay first.
    ArchiveWriter a (GetParam());
    std::size_t path = 0;
    std::size_t clusterClass = 0;
    std::size_t ownFile = 0;
    ClipLayout linear;
    linear.timeWord = 10;
    writeAudio (a, linear,
                { 0.0,
                  [&] (ArchiveWriter& w, std::size_t p)
                  {
                      path = p;
                      w.zeros (14).u32 (1).string ("OrigPath\0"s).u16 (0x22);
                      writePath (w, "kick.mp3", "C:/Import/");
                      w.declare ("AudioStream", false);
                      // The class is declared once, here; later clusters name it through `openAs`
                      // with this key. `openLength` then begins the cluster's own content, which
                      // the last `close` ends.
                      clusterClass = w.declare ("AudioCluster");
                      w.openLength();
                      w.integer (p).u16 (2).u32 (1);
                      ownFile = w.open ("AudioFile");
                      // The single file of this cluster refers to the clip's own path, so there is
                      // no other file to report.
                      w.zeros (18).integer (p).close();
                      w.u16 (1).u32 (0).close();
                  } });
    const auto faded = [&] (std::uint32_t count)
    {
        // `count` is captured by value because it is a parameter of the outer lambda and is gone
        // when the returned one runs. The keys are captured by reference and live as long as the
        // test.
        return [&, count] (ArchiveWriter& w, std::size_t p)
        {
            w.zeros (22);
            w.openAs (clusterClass);
            // The first file is a reference to the `AudioFile` of the first clip, the second is
            // written out below with a path of its own. A `count` of 2 therefore fits, and 100
            // claims more than the cluster holds.
            w.integer (p).u16 (2).u32 (count).integer (ownFile);
            w.open ("AudioFile");
            w.zeros (18);
            writePath (w, "kick-fade.wav", "C:/Edits/");
            w.close();
            w.u16 (1).u32 (0).close();
        };
    };
    auto sharedPath = linear;
    // Copied after the first clip was written, when `path` holds its real key; set earlier it
    // would still be 0.
    sharedPath.pathReference = path;
    const auto second = writeAudio (a, sharedPath, { 1.0 / 44100, faded (2) });
    a.open ("MAudioEvent");
    a.eventHead (0, 960.0, 480.0, 0.0).integer (second).close();
    // A count past the cluster's end reads no file; the clip itself still reads.
    ClipLayout snare;
    snare.fileName = "snare.wav";
    writeAudio (a, snare, { 0.0, faded (100) });

    const auto read = readAudio (a);
    ASSERT_EQ (read.clips.size(), 4u) << read.failure;
    const std::vector<CubaseAudioClip::File> fade { { "kick-fade.wav", "C:/Edits/" } };
    EXPECT_EQ (read.clips[0].fileName, "kick.wav");
    // The origin path kick.mp3 is not reported either: it says where the clip came from, and no
    // `AudioFile` names it.
    EXPECT_TRUE (read.clips[0].otherFiles.empty());
    // The third event just refers to the second clip, so the other files and the sample rate have
    // to come along with the copy.
    for (const auto* clip : { &read.clips[1], &read.clips[2] })
    {
        EXPECT_EQ (clip->fileName, "kick.wav");
        EXPECT_EQ (clip->otherFiles, fade);
        EXPECT_EQ (clip->sampleRate, 44100.0);
    }
    EXPECT_EQ (read.clips[2].start, 960.0);
    EXPECT_EQ (read.clips[3].fileName, "snare.wav");
    // The two files that are really there are not reported either, and the wrong count leaves no
    // entry in the document's counts.
    EXPECT_TRUE (read.clips[3].otherFiles.empty());
    EXPECT_TRUE (read.document.counts.empty());
}

//==============================================================================
enum class Slots
{
    // `plain` leaves out the group list and goes with the classes `TTempoTrack` and
    // `TSignatureTrack`; `groups` has one and goes with `MTempoTrackEvent` and
    // `MSignatureTrackEvent`.
    plain,
    groups
};

/** A marker track without markers whose list node refers to `read`, an object read before, for
    its tempo and signature tracks. */
void emptyMarkerTrack (ArchiveWriter& a, std::size_t read)
{
    a.open ("MMarkerTrackEvent");
    a.eventHead (0, 0.0, 0.0, 0.0);
    a.open ("MListNode");
    // The callers pass the key of an `FNPath`, as no track has to exist yet. The roots still read,
    // so the class behind these two references does not matter here.
    a.string ("").u32 (0).integer (read).integer (read).u32 (0);
    a.close();
    a.close();
}

/** A root object after its track list: no fields, optionally an empty group list, the pool,
    and the three slots with the given classes (tempo and signature tracks without points). */
ArchiveWriter rootWith (int w, Slots slots, const char* tempo, const char* signature)
{
    ArchiveWriter a (w);
    a.open ("MRoot");
    a.u32 (0).u16 (0);
    if (slots == Slots::groups)
        a.u32 (0);
    const auto path = a.object ("FNPath");
    a.object ("PPool");
    emptyMarkerTrack (a, path);
    a.object (tempo, { 0, 0, 0, 0, 0x42, 0xF0, 0, 0, 0, 0 });
    a.object (signature, { 0, 0, 0, 0 });
    a.close();
    return a;
}

// Reads the first object as the root and gives the failure's text, or an empty string if exactly
// one tempo and one signature track were counted. Starting with `tempoTracksBefore` at 1 makes the
// root's own tempo track the second one.
std::string rootFailure (const ArchiveWriter& a, int tempoTracksBefore = 0)
{
    CubaseDocument document;
    Archive archive (a.bytes.data(), a.bytes.size(), a.w, document);
    archive.tempoTracks = tempoTracksBefore;
    try
    {
        std::uint64_t p = 0;
        const auto root = archive.object (p);
        archive.root (root, root.begin);
    }
    catch (const Failure& failure)
    {
        return failure.what();
    }
    return archive.tempoTracks == 1 && archive.signatureTracks == 1 ? "" : "tracks not counted";
}

// The layout decides which class a slot accepts, but the message names the event class in both
// layouts. A plain root holding an `MTempoTrackEvent` therefore reports that very class as
// missing, because a `TTempoTrack` belongs there.
TEST_P (ArchiveAudio, RootSlotsExpectTheirClassesAndNameTheEventClass)
{
    const int w = GetParam();
    EXPECT_EQ (rootFailure (rootWith (w, Slots::plain, "TTempoTrack", "TSignatureTrack")), "");
    EXPECT_EQ (rootFailure (rootWith (w, Slots::groups, "MTempoTrackEvent", "MSignatureTrackEvent")), "");

    const auto plain = rootWith (w, Slots::plain, "MTempoTrackEvent", "TSignatureTrack");
    EXPECT_TRUE (rootFailure (plain).ends_with (": MTempoTrackEvent is missing")) << rootFailure (plain);
    const auto groups = rootWith (w, Slots::groups, "TTempoTrack", "MSignatureTrackEvent");
    EXPECT_TRUE (rootFailure (groups).ends_with (": MTempoTrackEvent is missing")) << rootFailure (groups);
    const auto signature = rootWith (w, Slots::plain, "TTempoTrack", "MSignatureTrackEvent");
    EXPECT_TRUE (rootFailure (signature).ends_with (": MSignatureTrackEvent is missing"));
    EXPECT_TRUE (rootFailure (rootWith (w, Slots::plain, "TTempoTrack", "TSignatureTrack"), 1).ends_with (": MTempoTrackEvent is duplicated"));

    // Without the path the first slot already meets the pool, so the failure names `FNPath` and
    // not a later slot.
    ArchiveWriter pool (w);
    pool.open ("MRoot");
    pool.u32 (0).u16 (0);
    pool.object ("PPool");
    pool.close();
    EXPECT_TRUE (rootFailure (pool).ends_with (": FNPath is missing"));

    ArchiveWriter fields (w);
    fields.open ("MRoot");
    fields.u32 (1).u32 (0).u16 (0x0003).zeros (20);
    fields.close();
    // The refusal is expected at byte 28 for width 4 and at byte 36 for width 8.
    EXPECT_EQ (rootFailure (fields), "Archive byte " + std::to_string (2 * w + 20) + ": unknown root field type");
}

// The tempo slot refers to a real tempo track and is accepted, so reading goes on to the signature
// slot, whose target is a track list. The failure has to come from that second reference.
TEST_P (ArchiveAudio, RootSlotsMayReferToTracksReadBefore)
{
    const int w = GetParam();
    ArchiveWriter a (w);
    const auto tempo = a.object ("TTempoTrack");
    const auto notATrack = a.object ("MTrackList");
    a.open ("MRoot");
    a.u32 (0).u16 (0);
    const auto path = a.object ("FNPath");
    a.object ("PPool");
    emptyMarkerTrack (a, path);
    a.integer (tempo);
    // Taken before the reference is written, so it is the byte at which the failure must be
    // reported.
    const auto slot = a.size();
    a.integer (notATrack);
    a.close();

    CubaseDocument document;
    Archive archive (a.bytes.data(), a.bytes.size(), a.w, document);
    std::uint64_t p = 0;
    // These two reads make the tracks known under their keys; without them the references in the
    // root would have nothing to find.
    archive.object (p);
    archive.object (p);
    const auto root = archive.object (p);
    try
    {
        archive.root (root, root.begin);
        FAIL() << "the signature slot refers to no signature track";
    }
    catch (const Failure& failure)
    {
        EXPECT_EQ (std::string (failure.what()), "Archive byte " + std::to_string (slot) + ": reference to MSignatureTrackEvent has no target");
    }
}

//==============================================================================
TEST_P (ArchiveAudio, MarkersWithoutAValidTimeAreCounted)
{
    const struct
    {
        const char* className;
        double position;
        bool kept;
    } cases[] {
        { "MMarkerEvent", 1920.0, true },
        { "MMarkerEvent", -0.0, true },
        { "MRangeMarkerEvent", 0.0, true },
        { "MMarkerEvent", -1.0, false },
        { "MMarkerEvent", std::numeric_limits<double>::quiet_NaN(), false },
        { "MMarkerEvent", std::numeric_limits<double>::infinity(), false },
    };

    // Six markers follow the table and a seventh breaks off before its second real. Minus one,
    // NaN, infinity and the broken one make the four unreadable markers; the other three are kept
    // in the order written.
    ArchiveWriter a (GetParam());
    for (const auto& c : cases)
    {
        a.open (c.className);
        a.string ("Verse\0"s).zeros (6).real (c.position).real (0.0);
        a.close();
    }
    a.open ("MMarkerEvent");
    a.string ("cut").zeros (6).real (0.0);
    a.close();

    CubaseDocument document;
    Archive archive (a.bytes.data(), a.bytes.size(), a.w, document);
    std::uint64_t p = 0;
    while (p < a.size())
        archive.cueMarker (archive.object (p));

    ASSERT_EQ (document.markers.size(), 3u);
    EXPECT_EQ (document.markers[0].name, "Verse");
    EXPECT_EQ (document.markers[0].position, 1920.0);
    // Minus zero equals zero in a comparison, so the sign bit is checked to show that the position
    // was kept as written.
    EXPECT_TRUE (std::signbit (document.markers[1].position));
    EXPECT_TRUE (document.markers[2].range);
    EXPECT_EQ (document.unreadableMarkers, 4);
    EXPECT_EQ (archive.limit, a.size());
}
} // namespace
