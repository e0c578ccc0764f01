/*
 * Checks the codec that splits an FL Studio file into events and joins them back, along with the
 * helpers that fill events with numbers, texts, colours, ticks and dates. Splitting keeps the size
 * bytes it read, and joining reuses them, which is what makes an unchanged file come back byte for
 * byte. Helpers that replace a payload must therefore drop the old size bytes. The last tests run
 * the codec over real project files and over the export templates.
 */
#include "Core/Encoders/FlStudio/FlStudioEvents.h"
#include "Core/Encoders/FlStudio/FlStudioProject.h"
#include "Core/Encoders/FlStudioFixtures.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
namespace ex = tonvikExport;
using namespace tonvik::test;

/** A file of the given event bytes behind a header whose FLdt length is `lengthDelta` off. */
Bytes fileOf (const Bytes& eventBytes, int lengthDelta = 0)
{
    // The header takes 22 bytes: events start there, and the 32-bit length at offset 18 counts
    // only what follows. Bytes 10 and 11 hold the number that joinFlEvents takes as its last
    // argument.
    Bytes file { 'F', 'L', 'h', 'd', 6, 0, 0, 0, 0, 0, 1, 0, 96, 0, 'F', 'L', 'd', 't' };
    tonvik::put32 (file, static_cast<std::uint32_t> (static_cast<int> (eventBytes.size()) + lengthDelta));
    file.insert (file.end(), eventBytes.begin(), eventBytes.end());
    return file;
}

TEST (FlStudioEvents, SplitRefusesBrokenFilesWithTheirReason)
{
    auto badMagic = fileOf ({ 9, 1 });
    badMagic[0] = 'X';
    auto badHeaderLength = fileOf ({ 9, 1 });
    badHeaderLength[4] = 7;
    auto badDataTag = fileOf ({ 9, 1 });
    badDataTag[17] = 'x';

    // The first case is one byte shorter than the 22-byte header. In the others the event id sets
    // the payload: 9 carries one byte, 64 two, 172 three, and 199 a size field followed by that
    // many bytes.
    const std::pair<Bytes, const char*> cases[] {
        { Bytes (21, 0), "Invalid FL header" },
        { badMagic, "Invalid FL header" },
        { badHeaderLength, "Invalid FL header" },
        { badDataTag, "Invalid FL header" },
        // Every event is well formed; only the length is one byte off, either way.
        { fileOf ({ 9, 1 }, 1), "FLdt length does not match file size" },
        { fileOf ({ 9, 1 }, -1), "FLdt length does not match file size" },
        // Ends inside a size field, and a fifth size byte that still asks for more.
        { fileOf ({ 199, 0x80 }), "Invalid FL event length" },
        { fileOf ({ 199, 0x80, 0x80, 0x80, 0x80, 0x80, 0 }), "Invalid FL event length" },
        // Five size bytes read as a size, which then runs past the data.
        { fileOf ({ 199, 0x80, 0x80, 0x80, 0x80, 0x01 }), "FL event exceeds FLdt" },
        // 172 carries three bytes; only two follow.
        { fileOf ({ 172, 1, 2 }), "FL event exceeds FLdt" },
        { fileOf ({ 64, 1 }), "FL event exceeds FLdt" },
    };
    for (const auto& [file, error] : cases)
        EXPECT_EQ (ex::splitFlEvents (file).error, error) << error;

    const auto fine = ex::splitFlEvents (fileOf ({ 172, 1, 2, 3, 9, 4, 199, 2, 'a', 0 }));
    EXPECT_EQ (fine.error, "");
    ASSERT_EQ (fine.events.size(), 3u);
    EXPECT_EQ (fine.events[0].payload, (Bytes { 1, 2, 3 }));
    EXPECT_EQ (fine.events[2].sizeBytes, (Bytes { 2 }));
    EXPECT_EQ (fine.events[2].payload, (Bytes { 'a', 0 }));
}

TEST (FlStudioEvents, JoinWritesTheShortestSizeUnlessTheReadOneIsKept)
{
    // A size is written seven bits at a time, lowest first, with the high bit set while more bytes
    // follow. For 200 the low seven bits are 72, stored as 0xC8, and the rest is 1, stored as
    // 0x01.
    const auto header = fileOf ({});
    for (const auto& [size, expected] : { std::pair<std::size_t, Bytes> { 0, { 0 } }, { 127, { 0x7F } }, { 128, { 0x80, 0x01 } },
                                          { 200, { 0xC8, 0x01 } }, { 16384, { 0x80, 0x80, 0x01 } } })
    {
        const auto file = ex::joinFlEvents (header, { ex::makeFlBlobEvent (213, Bytes (size, 7)) }, 3);
        // 22 header bytes and one id byte come before the size field, which is why it is read from
        // offset 23.
        ASSERT_EQ (file.size(), 22 + 1 + expected.size() + size);
        EXPECT_EQ (Bytes (file.begin() + 23, file.begin() + 23 + static_cast<std::ptrdiff_t> (expected.size())), expected) << size;
        EXPECT_EQ (u32At (file, 18), file.size() - 22);
        EXPECT_EQ (file[10], 3);
    }

    // A size field read with a needless extra byte is written back as it was.
    const auto padded = fileOf ({ 199, 0x81, 0x00, 'x' });
    const auto split = ex::splitFlEvents (padded);
    ASSERT_EQ (split.error, "");
    EXPECT_EQ (ex::joinFlEvents (padded, split.events, 1), padded);

    // Without a complete header there is nothing to copy from, so the result is empty.
    EXPECT_TRUE (ex::joinFlEvents (Bytes (21, 0), {}, 1).empty());
}

TEST (FlStudioEvents, NumberEventsTakeTheWidthOfTheirNumber)
{
    // The id decides the width: 65 takes two bytes, 150 four and 33 one. 300 is 0x012C, so the
    // single byte keeps only 0x2C.
    EXPECT_EQ (ex::makeFlShortEvent (65, 300).payload, (Bytes { 0x2C, 0x01 }));
    EXPECT_EQ (ex::makeFlShortEvent (150, 1).payload, (Bytes { 1, 0, 0, 0 }));
    EXPECT_EQ (ex::makeFlShortEvent (33, 300).payload, (Bytes { 0x2C }));

    auto oneByte = ex::makeFlShortEvent (9, 0);
    // Setting a value fills the payload at its present length and never resizes it. Higher bytes
    // are dropped, as with 0x04 in the three-byte case, and an empty payload stays empty.
    ex::setFlEventValue (oneByte, 300);
    EXPECT_EQ (oneByte.payload, (Bytes { 0x2C }));
    ex::FlEvent empty;
    empty.id = 64;
    ex::setFlEventValue (empty, 300);
    EXPECT_TRUE (empty.payload.empty());
    auto threeBytes = ex::makeFlBlobEvent (172, { 0, 0, 0 });
    ex::setFlEventValue (threeBytes, 0x04030201);
    EXPECT_EQ (threeBytes.payload, (Bytes { 1, 2, 3 }));
}

TEST (FlStudioEvents, TextsBecomeUtf16WithATerminator)
{
    // The four-byte character U+1F600 becomes the surrogate pair D83D DE00, low byte first. Broken
    // UTF-8 is not dropped: a cut-off sequence such as E2 82 gives two characters, one per byte.
    const std::pair<std::string, Bytes> cases[] {
        { "", { 0, 0 } },
        { "abc", { 0x61, 0, 0x62, 0, 0x63, 0, 0, 0 } },
        { "\xC3\xA9", { 0xE9, 0, 0, 0 } },
        { "\xE2\x82\xAC", { 0xAC, 0x20, 0, 0 } },
        { "\xF0\x9F\x98\x80", { 0x3D, 0xD8, 0x00, 0xDE, 0, 0 } },
        // Not UTF-8: each byte stands for the character of its value.
        { "\xE9", { 0xE9, 0, 0, 0 } },
        { "\xC3", { 0xC3, 0, 0, 0 } },
        { "\xE2\x82", { 0xE2, 0, 0x82, 0, 0, 0 } },
        { "\xFF", { 0xFF, 0, 0, 0 } },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (utf16 (text), expected) << text;

    Bytes appended { 1 };
    ex::appendFlUtf16 (appended, "a");
    EXPECT_EQ (appended, (Bytes { 1, 0x61, 0, 0, 0 }));
}

TEST (FlStudioEvents, ColourTexts)
{
    // The 7 is a marker: a refused text must leave the caller's colour as it was.
    std::uint32_t color = 7;
    EXPECT_TRUE (ex::flColorFromText ("#FF8000", color));
    EXPECT_EQ (color, 0xFFu + 0x80u * 256);
    EXPECT_TRUE (ex::flColorFromText ("#0a0B0c", color));
    EXPECT_EQ (color, 0x0Au + 0x0Bu * 256 + 0x0Cu * 65536);
    for (const auto* text : { "FF8000", "#FF800", "#FF80001", "#FF80G0", "", "#" })
    {
        color = 7;
        EXPECT_FALSE (ex::flColorFromText (text, color)) << text;
        EXPECT_EQ (color, 7u) << text;
    }
}

TEST (FlStudioEvents, BeatsToTicks)
{
    // Ticks are rounded to the nearest whole number: 0.0052 * 96 = 0.4992 gives 0, 0.0053 * 96 =
    // 0.5088 gives 1, and an exact half goes up. The largest 32-bit value is still accepted.
    const std::tuple<double, int, std::uint32_t> fine[] {
        { 1.5, 96, 144 }, { 0.5, 1, 1 }, { -0.0, 96, 0 }, { 4294967295.0, 1, 4294967295u }, { 0.0052, 96, 0 }, { 0.0053, 96, 1 },
    };
    for (const auto& [beats, ppq, expected] : fine)
    {
        std::uint32_t ticks = 9;
        EXPECT_TRUE (ex::flBeatsToTicks (beats, ppq, ticks)) << beats;
        EXPECT_EQ (ticks, expected) << beats;
    }
    // -0.001 * 96 = -0.096 would round to zero, but negative beats are refused before rounding
    // matters. 4294967296 is the first tick count that no longer fits.
    const std::pair<double, int> refused[] {
        { -0.001, 96 }, { -1, 96 }, { 1, 0 }, { 1, -96 }, { 4294967296.0, 1 }, { NAN, 96 },
        { std::numeric_limits<double>::infinity(), 96 },
    };
    for (const auto& [beats, ppq] : refused)
    {
        std::uint32_t ticks = 9;
        EXPECT_FALSE (ex::flBeatsToTicks (beats, ppq, ticks)) << beats << " at " << ppq;
        EXPECT_EQ (ticks, 9u);
    }
}

TEST (FlStudioEvents, ChannelBlockCopyGetsItsNumberAndName)
{
    auto name = ex::makeFlBlobEvent (203, utf16 ("Old"));
    // Eight is the size of "Old" with its terminator. "Bass" needs ten bytes, so the copy must
    // clear this field or the joined file would carry a wrong size.
    name.sizeBytes = { 8 };
    const std::vector<ex::FlEvent> block { ex::makeFlShortEvent (64, 0), ex::makeFlShortEvent (21, 0), name, name,
                                           ex::makeFlShortEvent (64, 5) };
    // The channel number is cut to 16 bits: 70000 - 65536 = 4464, which is 0x1170. Only the first
    // number event and the first name event change; the later ones are copied as they are.
    const auto copy = ex::makeFlChannelBlock (block, 70000, "Bass");
    EXPECT_EQ (copy[0].payload, (Bytes { 0x70, 0x11 }));
    EXPECT_EQ (copy[2].payload, utf16 ("Bass"));
    EXPECT_TRUE (copy[2].sizeBytes.empty());
    EXPECT_EQ (copy[3], name);
    EXPECT_EQ (copy[4].payload, (Bytes { 5, 0 }));

    EXPECT_EQ (ex::makeFlChannelBlock (block, 1, "")[2].payload, (Bytes { 0, 0 }));
    // A block without a name event does not gain one, so the given name has no effect and only the
    // number changes.
    const std::vector<ex::FlEvent> nameless { ex::makeFlShortEvent (64, 0), ex::makeFlShortEvent (21, 4) };
    const auto renumbered = ex::makeFlChannelBlock (nameless, 3, "Kick");
    EXPECT_EQ (renumbered[0].payload, (Bytes { 3, 0 }));
    EXPECT_EQ (renumbered[1], nameless[1]);
}

TEST (FlStudioEvents, CreationDateGoesIntoEveryLongEnoughDateEvent)
{
    std::vector<ex::FlEvent> events { ex::makeFlBlobEvent (237, Bytes (16, 0xAA)), ex::makeFlBlobEvent (237, Bytes (16, 0xAA)),
                                      ex::makeFlBlobEvent (237, Bytes (8, 0xAA)) };
    // The date is a double in the first eight bytes, and the next eight are set to zero. The event
    // with just eight bytes has no room for both and stays untouched.
    ex::setFlCreatedDate (events, 45000.25);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (doubleAt (events[(std::size_t) i].payload, 0), 45000.25);
        EXPECT_EQ (doubleAt (events[(std::size_t) i].payload, 8), 0.0);
    }
    EXPECT_EQ (events[2].payload, Bytes (8, 0xAA));
}

TEST (FlStudioEvents, RealFilesSplitAndJoinBackByteForByte)
{
    TONVIK_REQUIRE_FIXTURES (folder, "flstudio-flp");
    for (const auto* name : { "dawtool-auto-basic.flp", "dawtool-fl-markers.flp", "pyflp-multi-channel.flp" })
    {
        const auto file = readBytes (folder / name);
        const auto split = ex::splitFlEvents (file);
        ASSERT_EQ (split.error, "") << name;
        // The number for bytes 10 and 11 is read from the file itself, since joining overwrites
        // those bytes and another value would break the comparison.
        EXPECT_EQ (ex::joinFlEvents (file, split.events, file[10] | (file[11] << 8)), file) << name;

        // An FL 20 project is no FL 25 template.
        auto templates = flTemplates();
        templates.empty = file;
        EXPECT_EQ (ex::writeFlProject (flPlan(), templates, 45000).error, "Template must be an empty FL Studio 20.8 project") << name;
    }

    EXPECT_EQ (ex::splitFlEvents (readBytes (folder / "pyflp-corrupted-invalid-header-magic.flp")).error, "Invalid FL header");
    EXPECT_EQ (ex::splitFlEvents (readBytes (folder / "pyflp-corrupted-invalid-event-size.flp")).error,
               "FLdt length does not match file size");
    // The codec checks no ticks per quarter note: this file simply holds no events.
    const auto noPpq = readBytes (folder / "pyflp-corrupted-invalid-ppq.flp");
    const auto split = ex::splitFlEvents (noPpq);
    EXPECT_EQ (split.error, "");
    EXPECT_TRUE (split.events.empty());
    auto templates = flTemplates();
    templates.empty = noPpq;
    EXPECT_EQ (ex::writeFlProject (flPlan(), templates, 45000).error, "Template must be an empty FL Studio 20.8 project");
}

TEST (FlStudioEvents, TheTemplatesSplitAndJoinBackByteForByte)
{
    // Each template holds exactly one channel, so 1 as the last argument gives the header back
    // unchanged. The channel tests depend on this when they take the first span as the block to
    // copy.
    const auto& t = flTemplates();
    for (const auto* file : { &t.empty, &t.audio, &t.sampler, &t.synth, &t.tempo })
    {
        const auto split = ex::splitFlEvents (*file);
        ASSERT_EQ (split.error, "");
        EXPECT_EQ (ex::joinFlEvents (*file, split.events, 1), *file);
        EXPECT_EQ (ex::flChannelSpans (split.events).size(), 1u);
    }
}
} // namespace
