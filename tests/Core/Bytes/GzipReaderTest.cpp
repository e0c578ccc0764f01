/*
 * Builds gzip files in memory, runs them through unpackGzip and compares the bytes or the error
 * text that comes back. The fixture builder takes overrides for single fields, so a broken file
 * differs from a good one in a chosen place and the expected message follows from that place. A
 * result carries an error string, empty on success, and optional bytes, which are missing on
 * failure and present but empty for an empty member. The tests that watch memory use run the
 * reader in a child process with a capped address space, so the cap never reaches the other tests.
 */
#include "Core/Bytes/GzipReader.h"
#include "Core/Bytes/UnpackLimit.h"

#include "Core/AddressSpaceCap.h"
#include "Core/ArchiveFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace tonvik
{
namespace
{
using test::Bytes;
using test::bytesOf;
using test::GzipFixtureMember;

// Expected messages take the length from text.size(), so the wording may change freely, but not to
// exactly 9 bytes: the wrong size field in BrokenMembersGiveTheirText would then be right.
const Bytes text = bytesOf ("<Ableton><LiveSet><Tracks/></LiveSet></Ableton> and some more text to pack");

GzipContent unpack (const Bytes& data) { return unpackGzip (data.data(), data.size()); }

std::string hex8 (std::uint32_t value)
{
    // Eight digits and the closing zero: a 32-bit value never needs more, and the padding keeps
    // leading zeros, so 0x0badf00d gives 0badf00d.
    char text[9];
    std::snprintf (text, sizeof (text), "%08x", static_cast<unsigned> (value));
    return text;
}

TEST (GzipReader, UnpacksOneMember)
{
    const auto result = unpack (test::buildGzip ({ .content = text }));
    EXPECT_EQ (result.error, "");
    EXPECT_EQ (result.bytes, text);
}

TEST (GzipReader, JoinsMembers)
{
    const auto first = bytesOf ("first member, ");
    const auto second = bytesOf ("second member");
    // The empty member in the middle must add nothing and must not end the run, so the third one
    // is still read.
    const auto result = unpack (test::joined ({ test::buildGzip ({ .content = first }), test::buildGzip ({ .content = {} }),
                                                test::buildGzip ({ .content = second }) }));
    EXPECT_EQ (result.error, "");
    EXPECT_EQ (result.bytes, test::joined ({ first, second }));

    // A large member after a small one: the size field at the end of the file belongs to the last member only.
    const Bytes big (300'000, 'b');
    EXPECT_EQ (unpack (test::joined ({ test::buildGzip ({ .content = first }), test::buildGzip ({ .content = big }) })).bytes,
               test::joined ({ first, big }));
    // The other way round the last size field says 14, the length of the first text, while 300014
    // bytes come out. A reader that took that field for the whole output would cut the result or
    // refuse the file.
    EXPECT_EQ (unpack (test::joined ({ test::buildGzip ({ .content = big }), test::buildGzip ({ .content = first }) })).bytes,
               test::joined ({ big, first }));

    // Empty output is a success and has to stay distinct from a failure, so the optional must hold
    // a value before its emptiness is looked at.
    const auto empty = unpack (test::buildGzip ({ .content = {} }));
    EXPECT_EQ (empty.error, "");
    ASSERT_TRUE (empty.bytes.has_value());
    EXPECT_TRUE (empty.bytes->empty());
}

TEST (GzipReader, OptionalHeaderFieldsAreSkipped)
{
    // The first member has the four optional parts together, so each must be skipped by its own
    // length for the next to be found. The last two are the smallest forms: in the gzip format an
    // empty extra field is just a length of zero, and an empty name is just its closing zero byte.
    const GzipFixtureMember members[] = {
        { .content = text, .extra = Bytes { 'A', 'P', 2, 0, 1, 2 }, .name = "set.als", .comment = "kommentar", .headerCrc = true },
        { .content = text, .extraFlags = 0x01 }, // the text flag changes nothing
        { .content = text, .extra = Bytes {} },
        { .content = text, .name = "" },
    };
    for (const auto& member : members)
    {
        const auto result = unpack (test::buildGzip (member));
        EXPECT_EQ (result.error, "");
        EXPECT_EQ (result.bytes, text);
    }
}

TEST (GzipReader, BrokenMembersGiveTheirText)
{
    struct Case
    {
        const char* what;
        Bytes data;
        std::string error;
    };
    const auto good = test::buildGzip ({ .content = text });
    // Takes its data by value, so good stays intact for the cases after it.
    const auto withByte = [&] (Bytes data, std::size_t at, std::uint8_t value)
    {
        data[at] = value;
        return data;
    };
    // A header of 10 bytes and a trailer of 8 leave `room` bytes for the optional fields and the data.
    const auto headerOnly = [] (std::uint8_t flags, Bytes rest)
    {
        // With { 10, 0, 1, 2, 3 } as an extra field, the length claims 10 bytes and 3 are left
        // before the trailer. Counting the 8 trailer bytes there would be 11, so the case fails as
        // expected only if the reader keeps the trailer out of the room for optional fields.
        return test::joined ({ Bytes { 0x1f, 0x8b, 8, flags, 0, 0, 0, 0, 0, 3 }, rest, Bytes (8, 0) });
    };
    auto damaged = test::deflateRaw (text);
    // The low three bits of the first deflate byte are the final flag and the block type; 0xff
    // sets the type to 3, which deflate reserves, so inflating fails at once.
    damaged[0] = 0xff;
    auto cut = test::deflateRaw (text);
    // The case built from this also has no trailer, so the file stops in the middle of the deflate
    // stream.
    cut.resize (cut.size() - 3);
    auto badHeaderCrc = test::buildGzip ({ .content = text, .name = "n", .headerCrc = true });
    // The fixed header takes 10 bytes and the name "n" with its zero two more, which puts the
    // header CRC at 12 and 13, low byte first. It must be read before the next line changes it.
    const auto storedHeaderCrc = static_cast<unsigned> (badHeaderCrc[12] | (badHeaderCrc[13] << 8));
    badHeaderCrc[12] ^= 0x01;
    char expectedHeaderCrc[64];
    // The first number is the CRC computed over the header, which the flipped bit does not touch;
    // the second is the stored field, now off by its lowest bit.
    std::snprintf (expectedHeaderCrc, sizeof (expectedHeaderCrc), "Gzip-Kopf-CRC ist %04x, erwartet %04x",
                   storedHeaderCrc, storedHeaderCrc ^ 0x01);

    // Several cases sit on a boundary. A member needs at least 18 bytes, so 17 are too short,
    // while 18 zeros after a good member get as far as the check for the magic bytes. Flags 0x0a
    // ask for a name and a header CRC: 'a' and 0 use up the name, and the single byte left cannot
    // hold a two-byte CRC.
    const Case cases[] = {
        { "nothing", {}, "zu kurz fuer Gzip" },
        { "17 bytes", Bytes (good.begin(), good.begin() + 17), "zu kurz fuer Gzip" },
        { "zero fill after a member", test::joined ({ good, Bytes (17, 0) }), "zu kurz fuer Gzip" },
        { "other bytes after a member", test::joined ({ good, Bytes (18, 0) }), "kein Gzip-Kopf" },
        { "no magic", withByte (good, 1, 0x8c), "kein Gzip-Kopf" },
        { "method 7", withByte (good, 2, 7), "Gzip-Verfahren 7 wird nicht unterstuetzt" },
        { "reserved flag", withByte (good, 3, 0x20), "Gzip-Kopf hat reservierte Flags" },
        { "extra field into the trailer", headerOnly (0x04, { 10, 0, 1, 2, 3 }), "Gzip-Extra-Feld ist abgeschnitten" },
        { "extra field length alone", headerOnly (0x04, { 0 }), "Gzip-Extra-Feld ist abgeschnitten" },
        { "name without its end", headerOnly (0x08, { 'a', 'b', 'c' }), "Gzip-Dateiname ist abgeschnitten" },
        { "comment without its end", headerOnly (0x10, { 'a', 'b', 'c' }), "Gzip-Kommentar ist abgeschnitten" },
        { "header CRC without room", headerOnly (0x0a, { 'a', 0, 1 }), "Gzip-Kopf-CRC ist abgeschnitten" },
        { "header CRC wrong", badHeaderCrc, expectedHeaderCrc },
        { "no deflate data", headerOnly (0x08, { 'a', 'b', 0 }), "Gzip enthaelt keine Deflate-Daten" },
        { "damaged deflate data", test::buildGzip ({ .content = text, .rawDeflate = damaged }), "Gzip-Daten nicht entpackbar" },
        { "deflate data cut short", test::joined ({ Bytes (good.begin(), good.begin() + 10), cut }), "Gzip-Daten nicht entpackbar" },
        { "trailer cut short", Bytes (good.begin(), good.end() - 1), "Gzip-Nachsatz ist abgeschnitten" },
        { "size field wrong", test::buildGzip ({ .content = text, .size = 9 }),
          std::to_string (text.size()) + " Bytes entpackt, erwartet 9" },
        { "size field one too big", test::buildGzip ({ .content = text, .size = static_cast<std::uint32_t> (text.size()) + 1 }),
          std::to_string (text.size()) + " Bytes entpackt, erwartet " + std::to_string (text.size() + 1) },
        { "CRC wrong", test::buildGzip ({ .content = text, .crc = 0x0badf00d }),
          "CRC-32 ist " + hex8 (test::crcOf (text)) + ", erwartet 0badf00d" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto result = unpack (c.data);
        EXPECT_EQ (result.error, c.error);
        // This also covers the size and CRC cases, where the text was unpacked completely before
        // the mismatch showed.
        EXPECT_FALSE (result.bytes.has_value());
    }
    EXPECT_EQ (unpackGzip (nullptr, 0).error, "zu kurz fuer Gzip");
}

TEST (GzipReader, AnErrorInALaterMemberDropsEverything)
{
    const auto result = unpack (test::joined ({ test::buildGzip ({ .content = text }), test::buildGzip ({ .content = text, .crc = 1 }) }));
    // Compares just the start of the message; rfind with position 0 can match nowhere else.
    EXPECT_EQ (result.error.rfind ("CRC-32 ist ", 0), 0u) << result.error;
    EXPECT_FALSE (result.bytes.has_value());
}

TEST (GzipReader, OutputAtTheLimitIsUnpacked)
{
    const auto data = test::buildGzip ({ .rawDeflate = test::deflateZeros (unpackLimitBytes),
                                         .crc = test::crcOfZeros (unpackLimitBytes),
                                         .size = static_cast<std::uint32_t> (unpackLimitBytes) });
    const auto result = unpack (data);
    // Has to stop the test on an error, because the next line dereferences the optional.
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (result.bytes->size(), unpackLimitBytes);
}

TEST (GzipReader, OutputOverTheLimitIsRefusedBeforeAllocating)
{
    // Size and CRC in the trailer match the output, so the limit is the one thing left to object
    // to. The data is built before the child sets its cap.
    const auto data = test::buildGzip ({ .rawDeflate = test::deflateZeros (unpackLimitBytes + 1),
                                         .crc = test::crcOfZeros (unpackLimitBytes + 1),
                                         .size = static_cast<std::uint32_t> (unpackLimitBytes + 1) });
    // The child exits with 2 if the cap could not be set, 1 for a wrong result and 0 for the right
    // one. The cap of 64 MiB is a quarter of the limit, so a buffer for the whole output could not
    // be had.
    EXPECT_EXIT (
        {
            if (! test::capAddressSpace (64 << 20, unpackLimitBytes))
                std::exit (2);
            const auto result = unpack (data);
            std::exit (result.error == "Gzip entpackt mehr als die Grenze von 268435456 Bytes" && ! result.bytes ? 0 : 1);
        },
        testing::ExitedWithCode (0), "");
}

TEST (GzipReader, EarlierMembersUseUpTheAllowance)
{
    // Each member alone fits; together they are one byte over, and the text still names the whole limit.
    const auto data = test::joined ({ test::buildGzip ({ .content = bytesOf ("x") }),
                                      test::buildGzip ({ .rawDeflate = test::deflateZeros (unpackLimitBytes),
                                                         .crc = test::crcOfZeros (unpackLimitBytes),
                                                         .size = static_cast<std::uint32_t> (unpackLimitBytes) }) });
    const auto result = unpack (data);
    // One byte is already used, so 268435455 remain, yet the message must give the full limit and
    // not that remainder.
    EXPECT_EQ (result.error, "Gzip entpackt mehr als die Grenze von 268435456 Bytes");
    EXPECT_FALSE (result.bytes.has_value());
}

TEST (GzipReader, AFalseSizeFieldAllocatesNoMoreThanTheDataAllows)
{
    // The size field at the end claims the whole limit for a few bytes of data.
    const auto data = test::buildGzip ({ .content = text, .size = static_cast<std::uint32_t> (unpackLimitBytes) });
    // The claimed size equals the limit and does not exceed it, so the reader must go on to unpack
    // and report the mismatch. Reserving the claimed size first would fail under the cap.
    EXPECT_EXIT (
        {
            if (! test::capAddressSpace (64 << 20, unpackLimitBytes))
                std::exit (2);
            const auto result = unpack (data);
            std::exit (result.error == std::to_string (text.size()) + " Bytes entpackt, erwartet 268435456" ? 0 : 1);
        },
        testing::ExitedWithCode (0), "");
}
} // namespace
} // namespace tonvik
