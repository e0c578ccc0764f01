/*
 * Builds small files byte by byte with StreamWriter, passes them to read, and compares the decoded
 * document or the exact error text with its byte position. A decoded field value holds its scalar
 * or object id directly, or a first index and a count into a table the whole document shares, such
 * as strings, numbers or objectIds. Object ids count up from 1 in the order the objects are met,
 * and entry 0 stands for the null object, so expected ids depend on the order in which a test
 * nests its objects. Expected error positions follow from the layout: header, class id, field id,
 * type byte, payload, and a four-byte zero that ends each object.
 */
#include "Core/Formats/Bitwig/BitwigReader.h"

#include "Core/AddressSpaceCap.h"
#include "Support/BwStreamWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace
{
using namespace tonvik::test::bitwig;
using tonvik::BwKind;
using tonvik::BwValue;
using tonvik::bitwig::hexPosition;

// Offset 0x28, where the root's class id begins. Tests that compute positions add their stream
// offsets to this.
constexpr std::uint64_t streamStart = StreamWriter::headerSize;

// Overwrites bytes in place and never grows the file, so `at` plus the text's length must stay
// within it. The file is taken by value, which leaves the caller's copy unchanged for the next
// case.
Bytes withText (Bytes file, std::size_t at, std::string_view text)
{
    std::copy (text.begin(), text.end(), file.begin() + static_cast<std::ptrdiff_t> (at));
    return file;
}

/** The error of a file whose root object holds `value` as its only field; the value's type
    byte lies at 0x30. */
std::string errorOfValue (const Bytes& value)
{
    // The class id fills 0x28 to 0x2b and the field id 0x2c to 0x2f, so the type byte is at 0x30
    // and the payload starts at 0x31. A four-byte count or id therefore ends at 0x35, the position
    // many of the expected errors name.
    return read (StreamWriter {}.file (StreamWriter::obj (7, { { 1, value } }))).error;
}

TEST (BitwigReader, HexPositionsAreLowerCaseWithoutLeadingZeros)
{
    EXPECT_EQ (hexPosition (0), "0x0");
    EXPECT_EQ (hexPosition (40), "0x28");
    EXPECT_EQ (hexPosition (0xABCDEF0123ull), "0xabcdef0123");
}

TEST (BitwigReader, HeaderIsCheckedBeforeAnyObject)
{
    const StreamWriter writer;
    const auto good = writer.file (StreamWriter::obj (7));
    // 40 header bytes, a four-byte class id and a four-byte end mark. The cases below that write
    // 30 and 31 as hex digits rely on this size.
    ASSERT_EQ (good.size(), 0x30u);

    struct Case
    {
        const char* what;
        Bytes file;
        // Empty when the file must be accepted; the loop derives from this whether a document is
        // expected.
        std::string error;
    };

    // The header is hex text after the four magic bytes: version at 4, string mode at 8, an extra
    // number at 12, the objects start at 16 and the data end at 24. A bad digit is reported at the
    // start of its field, so a g at offset 6 gives 0x4. The numbers are judged only after the
    // whole header is read, hence 0x28 in those errors. With 0x30 bytes in the file, an objects
    // start of 0x30 is refused because nothing could follow it, while a data end of 0x30 is still
    // in range.
    const std::vector<Case> cases {
        { "39 bytes", Bytes (good.begin(), good.begin() + 39), "keine BtWg-Datei bei 0x0" },
        { "other magic", withText (good, 0, "BtWG"), "keine BtWg-Datei bei 0x0" },
        { "version 2", withText (good, 4, "0002"), "Formatversion 2 ist unbekannt bei 0x28" },
        { "string mode 1", withText (good, 8, "0001"), "Zeichenkettenmodus 1 ist unbekannt bei 0x28" },
        { "version before mode", withText (withText (good, 4, "0000"), 8, "0009"), "Formatversion 0 ist unbekannt bei 0x28" },
        { "g in the version", withText (good, 6, "g"), "Kopf enthaelt keine Hexziffer bei 0x4" },
        { "g in the extra number", withText (good, 15, "g"), "Kopf enthaelt keine Hexziffer bei 0xc" },
        { "g in the objects start", withText (good, 20, "g"), "Kopf enthaelt keine Hexziffer bei 0x10" },
        { "g in the data end", withText (good, 39, "g"), "Kopf enthaelt keine Hexziffer bei 0x18" },
        { "objects start at the end", withText (good, 16, "00000030"), "Kopf zeigt hinter das Dateiende bei 0x28" },
        { "data end one past the end", withText (good, 24, "0000000000000031"), "Kopf zeigt hinter das Dateiende bei 0x28" },
        { "data end at the end", withText (good, 24, "0000000000000030"), "" },
        { "upper-case digit", withText (good, 24, "000000000000002A"), "" },
        { "lower-case digit", withText (good, 24, "000000000000002a"), "" },
    };

    for (const auto& c : cases)
    {
        const auto result = read (c.file);
        EXPECT_EQ (result.error, c.error) << c.what;
        EXPECT_EQ (result.document.has_value(), c.error.empty()) << c.what;

        if (! c.error.empty())
        {
            // A refused header must leave both ends at 0; the sum checks the two in one go.
            EXPECT_EQ (result.objectEnd + result.dataEnd, 0u) << c.what;
        }
    }

    EXPECT_EQ (read (good).dataEnd, good.size());
    // 0x2a lies inside the root's class id, yet the root is read in full: the data end is reported
    // to the caller and does not limit the object stream.
    EXPECT_EQ (read (withText (good, 24, "000000000000002A")).dataEnd, 0x2au);
}

TEST (BitwigReader, VersionThreeHasItsMetaBlockTwoBytesLater)
{
    StreamWriter writer;
    writer.version = 3;
    writer.headerExtra = 0x1234;
    const auto file = writer.file (StreamWriter::obj (7), writer.meta ({ { "application_version_name", writer.text ("5.1") } }));

    const auto result = read (file);
    ASSERT_EQ (result.error, "");
    const auto& document = *result.document;
    EXPECT_EQ (document.formatVersion, 3);
    EXPECT_EQ (document.stringMode, 2);
    EXPECT_EQ (document.headerExtra, 0x1234);
    ASSERT_EQ (document.meta.size(), 1u);
    EXPECT_EQ (document.meta[0].first, "application_version_name");
    EXPECT_EQ (document.strings[document.meta[0].second.first()], "5.1");

    // Read as version 1, the same bytes start the meta block two bytes early and lose it.
    auto asVersionOne = withText (file, 4, "0001");
    EXPECT_TRUE (read (asVersionOne).document->meta.empty());
}

TEST (BitwigReader, EveryValueTypeLandsInItsTable)
{
    const StreamWriter w;
    // Becomes 00, 11, 22 up to ff, since 15 * 0x11 = 255 still fits a byte. Every byte differs, so
    // a swapped pair would show in the identifier text checked below.
    Bytes sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.push_back (static_cast<std::uint8_t> (i * 0x11));

    // Ids follow reading order: the root is 1, class 20 is 2, classes 21 and 22 in the list are 3
    // and 4, class 23 in the map is 5 and class 24 is 6. References add no object. Inserting an
    // object here shifts every later id that the checks expect.
    const auto root = StreamWriter::obj (
        7, {
               { 1, StreamWriter::int8 (200) },
               { 2, StreamWriter::int16 (65000) },
               { 3, StreamWriter::int32 (-5) },
               { 4, StreamWriter::int64 (-(std::int64_t { 1 } << 40)) },
               { 5, StreamWriter::typed (5, { 7 }) },
               { 6, StreamWriter::float32 (0.5f) },
               { 7, StreamWriter::float64 (-2.25) },
               { 8, w.text ("caf\xE9") },
               { 9, StreamWriter::object (StreamWriter::obj (20, { { 1, StreamWriter::int8 (1) } })) },
               { 10, StreamWriter::none() },
               { 11, StreamWriter::reference (2) },
               { 13, StreamWriter::bytes ({ 1, 2, 3 }) },
               { 15, StreamWriter::integers ({ -1, 7 }) },
               { 18, StreamWriter::objects ({ StreamWriter::obj (21), StreamWriter::ref (2), StreamWriter::obj (22) }) },
               { 20, w.map ({ { "a", StreamWriter::obj (23) }, { "b", StreamWriter::nullObject() } }) },
               { 21, StreamWriter::identifier (sixteen) },
               { 22, StreamWriter::floats4 (1, 2, 3, 4) },
               { 23, StreamWriter::floats ({ 0.25f }) },
               { 24, StreamWriter::doubles ({ 1e300 }) },
               { 25, w.texts ({ "x", "" }) },
               { 26, w.namedObject (StreamWriter::obj (24), "dropped") },
               { 27, w.namedReference (1, "itself") },
           });

    const auto result = read (w.file (root));
    ASSERT_EQ (result.error, "");
    const auto& d = *result.document;
    ASSERT_EQ (d.root, 1);
    // Six objects from the file plus entry 0, the null object with class 0 and no fields.
    ASSERT_EQ (d.objects.size(), 7u);
    EXPECT_EQ (d.objects[0].classId, 0);
    EXPECT_EQ (d.objects[0].fieldCount, 0u);

    const auto fields = d.fieldsOf (d.objects[1]);
    ASSERT_EQ (fields.size(), 22u);
    // Looks fields up by id because the ids have gaps. A missing id records a failure and returns
    // an empty value, so the remaining checks still run.
    const auto value = [&] (std::int32_t id) -> BwValue
    {
        for (const auto& f : fields)
            if (f.fieldId == id)
                return f.value;
        ADD_FAILURE() << "no field " << id;
        return {};
    };
    // Copies the run of the shared strings table that a text or text list value points to.
    const auto texts = [&] (const BwValue& v) { return std::vector<std::string> (d.strings.begin() + v.first(), d.strings.begin() + v.first() + v.count()); };

    // 200 and 65000 would come out negative if the one- and two-byte integers were read as signed;
    // the four- and eight-byte ones below do keep their sign.
    EXPECT_EQ (value (1).integer(), 200);
    EXPECT_EQ (value (2).integer(), 65000);
    EXPECT_EQ (value (3).integer(), -5);
    EXPECT_EQ (value (4).integer(), -(std::int64_t { 1 } << 40));
    for (int id : { 1, 2, 3, 4 })
        EXPECT_EQ (value (id).kind, BwKind::integer);
    EXPECT_EQ (value (5).kind, BwKind::boolean);
    // The payload byte is 7: any such nonzero byte has to arrive as 1, not as its raw value.
    EXPECT_EQ (value (5).integer(), 1);
    EXPECT_EQ (value (6).kind, BwKind::number);
    EXPECT_EQ (value (6).number(), 0.5);
    EXPECT_EQ (value (7).number(), -2.25);
    EXPECT_EQ (value (8).kind, BwKind::text);
    // The single byte E9 in the file is one character and becomes the two UTF-8 bytes C3 A9.
    EXPECT_EQ (texts (value (8)), std::vector<std::string> { "caf\xC3\xA9" });
    EXPECT_EQ (value (9).kind, BwKind::object);
    EXPECT_EQ (value (9).integer(), 2);
    EXPECT_EQ (d.objects[2].classId, 20);
    EXPECT_EQ (value (10).kind, BwKind::none);
    EXPECT_EQ (value (11).kind, BwKind::object);
    EXPECT_EQ (value (11).integer(), 2);

    EXPECT_EQ (value (13).kind, BwKind::bytes);
    EXPECT_EQ (Bytes (d.bytes.begin() + value (13).first(), d.bytes.begin() + value (13).first() + value (13).count()), (Bytes { 1, 2, 3 }));
    EXPECT_EQ (value (15).kind, BwKind::integerList);
    EXPECT_EQ (std::vector<std::int64_t> (d.integers.begin() + value (15).first(), d.integers.begin() + value (15).first() + 2),
               (std::vector<std::int64_t> { -1, 7 }));

    EXPECT_EQ (value (18).kind, BwKind::objectList);
    ASSERT_EQ (value (18).count(), 3u);
    // The list keeps its own order: a new object (3), the reference back to the earlier one (2),
    // then the next new object (4).
    EXPECT_EQ (std::vector<std::int32_t> (d.objectIds.begin() + value (18).first(), d.objectIds.begin() + value (18).first() + 3),
               (std::vector<std::int32_t> { 3, 2, 4 }));

    const auto map = value (20);
    EXPECT_EQ (map.kind, BwKind::map);
    ASSERT_EQ (map.count(), 2u);
    const auto& a = d.mapEntries[map.first()];
    const auto& b = d.mapEntries[map.first() + 1];
    EXPECT_EQ (d.strings[a.key], "a");
    EXPECT_EQ (d.strings[b.key], "b");
    EXPECT_EQ (a.object, 5);
    EXPECT_EQ (d.objects[5].classId, 23);
    // A null object in a map keeps its key and points to entry 0, so the entry is not dropped.
    EXPECT_EQ (b.object, 0);

    EXPECT_EQ (texts (value (21)), std::vector<std::string> { "00112233-4455-6677-8899-aabbccddeeff" });
    EXPECT_EQ (value (22).kind, BwKind::numberList);
    // The type with four fixed floats carries no count in the file but must still report a count
    // of 4, like the counted lists.
    EXPECT_EQ (std::vector<double> (d.numbers.begin() + value (22).first(), d.numbers.begin() + value (22).first() + value (22).count()),
               (std::vector<double> { 1, 2, 3, 4 }));
    EXPECT_EQ (d.numbers[value (23).first()], 0.25);
    EXPECT_EQ (value (23).count(), 1u);
    EXPECT_EQ (d.numbers[value (24).first()], 1e300);
    EXPECT_EQ (value (25).kind, BwKind::textList);
    EXPECT_EQ (texts (value (25)), (std::vector<std::string> { "x", "" }));

    EXPECT_EQ (value (26).kind, BwKind::namedObject);
    EXPECT_EQ (value (26).integer(), 6);
    EXPECT_EQ (d.objects[6].classId, 24);
    EXPECT_EQ (value (27).integer(), 1);
    // The name stored with a named object is read past and must not reach the strings table.
    EXPECT_EQ (d.strings.end(), std::find (d.strings.begin(), d.strings.end(), "dropped"));

    // Nested objects are complete before the object that holds them.
    EXPECT_LT (d.objects[2].firstField, d.objects[1].firstField);
    EXPECT_EQ (d.objects[2].fieldCount, 1u);
}

TEST (BitwigReader, TextsOfBothStringModes)
{
    StreamWriter w;
    const auto textsOf = [] (const Bytes& file)
    {
        const auto result = read (file);
        EXPECT_EQ (result.error, "");
        return result.document ? result.document->strings : std::vector<std::string> {};
    };

    // Mode 2 counts bytes, or with the top bit UTF-16 units: a pair is one code point, a lone
    // surrogate (followed by another unit, or last) keeps its own three-byte form.
    const auto mode2 = textsOf (w.file (StreamWriter::obj (
        7, { { 1, StreamWriter::typed (8, StreamWriter::utf16 ({ 0xD83C, 0xDFB5 })) },
             { 2, StreamWriter::typed (8, StreamWriter::utf16 ({ 0xD800, 0x0041, 0xDBFF })) },
             { 3, StreamWriter::typed (8, StreamWriter::utf16 ({ 0xDC00, 0x00E9 })) },
             { 4, w.text ("Gr\xFC\xDF" "e") } })));
    // D83C DFB5 joins to U+1F3B5, which is F0 9F 8E B5 in UTF-8. The lone units D800, DBFF and
    // DC00 become ED A0 80, ED AF BF and ED B0 80. The literals are split before A and e because a
    // hex escape would otherwise take those letters as further digits.
    EXPECT_EQ (mode2, (std::vector<std::string> { "\xF0\x9F\x8E\xB5", "\xED\xA0\x80" "A\xED\xAF\xBF", "\xED\xB0\x80\xC3\xA9",
                                                  "Gr\xC3\xBC\xC3\x9F" "e" }));

    // In mode 0 a text runs up to a zero byte instead of carrying a length. The map key must be
    // read by the same rule, and it lands in the same table as the texts.
    w.stringMode = 0;
    const auto mode0 = textsOf (w.file (StreamWriter::obj (
        7, { { 1, w.text ("Lead \xB0") }, { 2, w.texts ({ "", "b" }) }, { 3, w.map ({ { "key", StreamWriter::obj (8) } }) } })));
    EXPECT_EQ (mode0, (std::vector<std::string> { "Lead \xC2\xB0", "", "b", "key" }));
}

TEST (BitwigReader, BadValuesFailAtTheirPosition)
{
    struct Case
    {
        const char* what;
        Bytes value;
        std::string error;
    };

    // A count of -1. Type 8 is absent from these cases because the top bit of a text length marks
    // UTF-16 and is not a sign.
    const auto negative = [] (std::uint8_t type) { return StreamWriter::typed (type, be32 (0xFFFFFFFF)); };
    // An unknown type is reported at the type byte itself (0x30), while a bad count, marker or
    // reference is reported just behind the bytes that hold it: 0x32 after a one-byte marker, 0x35
    // after a four-byte number. A listed reference has its own four-byte marker before the id,
    // which moves the error to 0x39. The root is id 1 and already exists while its fields are
    // read, so 2 is the first id that does not.
    const std::vector<Case> cases {
        { "type 12", StreamWriter::typed (12), "unbekannter Feldtyp 12 bei 0x30" },
        { "type 0", StreamWriter::typed (0), "unbekannter Feldtyp 0 bei 0x30" },
        { "type 27", StreamWriter::typed (27), "unbekannter Feldtyp 27 bei 0x30" },
        { "negative byte length", negative (13), "Bytefeld mit unmoeglicher Laenge bei 0x35" },
        { "negative integer count", negative (15), "Zahlenfeld mit unmoeglicher Anzahl bei 0x35" },
        { "negative float count", negative (23), "Gleitkommafeld mit unmoeglicher Anzahl bei 0x35" },
        { "negative double count", negative (24), "Gleitkommafeld mit unmoeglicher Anzahl bei 0x35" },
        { "negative text count", negative (25), "Textfeld mit unmoeglicher Anzahl bei 0x35" },
        { "map marker 2", StreamWriter::typed (20, { 2 }), "unbekannter Kartentyp 2 bei 0x32" },
        { "reference to 0", StreamWriter::reference (0), "Verweis auf Objekt 0, das es nicht gibt bei 0x35" },
        { "reference to one not yet read", StreamWriter::reference (2), "Verweis auf Objekt 2, das es nicht gibt bei 0x35" },
        { "reference to a negative id", StreamWriter::reference (-1), "Verweis auf Objekt -1, das es nicht gibt bei 0x35" },
        { "listed reference not yet read", StreamWriter::objects ({ StreamWriter::ref (2) }),
          "Verweis auf Objekt 2, das es nicht gibt bei 0x39" },
        { "a later error does not replace the first", StreamWriter::objects ({ StreamWriter::obj (9, { { 1, StreamWriter::typed (99) } }) }),
          "unbekannter Feldtyp 99 bei 0x39" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (errorOfValue (c.value), c.error) << c.what;

    // Files that end inside a value.
    const auto root = StreamWriter::obj (7, { { 1, StreamWriter::int64 (5) } });
    const StreamWriter w;
    auto cut = w.file (root);
    // Removes the four-byte end mark and half of the eight-byte integer. The error names the
    // payload's start, 0x31, not the place where the bytes run out.
    cut.resize (cut.size() - 8);
    EXPECT_EQ (read (cut).error, "Datei endet mitten in einem Wert bei 0x31");

    StreamWriter zeroEnded;
    zeroEnded.stringMode = 0;
    auto unended = zeroEnded.file (StreamWriter::obj (7, { { 1, zeroEnded.text ("abc") } }));
    // Removes the end mark and the text's closing zero byte, so the search for that zero reaches
    // the end of the file.
    unended.resize (unended.size() - 5);
    EXPECT_EQ (read (unended).error, "Datei endet mitten in einem Wert bei 0x31");

    // The top bit selects UTF-16 and the rest asks for 16 units, or 32 bytes, but only the
    // four-byte end mark follows. The length itself was readable, so the error stands behind it.
    const auto longText = StreamWriter::typed (8, be32 (0x80000010));
    EXPECT_EQ (errorOfValue (longText), "Datei endet mitten in einem Wert bei 0x35");
}

TEST (BitwigReader, ScalarsReadAlikeWhereverTheFileEnds)
{
    // Scalars are read unchecked while the file has room for the longest and checked one read
    // at a time nearer its end. Either way they keep their values, and a cut anywhere names the
    // start of the field id, type byte or payload it breaks. The run comes at an object's start,
    // after a reference, after a nested object and inside it.
    using W = StreamWriter;
    const std::vector<Bytes> run { W::int8 (255), W::int16 (65535), W::int32 (-3), W::int64 (-4),
                                   W::boolean (true), W::float32 (-0.5f), W::float64 (0.125) };

    Bytes root;
    std::vector<std::size_t> starts; // of each id, type byte, payload, class id and end mark
    // Appends bytes to the root and notes where they start. A nonzero split notes a second start
    // inside them: 1 separates a type byte from its payload. The root only grows, so `starts`
    // stays sorted, which the binary search below needs.
    const auto put = [&] (const Bytes& bytes, std::size_t split = 0)
    {
        starts.push_back (streamStart + root.size());
        if (split != 0)
            starts.push_back (streamStart + root.size() + split);
        append (root, bytes);
    };
    const auto putRun = [&] (std::int32_t firstId)
    {
        for (std::size_t i = 0; i < run.size(); ++i)
        {
            put (be32 (static_cast<std::uint32_t> (firstId + static_cast<std::int32_t> (i))));
            put (run[i], 1);
        }
    };

    put (be32 (7));
    putRun (1);
    // The reference goes to the root itself, allowed because an object gets its id before its
    // fields are read.
    put (be32 (8));
    put (W::reference (1), 1);
    putRun (11);
    // Opens the nested object by hand: field id, type byte 9, then class id 9. The zero after its
    // run ends that object, and the run from 21 continues in the root.
    put (be32 (20));
    put (W::typed (9));
    put (be32 (9));
    putRun (31);
    put (be32 (0));
    putRun (21);
    put (be32 (0));

    const auto file = W {}.file (root);
    const auto whole = read (file);
    ASSERT_EQ (whole.error, "");
    const auto& d = *whole.document;

    for (const auto* object : { &d.objects[1], &d.objects[2] })
    {
        // The runs in the root use ids 1 to 7, 11 to 17 and 21 to 27, so a window of seven ids
        // picks out exactly one run and leaves out the reference (8) and the nested object (20).
        for (const auto firstId : object == &d.objects[1] ? std::vector<std::int32_t> { 1, 11, 21 } : std::vector<std::int32_t> { 31 })
        {
            std::vector<BwValue> values;
            for (const auto& field : d.fieldsOf (*object))
                if (field.fieldId >= firstId && field.fieldId < firstId + 7)
                    values.push_back (field.value);

            ASSERT_EQ (values.size(), 7u) << firstId;
            EXPECT_EQ (values[0].integer(), 255) << firstId;
            EXPECT_EQ (values[1].integer(), 65535) << firstId;
            EXPECT_EQ (values[2].integer(), -3) << firstId;
            EXPECT_EQ (values[3].integer(), -4) << firstId;
            EXPECT_EQ (values[4].kind, BwKind::boolean) << firstId;
            EXPECT_EQ (values[4].integer(), 1) << firstId;
            EXPECT_EQ (values[5].number(), -0.5) << firstId;
            EXPECT_EQ (values[6].number(), 0.125) << firstId;
        }
    }

    // Starts behind the root's class id, so the file always has a first start below the cut and
    // std::prev has an element to step back to.
    for (auto cut = streamStart + 4; cut < file.size(); ++cut)
    {
        // Finds the last start at or before the cut. With the first field id at 0x2c and its type
        // byte at 0x30, cuts from 0x2c to 0x2f all expect 0x2c, and a cut at 0x30 expects 0x30,
        // because that byte is the first one gone.
        const auto broken = std::prev (std::upper_bound (starts.begin(), starts.end(), cut));
        const auto result = read (Bytes (file.begin(), file.begin() + static_cast<std::ptrdiff_t> (cut)));
        EXPECT_EQ (result.error, "Datei endet mitten in einem Wert bei " + hexPosition (*broken)) << cut;
        EXPECT_FALSE (result.document) << cut;
    }
}

TEST (BitwigReader, DamagedNestingFailsWhereItBreaks)
{
    // Objects that hold only numbers and objects that hold other objects keep their fields
    // apart while they are read; a break on either side, or inside what they hold, reports the
    // byte where the broken value starts.
    using W = StreamWriter;
    const W w;

    struct Case
    {
        const char* what;
        Bytes root;
        // Counted from the start of the file, header included.
        std::size_t keptBytes; // 0: the whole file
        std::string error;
    };

    // In the first case the nested object's type byte 9 is at 0x36, its class id at 0x37, its
    // field id at 0x3b and its type byte at 0x3f, so the four-byte number starts at 0x40. Keeping
    // 0x42 bytes leaves two of its four bytes, and the error names 0x40. In the second case the
    // nested object ends at 0x3f, where the holder's next field id starts and is cut after two
    // bytes.
    const std::vector<Case> cases {
        { "cut in a nested number after a number of the holder",
          W::obj (7, { { 1, W::int8 (1) }, { 2, W::object (W::obj (9, { { 1, W::int32 (7) } })) } }), 0x42,
          "Datei endet mitten in einem Wert bei 0x40" },
        { "cut at the holder's next field id after its nested object",
          W::obj (7, { { 1, W::object (W::obj (9, { { 1, W::int8 (1) } })) }, { 2, W::int8 (2) } }), 0x41,
          "Datei endet mitten in einem Wert bei 0x3f" },
        { "cut in the second object of a list",
          W::obj (7, { { 1, W::objects ({ W::obj (9, { { 1, W::int8 (1) } }), W::obj (9, { { 1, W::int16 (2) } }) }) } }), 0x49,
          "Datei endet mitten in einem Wert bei 0x48" },
        { "cut in a named reference's name", W::obj (7, { { 1, w.namedReference (1, "abcdef") } }), 0x3f,
          "Datei endet mitten in einem Wert bei 0x3d" },
        { "unknown type in a map's object", W::obj (7, { { 1, w.map ({ { "k", W::obj (9, { { 1, W::typed (99) } }) } }) } }), 0,
          "unbekannter Feldtyp 99 bei 0x3f" },
        { "unknown type after a nested object", W::obj (7, { { 1, W::object (W::obj (9)) }, { 2, W::typed (12) } }), 0,
          "unbekannter Feldtyp 12 bei 0x3d" },
    };

    for (const auto& c : cases)
    {
        auto file = w.file (c.root);
        if (c.keptBytes != 0)
            file.resize (c.keptBytes);

        const auto result = read (file);
        EXPECT_EQ (result.error, c.error) << c.what;
        EXPECT_FALSE (result.document) << c.what;
    }
}

TEST (BitwigReader, AHugeCountFailsBeforeAnythingIsAllocated)
{
    // The types whose payload starts with a count. Even at one byte per element, 2000000000
    // elements exceed the 64 MiB cap set below.
    for (std::uint8_t type : { 13, 15, 23, 24, 25 })
    {
        auto file = StreamWriter {}.file (StreamWriter::obj (7, { { 1, StreamWriter::typed (type, be32 (2000000000)) } }));
        // Pads the 57-byte file with zeros to 100, so some bytes do follow the count, but far
        // fewer than it asks for.
        file.resize (100);

        // Runs in a child process, so the address space cap does not touch the other tests. Only
        // the exit code comes back: 0 for the expected error, 1 for any other result, 2 when the
        // cap could not be set.
        EXPECT_EXIT (
            {
                if (! tonvik::test::capAddressSpace (64 << 20, 2000000000))
                    std::exit (2);
                const auto result = read (file);
                std::exit (result.error == "Datei endet mitten in einem Wert bei 0x35" && ! result.document ? 0 : 1);
            },
            testing::ExitedWithCode (0), "")
            << "type " << int (type);
    }
}

// Builds from the innermost object outwards, each step wrapping the chain in field 1 of a new
// object. The result holds `objects` objects for counts of 1 and up; a count of 0 still gives one.
Bytes chainOf (int objects)
{
    auto chain = StreamWriter::obj (5);
    for (int i = 1; i < objects; ++i)
        chain = StreamWriter::obj (5, { { 1, StreamWriter::object (chain) } });
    return chain;
}

TEST (BitwigReader, ObjectsNestUpToTheDepthLimit)
{
    const StreamWriter w;
    // The limit counts steps below the root, so a limit of 400 admits 401 objects. The table then
    // has 402 entries because of the null object.
    const auto deepest = read (w.file (chainOf (tonvik::bitwig::maxObjectDepth + 1)));
    ASSERT_EQ (deepest.error, "");
    EXPECT_EQ (deepest.document->objects.size(), std::size_t (tonvik::bitwig::maxObjectDepth + 2));

    // Each level takes a class id, a field id and a type byte; the error stands after the class id.
    const auto tooDeep = read (w.file (chainOf (tonvik::bitwig::maxObjectDepth + 2)));
    // 401 full levels of 9 bytes come before the object that is too deep, and its class id adds 4:
    // 40 + 3609 + 4 = 3653, or 0xe45. The 400 and 401 are written out, so they must follow by hand
    // when maxObjectDepth changes.
    EXPECT_EQ (tooDeep.error, "Objektbaum tiefer als 400 bei " + hexPosition (streamStart + 9 * 401 + 4));
    EXPECT_FALSE (tooDeep.document);
}

TEST (BitwigReader, TheRootAndWhereTheStreamEnds)
{
    StreamWriter w;
    // A null root reads without damage but leaves nothing to return. This is an error about the
    // file as a whole, so it has no position.
    const auto nullRoot = read (w.file (StreamWriter::nullObject()));
    EXPECT_EQ (nullRoot.error, "kein Wurzelobjekt");
    EXPECT_FALSE (nullRoot.document);

    // What follows the root (the plugin archive) is left to the caller.
    const auto root = StreamWriter::obj (7, { { 1, StreamWriter::int8 (1) } });
    w.trailing = { 'P', 'K', 3, 4, 0, 0 };
    w.dataEnd = streamStart + root.size();
    const auto withArchive = read (w.file (root));
    ASSERT_EQ (withArchive.error, "");
    // The root takes 14 bytes, so objectEnd is 0x36, directly behind its end mark and before the
    // appended archive bytes.
    EXPECT_EQ (withArchive.objectEnd, streamStart + root.size());
    EXPECT_EQ (withArchive.dataEnd, withArchive.objectEnd);
}

TEST (BitwigReader, ADamagedMetaBlockKeepsTheDocumentAndTheEntriesBeforeIt)
{
    const StreamWriter w;
    auto meta = w.meta ({ { "creator", w.text ("x") }, { "revision", StreamWriter::int32 (3) } });
    const auto intact = read (w.file (StreamWriter::obj (7), meta));
    ASSERT_EQ (intact.error, "");
    ASSERT_EQ (intact.document->meta.size(), 2u);
    EXPECT_EQ (intact.document->meta[1].first, "revision");
    EXPECT_EQ (intact.document->meta[1].second.integer(), 3);

    struct Case
    {
        const char* what;
        Bytes damage;
        std::size_t entriesKept;
    };

    // Each damage stands where the marker of a third entry would be. A marker of 1 announces an
    // entry: 7 is no known marker, the second case has a valid key but an unknown value type, and
    // the last stops right after the marker. Both earlier entries must survive each time.
    const std::vector<Case> cases {
        { "unexpected marker", be32 (7), 2 },
        { "unknown value type", [&] { auto b = be32 (1); append (b, w.string ("k")); b.push_back (12); return b; }(), 2 },
        { "cut off", be32 (1), 2 },
    };

    for (const auto& c : cases)
    {
        auto damaged = meta;
        // Drops the block's four-byte end mark so that the damage directly follows the last intact
        // entry.
        damaged.resize (damaged.size() - 4);
        append (damaged, c.damage);
        const auto result = read (w.file (StreamWriter::obj (7), damaged));
        EXPECT_EQ (result.error, "") << c.what;
        ASSERT_TRUE (result.document) << c.what;
        EXPECT_EQ (result.document->meta.size(), c.entriesKept) << c.what;
    }

    auto notMeta = w.meta ({ { "creator", w.text ("x") } });
    // Changes a byte at the start of the block so that it is no longer recognised. The document
    // must still come back, just without meta entries.
    notMeta[8] = 'M';
    const auto unread = read (w.file (StreamWriter::obj (7), notMeta));
    ASSERT_TRUE (unread.document);
    EXPECT_TRUE (unread.document->meta.empty());
}

TEST (BitwigReader, NamesOfObjectsThatDoNotExistNameNoObject)
{
    // Ten objects: the root and nine in a list. A named reference may point forward to an
    // object read later, but an id past the last object must not reach a consumer.
    const StreamWriter w;
    std::vector<Bytes> nine;
    for (int i = 0; i < 9; ++i)
        nine.push_back (StreamWriter::obj (30 + i));

    // Ids 5000, 11 and -3 match no object and must become 0, while 10 is the last one in the list.
    // The list comes after the names, so 10 and 11 can only be told apart once all objects are
    // read. A plain reference differs: it fails at once when its id has not been read yet.
    const auto root = StreamWriter::obj (7, { { 1, w.namedReference (5000) },
                                              { 2, w.namedReference (10) },
                                              { 3, w.namedReference (11) },
                                              { 4, w.namedReference (-3) },
                                              { 5, StreamWriter::objects (nine) } });
    const auto result = read (w.file (root, w.meta ({ { "bad", w.namedReference (5000) }, { "good", w.namedReference (4) } })));
    ASSERT_EQ (result.error, "");
    const auto& d = *result.document;
    ASSERT_EQ (d.objects.size(), 11u);

    const auto fields = d.fieldsOf (d.objects[1]);
    ASSERT_EQ (fields.size(), 5u);
    EXPECT_EQ (fields[0].value.integer(), 0);
    EXPECT_EQ (fields[1].value.integer(), 10);
    // The list gives ids 2 to 10 to classes 30 to 38, so id 10 is class 38.
    EXPECT_EQ (d.objects[10].classId, 38);
    EXPECT_EQ (fields[2].value.integer(), 0);
    EXPECT_EQ (fields[3].value.integer(), 0);
    // Names in the meta block are held to the same object count as those in the fields.
    EXPECT_EQ (d.meta[0].second.integer(), 0);
    EXPECT_EQ (d.meta[1].second.integer(), 4);
}
} // namespace
