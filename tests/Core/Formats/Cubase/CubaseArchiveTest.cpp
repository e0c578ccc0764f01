/*
 * Checks the single reading steps of Archive on tiny hand-written archives: texts, markers,
 * objects, event heads, limits and references by key. A read takes a position by reference and
 * moves it past what it consumed, so successive calls walk the bytes in order, while
 * readReferenced jumps to a key instead. Failing reads go through failureOf(), which gives each
 * its own Archive and document, so no declaration learned in one case can help another.
 */
#include "Core/Formats/Cubase/CubaseArchive.h"

#include "ArchiveWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
using namespace std::string_literals;
using tonvik::CubaseDocument;
using tonvik::cubase::Archive;
using tonvik::cubase::Failure;
using tonvik::cubase::Object;
using tonvik::test::cubase::ArchiveWriter;
using tonvik::test::cubase::Bytes;

/** The failure text of `read` on the archive, or "no failure". */
std::string failureOf (const ArchiveWriter& a, const std::function<void (Archive&)>& read)
{
    CubaseDocument document;
    Archive archive (a.bytes.data(), a.bytes.size(), a.w, document);
    try
    {
        read (archive);
    }
    catch (const Failure& failure)
    {
        return failure.what();
    }
    // A fixed text instead of an empty one, so that a read which wrongly succeeds is easy to tell
    // in the test output.
    return "no failure";
}

class CubaseArchive : public ::testing::TestWithParam<int>
{
};

INSTANTIATE_TEST_SUITE_P (Widths, CubaseArchive, ::testing::Values (4, 8));

TEST_P (CubaseArchive, StringsDropOneTrailingByteOrderMarkThenZeros)
{
    // The mark has to go before the zeros: in the first case the zero byte only becomes the last
    // one once the mark is gone. A second mark, a leading mark and a zero between letters all
    // stay.
    const struct
    {
        // Needs the `s` suffix in the table, since a plain literal would end at its first zero
        // byte. The split literal keeps the letter A from being read as another hex digit of the
        // escape before it.
        std::string stored;
        std::string read;
    } cases[] {
        { "Acid Bass\0\xEF\xBB\xBF"s, "Acid Bass" },
        { "A\xEF\xBB\xBF\xEF\xBB\xBF"s, "A\xEF\xBB\xBF" },
        { "\xEF\xBB\xBF" "A"s, "\xEF\xBB\xBF" "A" },
        { "A\0\0"s, "A" },
        { "A\0B"s, "A\0B"s },
        { ""s, "" },
    };

    for (const auto& c : cases)
    {
        ArchiveWriter a (GetParam());
        a.string (c.stored);
        CubaseDocument document;
        Archive archive (a.bytes.data(), a.bytes.size(), a.w, document);
        std::uint64_t position = 0;
        EXPECT_EQ (archive.string (position), c.read);
        // The position passes the count and all stored bytes, including those dropped from the
        // result.
        EXPECT_EQ (position, a.size());
    }
}

TEST_P (CubaseArchive, FailuresNameTheBytePosition)
{
    const int w = GetParam();

    ArchiveWriter shortText (w);
    // Ten bytes are announced and three exist; the failure names byte 4, where the text starts,
    // not its count.
    shortText.u32 (10).raw ("abc");
    EXPECT_EQ (failureOf (shortText, [] (Archive& a) { std::uint64_t p = 0; a.string (p); }), "Archive byte 4: file is cut off");

    ArchiveWriter plain (w);
    // A small number is neither a declaration, which is -1 or -2, nor a reference, which has the
    // top bit set.
    plain.integer (5);
    EXPECT_EQ (failureOf (plain, [] (Archive& a) { std::uint64_t p = 0; a.marker (p); }), "Archive byte 0: no marker");

    ArchiveWriter dangling (w);
    // The reference points at position 0, which is the reference itself and declares no class.
    dangling.classReference (0);
    EXPECT_EQ (failureOf (dangling, [] (Archive& a) { std::uint64_t p = 0; a.marker (p); }), "Archive byte 0: reference without marker");

    ArchiveWriter longObject (w);
    longObject.declare ("MRoot");
    // The length claims 100 bytes and 10 follow. The failure names the object's marker at 0, not
    // the length field.
    longObject.integer (100).zeros (10);
    EXPECT_EQ (failureOf (longObject, [] (Archive& a) { std::uint64_t p = 0; a.object (p); }), "Archive byte 0: object is cut off");

    ArchiveWriter nested (w);
    nested.object ("MTrackList", Bytes (20, 0));
    const auto begin = nested.size() - 20;
    EXPECT_EQ (failureOf (nested,
                          [] (Archive& a)
                          {
                              std::uint64_t p = 0;
                              const auto o = a.object (p);
                              // A parent ending one byte early is enough to fail; the position is
                              // the start of the object's content.
                              a.inside (o, o.end - 1);
                          }),
               "Archive byte " + std::to_string (begin) + ": MTrackList exceeds its parent object");

    ArchiveWriter head (w);
    // One byte short of the 26-byte head. Byte 0 is reported although the first three fields would
    // fit, so the head counts as a whole.
    head.zeros (25);
    EXPECT_EQ (failureOf (head,
                          [] (Archive& a)
                          {
                              std::uint64_t p = 0;
                              std::uint16_t flags = 0;
                              double s = 0, l = 0, o = 0;
                              a.eventHead (p, flags, s, l, o);
                          }),
               "Archive byte 0: file is cut off");

    // The limit of a nested read counts, not the end of the bytes.
    ArchiveWriter limited (w);
    limited.u32 (4).raw ("abcd");
    EXPECT_EQ (failureOf (limited,
                          [] (Archive& a)
                          {
                              // Limit 6 leaves the count and two of the four letters readable,
                              // though all 8 bytes are there.
                              tonvik::cubase::LimitScope scope (a, 6);
                              std::uint64_t p = 0;
                              a.string (p);
                          }),
               "Archive byte 4: file is cut off");
}

TEST_P (CubaseArchive, DeclarationsOfOtherClassesBeforeAMarkerAreConsumed)
{
    const int w = GetParam();
    ArchiveWriter a (w);
    const auto path = a.declare ("FPath", false);
    const auto key = a.open ("FNPath");
    a.string ("kick.wav\0"s);
    a.close();
    // Later objects refer to either declaration by its marker's position.
    const auto second = a.openAs (path);
    a.close();
    // Skips the FPath declaration to reach the marker of FNPath: the marker (w), the name's length
    // (4), the name with its zero (6) and the version word (2), so byte 16 at width 4.
    a.openAs (path + static_cast<std::size_t> (w) + 4 + 6 + 2);
    a.close();

    CubaseDocument document;
    Archive archive (a.bytes.data(), a.bytes.size(), a.w, document, 1000);
    std::uint64_t p = 0;
    const auto first = archive.object (p);
    // Of two declarations in a row, the last one names the object.
    EXPECT_EQ (first.className, "FNPath");
    EXPECT_EQ (first.begin, key + static_cast<std::size_t> (w));
    // Objects are recorded under the position of their length field, w bytes before `begin`.
    EXPECT_EQ (archive.objectsRead.at (key), "FNPath");
    EXPECT_EQ (archive.object (p).className, "FPath");
    EXPECT_EQ (archive.object (p).className, "FNPath");
    EXPECT_EQ (p, a.size());
    // The second object is empty, so the third one's marker starts right after its length field.
    // The 1000 given to the constructor is added to turn the archive position into a file
    // position.
    EXPECT_EQ (archive.lastMarkerInFile(), 1000 + second + static_cast<std::size_t> (w));
    EXPECT_EQ (archive.recentObjects().size(), 3u);
}

TEST_P (CubaseArchive, TheDiagnosisNamesTheLastEightObjectsOldestFirst)
{
    ArchiveWriter a (GetParam());
    for (int i = 0; i < 10; ++i)
    {
        a.open ("C" + std::to_string (i));
        a.close();
    }

    CubaseDocument document;
    Archive archive (a.bytes.data(), a.bytes.size(), a.w, document);
    std::uint64_t p = 0;
    std::vector<std::string> expected;
    for (int i = 0; i < 10; ++i)
    {
        const auto read = archive.object (p);
        // An empty object begins and ends at the same byte: at width 4 the first entry is
        // C0@17..17.
        expected.push_back (read.className + "@" + std::to_string (read.begin) + ".." + std::to_string (read.end));
        if (i == 2)
        {
            // With fewer than eight objects read, the list holds just those, without padding.
            EXPECT_EQ (archive.recentObjects(), expected);
        }
    }
    // Ten objects were read, so C0 and C1 have dropped out and C2 comes first.
    EXPECT_EQ (archive.recentObjects(), std::vector<std::string> (expected.begin() + 2, expected.end()));
}

TEST_P (CubaseArchive, EventHeadsAndInnerObjects)
{
    const int w = GetParam();
    ArchiveWriter a (w);
    a.eventHead (2, 480.0, 960.0, -1.5);
    // A point count of zero, four bytes of fixed tempo and two of tempo mode, in the order
    // ArrangementWriter uses; the content may end there.
    a.object ("MTempoTrackEvent", { 0, 0, 0, 0, 0x42, 0xF0, 0, 0, 0, 0 });
    a.object ("MMysteryEvent");
    const auto referenced = a.object ("TSignatureTrack", { 0, 0, 0, 0 });

    CubaseDocument document;
    Archive archive (a.bytes.data(), a.bytes.size(), a.w, document);
    std::uint64_t p = 0;
    std::uint16_t flags = 0;
    double start = 0, length = 0, offset = 0;
    archive.eventHead (p, flags, start, length, offset);
    EXPECT_EQ (p, 26u);
    EXPECT_EQ (flags, 2);
    EXPECT_EQ (start, 480.0);
    EXPECT_EQ (length, 960.0);
    EXPECT_EQ (offset, -1.5);

    // The two calls depend on their order, as each object() moves `p` on to the next object. The
    // known class raises its own counter, the unknown one an entry in the document.
    archive.inner (archive.object (p), nullptr);
    archive.inner (archive.object (p), nullptr);
    EXPECT_EQ (archive.tempoTracks, 1);
    EXPECT_EQ (document.counts.at ("MMysteryEvent"), 1);

    // A key leads to a length field, which carries no class, so the caller has to name the one it
    // expects.
    archive.readReferenced (referenced, "TSignatureTrack");
    EXPECT_EQ (archive.signatureTracks, 1);
    EXPECT_EQ (archive.objectsRead.at (referenced), "TSignatureTrack");
}
} // namespace

namespace
{
TEST_P (CubaseArchive, AReferenceFindsADeclarationInsideAnObjectReadOverWhole)
{
    const int w = GetParam();
    ArchiveWriter a (w);
    a.open ("FAttributes");
    // This declaration lies inside FAttributes, which object() steps over as a whole, so the later
    // reference can only be resolved by looking at the bytes it points to.
    const auto hidden = a.declare ("CmArray");
    a.openLength();
    a.close();
    a.close();
    a.openAs (hidden);
    a.close();
    // A reference to bytes that hold no declaration stays an error.
    const auto stray = a.size();
    // Byte 4 is the name's length at width 4 and the middle of the first marker at width 8;
    // neither starts a declaration.
    a.integer (a.topBit() | 4).integer (0);

    CubaseDocument document;
    Archive archive (a.bytes.data(), a.bytes.size(), a.w, document);
    std::uint64_t p = 0;
    EXPECT_EQ (archive.object (p).className, "FAttributes");
    EXPECT_EQ (archive.object (p).className, "CmArray");
    EXPECT_EQ (failureOf (a, [&] (Archive& fresh) { std::uint64_t q = stray; fresh.marker (q); }),
               "Archive byte " + std::to_string (stray) + ": reference without marker");
}
} // namespace
