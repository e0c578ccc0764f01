/*
 * Checks two binary packets for used notes. One holds the numbers of each note in the same form as
 * the general notes packet; the other holds release values, note expressions and clip curves.
 * Reading therefore takes two steps: unpack both, then let completeUsedExpressionNotes put the
 * numbers into the notes of the second. Both start with a 10-byte header and end with a 4-byte
 * checksum, so a test that alters the content on purpose has to seal the packet again to get past
 * the checksum. Functions return an empty string on success, and refusals leave the output empty.
 */
#include "Library/QueryFixture.h"

#include "Core/Bytes/LittleEndian.h"
#include "Library/Writing/NotePackets.h"
#include "Library/Writing/PacketFrame.h"
#include "Library/Writing/UsedNotePackets.h"

#include <gtest/gtest.h>

#include <limits>

namespace tonvik
{
namespace
{
using Bytes = std::vector<std::uint8_t>;

using test::usedNote;

// The arguments of usedNote are time, key and duration. The first note has none of the optional
// values and the second has all of them, so both forms pass through each packet.
std::vector<UsedNote> sampleUsedNotes()
{
    auto first = usedNote (0, 60, 480);
    auto second = usedNote (480, 64, 240);
    second.channel = 9;
    second.vel = "0.75";
    second.rel = "0.5";
    second.expressions.push_back ({ "pitchBend", std::nullopt, { { 0, "0.5", "linear" }, { 120, "0", std::nullopt } } });
    return { first, second };
}

// One curve has its optional texts and points, the other little more than a name, to cover a curve
// without points.
UsedExpressions sampleUsedExpressions()
{
    UsedExpressions expressions;
    expressions.notes = sampleUsedNotes();
    UsedClipCurve curve;
    curve.expression = "channelController";
    curve.channel = "0";
    curve.controller = "7";
    curve.points = { { 0, "0.1", std::nullopt }, { 960, "0.9", "linear" } };
    expressions.curves.push_back (curve);
    expressions.curves.push_back ({ "pitchBend", std::nullopt, std::nullopt, std::nullopt, std::nullopt, {} });
    return expressions;
}

/** The note texts of a notes packet, to look at what was stored. */
std::vector<Note> storedNotes (const Bytes& bytes)
{
    std::vector<Note> notes;
    // Google Test allows ASSERT only in functions that return void, so this helper has to use
    // EXPECT.
    EXPECT_EQ (unpackNotes (bytes.data(), bytes.size(), notes), "");
    return notes;
}

// Takes any text for the numbers, so tests can store values that whole-number fields could never
// produce.
Bytes withNoteTexts (std::vector<Note> notes)
{
    Bytes bytes;
    EXPECT_EQ (packNotes (notes, bytes), "");
    return bytes;
}

TEST (SoundingNotesPacket, StoresTicksAsDecimalTextsAndReadsBack)
{
    const auto notes = sampleUsedNotes();
    Bytes bytes;
    ASSERT_EQ (packUsedNotes (notes, bytes), "");

    const auto texts = storedNotes (bytes);
    ASSERT_EQ (texts.size(), 2u);
    EXPECT_EQ (texts[0].time, "0");
    EXPECT_EQ (texts[0].duration, "480");
    EXPECT_EQ (texts[0].key, "60");
    EXPECT_FALSE (texts[0].vel.has_value());
    EXPECT_FALSE (texts[0].channel.has_value());
    EXPECT_EQ (texts[1].channel, "9");
    EXPECT_EQ (texts[1].vel, "0.75");

    std::vector<UsedNote> read;
    ASSERT_EQ (unpackUsedNotes (bytes.data(), bytes.size(), read), "");
    // The sounding notes packet has no room for the release value and the expressions, so they are
    // missing after reading. They travel in the used expressions packet.
    auto expected = notes;
    expected[1].rel.reset();
    expected[1].expressions.clear();
    EXPECT_EQ (read, expected);
}

// Used notes are packed without becoming Note objects first, yet must give the same bytes and the
// same errors as that longer way. Any difference would make the stored packets unreadable to the
// notes reader or change them silently.
TEST (SoundingNotesPacket, IsTheNotesPacketOfTheSameNotesAsWholeValues)
{
    const auto asNotes = [] (const std::vector<UsedNote>& used)
    {
        std::vector<Note> notes;
        for (const auto& u : used)
        {
            auto& note = notes.emplace_back();
            note.time = NoteValue::ofWhole (u.time);
            note.duration = NoteValue::ofWhole (u.duration);
            note.key = NoteValue::ofWhole (u.key);
            note.vel = u.vel;
            if (u.channel.has_value())
                note.channel = NoteValue::ofWhole (*u.channel);
        }
        return notes;
    };
    // The smallest and largest 64-bit numbers give the longest texts. Key -1 is written without
    // complaint: the writer checks no range here, the reader does.
    auto extremes = usedNote (std::numeric_limits<std::int64_t>::min(), -1, std::numeric_limits<std::int64_t>::max());
    extremes.channel = 0;
    auto numberVel = usedNote (7, 127, 0);
    numberVel.vel = NoteValue::ofNumber (0.3);
    numberVel.channel = 15;
    auto longVel = usedNote (0, 60, 1);
    // At 256 characters this text tries the length limit; whatever packNotes answers, the other
    // function has to answer too.
    longVel.vel = std::string (256, '9');
    const std::vector<std::vector<UsedNote>> cases {
        {},
        sampleUsedNotes(),
        { extremes, numberVel },
        { usedNote (0, 60, 1), longVel, extremes },
    };
    for (const auto& used : cases)
    {
        // The old bytes 1, 2, 3 must be gone afterwards, whether packing succeeds or fails.
        Bytes expected, packed { 1, 2, 3 };
        const auto expectedError = packNotes (asNotes (used), expected);
        EXPECT_EQ (packUsedNotes (used, packed), expectedError);
        EXPECT_EQ (packed, expected);
    }
}

TEST (SoundingNotesPacket, Limits)
{
    // Exactly the limit is accepted. One note more makes 200001 and is refused, and the packet
    // from the successful call must not remain in bytes.
    std::vector<UsedNote> notes (maxSoundingNotes, usedNote (0, 60, 1));
    Bytes bytes;
    EXPECT_EQ (packUsedNotes (notes, bytes), "");
    notes.push_back (usedNote (0, 60, 1));
    EXPECT_EQ (packUsedNotes (notes, bytes), "too many sounding notes: 200001");
    EXPECT_TRUE (bytes.empty());

    auto emptyVel = usedNote (0, 60, 1);
    emptyVel.vel = "";
    // The index in the message starts at 0, so the second note is number 1.
    EXPECT_EQ (packUsedNotes ({ usedNote (0, 1, 1), emptyVel }, bytes), "sounding note 1: vel is present but empty");
    EXPECT_TRUE (bytes.empty());
}

TEST (SoundingNotesPacket, StoredNumbersMustBeInRange)
{
    struct Case
    {
        Note n;
        const char* what;
    };
    const auto text = [] (std::string time, std::string duration, std::string key)
    {
        Note n;
        n.time = std::move (time);
        n.duration = std::move (duration);
        n.key = std::move (key);
        return n;
    };
    auto channel16 = text ("0", "1", "60");
    channel16.channel = "16";
    // The reader takes plain decimal digits and nothing around them. "-9223372036854775808" fits
    // into 64 bits but is refused as negative, while "9223372036854775808" is one too many for a
    // signed number. "1270" starts like a valid key, so reading must not stop after three digits.
    const Case cases[] = {
        { text ("-5", "1", "60"), "negative time" },
        { text ("12a", "1", "60"), "time with a letter after it" },
        { text (" 1", "1", "60"), "time with a blank before it" },
        { text ("+1", "1", "60"), "time with a plus sign" },
        { text ("0", "99999999999999999999", "60"), "duration past 64 bits" },
        { text ("0", "1", "128"), "key above 127" },
        { text ("0", "1", "1.5"), "key with a fraction" },
        { channel16, "channel above 15" },
        { text ("-", "1", "60"), "a minus without digits" },
        { text ("9223372036854775808", "1", "60"), "time one past 64 bits" },
        { text ("-9223372036854775808", "1", "60"), "the most negative time" },
        { text ("0", "1", "-1"), "negative key" },
        { text ("0", "1", "1270"), "key with a digit too many" },
    };
    for (const auto& c : cases)
    {
        // The bad note always comes second, so the message has to name note 1 and not simply the
        // first.
        const auto bytes = withNoteTexts ({ text ("0", "1", "60"), c.n });
        std::vector<UsedNote> read { usedNote (1, 1, 1) };
        EXPECT_EQ (unpackUsedNotes (bytes.data(), bytes.size(), read), "sounding note 1 is out of range") << c.what;
        EXPECT_TRUE (read.empty()) << c.what;
    }

    // The notes reader's own refusals come through unchanged, a damaged record before a note
    // out of range ahead of it.
    std::vector<UsedNote> read;
    // One byte less than the header alone.
    const Bytes nine (9, 0);
    EXPECT_EQ (unpackUsedNotes (nine.data(), nine.size(), read), "packet is too short: 9 bytes");
    auto oneShort = withNoteTexts ({ text ("0", "1", "128"), text ("0", "1", "60") });
    // Byte 6 is the low byte of the note count. It now claims three notes where two are stored,
    // and the checksum is renewed so that the count is what gets refused. The key 128 in note 0 is
    // out of range too, but the damage has to be reported first.
    oneShort[6] = 3;
    oneShort.resize (oneShort.size() - packet::checksumBytes);
    packet::putChecksum (oneShort);
    EXPECT_EQ (unpackUsedNotes (oneShort.data(), oneShort.size(), read), "packet ends inside note 2");
}

TEST (SoundingNotesPacket, ReadsEveryFormOfAWholeNumberTheStoreHolds)
{
    Note edges;
    edges.time = "9223372036854775807";
    // A minus in front of zero is still zero and passes, and leading zeros are skipped however
    // many there are. "015" means 15 and is not read as octal.
    edges.duration = "-0";
    edges.key = "000000000000000000000000127";
    edges.channel = "015";
    edges.vel = "0.5";
    Note plain;
    plain.time = "7";
    plain.duration = "00";
    plain.key = "0";
    const auto bytes = withNoteTexts ({ edges, plain });

    std::vector<UsedNote> read;
    ASSERT_EQ (unpackUsedNotes (bytes.data(), bytes.size(), read), "");
    auto first = usedNote (std::numeric_limits<std::int64_t>::max(), 127, 0);
    first.channel = 15;
    first.vel = "0.5";
    EXPECT_EQ (read, (std::vector<UsedNote> { first, usedNote (7, 0, 0) }));
}

TEST (SoundingNotesPacket, DamagedRecordsAreRefusedAsTheNotesReaderRefusesThem)
{
    // Each note takes five texts, an empty one meaning absent; the last argument adds that many
    // bytes after the notes.
    const auto packetOf = test::notesPacketOfFields;
    struct Case
    {
        Bytes bytes;
        const char* error;
    };
    const Case cases[] = {
        { packetOf (2, { "0", "1", "60", "", "" }, 0), "packet ends inside note 1" },
        { packetOf (1, { "0", "1", "60", "" }, 0), "packet ends inside note 0" },
        { packetOf (2, { "0", "1", "60", "", "", "0", "1", "", "", "" }, 0), "note 1 misses time, duration or key" },
        { packetOf (1, { "0", "1", "60", "", "" }, 3), "packet has 3 bytes after the last note" },
        // A damaged record after a note out of range is what the reader names.
        { packetOf (2, { "-1", "1", "60", "", "", "0", "", "60", "", "" }, 0), "note 1 misses time, duration or key" },
    };
    for (const auto& c : cases)
    {
        std::vector<UsedNote> read { usedNote (1, 1, 1) };
        EXPECT_EQ (unpackUsedNotes (c.bytes.data(), c.bytes.size(), read), c.error);
        EXPECT_TRUE (read.empty()) << c.error;

        // The same bytes go through the general reader as well, so the two cannot drift apart in
        // what they refuse or how they word it.
        std::vector<Note> texts;
        EXPECT_EQ (unpackNotes (c.bytes.data(), c.bytes.size(), texts), c.error);
    }
}

TEST (UsedExpressionsPacket, RoundTripWithCurves)
{
    const auto expressions = sampleUsedExpressions();
    Bytes bytes;
    ASSERT_EQ (packUsedExpressions (expressions, bytes), "");
    // The header counts the notes. The number of curves is stored separately, after the note
    // entries.
    EXPECT_EQ (packet::countOf (bytes.data()), 2u);

    UsedExpressions read;
    ASSERT_EQ (unpackUsedExpressions (bytes.data(), bytes.size(), 2, read), "");
    ASSERT_EQ (read.curves, expressions.curves);
    ASSERT_EQ (read.notes.size(), 2u);
    EXPECT_EQ (read.notes[1].rel, "0.5");
    EXPECT_EQ (read.notes[1].expressions, expressions.notes[1].expressions);
    EXPECT_EQ (read.notes[1].key, 0) << "numbers come from the sounding notes packet";

    // Fills in time, duration, key and the other values that only the sounding notes packet
    // stores, which makes the notes equal to the originals again.
    completeUsedExpressionNotes (read, expressions.notes);
    EXPECT_EQ (read.notes, expressions.notes);
}

TEST (UsedExpressionsPacket, AnEmptyOneStillHoldsItsEntries)
{
    UsedExpressions expressions;
    expressions.notes = { usedNote (0, 60, 1), usedNote (1, 61, 1) };
    Bytes bytes;
    ASSERT_EQ (packUsedExpressions (expressions, bytes), "");
    // Two bytes for each note, an absent release value and no expressions, then four bytes for a
    // curve count of 0. With the header and the checksum that makes 10 + 8 + 4 = 22 bytes.
    const Bytes records { 0, 0, 0, 0, 0, 0, 0, 0 };
    ASSERT_EQ (bytes.size(), 10 + records.size() + 4);
    EXPECT_TRUE (std::equal (records.begin(), records.end(), bytes.begin() + 10));

    UsedClipCurve empty { "pitchBend", std::nullopt, std::nullopt, std::nullopt, std::nullopt, {} };
    expressions.curves = { empty };
    ASSERT_EQ (packUsedExpressions (expressions, bytes), "");
    // Header, two entries, the curve count, "pitchBend" and four absent texts come before B.
    const std::size_t sizeAt = 10 + 4 + 4 + 10 + 4;
    // The offset adds up to 32, where "pitchBend" takes 10 bytes: one for its length and nine
    // letters. The 14 embedded bytes equal a header and a checksum with nothing between them, so
    // the whole packet is 32 + 4 + 14 + 4 = 54 bytes.
    EXPECT_EQ (readLe32 (bytes.data() + sizeAt), 14u) << "a curve without points embeds 14 bytes";
    EXPECT_EQ (bytes.size(), sizeAt + 4 + 14 + 4);
}

TEST (UsedExpressionsPacket, CompletingStopsAtTheShorterList)
{
    UsedExpressions expressions;
    expressions.notes.resize (3);
    // Two notes for three entries: the third keeps its default values, and nothing is read past
    // the end of the shorter list.
    completeUsedExpressionNotes (expressions, { usedNote (5, 60, 7), usedNote (6, 61, 8) });
    EXPECT_EQ (expressions.notes[1].time, 6);
    EXPECT_EQ (expressions.notes[1].duration, 8);
    EXPECT_EQ (expressions.notes[2], UsedNote {});
}

TEST (UsedExpressionsPacket, WriterRefusals)
{
    struct Case
    {
        UsedExpressions expressions;
        const char* error;
    };
    // Every case starts from a valid value and spoils one thing, so the message can have only one
    // cause.
    std::vector<Case> cases;

    auto nine = sampleUsedExpressions();
    // One more than a note may have.
    nine.notes[0].expressions.resize (9, { "timbre", std::nullopt, {} });
    cases.push_back ({ nine, "more than 8 expressions on a note" });

    auto manyPoints = sampleUsedExpressions();
    // The points of the other curve and of the note's own expression come on top of these.
    manyPoints.curves[1].points.resize (packet::maxRecords, { 0, "1", std::nullopt });
    cases.push_back ({ manyPoints, "more than 4000000 points" });

    auto unnamed = sampleUsedExpressions();
    unnamed.notes[1].expressions[0].expression.clear();
    cases.push_back ({ unnamed, "empty expression" });

    auto unnamedCurve = sampleUsedExpressions();
    unnamedCurve.curves[0].expression.clear();
    cases.push_back ({ unnamedCurve, "empty curve expression" });

    auto emptyValue = sampleUsedExpressions();
    emptyValue.curves[0].points[0].value.clear();
    cases.push_back ({ emptyValue, "empty point time or value" });

    auto longUnit = sampleUsedExpressions();
    longUnit.curves[0].unit = std::string (256, 'u');
    cases.push_back ({ longUnit, "text is longer than 255 bytes" });

    for (const auto& c : cases)
    {
        // Starts with a byte in it to show that a refusal also clears what was there before.
        Bytes bytes { 1 };
        EXPECT_EQ (packUsedExpressions (c.expressions, bytes), c.error);
        EXPECT_TRUE (bytes.empty()) << c.error;
    }
}

TEST (UsedExpressionsPacket, ReaderRefusals)
{
    Bytes good;
    ASSERT_EQ (packUsedExpressions (sampleUsedExpressions(), good), "");

    // Renews the checksum in the last four bytes, lowest byte first, so that a changed packet is
    // refused for its content and not for its checksum.
    const auto sealed = [] (Bytes bytes)
    {
        const auto crc = packet::crc32 (bytes.data(), bytes.size() - 4);
        for (int i = 0; i < 4; ++i)
            bytes[bytes.size() - 4 + (std::size_t) i] = (std::uint8_t) (crc >> (8 * i));
        return bytes;
    };
    // Builds a packet around hand-made records. Only the lowest byte of the count is filled in, so
    // it serves for counts up to 255.
    const auto framed = [&] (std::uint32_t count, const Bytes& records)
    {
        Bytes bytes { 'T', 'V', 'U', 'E', 1, 0, (std::uint8_t) count, 0, 0, 0 };
        for (const auto byte : records)
            bytes.push_back (byte);
        bytes.resize (bytes.size() + 4);
        return sealed (bytes);
    };

    struct Case
    {
        const char* what;
        Bytes bytes;
        std::uint64_t expected;
        const char* error;
    };
    // The wrong magic and version keep the old checksum and are still reported as such, so both
    // are checked before the checksum is.
    auto magic = good;
    magic[3] = 'P';
    auto version = good;
    version[4] = 2;
    auto damaged = good;
    damaged[20] ^= 1;
    auto extra = good;
    // Goes in before the checksum, which is why this packet has to be sealed again in the table
    // below.
    extra.insert (extra.end() - 4, 0);

    // The count 0x01, 0x09, 0x3d, 0x00 reads as 4000001 with the lowest byte first. The curve in
    // the case after it announces 200 bytes and has none. A point time without any digit is
    // reported like a packet that ends too early.
    const std::vector<Case> cases {
        { "short", Bytes (good.begin(), good.begin() + 10), 2, "packet is too short" },
        { "magic", magic, 2, "not a used expressions packet" },
        { "version", version, 2, "unsupported used expressions packet version" },
        { "checksum", damaged, 2, "checksum does not match" },
        { "other note count", good, 3, "note count does not match used notes" },
        { "no expression count", framed (1, { 0 }), 1, "packet ends inside note" },
        { "nine expressions", framed (1, { 0, 9 }), 1, "more than 8 expressions on a note" },
        { "point time not a number", framed (1, { 0, 1, 1, 'x', 0, 1, 0, 0, 0, 1, 'a', 1, '1', 0, 0, 0, 0, 0 }), 1,
          "packet ends inside expression" },
        { "no curve count", framed (1, { 0, 0, 0, 0 }), 1, "packet ends before curves" },
        { "too many curves", framed (0, { 0x01, 0x09, 0x3d, 0x00 }), 0, "too many curves" },
        { "curve packet past the end", framed (0, { 1, 0, 0, 0, 1, 'x', 0, 0, 0, 0, 200, 0, 0, 0 }), 0,
          "packet ends inside curve" },
        { "extra byte", sealed (extra), 2, "bytes after last curve" },
    };
    for (const auto& c : cases)
    {
        // Starts out filled, so that a refusal has to reset notes and curves alike.
        UsedExpressions read = sampleUsedExpressions();
        EXPECT_EQ (unpackUsedExpressions (c.bytes.data(), c.bytes.size(), c.expected, read), c.error) << c.what;
        EXPECT_EQ (read, UsedExpressions {}) << c.what;
    }
}

TEST (UsedExpressionsPacket, PointTimesReadLikeStrtoll)
{
    // Leading blanks and a sign are accepted and reading stops at the first non-digit, as
    // the earlier stored packets were read.
    const std::pair<const char*, std::int64_t> times[] = { { "  42", 42 }, { "+7", 7 }, { "-3", -3 }, { "12ab", 12 } };
    for (const auto& [text, ticks] : times)
    {
        const std::string time (text);
        // An absent release value, one expression named "x" without a unit, one point, and the
        // length of its time text. The bytes added after the time are the value "1", no further
        // text for the point, and a curve count of 0.
        Bytes records { 0, 1, 1, 'x', 0, 1, 0, 0, 0, (std::uint8_t) time.size() };
        records.insert (records.end(), time.begin(), time.end());
        records.insert (records.end(), { 1, '1', 0, 0, 0, 0, 0 });

        Bytes bytes { 'T', 'V', 'U', 'E', 1, 0, 1, 0, 0, 0 };
        bytes.insert (bytes.end(), records.begin(), records.end());
        // Here the checksum covers everything so far and is appended, so nothing has to be left
        // out of the sum.
        const auto crc = packet::crc32 (bytes.data(), bytes.size());
        for (int i = 0; i < 4; ++i)
            bytes.push_back ((std::uint8_t) (crc >> (8 * i)));

        UsedExpressions read;
        ASSERT_EQ (unpackUsedExpressions (bytes.data(), bytes.size(), 1, read), "") << text;
        EXPECT_EQ (read.notes.at (0).expressions.at (0).points.at (0).time, ticks) << text;
    }
}

TEST (UsedExpressionsPacket, NoteExpressionsAsAnExpressionsPacket)
{
    const auto notes = sampleUsedNotes();
    Bytes bytes;
    // Given only notes, the function writes a packet for the general expressions reader, which
    // returns the point times as text, so 120 comes back as "120".
    ASSERT_EQ (packUsedExpressions (notes, bytes), "");
    std::vector<NoteExpressionData> read;
    ASSERT_EQ (unpackExpressions (bytes.data(), bytes.size(), 2, read), "");
    EXPECT_EQ (read[1].rel, "0.5");
    ASSERT_EQ (read[1].expressions.size(), 1u);
    EXPECT_EQ (read[1].expressions[0].points[1].time, "120");

    // A note without a release value or expressions gives no packet at all here, whereas the form
    // with curves still writes its empty entries.
    EXPECT_EQ (packUsedExpressions (std::vector<UsedNote> { usedNote (0, 60, 1) }, bytes), "");
    EXPECT_TRUE (bytes.empty()) << "nothing to store gives no bytes";
}
} // namespace
} // namespace tonvik
