/*
 * Checks the binary packets for notes, note expressions and curve points from both sides: the
 * writers' bytes and refusals, and the readers' messages for damaged input. The packets share one
 * frame: a four-byte magic, the version in bytes 4 and 5, the record count in bytes 6 to 9,
 * records from byte 10 and a checksum in the last four bytes. Most reader cases start from a good
 * packet, change it and call reseal, since otherwise the checksum would stop the reader before the
 * check under test. Writers and readers return an error text, empty on success, and leave the
 * output empty when they fail.
 */
#include "Core/AddressSpaceCap.h"
#include "Library/ProjectBuilder.h"

#include "Library/Writing/NotePackets.h"
#include "Library/Writing/PacketFrame.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tonvik
{
namespace
{
using Bytes = std::vector<std::uint8_t>;
using test::note;

// Writes the lowest byte first: 4000001 is 0x003d0901 and becomes 01 09 3d 00. The four bytes must
// already exist, as nothing is appended.
void putU32At (Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + (std::size_t) i] = (std::uint8_t) (value >> (8 * i));
}

/** Renews the checksum after a test changed the bytes in front of it. */
void reseal (Bytes& bytes)
{
    // The checksum covers all bytes but its own four, so the buffer must be at least four bytes
    // long and already have room for it at the end.
    putU32At (bytes, bytes.size() - 4, packet::crc32 (bytes.data(), bytes.size() - 4));
}

/** A sealed packet around records written by hand. */
Bytes frame (const char (&magic)[5], std::uint32_t count, const Bytes& records)
{
    // The array holds four characters and a terminating zero, and only the four go into the
    // packet. The 1, 0 after them is the version.
    Bytes out { (std::uint8_t) magic[0], (std::uint8_t) magic[1], (std::uint8_t) magic[2], (std::uint8_t) magic[3], 1, 0 };
    for (int i = 0; i < 4; ++i)
        out.push_back ((std::uint8_t) (count >> (8 * i)));
    for (const auto byte : records)
        out.push_back (byte);
    // Makes room for the checksum, which reseal then writes over these zeros.
    out.resize (out.size() + 4);
    reseal (out);
    return out;
}

Bytes packed (const std::vector<Note>& notes)
{
    Bytes out;
    EXPECT_EQ (packNotes (notes, out), "");
    return out;
}

// The three notes differ in their optional texts: the first has vel and channel, the second a vel
// that is present but empty, the third neither. None has a rel or an expression, so tests that
// need an expressions packet add them.
std::vector<Note> sampleNotes()
{
    auto first = note ("0", "1", "60");
    first.vel = "0.8";
    first.channel = "0";
    auto second = note ("1.5", "0.25", "64");
    second.vel = "";
    return { first, second, note ("3", "1", "67") };
}

NoteExpression expression (std::string name, std::vector<ExpressionPoint> points)
{
    return { std::move (name), std::nullopt, std::move (points) };
}

// 0xCBF43926 is the well-known CRC-32 check value for these nine digits. The length is given as 9
// because the array also holds a terminating zero. A null pointer with length 0 must work too and
// gives 0.
TEST (Crc32, IsZlibsChecksum)
{
    const char digits[] = "123456789";
    EXPECT_EQ (packet::crc32 (reinterpret_cast<const std::uint8_t*> (digits), 9), 0xCBF43926u);
    EXPECT_EQ (packet::crc32 (nullptr, 0), 0u);
}

TEST (NotesPacket, EmptyListIsTheBareFrame)
{
    const auto bytes = packed ({});
    const Bytes expected { 'T', 'V', 'N', 'P', 1, 0, 0, 0, 0, 0 };
    ASSERT_EQ (bytes.size(), 14u);
    EXPECT_TRUE (std::equal (expected.begin(), expected.end(), bytes.begin()));
    EXPECT_EQ (notesPackCount (bytes.data(), bytes.size()), 0u);

    // The vector starts with a note in it, so this also shows that a successful read replaces the
    // old content rather than adding to it.
    std::vector<Note> read { note ("9", "9", "9") };
    EXPECT_EQ (unpackNotes (bytes.data(), bytes.size(), read), "");
    EXPECT_TRUE (read.empty());
}

TEST (NotesPacket, RecordsAreLengthPrefixedTextsInFieldOrder)
{
    auto n = note ("0", "1", "60");
    n.vel = "0.8";
    n.rel = "0.5";
    n.expressions.push_back (expression ("timbre", { { "0", "1", std::nullopt } }));
    const auto bytes = packed ({ n });

    // Each text is one length byte and its characters: "0", "1", "60" and "0.8" take 2 + 2 + 3 + 4
    // bytes, and the absent channel a lone 0. That makes 12 bytes, 26 with the frame.
    const Bytes record { 1, '0', 1, '1', 2, '6', '0', 3, '0', '.', '8', 0 };
    ASSERT_EQ (bytes.size(), 14 + record.size()) << "rel and expressions travel in the expressions packet";
    EXPECT_TRUE (std::equal (record.begin(), record.end(), bytes.begin() + 10));
    EXPECT_EQ (bytes[6], 1);
}

TEST (NotesPacket, ReadsBackWithEmptyOptionalTextsAsAbsent)
{
    const auto notes = sampleNotes();
    const auto bytes = packed (notes);
    EXPECT_EQ (packed (notes), bytes) << "the writer is deterministic";

    std::vector<Note> read;
    ASSERT_EQ (unpackNotes (bytes.data(), bytes.size(), read), "");
    auto expected = notes;
    // An empty text and an absent one are both stored as length 0, so the reader cannot tell them
    // apart and returns absent.
    expected[1].vel.reset();
    EXPECT_EQ (read, expected);
    EXPECT_EQ (notesPackCount (bytes.data(), bytes.size()), 3u);
}

TEST (NotesPacket, WriterRefusesLongAndEmptyTexts)
{
    // The length prefix is a single byte, so 255 is the longest text that fits; 256 would wrap to
    // 0.
    const std::string longest (255, 'x');
    const std::string tooLong (256, 'x');

    Bytes out;
    auto fine = note (longest, "1", "60");
    fine.vel = longest;
    EXPECT_EQ (packNotes ({ fine }, out), "");
    std::vector<Note> read;
    EXPECT_EQ (unpackNotes (out.data(), out.size(), read), "");
    EXPECT_EQ (read.at (0).time, longest);

    struct Case
    {
        Note n;
        const char* error;
    };
    auto withVel = note ("0", "1", "60");
    withVel.vel = tooLong;
    auto withChannel = note ("0", "1", "60");
    withChannel.channel = tooLong;
    const Case cases[] = {
        { note (tooLong, "1", "60"), "note 1: time is longer than 255 bytes" },
        { note ("0", tooLong, "60"), "note 1: duration is longer than 255 bytes" },
        { note ("0", "1", tooLong), "note 1: key is longer than 255 bytes" },
        { withVel, "note 1: vel is longer than 255 bytes" },
        { withChannel, "note 1: channel is longer than 255 bytes" },
        { note ("", "1", "60"), "note 1: time is empty" },
        { note ("0", "", "60"), "note 1: duration is empty" },
        { note ("0", "1", ""), "note 1: key is empty" },
    };
    for (const auto& c : cases)
    {
        out = { 1, 2, 3 };
        // The bad note comes second, after a good one, so the message has to carry index 1 and the
        // record already accepted must not stay in the output.
        EXPECT_EQ (packNotes ({ note ("0", "1", "60"), c.n }, out), c.error);
        EXPECT_TRUE (out.empty()) << c.error;
    }
}

TEST (NotesPacket, ReaderNamesWhatIsWrong)
{
    const auto good = packed (sampleNotes());

    struct Case
    {
        const char* what;
        Bytes bytes;
        const char* error;
    };
    std::vector<Case> cases;

    cases.push_back ({ "nine bytes", Bytes (good.begin(), good.begin() + 9), "packet is too short: 9 bytes" });

    auto magic = good;
    magic[3] = 'X';
    cases.push_back ({ "magic", magic, "not a notes packet" });

    auto version = good;
    version[4] = 2;
    cases.push_back ({ "version 2", version, "Paketversion 2 nicht lesbar" });

    auto damaged = good;
    // Byte 12 is the length of the first note's duration. Without a reseal the checksum has to
    // catch the change before that length is used.
    damaged[12] ^= 0x20;
    cases.push_back ({ "changed record byte", damaged, "checksum does not match" });

    auto tooMany = good;
    putU32At (tooMany, 6, packet::maxRecords + 1);
    reseal (tooMany);
    cases.push_back ({ "count past the limit", tooMany, "too many notes: 4000001" });

    auto missing = good;
    // The count says 5 but three records follow, so reading runs out at index 3, the fourth note.
    putU32At (missing, 6, 5);
    reseal (missing);
    cases.push_back ({ "count above the records", missing, "packet ends inside note 3" });

    auto extra = good;
    // The bytes go in front of the checksum, where they count as record data left over after three
    // complete notes.
    extra.insert (extra.end() - 4, { 0, 0, 0 });
    reseal (extra);
    cases.push_back ({ "bytes after the records", extra, "packet has 3 bytes after the last note" });

    // All five texts are there, with key, vel and channel of length 0. The record is therefore
    // complete, and it is the empty key that is refused.
    cases.push_back ({ "empty key", frame ("TVNP", 1, { 1, '0', 1, '1', 0, 0, 0 }), "note 0 misses time, duration or key" });

    for (const auto& c : cases)
    {
        std::vector<Note> read { note ("9", "9", "9") };
        EXPECT_EQ (unpackNotes (c.bytes.data(), c.bytes.size(), read), c.error) << c.what;
        EXPECT_TRUE (read.empty()) << c.what;
    }
}

TEST (NotesPacket, EveryChangedByteAfterTheHeaderFailsTheChecksum)
{
    const auto good = packed (sampleNotes());
    // Bytes 0 to 5 are left out because a wrong magic or version has its own message. Flipping
    // byte 9 turns the count 3 into 16777219, far past the limit, and still gives the checksum
    // message, so the checksum is compared before the count is judged.
    for (std::size_t at = 6; at < good.size(); ++at)
    {
        auto bytes = good;
        bytes[at] ^= 0x01;
        std::vector<Note> read;
        EXPECT_EQ (unpackNotes (bytes.data(), bytes.size(), read), "checksum does not match") << "byte " << at;
    }
}

// notesPackCount looks at the frame without reading the records, so a count alone does not prove
// that the packet can be unpacked. It does refuse fewer than 14 bytes and a foreign version, and
// returns no value then.
TEST (NotesPacket, CountIsReadWithoutTheChecksum)
{
    auto bytes = packed (sampleNotes());
    bytes.back() ^= 0xff;
    EXPECT_EQ (notesPackCount (bytes.data(), bytes.size()), 3u);
    std::vector<Note> read;
    EXPECT_EQ (unpackNotes (bytes.data(), bytes.size(), read), "checksum does not match");

    EXPECT_FALSE (notesPackCount (bytes.data(), 13).has_value());
    EXPECT_FALSE (notesPackCount (nullptr, 0).has_value());
    bytes[4] = 2;
    EXPECT_FALSE (notesPackCount (bytes.data(), bytes.size()).has_value());
}

// The limit itself is allowed and one more note is refused. out still holds the large packet at
// the second call, so the refusal has to clear it.
TEST (NotesPacket, HoldsExactlyTheLimit)
{
    std::vector<Note> notes (packet::maxRecords, note ("0", "1", "60"));
    Bytes out;
    ASSERT_EQ (packNotes (notes, out), "");
    EXPECT_EQ (notesPackCount (out.data(), out.size()), packet::maxRecords);

    notes.push_back (note ("0", "1", "60"));
    EXPECT_EQ (packNotes (notes, out), "too many notes: 4000001");
    EXPECT_TRUE (out.empty());
}

TEST (NotesPacket, AForgedCountReservesOnlyWhatTheBytesCanHold)
{
    // Four million notes would need about a gigabyte of records before the first was read.
    auto bytes = packed ({ note ("0", "1", "60") });
    // The packet is 23 bytes long with one 9-byte record, yet now claims 4000000 notes. It needs
    // the new checksum to get as far as reserving memory.
    putU32At (bytes, 6, packet::maxRecords);
    reseal (bytes);

    // The cap must not stay on the test process, so the read happens in a child that ends with an
    // exit code. 0 means that the reader took note 0 and stopped cleanly at note 1, 1 means
    // another result, and 2 that the cap could not be set; only 0 passes.
    EXPECT_EXIT (
        {
            if (! test::capAddressSpace (64 << 20, sizeof (Note) * packet::maxRecords))
                std::exit (2);
            std::vector<Note> read;
            const auto error = unpackNotes (bytes.data(), bytes.size(), read);
            std::exit (error == "packet ends inside note 1" && read.empty() ? 0 : 1);
        },
        testing::ExitedWithCode (0), "");
}

// With no rel and no expressions the output is zero bytes, not the 14-byte frame that an empty
// notes list gives.
TEST (ExpressionsPacket, NothingToStoreGivesNoBytes)
{
    Bytes out { 1 };
    EXPECT_EQ (packExpressions (sampleNotes(), out), "");
    EXPECT_TRUE (out.empty());
}

// Entries carry no note index and are matched by position. Note 0 has nothing to store but still
// gets a blank entry, otherwise the rel of note 1 would land on note 0.
TEST (ExpressionsPacket, OneRelGivesAnEntryForEveryNote)
{
    auto notes = sampleNotes();
    notes[1].rel = "0.3";
    notes[2].expressions.push_back (expression ("pitchBend", { { "0", "0.5", "linear" }, { "0.5", "0", std::nullopt } }));
    notes[2].expressions.push_back ({ "timbre", "normalized", {} });

    Bytes out;
    ASSERT_EQ (packExpressions (notes, out), "");
    EXPECT_EQ (packet::countOf (out.data()), 3u);

    std::vector<NoteExpressionData> read;
    ASSERT_EQ (unpackExpressions (out.data(), out.size(), 3, read), "");
    ASSERT_EQ (read.size(), 3u);
    EXPECT_EQ (read[0], NoteExpressionData {});
    EXPECT_EQ (read[1].rel, "0.3");
    EXPECT_EQ (read[2].expressions, notes[2].expressions);
}

TEST (ExpressionsPacket, WriterLimits)
{
    const auto entryWith = [] (std::size_t expressions, std::size_t points)
    {
        NoteExpressionData entry;
        for (std::size_t e = 0; e < expressions; ++e)
            entry.expressions.push_back (expression ("timbre", std::vector<ExpressionPoint> (points, { "0", "1", {} })));
        return entry;
    };

    Bytes out;
    EXPECT_EQ (packData ({ entryWith (8, 1) }, out), "");
    EXPECT_FALSE (out.empty());

    struct Case
    {
        std::vector<NoteExpressionData> entries;
        const char* error;
    };
    auto emptyName = entryWith (1, 1);
    emptyName.expressions[0].expression.clear();
    auto emptyValue = entryWith (1, 1);
    emptyValue.expressions[0].points[0].value.clear();
    auto longUnit = entryWith (1, 1);
    longUnit.expressions[0].unit = std::string (256, 'u');
    // The points are counted over the whole packet: 2000000 and 2000001 are each allowed alone,
    // but together they are one too many.
    const Case cases[] = {
        { { entryWith (1, 1), entryWith (9, 0) }, "more than 8 expressions on a note" },
        { { entryWith (1, 2000000), entryWith (1, 2000001) }, "more than 4000000 points" },
        // The first violation in note order decides, before anything is written.
        { { entryWith (1, 4000001), entryWith (9, 0) }, "more than 4000000 points" },
        { { emptyName }, "invalid expression" },
        { { emptyValue }, "empty point time or value" },
        { { longUnit }, "text is longer than 255 bytes" },
    };
    for (const auto& c : cases)
    {
        out = { 1 };
        EXPECT_EQ (packData (c.entries, out), c.error);
        EXPECT_TRUE (out.empty()) << c.error;
    }
}

TEST (ExpressionsPacket, ReaderNamesWhatIsWrong)
{
    auto notes = sampleNotes();
    notes[0].rel = "0.3";
    notes[1].expressions.push_back (expression ("pitchBend", { { "0", "0.5", std::nullopt } }));
    Bytes good;
    ASSERT_EQ (packExpressions (notes, good), "");

    struct Case
    {
        const char* what;
        Bytes bytes;
        std::uint64_t expected;
        const char* error;
    };
    std::vector<Case> cases;
    cases.push_back ({ "short", Bytes (good.begin(), good.begin() + 13), 3, "packet is too short" });
    auto magic = good;
    magic[0] = 'Z';
    cases.push_back ({ "magic", magic, 3, "not an expressions packet" });
    auto version = good;
    version[5] = 1;
    cases.push_back ({ "version", version, 3, "unsupported expressions packet version" });
    auto damaged = good;
    damaged[good.size() - 1] ^= 1;
    cases.push_back ({ "checksum", damaged, 3, "checksum does not match" });
    // The packet is intact with three entries, but the caller expects two. Reading it would pair
    // entries with the wrong notes.
    cases.push_back ({ "other note count", good, 2, "note count does not match notes packet" });

    auto tooMany = good;
    putU32At (tooMany, 6, packet::maxRecords + 1);
    reseal (tooMany);
    // The expected count is raised along with the stored one, or the mismatch message would come
    // first and the limit would go untested.
    cases.push_back ({ "count past the limit", tooMany, packet::maxRecords + 1, "more than 4000000 notes" });

    // The two bytes are an absent rel and the expression count 9. The count is refused on sight,
    // with no expression data behind it.
    cases.push_back ({ "nine expressions", frame ("TVXP", 1, { 0, 9 }), 1, "more than 8 expressions on a note" });
    cases.push_back ({ "no expression count", frame ("TVXP", 1, { 0 }), 1, "packet ends inside note" });
    // One expression named "x" without a unit, then three of the four bytes of its point count.
    cases.push_back ({ "cut inside an expression", frame ("TVXP", 1, { 0, 1, 1, 'x', 0, 5, 0, 0 }), 1,
                       "packet ends inside expression" });
    cases.push_back ({ "cut inside a point", frame ("TVXP", 1, { 0, 1, 1, 'x', 0, 1, 0, 0, 0, 1, '0', 0 }), 1,
                       "packet ends inside point" });
    // The last four bytes are the point count 4000001. No points follow, so the limit is checked
    // before the reader looks for them.
    cases.push_back ({ "points past the limit", frame ("TVXP", 1, { 0, 1, 1, 'x', 0, 0x01, 0x09, 0x3d, 0x00 }), 1,
                       "more than 4000000 points" });

    auto extra = good;
    extra.insert (extra.end() - 4, 7);
    reseal (extra);
    cases.push_back ({ "extra byte", extra, 3, "bytes after last note" });

    for (const auto& c : cases)
    {
        std::vector<NoteExpressionData> read { {} };
        EXPECT_EQ (unpackExpressions (c.bytes.data(), c.bytes.size(), c.expected, read), c.error) << c.what;
        EXPECT_TRUE (read.empty()) << c.what;
    }
}

TEST (CurvePacket, RoundTripAndRefusals)
{
    const std::vector<ExpressionPoint> points { { "0", "0.25", "linear" }, { "1", "1", std::nullopt } };
    Bytes bytes;
    ASSERT_EQ (packCurvePoints (points, bytes), "");
    std::vector<ExpressionPoint> read;
    ASSERT_EQ (unpackCurvePoints (bytes.data(), bytes.size(), read), "");
    EXPECT_EQ (read, points);

    Bytes empty;
    ASSERT_EQ (packCurvePoints ({}, empty), "");
    EXPECT_EQ (empty.size(), 14u);

    EXPECT_EQ (packCurvePoints ({ { "0", "", std::nullopt } }, bytes), "empty point time or value");
    EXPECT_TRUE (bytes.empty());
    EXPECT_EQ (packCurvePoints ({ { "0", "1", std::string (256, 'i') } }, bytes), "text is longer than 255 bytes");

    // The refusals above emptied bytes, so the packet is made again before the cases cut and edit
    // it.
    ASSERT_EQ (packCurvePoints (points, bytes), "");
    struct Case
    {
        const char* what;
        Bytes bytes;
        const char* error;
    };
    std::vector<Case> cases;
    cases.push_back ({ "short", Bytes (bytes.begin(), bytes.begin() + 5), "packet is too short" });
    auto magic = bytes;
    magic[2] = 'N';
    cases.push_back ({ "magic", magic, "not a curve packet" });
    auto version = bytes;
    version[4] = 2;
    cases.push_back ({ "version 2", version, "unsupported curve packet version" });
    auto damaged = bytes;
    damaged[11] ^= 1;
    cases.push_back ({ "checksum", damaged, "checksum does not match" });
    auto tooMany = bytes;
    putU32At (tooMany, 6, packet::maxRecords + 1);
    reseal (tooMany);
    cases.push_back ({ "count", tooMany, "more than 4000000 points" });
    // The point is complete by its lengths, with an empty time, the value "1" and no third text.
    // The curve reader reports an empty time with the same message as a cut-off point.
    cases.push_back ({ "empty time", frame ("TVCP", 1, { 0, 1, '1', 0 }), "packet ends inside point" });
    auto extra = bytes;
    extra.insert (extra.end() - 4, 0);
    reseal (extra);
    cases.push_back ({ "extra byte", extra, "bytes after last point" });

    for (const auto& c : cases)
    {
        std::vector<ExpressionPoint> out { { "x", "y", {} } };
        EXPECT_EQ (unpackCurvePoints (c.bytes.data(), c.bytes.size(), out), c.error) << c.what;
        EXPECT_TRUE (out.empty()) << c.what;
    }
}

// Here the full packet is read back as well, so writer and reader have to agree on the same limit.
TEST (CurvePacket, HoldsExactlyTheLimit)
{
    std::vector<ExpressionPoint> points (packet::maxRecords, { "0", "1", std::nullopt });
    Bytes out;
    ASSERT_EQ (packCurvePoints (points, out), "");
    std::vector<ExpressionPoint> read;
    ASSERT_EQ (unpackCurvePoints (out.data(), out.size(), read), "");
    EXPECT_EQ (read.size(), packet::maxRecords);

    points.push_back ({ "0", "1", std::nullopt });
    EXPECT_EQ (packCurvePoints (points, out), "more than 4000000 points");
}
} // namespace
} // namespace tonvik
