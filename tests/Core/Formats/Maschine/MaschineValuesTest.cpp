/*
 * Checks the readers for Maschine's number, text, name, head and container encodings against bytes
 * built by hand or by the maschinebytes writer. The small cases compare decoded values, the
 * position left behind and the exact error texts. The larger ones fill buffers from fixed random
 * seeds or formulas and hold each quick search against a plain loop, comparing both the hits and
 * the work spent. A search draws on the budget of the Work its byte view points to, so tests that
 * compare costs start from a fresh Work and read its remainder before and after.
 */
#include "Core/Formats/Maschine/MaschineBytes.h"
#include "Core/Formats/Maschine/MaschineContainer.h"
#include "Core/Formats/Maschine/MaschineValues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <set>

using namespace tonvik::maschine;
using maschinebytes::ByteList;

namespace
{
// Lets byte tables be written as plain ints: a braced list of values such as 0xFF would be a
// narrowing error for a signed byte type, and each value is cut to eight bits here.
ByteList raw (std::initializer_list<int> values)
{
    ByteList bytes;
    for (const auto v : values)
        bytes.push_back (static_cast<std::uint8_t> (v));
    return bytes;
}

// Hands over only a pointer and a length, so the list has to outlive the view. A temporary list,
// as in `view (raw ({ 0x80 }))`, lasts until the end of the full expression, which is why such
// views are used up within one statement.
tonvik::maschine::Bytes view (const ByteList& bytes) { return { bytes.data(), bytes.size() }; }

// Turns a thrown Unreadable into its text so that it can be compared like a value. A call that
// does not throw gives "no error", which fails the comparison; exceptions of other types pass
// through and fail the test.
std::string message (const std::function<void()>& run)
{
    try
    {
        run();
    }
    catch (const Unreadable& error)
    {
        return error.what();
    }
    return "no error";
}
} // namespace

TEST (MaschineValues, NumbersDecodeAsPrintedAndTheWriterAgrees)
{
    struct Case
    {
        ByteList bytes;
        // Empty where the bytes must be refused. The size byte is signed: its amount is the count
        // of little-endian bytes that follow and its sign is the number's, so FF 05 is -5 and 02
        // 2C 01 is 0x012C = 300.
        std::optional<std::int64_t> value;
    };
    const std::vector<Case> cases {
        { raw ({ 0x00 }), 0 },
        { raw ({ 0x01, 0x05 }), 5 },
        { raw ({ 0xFF, 0x05 }), -5 },
        { raw ({ 0x02, 0x2C, 0x01 }), 300 },
        { raw ({ 0x02, 0x05, 0x00 }), 5 },
        { raw ({ 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }), std::nullopt },
        { raw ({ 0x09, 0, 0, 0, 0, 0, 0, 0, 0, 0 }), std::nullopt },
        { raw ({ 0x80 }), std::nullopt },
        { raw ({ 0x02, 0x2C }), std::nullopt },
        { raw ({ 0x07, 1, 2, 3, 4, 5, 6, 0x7F }), 0x7F060504030201 },
        { raw ({ 0xF8, 1, 2, 3, 4, 5, 6, 7, 0x7F }), -0x7F07060504030201 },
    };
    for (const auto& c : cases)
    {
        // A value no case can produce as an end position, so a refused number can be shown to
        // leave `next` untouched.
        std::uint64_t next = 99;
        EXPECT_EQ (numberAt (view (c.bytes), 0, next), c.value);
        EXPECT_EQ (next, c.value ? c.bytes.size() : 99u);
        if (c.value)
        {
            // The same with bytes behind the number, which are not part of it.
            auto followed = c.bytes;
            followed.insert (followed.end(), 9, 0xEE);
            EXPECT_EQ (numberAt (view (followed), 0, next), c.value);
            EXPECT_EQ (next, c.bytes.size());
        }
        // Leaves out the three-byte cases because 02 05 00 is a padded 5: it must be read, but the
        // writer gives the short form 01 05. The other one, 300, is checked on its own below.
        if (c.value && c.bytes.size() != 3)
        {
            ByteList written;
            maschinebytes::putNumber (written, *c.value);
            EXPECT_EQ (written, c.bytes);
        }
    }
    // The values sit on both sides of the points where one more byte is needed: 255 takes two
    // bytes with its size byte, 256 takes three, and (1 << 56) - 1 takes eight where 1 << 56 takes
    // nine.
    for (const std::int64_t value : { std::int64_t { -5 }, std::int64_t { 0 }, std::int64_t { 1 }, std::int64_t { 255 }, std::int64_t { 256 },
                                      std::int64_t { 65535 }, std::int64_t { 65536 }, (std::int64_t { 1 } << 56) - 1, std::int64_t { 1 } << 56,
                                      std::numeric_limits<std::int64_t>::max() })
        EXPECT_EQ (encodedSize (value), encoded (value).size()) << value;
    // Zero is a lone size byte of 0, so its text has length one and is not empty.
    EXPECT_EQ (encoded (0), std::string (1, '\0'));
    EXPECT_EQ (encoded (300), std::string ("\x02\x2C\x01", 3));
    EXPECT_EQ (encoded (255), std::string ("\x01\xFF", 2));
    ByteList written;
    maschinebytes::putNumber (written, 255);
    EXPECT_EQ (written, raw ({ 0x01, 0xFF }));
}

TEST (MaschineValues, ANumberReadsTheSameWithOrWithoutRoomBehindIt)
{
    // With nine bytes left a number is read by one load; the shortest buffer for it goes byte by
    // byte. Every size byte, with the bytes behind it all 0x7F, all 0xFF or counting up.
    for (int sizeByte = 0; sizeByte < 256; ++sizeByte)
        for (const std::uint8_t fill : { 0x7F, 0xFF, 0x00 })
        {
            ByteList bytes { static_cast<std::uint8_t> (sizeByte) };
            for (int i = 1; i <= 8; ++i)
                bytes.push_back (static_cast<std::uint8_t> (fill == 0 ? i : fill));
            // The cast makes the size byte signed, and std::abs then works on an int, so 0x80
            // gives 128 rather than overflowing.
            const auto count = static_cast<std::size_t> (std::abs (static_cast<std::int8_t> (sizeByte)));
            // Cuts the buffer right behind the number, at nine bytes at most. Size byte 0x02 keeps
            // three bytes; 0x80 claims 128 and keeps nine, and must be judged the same once more
            // bytes follow.
            const ByteList exact (bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t> (std::min<std::size_t> (count + 1, 9)));
            auto roomy = exact;
            roomy.insert (roomy.end(), 9, 0xEE);
            std::uint64_t nextExact = 99, nextRoomy = 99;
            const auto expected = numberAt (view (exact), 0, nextExact);
            EXPECT_EQ (numberAt (view (roomy), 0, nextRoomy), expected) << "size byte " << sizeByte << ", fill " << int (fill);
            EXPECT_EQ (nextRoomy, nextExact) << "size byte " << sizeByte;
        }
}

TEST (MaschineValues, CursorErrorsNameWhatAndWhere)
{
    ByteList bytes (40, 0);
    bytes.push_back (0x01);
    bytes.push_back (0x02);
    // Starts at 40 rather than 0 so that the error has to carry the real position. The number
    // there is 2, and a failed expect must leave the cursor in front of it.
    Cursor cursor (view (bytes), 40);
    EXPECT_EQ (message ([&] { cursor.expect (1); }), "expected 1 at 40");
    EXPECT_EQ (cursor.pos, 40u);
    EXPECT_EQ (message ([&] { Cursor (view (raw ({ 0x80 })), 0).number(); }), "invalid number at 0");

    const auto exact = raw ({ 0x01, 0x02, 'a', 'b' });
    Cursor text (view (exact), 0);
    EXPECT_EQ (text.text(), "ab");
    // Claims three bytes of text where two are left. The error names position 0, where the length
    // starts, not the place where the bytes run out.
    const auto over = raw ({ 0x01, 0x03, 'a', 'b' });
    EXPECT_EQ (message ([&] { Cursor (view (over), 0).text(); }), "invalid text length at 0");
    EXPECT_EQ (message ([&] { Cursor (view (raw ({ 1, 2, 3 })), 0).float32(); }), "float past the end of the archive");
    EXPECT_EQ (message ([&] { Cursor (view (raw ({})), 0).byte(); }), "byte past the end of the archive");
}

TEST (MaschineValues, NamedTextsNeedTheirObjectNumbers)
{
    // Builds a name as the reader wants it: object number k, a zero byte for newer versions, the
    // text, then the number of the next object. Both `zero` and `after` can be set wrongly to see
    // the name refused.
    auto named = [] (std::int64_t k, bool zero, const std::string& text, std::int64_t after)
    {
        ByteList bytes;
        maschinebytes::putNumber (bytes, k);
        if (zero)
            bytes.push_back (0);
        maschinebytes::putText (bytes, text);
        maschinebytes::putNumber (bytes, after);
        return bytes;
    };
    std::uint64_t next = 0;
    std::int64_t k = 0;
    const auto good = named (7, true, "Kick", 8);
    EXPECT_EQ (namedTextAt (view (good), 0, 20, next, k), "Kick");
    EXPECT_EQ (k, 7);
    // The position returned is that of the following object number, not the one behind it: 8 is
    // written as 01 08, hence two bytes before the end.
    EXPECT_EQ (next, good.size() - 2);
    // Version 12 takes the name without the zero byte, while the same bytes are refused for
    // version 20 in the next check.
    EXPECT_EQ (namedTextAt (view (named (7, false, "Kick", 8)), 0, 12, next, k), "Kick");
    EXPECT_FALSE (namedTextAt (view (named (7, false, "Kick", 8)), 0, 20, next, k));
    EXPECT_FALSE (namedTextAt (view (named (7, true, "Kick", 9)), 0, 20, next, k));
    // The limit counts bytes and includes 1024. The last two checks show that the text must be
    // valid UTF-8 as well: C3 alone is a cut sequence, C3 A4 a whole character.
    EXPECT_FALSE (namedTextAt (view (named (7, true, std::string (1025, 'a'), 8)), 0, 20, next, k));
    EXPECT_TRUE (namedTextAt (view (named (7, true, std::string (1024, 'a'), 8)), 0, 20, next, k));
    EXPECT_FALSE (namedTextAt (view (named (7, true, "\xC3", 8)), 0, 20, next, k));
    EXPECT_TRUE (namedTextAt (view (named (7, true, "\xC3\xA4", 8)), 0, 20, next, k));
}

TEST (MaschineValues, TheQuickNameTestRefusesNoName)
{
    // Names of every length form amid bytes that nearly make one, up to the payload's last byte.
    std::mt19937 random (11);
    for (const int version : { 12, 20 })
    {
        ByteList bytes;
        while (bytes.size() < 30000)
        {
            if (random() % 6 == 0)
            {
                // Up to 70000, so object numbers take one, two or three bytes, and k + 1 can need
                // a byte more than k, as with 255 and 256.
                const auto k = static_cast<std::int64_t> (1 + random() % 70000);
                maschinebytes::putNumber (bytes, k);
                if (version >= 17)
                    bytes.push_back (0);
                // The long branch gives 200 to 1099 bytes, which covers lengths written in one and
                // in two bytes and some beyond the 1024 a name may have.
                const auto length = random() % 3 == 0 ? 200 + random() % 900 : 1 + random() % 20;
                maschinebytes::putText (bytes, std::string (length, static_cast<char> (32 + random() % 95)));
                maschinebytes::putNumber (bytes, k + 1);
            }
            else
                bytes.push_back (static_cast<std::uint8_t> (random() % 5 == 0 ? 32 + random() % 96 : random() % 10));
        }
        std::uint64_t names = 0;
        // The second round hides the last three bytes, so that a name may be cut off by the end of
        // the view although its bytes are still in the buffer.
        for (std::uint64_t end : { bytes.size(), bytes.size() - 3 })
            for (std::uint64_t p = 0; p < end; ++p)
            {
                const tonvik::maschine::Bytes b { bytes.data(), end };
                std::uint64_t next = 0;
                std::int64_t k = 0;
                if (namedTextAt (b, p, version, next, k))
                {
                    ++names;
                    // Checked in one direction only: the quick test may let through places that
                    // turn out to hold no name, but a refusal where namedTextAt succeeds would
                    // lose a name.
                    ASSERT_TRUE (namedTextMayStart (b, p, version)) << "version " << version << ", at " << p << " of " << end;
                }
            }
        // Without enough names found over both ends, the assertion above would pass by never being
        // reached.
        EXPECT_GT (names, 100u);
    }
}

TEST (MaschineValues, TheTextSearchFindsAndSpendsAsATryAtEverySizeByte)
{
    struct Found
    {
        std::vector<std::uint64_t> texts;
        std::uint64_t steps = 0;
    };
    // Small numbers with texts among them: lengths in one and two bytes, long ones whose tries
    // cost more, some with a control byte inside, some running past the end.
    std::mt19937 random (5);
    ByteList bytes;
    while (bytes.size() < 40000)
    {
        const auto kind = random() % 12;
        if (kind == 0)
        {
            const auto length = random() % 4 == 0 ? 256 + random() % 5000 : random() % 120;
            std::string text (length, static_cast<char> (33 + random() % 90));
            if (length > 0 && random() % 3 == 0)
                text[random() % length] = static_cast<char> (random() % 32);
            maschinebytes::putText (bytes, text);
        }
        else
            bytes.push_back (static_cast<std::uint8_t> (kind == 1 ? random() % 256 : random() % 4));
    }
    struct Search
    {
        unsigned widest;
        // `shortest` and `maxLength` bound the text in bytes; `widest` is the largest size byte
        // taken, so 1 limits a search to lengths below 256 whatever `maxLength` allows.
        std::uint64_t shortest, maxLength;
    };
    for (const auto search : { Search { 1, 1, 80 }, Search { 2, 5, 4096 }, Search { 2, 1, 300 }, Search { 1, 3, 250 },
                               Search { 2, 3, 100 }, Search { 2, 2, 5000 } })
        for (const std::uint64_t size : { bytes.size(), std::uint64_t { 9000 }, std::uint64_t { 21 } })
            for (const std::uint64_t from : { std::uint64_t { 0 }, std::uint64_t { 3 }, size / 2 })
                for (const auto end : { size, size - size / 4 })
                {
                    // The plain search tries every size byte; the quick one only where nextTextAt stops.
                    const auto run = [&] (bool quick)
                    {
                        Found found;
                        // Made anew for each run, so that the plain and the quick search start
                        // with the same budget and their spending can be compared.
                        Work work (size);
                        const auto budget = work.remaining();
                        const tonvik::maschine::Bytes b { bytes.data(), size, &work };
                        for (auto p = from; p < end; ++p)
                        {
                            if (quick)
                            {
                                // Jumps to the next place worth a try and adds to `steps` for the
                                // size bytes it passes over. The place it stops at is not yet
                                // counted; the increment below does that for both kinds of run.
                                p = nextTextAt (b, p, end, search.widest, search.shortest, search.maxLength, found.steps);
                                if (p >= end)
                                    break;
                            }
                            else if (bytes[p] < 1 || bytes[p] > search.widest)
                                continue;
                            ++found.steps;
                            std::uint64_t next = 0;
                            if (const auto text = plainTextAt (b, p, search.maxLength, next); text && text->size() >= search.shortest)
                                found.texts.push_back (p);
                        }
                        // Adds what the tries took from the budget. Only the sum is compared, so
                        // the quick search may book a skipped try as steps where the plain one
                        // spent it as work.
                        found.steps += budget - work.remaining();
                        return found;
                    };
                    const auto expected = run (false);
                    const auto found = run (true);
                    const auto where = "widest " + std::to_string (search.widest) + ", size " + std::to_string (size) + ", from "
                                       + std::to_string (from) + " to " + std::to_string (end);
                    ASSERT_EQ (found.texts, expected.texts) << where;
                    ASSERT_EQ (found.steps, expected.steps) << where;
                }
}

TEST (MaschineValues, FindAllReportsOverlapsWithOrWithoutTheIndex)
{
    const auto bytes = raw ({ 1, 1, 1, 2, 1, 1 });
    Work work (bytes.size());
    for (auto* w : { static_cast<Work*> (nullptr), &work })
    {
        const tonvik::maschine::Bytes b { bytes.data(), bytes.size(), w };
        EXPECT_EQ (findAll (b, std::string ("\x01\x01", 2), 0, 100), (std::vector<std::uint64_t> { 0, 1, 4 }));
        // The end bounds the whole match, not just its start: the match at 4 covers bytes 4 and 5
        // and would need an end of 6, so 1 is the only hit left.
        EXPECT_EQ (findAll (b, std::string ("\x01\x01", 2), 1, 5), (std::vector<std::uint64_t> { 1 }));
    }
}

TEST (MaschineValues, AWholePayloadSearchFindsAndSpendsAsAPlainScan)
{
    // A first byte rare enough to be indexed at once, one common enough that its first needles
    // are scanned for before it is indexed, and one too common for an index; each stands in the
    // payload's last bytes too, where a needle has no room behind it.
    for (const auto& [every, size] :
         { std::pair { 50, 65536 }, std::pair { 10, 65536 }, std::pair { 2, 65536 }, std::pair { 10, 65533 } })
    {
        ByteList bytes (static_cast<std::size_t> (size));
        // The filler lies between 4 and 254, so 3 stands only at multiples of `every` and in the
        // three last bytes set below. That makes the number of places for the first byte known and
        // adjustable.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t> (i % every == 0 ? 3 : (i * 7919) % 251 + 4);
        bytes[bytes.size() - 3] = 3;
        bytes[bytes.size() - 2] = 3;
        bytes[bytes.size() - 1] = 3;
        const auto plain = [&] (const std::string& needle)
        {
            std::vector<std::uint64_t> hits;
            std::uint64_t places = 0;
            // Places without room for the whole needle are neither hits nor counted. A longer
            // needle can thus have fewer places, which is why the count is taken again for the
            // four-byte needles below.
            for (std::uint64_t p = 0; p + needle.size() <= bytes.size(); ++p)
                if (bytes[p] == 3)
                {
                    ++places;
                    if (std::memcmp (bytes.data() + p, needle.data(), needle.size()) == 0)
                        hits.push_back (p);
                }
            return std::make_pair (hits, places);
        };

        // A search costs a sixteenth of the payload and a step for each place of its first byte
        // with room behind it; a needle searched again costs nothing.
        const auto places = plain (std::string ("\x03\x00\x00", 3)).second;
        Work work (bytes.size());
        const tonvik::maschine::Bytes b { bytes.data(), bytes.size(), &work };
        // First, while a common byte is still scanned for: a needle that ends with the payload.
        const std::string last (reinterpret_cast<const char*> (bytes.data() + bytes.size() - 3), 3);
        EXPECT_EQ (findAll (b, last, 0, bytes.size()), plain (last).first) << "every " << every;
        // Holds `last` from the start, since its search is already paid for and a second one is
        // expected to cost nothing.
        std::set<std::string> searched { last };
        for (std::size_t p = 0; p < 200 * static_cast<std::size_t> (every); p += static_cast<std::size_t> (every) * 10)
        {
            const std::string needle (reinterpret_cast<const char*> (bytes.data() + p), 3);
            const auto before = work.remaining();
            const bool searchedBefore = ! searched.insert (needle).second;
            EXPECT_EQ (findAll (b, needle, 0, bytes.size()), plain (needle).first) << "every " << every << ", at " << p;
            // With a 3 at each 50th of 65536 bytes there are 1311 such places plus the one at
            // 65533, so a new needle costs 4096 + 1 + 1312 = 5409. For 65533 bytes the sixteenth
            // is rounded down to 4095.
            EXPECT_EQ (before - work.remaining(), searchedBefore ? 0 : bytes.size() / 16 + 1 + places) << "every " << every << ", at " << p;
        }
        // Other needles until the budget ends: exactly at the search it cannot pay for.
        for (int k = 0;; ++k)
        {
            // Ends in 1, a byte the payload never holds, so there are no hits. Counting k through
            // the two middle bytes keeps the needles different, so none is free as a repeat.
            const std::string needle { '\x03', static_cast<char> (k), static_cast<char> (k >> 8), '\x01' };
            // A remainder equal to the cost still pays for the search. As each new needle costs
            // something, the budget does run out and the loop reaches its break.
            if (work.remaining() >= bytes.size() / 16 + 1 + plain (needle).second)
                ASSERT_NO_THROW (findAll (b, needle, 0, bytes.size())) << "every " << every << ", needle " << k;
            else
            {
                EXPECT_THROW (findAll (b, needle, 0, bytes.size()), OutOfWork) << "every " << every;
                break;
            }
        }
    }
}

TEST (MaschineValues, HeadsOfBothGenerations)
{
    for (const int version : { 10, 12, 17, 18, 19, 20 })
    {
        // The denominator goes in as a power of two, so 3 is read back as 8. 97.5 is exact in a
        // float, which allows the plain comparison with the double.
        const auto bytes = maschinebytes::head (version, 97.5f, 7, 3);
        const auto head = readHead (view (bytes));
        EXPECT_EQ (head.archiveVersion, version);
        EXPECT_EQ (head.tempo, 97.5);
        EXPECT_EQ (head.numerator, 7);
        EXPECT_EQ (head.denominator, 8);
    }
    // A denominator exponent of 6 is no error: the head is still read, and a numerator of 0 tells
    // that it has no usable time signature.
    EXPECT_EQ (readHead (view (maschinebytes::head (20, 120, 4, 6))).numerator, 0);
    for (const int version : { 11, 13, 21 })
        EXPECT_EQ (message ([&] { readHead (view (maschinebytes::head (version, 120, 4, 2))); }), "version");
    for (const float tempo : { 0.0f, 1000.0f })
        EXPECT_EQ (message ([&] { readHead (view (maschinebytes::head (20, tempo, 4, 2))); }), "Tempo");
}

TEST (MaschineContainer, FindsThePayloadAndItsVersion)
{
    const auto payload = raw ({ 9, 8, 7 });
    const auto file = maschinebytes::container (payload, "2.1");
    const auto container = readContainer (file.data(), file.size());
    // Has to stop the test on failure, as the offset is used as an index right after.
    ASSERT_EQ (container.error, "");
    EXPECT_EQ (container.size, 3u);
    EXPECT_EQ (file[container.offset], 9);
    EXPECT_EQ (container.version, "2.1");

    // A damaged version text costs only the version. The payload stays readable, so the error
    // remains empty.
    auto badUnit = maschinebytes::container (payload, "2.1");
    badUnit[278 + 9 + 1] = 1; // high byte of the first code unit
    EXPECT_EQ (readContainer (badUnit.data(), badUnit.size()).version, "");
    EXPECT_EQ (readContainer (badUnit.data(), badUnit.size()).error, "");
}

TEST (MaschineContainer, RefusesWithTheTwoTexts)
{
    // Sixteen bytes whose length field agrees with the buffer and which carry the expected mark,
    // but with nothing behind them. That counts as corrupt, while a wrong mark or plain junk is
    // not taken for a project at all.
    ByteList sixteen;
    maschinebytes::putU (sixteen, 16, 8);
    maschinebytes::putU (sixteen, 1, 4);
    maschinebytes::putRaw (sixteen, "hsin");
    EXPECT_EQ (readContainer (sixteen.data(), sixteen.size()).error, "corrupt Maschine container");
    const auto wrongMark = maschinebytes::container (raw ({ 1 }), "1", "2SAMJORQ");
    EXPECT_EQ (readContainer (wrongMark.data(), wrongMark.size()).error, "not a Maschine project");
    const auto junk = raw ({ 1, 2, 3 });
    EXPECT_EQ (readContainer (junk.data(), junk.size()).error, "not a Maschine project");
    auto file = maschinebytes::container (raw ({ 1, 2 }), "1");
    for (std::size_t cut = 16; cut < file.size(); cut += 7)
    {
        auto shorter = ByteList (file.begin(), file.begin() + static_cast<std::ptrdiff_t> (cut));
        maschinebytes::putU (shorter, 0, 0);
        // Writes the shortened length into the eight-byte length field, low byte first: a cut at
        // 23 gives 0x17 and seven zeros. Otherwise the mismatch alone could cause the refusal, and
        // the checks further in would not be reached.
        for (int i = 0; i < 8; ++i)
            shorter[static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (cut >> (8 * i));
        EXPECT_NE (readContainer (shorter.data(), shorter.size()).error, "") << cut;
    }
}
