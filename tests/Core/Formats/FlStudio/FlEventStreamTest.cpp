/*
 * Checks the lowest layer of the FL Studio import: cutting a file into events, and the small rules
 * that later steps build on, such as versions, record sizes, names, beats and the creation date.
 * The inputs are built byte by byte, so that expected offsets can be counted by hand: 14 bytes of
 * header, then FLdt with its 4-byte length, and events from byte 22 on. A read gives either a
 * document or an error text. Errors inside the stream name the byte and the number of the event at
 * fault, so the exact texts are part of what is tested.
 */
#include "Core/Formats/FlStudio/FlCreatedDate.h"
#include "Core/Formats/FlStudio/FlEventStream.h"
#include "Core/Formats/FlStudio/FlFields.h"
#include "Core/Formats/FlStudio/FlVersionRules.h"
#include "FlpBytes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace
{
using namespace tonvik::test;
using tonvik::FlEvent;

tonvik::FlReadResult read (const Bytes& bytes)
{
    return tonvik::readFlStudio (bytes.data(), bytes.size());
}

/** A file whose stream is exactly `stream`, with `after` behind it. */
Bytes withStream (const Bytes& stream, const Bytes& after = {})
{
    return Flp().raw (stream).bytes() + after;
}

TEST (FlEventStream, RefusalsSayWhatAndWhere)
{
    // Each copy breaks one place in a file with an empty stream: byte 4 is the low byte of the
    // header length, byte 14 the first letter of FLdt, byte 18 the low byte of the stream length.
    // Cutting at 14 leaves the header alone, which must give the same error as a wrong FLdt.
    auto badLength = Flp().bytes();
    badLength[4] = 7;
    auto noData = Flp().bytes();
    noData[14] = 'X';
    auto shortStream = Flp().bytes();
    shortStream[18] = 5;
    auto headerOnly = Flp().bytes();
    headerOnly.resize (14);

    // The position is the start of the failing event. In { 0x10, 1, 0xC0 } the first event takes
    // bytes 22 and 23, so the text id stands at byte 24 as event 1. In a length number a set top
    // bit means that another byte follows: two bytes 0x80 run out of stream, while five of them in
    // a row are refused as too long.
    const std::pair<Bytes, std::string> cases[] {
        { Bytes (13, 0), "zu kurz fuer den Kopf: 13 Byte" },
        { bytesOf ("NoFL") + Bytes (18, 0), "kein FLhd am Anfang" },
        { badLength, "Kopflaenge ist 7, erwartet 6" },
        { headerOnly, "kein FLdt hinter dem Kopf (Byte 14, Ereignis 0)" },
        { noData, "kein FLdt hinter dem Kopf (Byte 14, Ereignis 0)" },
        { shortStream, "FLdt nennt 5 Byte, die Datei hat nur noch 0 Byte" },
        // A text id as the last byte of the stream has no room for its length.
        { withStream ({ 0x10, 1, 0xC0 }), "die Laengenzahl laeuft ueber das Stromende hinaus (Byte 24, Ereignis 1)" },
        { withStream ({ 0xC0, 0x80, 0x80 }), "die Laengenzahl laeuft ueber das Stromende hinaus (Byte 22, Ereignis 0)" },
        { withStream ({ 0xC0, 0x80, 0x80, 0x80, 0x80, 0x80, 0 }), "die Laengenzahl ist unplausibel lang (Byte 22, Ereignis 0)" },
        // 0xAC carries three bytes, not four.
        { withStream ({ 0x10, 1, 0xAC, 1, 2 }), "Ereignis 0xac will 3 Byte, es sind nur noch 2 Byte (Byte 24, Ereignis 1)" },
        { withStream ({ 0xC1, 5, 'a' }), "Ereignis 0xc1 will 5 Byte, es sind nur noch 1 Byte (Byte 22, Ereignis 0)" },
    };
    for (const auto& [bytes, error] : cases)
    {
        const auto result = read (bytes);
        EXPECT_EQ (result.error, error);
        EXPECT_FALSE (result.document) << error;
    }
    // A null pointer counts as an empty file whatever size comes with it, so the text says 0 and
    // not 100.
    EXPECT_EQ (tonvik::readFlStudio (nullptr, 100).error, "zu kurz fuer den Kopf: 0 Byte");
}

/** Zeroed bytes between events parse as events 0 with value 0 (a channel switched off), and
    inside a record list as records of zeros; a few of the former and short runs in the latter
    are what saved files hold. */
TEST (FlEventStream, ZeroedStretchesAreRefusedAsDamage)
{
    // The version event fills bytes 22 to 35: id, length, and 12 bytes of text with its closing
    // zero. The first zeroed event therefore starts at byte 36 as event 1, where the errors below
    // point.
    const auto channelOff = [] (int count) {
        Flp flp;
        flp.version ("20.8.4.2576");
        for (int i = 0; i < count; ++i)
            flp.event (0, 0);
        return flp;
    };
    // The bytes of value 1 on both sides keep the run at exactly `zeros` bytes. Event 65 takes
    // three bytes from 36 on, so the note list starts at byte 39 as event 2.
    const auto notes = [] (std::size_t zeros) {
        return Flp().version ("20.8.4.2576").event (65, 1).data (224, Bytes (8, 1) + Bytes (zeros, 0) + Bytes (16, 1)).event (64, 0).bytes();
    };
    struct Case
    {
        std::string what;
        Bytes bytes;
        std::string error;
    };
    // Three zeroed events pass and four do not, yet a single one is refused when the stream ends
    // with it. With an odd zero at the end, three events fill bytes 36 to 41 and the id at byte 42
    // has no value left, so the error for a short event is given instead.
    const Case cases[] {
        { "three switched-off channels in a row", channelOff (3).event (64, 0).bytes(), "" },
        { "four in a row", channelOff (4).event (64, 0).bytes(), "nur Nullbytes statt Ereignissen, die Datei ist beschaedigt (Byte 36, Ereignis 1)" },
        { "a stream that ends in one", channelOff (1).bytes(), "nur Nullbytes statt Ereignissen, die Datei ist beschaedigt (Byte 36, Ereignis 1)" },
        { "an odd zeroed tail", channelOff (3).raw ({ 0 }).bytes(), "Ereignis 0x00 will 1 Byte, es sind nur noch 0 Byte (Byte 42, Ereignis 4)" },
        { "a switched-off channel among other events", channelOff (1).event (64, 0).event (0, 0).event (21, 0).bytes(), "" },
        { "255 zero bytes in a note list", notes (255), "" },
        { "256 zero bytes in a note list", notes (256), "Ereignis 0xe0 haelt Nullbytes statt Saetzen, die Datei ist beschaedigt (Byte 39, Ereignis 2)" },
        { "a zeroed mixer parameter list", Flp().version ("20.8.4.2576").data (225, Bytes (4096, 0)).event (64, 0).bytes(),
          "Ereignis 0xe1 haelt Nullbytes statt Saetzen, die Datei ist beschaedigt (Byte 36, Ereignis 1)" },
        // Plugin states and routing hold long runs of zeros of their own.
        { "a plugin state of zeros", Flp().version ("20.8.4.2576").data (213, Bytes (4096, 0)).data (235, Bytes (127, 0)).event (64, 0).bytes(), "" },
    };
    for (const auto& c : cases)
    {
        const auto result = read (c.bytes);
        EXPECT_EQ (result.error, c.error) << c.what;
        EXPECT_EQ (result.document.has_value(), c.error.empty()) << c.what;
    }
}

// FL Studio's events run to the end of the file: a stated length that falls short of it is read
// past where the events go on to the end, and what follows a stream that ends where it says is
// counted, never dropped without a word.
TEST (FlEventStream, AStatedLengthShorterThanTheFileLosesNothingUnsaid)
{
    const auto events = Flp().version ("20.8.4.2576").event (66, 140).text (192, "Kick").event (64, 2).bytes();
    // Writes `length` over the four bytes at 18, lowest byte first, and puts `after` behind the
    // events. The events stay the same, so the cases differ in the stated length and the tail
    // alone.
    const auto statedAs = [&events] (std::uint32_t length, const Bytes& after = {})
    {
        auto bytes = events + after;
        for (int i = 0; i < 4; ++i)
            bytes[18 + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (length >> (8 * i));
        return bytes;
    };
    const auto streamLength = static_cast<std::uint32_t> (events.size() - 22);
    const struct
    {
        const char* what;
        Bytes bytes;
        std::size_t eventCount;
        // 14 is the length of the version event alone. When the bytes behind the stated end parse
        // up to the end of the file, all 4 events are kept and `shortBy` holds the difference.
        // With 0xC0 0xFF as tail they do not parse, so reading keeps to the stated end: 1 event,
        // and the remaining streamLength - 14 + 2 bytes count as not read.
        std::uint64_t shortBy, notRead;
    } cases[] = {
        { "a length that fits", statedAs (streamLength), 4, 0, 0 },
        { "a length cut to the first event", statedAs (14), 4, streamLength - 14u, 0 },
        { "no length at all", statedAs (0), 4, streamLength, 0 },
        { "bytes after the stream that hold no events", statedAs (streamLength, { 0xC0, 0xFF }), 4, 0, 2 },
        { "a short length before bytes that hold no events", statedAs (14, { 0xC0, 0xFF }), 1, 0, streamLength - 14u + 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto result = read (c.bytes);
        ASSERT_TRUE (result.document) << result.error;
        EXPECT_EQ (result.document->events.size(), c.eventCount);
        EXPECT_EQ (result.document->version.text, "20.8.4.2576");
        EXPECT_EQ (result.document->streamLengthShortBy, c.shortBy);
        EXPECT_EQ (result.document->bytesAfterStream, c.notRead);
    }
    // A short length whose stream ends inside an event, before bytes that hold none, is refused.
    EXPECT_FALSE (read (statedAs (15, { 0xC0, 0xFF })).document);
}

TEST (FlEventStream, EventsKeepTheirPlaceValueAndSize)
{
    // A five-byte length prefix is as long as one may be; bytes after the stream are not read.
    const auto bytes = withStream ({ 0x05, 0x81, 0x40, 0x34, 0x12, 0x80, 0x01, 0x02, 0x03, 0x04, 0xAC, 0x0A, 0x0B, 0x0C,
                                     0xC2, 0x82, 0x80, 0x80, 0x80, 0x00, 'h', 'i' },
                                   { 0xC0, 0xFF });
    const auto result = read (bytes);
    ASSERT_TRUE (result.document) << result.error;
    const auto& events = result.document->events;
    // Id, value, offset of the payload and its size. Numbers are stored lowest byte first, so 0x34
    // 0x12 is 0x1234. Event 194 has its id at byte 36 and five length bytes from 37 to 41, so its
    // text starts at 42; its value stays 0 because the payload is found by offset and size.
    const std::vector<FlEvent> expected {
        { 5, 0x81, 23, 1 }, { 64, 0x1234, 25, 2 }, { 128, 0x04030201, 28, 4 }, { 172, 0x0C0B0A, 33, 3 }, { 194, 0, 42, 2 },
    };
    EXPECT_EQ (events, expected);
    EXPECT_EQ (result.document->bytesAfterStream, 2u);
    EXPECT_EQ (result.document->streamLengthShortBy, 0u);
    EXPECT_EQ (result.document->ppq, 96u);
    EXPECT_EQ (result.document->all (64).size(), 1u);
    // `first` points into the document's own list and not at a copy, so the pointer must not
    // outlive the document.
    EXPECT_EQ (result.document->first (194), &events[4]);
    EXPECT_EQ (result.document->first (7), nullptr);

    // A stream without events is still a readable file with a default version. It is the gathering
    // step that refuses a file without a version.
    const auto empty = read (Flp().bytes());
    ASSERT_TRUE (empty.document);
    EXPECT_TRUE (empty.document->events.empty());
    EXPECT_EQ (empty.document->version, tonvik::FlVersion());
}

TEST (FlEventStream, TheFirstVersionTextThatIsNotEmptyCounts)
{
    // The first text begins with a zero byte and counts as empty, although a 9 follows. The search
    // goes on to the second text, and the third no longer matters.
    const auto result = read (Flp().raw ({ 199, 2, 0, '9' }).version ("20.8.4.2576").version ("21.0").bytes());
    ASSERT_TRUE (result.document);
    EXPECT_EQ (result.document->version, (tonvik::FlVersion { "20.8.4.2576", 20, 8, 4, 2576 }));

    struct Case
    {
        std::string text;
        tonvik::FlVersion version;
    };
    // Up to four numbers are split at the dots, and missing or empty ones are 0: "20..8" gives 20,
    // 0, 8, 0. A fifth number, a leading dot, other characters or a number too large for an int
    // leave all four at 0, while the text itself is kept.
    const Case cases[] {
        { "21.0", { "21.0", 21, 0, 0, 0 } },
        { "20..8", { "20..8", 20, 0, 8, 0 } },
        { "1.2.3.4.5", { "1.2.3.4.5" } },
        { ".20.8", { ".20.8" } },
        { "20.8 beta", { "20.8 beta" } },
        { "99999999999.1", { "99999999999.1" } },
        { "", {} },
    };
    for (const auto& [text, version] : cases)
        EXPECT_EQ (tonvik::splitFlVersion (text), version) << text;
}

TEST (FlEventStream, VersionDecidesRecordSizesAndTextMode)
{
    struct Case
    {
        int major, minor;
        std::uint32_t note, clip;
        bool ascii;
    };
    // Size 0 means that no size is known, as for a missing version or for the playlist of 26.0.
    // The cases stand on both sides of a change: from 8.9 to 9.0 notes grow from 20 to 24 bytes,
    // and from 11.4 to 11.5 texts stop being ASCII.
    const Case cases[] {
        { 0, 0, 0, 0, false },  { 1, 0, 20, 28, true },  { 8, 9, 20, 28, true },  { 9, 0, 24, 32, true },
        { 11, 4, 24, 32, true }, { 11, 5, 24, 32, false }, { 20, 8, 24, 32, false }, { 21, 0, 24, 60, false },
        { 24, 1, 24, 60, false }, { 25, 0, 24, 80, false }, { 26, 0, 24, 0, false },  { 26, 1, 24, 88, false },
        { 27, 0, 24, 88, false },
    };
    for (const auto& c : cases)
    {
        const tonvik::FlVersion version { "", c.major, c.minor, 0, 0 };
        EXPECT_EQ (tonvik::flNoteRecordSize (version), c.note) << c.major << "." << c.minor;
        EXPECT_EQ (tonvik::flClipRecordSize (version), c.clip) << c.major << "." << c.minor;
        EXPECT_EQ (tonvik::flTextIsAscii (version), c.ascii) << c.major << "." << c.minor;
    }
}

TEST (FlEventStream, PlaylistSizeFromTheData)
{
    // Repeats one playlist item, each copy padded with zeros to `size`, so that 20480 comes back
    // at the same place in every record.
    const auto records = [] (std::size_t size, int count)
    {
        Bytes data;
        for (int i = 0; i < count; ++i)
        {
            auto record = flItem (0, 20480, 20481, 96);
            record.resize (size, 0);
            appendBytes (data, record);
        }
        return data;
    };
    const auto sized = [] (const Bytes& data) { return tonvik::flClipSizeBySignature (data.data(), data.size()); };
    // The length and the signature decide together. 120 bytes are a multiple of 60 but not of 32,
    // and 88 bytes are a multiple of neither, so even a single record can be told by its length.
    EXPECT_EQ (sized (records (32, 3)), 32u);
    EXPECT_EQ (sized (records (60, 2)), 60u);
    EXPECT_EQ (sized (records (88, 1)), 88u);
    EXPECT_EQ (sized (records (132, 1)), 0u) << "longer than any candidate";
    EXPECT_EQ (sized (Bytes (28, 0)), 0u) << "shorter than 32 bytes";
    auto broken = records (60, 3);
    // Byte 65 is byte 5 of the second record and holds the high byte of 20480, which is 0x5000.
    // The other two records still match, and that must not be enough.
    broken[65] = 0;
    EXPECT_EQ (sized (broken), 0u) << "the second record lacks the signature";
}

TEST (FlEventStream, Names)
{
    struct Case
    {
        Bytes field;
        bool ascii;
        std::string name, error;
    };
    // The explicit length 9 keeps the zero inside the literal. A name ends at its first zero, in
    // UTF-16 at the first zero unit, and a single byte left over is dropped: five bytes give "od".
    // A byte above ASCII, a tab or a surrogate pair gives no name at all, but an error with the
    // bytes in hex.
    const Case cases[] {
        { bytesOf (std::string_view ("Kick\0junk", 9)), true, "Kick", "" },
        { { 'C', 'a', 'f', 0xE9 }, true, "", "Bytes 436166e9" },
        { { 'a', 0x09 }, true, "", "Bytes 6109" },
        { { 'B', 0, 0xE9, 0, 0xAC, 0x20, 0, 0, 'x', 0 }, false, "B\xC3\xA9\xE2\x82\xAC", "" },
        { { 'o', 0, 'd', 0, 'd' }, false, "od", "" },
        { { 0x3D, 0xD8, 0x00, 0xDE }, false, "", "Bytes 3dd800de" },
        // The hex of a long field stops after 24 bytes.
        { Bytes (30, 1), true, "", "Bytes 010101010101010101010101010101010101010101010101" },
    };
    for (const auto& c : cases)
    {
        // A new string for each case keeps the error of one from showing up in the next.
        std::string error;
        EXPECT_EQ (tonvik::flstudio::readName (c.field.data(), c.field.size(), c.ascii, error), c.name);
        EXPECT_EQ (error, c.error);
    }
}

TEST (FlEventStream, TicksToBeatsAndTallies)
{
    EXPECT_EQ (tonvik::flTicksToBeats (48, 96), "0.5");
    EXPECT_EQ (tonvik::flTicksToBeats (0, 96), "0");
    // A resolution of 0 would mean a division by zero, so there is no answer instead of a number.
    EXPECT_EQ (tonvik::flTicksToBeats (96, 0), std::nullopt);

    tonvik::flstudio::Tally tally;
    for (const auto* key : { "b", "a", "b", "b" })
        tonvik::flstudio::countUp (tally, key);
    // "b" stands before "a", so the entries are not sorted by key.
    const decltype (tally.entries) expected { { "b", 3 }, { "a", 1 } };
    EXPECT_EQ (tally.entries, expected);
}

TEST (FlEventStream, CreationDate)
{
    // Event 237 keeps the date as a double that counts days, in which 1970-01-01 is day 25569. Its
    // bit pattern fills the first 8 bytes. A size of 15 leaves that number whole, so the refusal
    // then comes from the length alone.
    const auto withDate = [] (double days, std::size_t size = 16)
    {
        Bytes data;
        put64 (data, std::bit_cast<std::uint64_t> (days));
        data.resize (size, 0);
        return Flp().data (237, data).bytes();
    };
    // 2020-03-13 17:21:15 UTC.
    const double days = 25569.0 + 1584120075.0 / 86400.0;
    struct Case
    {
        Bytes file;
        std::int64_t latest;
        tonvik::Value<tonvik::FileDate> date;
    };
    using D = tonvik::Value<tonvik::FileDate>;
    // `latest` is inclusive: the same second passes, one second less refuses the date. 1e300 must
    // be refused before it is turned into whole seconds, as no 64-bit integer can hold it. NaN
    // fails every ordered comparison, so a plain test for 0 or less would let it through.
    const Case cases[] {
        { withDate (days), 1584120075, D::of ({ 1584120075, 0 }) },
        { withDate (days), 1584120074, D::none ("Anlegedatum nach dem Dateidatum") },
        { withDate (1e300), 1584120075, D::none ("Anlegedatum nach dem Dateidatum") },
        { withDate (days, 15), 1584120075, D::none ("Ereignis 0xED zu kurz") },
        { withDate (0), 1584120075, D::none ("Anlegedatum leer") },
        { withDate (-1), 1584120075, D::none ("Anlegedatum leer") },
        { withDate (std::numeric_limits<double>::quiet_NaN()), 1584120075, D::none ("Anlegedatum leer") },
        { Flp().bytes(), 1584120075, D::none ("kein Ereignis 0xED") },
    };
    for (const auto& c : cases)
    {
        const auto result = read (c.file);
        ASSERT_TRUE (result.document);
        EXPECT_EQ (tonvik::flCreatedDate (*result.document, c.file.data(), c.file.size(), c.latest), c.date) << c.date.reason;
    }
}
} // namespace
