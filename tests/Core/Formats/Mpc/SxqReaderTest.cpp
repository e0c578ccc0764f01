/*
 * Checks readSxq with small type 1 MIDI files built in memory, some to be read and some to be
 * refused. The smf helper wraps the given track bodies, read passes the bytes on, and errorOf
 * reduces a result to its message. Accepted files are compared by absolute tick, status, meta type
 * and payload, refused ones by the exact reason.
 */
#include "Core/Formats/Mpc/SxqReader.h"
#include "MpcWriter.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::mpc;
using namespace tonvik::test;
using tonvik::SxqEvent;

tonvik::SxqRead read (const Bytes& bytes)
{
    return tonvik::readSxq (bytes.data(), bytes.size());
}

// Holds the result to one rule for each input it gets: either a file is there or a message is, so
// has_value and an empty error must agree.
std::string errorOf (const Bytes& bytes)
{
    const auto result = read (bytes);
    EXPECT_EQ (result.file.has_value(), result.error.empty());
    return result.error;
}

TEST (SxqReader, EventsWithAbsoluteTicksAndRunningStatus)
{
    // Running status: the second note on reuses 0x90; a program change has one data byte,
    // a pitch bend two; events behind the end of track are read too.
    const Bytes body { 0x00, 0x90, 0x3C, 0x64, 0x81, 0x00, 0x3E, 0x64, 0x10, 0xC1, 0x05, 0x00, 0xE0, 0x00, 0x40,
                       0x00, 0xFF, 0x2F, 0x00, 0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x00, 0xFF, 0x01, 0x01, 0x41 };
    const auto result = read (smf (480, { body }));
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (result.file->division, 480);
    ASSERT_EQ (result.file->tracks.size(), 1u);
    const Bytes on1 { 0x3C, 0x64 }, on2 { 0x3E, 0x64 }, program { 0x05 }, bend { 0x00, 0x40 }, sysex { 0x7E, 0xF7 }, text { 0x41 };
    // Ticks are running sums of the deltas: 0, then 0x81 0x00 = 1 * 128 + 0 = 128, then 128 + 0x10
    // = 144, where the later deltas of 0 leave them. The third member is the meta type and stays 0
    // for other events. The system exclusive payload keeps its closing 0xF7 but not its length
    // byte.
    const std::vector<SxqEvent> expected {
        { 0, 0x90, 0, on1 },     { 128, 0x90, 0, on2 }, { 144, 0xC1, 0, program },
        { 144, 0xE0, 0, bend }, { 144, 0xFF, 0x2F, {} }, { 144, 0xF0, 0, sysex },
        { 144, 0xFF, 0x01, text },
    };
    EXPECT_EQ (result.file->tracks[0], expected);
}

TEST (SxqReader, TrackCountsAndTrailingBytes)
{
    auto noTracks = smf (96, { TrackBody().end().bytes });
    noTracks[11] = 0; // declares 0 tracks, though a chunk follows
    const auto none = read (noTracks);
    ASSERT_EQ (none.error, "");
    EXPECT_EQ (none.file->division, 96);
    EXPECT_TRUE (none.file->tracks.empty());

    auto trailing = smf (96, { {}, TrackBody().end().bytes });
    // The header declares two tracks, so reading ends after the second chunk and these eight bytes
    // are neither a track nor an error.
    appendBytes (trailing, bytesOf ("XXXXjunk"));
    const auto two = read (trailing);
    ASSERT_EQ (two.error, "");
    ASSERT_EQ (two.file->tracks.size(), 2u);
    EXPECT_TRUE (two.file->tracks[0].empty()) << "a body of length 0";
}

TEST (SxqReader, Refusals)
{
    const auto good = smf (96, { TrackBody().end().bytes });
    // Changes one byte in a copy, so the cases stay independent. The header fills bytes 0 to 13,
    // its length ending at 7 and the track count at 11; the chunk id starts at 14 and the chunk
    // length ends at 21. The numbers are big-endian, so the last byte is the low one.
    const auto with = [&] (std::size_t at, std::uint8_t value)
    {
        auto bytes = good;
        bytes[at] = value;
        return bytes;
    };
    auto otherChunkFirst = smf (96, { TrackBody().end().bytes, TrackBody().end().bytes });
    otherChunkFirst[14] = 'X';
    auto longBody = good;
    longBody[21] = 0x40;

    const struct
    {
        const char* what;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        { "short", Bytes (good.begin(), good.begin() + 13), "no MThd header" },
        { "wrong id", with (0, 'X'), "no MThd header" },
        { "header length 7", with (7, 7), "no MThd header" },
        { "format 0", smf (96, { TrackBody().end().bytes }, 0), "not type 1" },
        { "format 2", smf (96, { TrackBody().end().bytes }, 2), "not type 1" },
        { "division 0", smf (0, {}), "division is not pulses per quarter note" },
        { "time code division", smf (0x8000, {}), "division is not pulses per quarter note" },
        { "declared chunk absent", with (11, 2), "track is missing" },
        { "other chunk kind", otherChunkFirst, "track is missing" },
        { "body past the end", longBody, "track is longer than the file" },
        { "data byte without status", smf (96, { { 0x00, 0x3C, 0x64 } }), "event extends past the end of the track" },
        { "running status cancelled by a meta event",
          smf (96, { { 0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x01, 0x00, 0x00, 0x3C, 0x64 } }), "event extends past the end of the track" },
        { "running status cancelled by system exclusive",
          smf (96, { { 0x00, 0x90, 0x3C, 0x64, 0x00, 0xF0, 0x00, 0x00, 0x3C, 0x64 } }), "event extends past the end of the track" },
        { "system common status", smf (96, { { 0x00, 0xF2, 0x00, 0x00 } }), "event extends past the end of the track" },
        { "delta of five bytes", smf (96, { { 0x81, 0x81, 0x81, 0x81, 0x00, 0xFF, 0x2F, 0x00 } }), "event extends past the end of the track" },
        { "delta and nothing else", smf (96, { { 0x00 } }), "event extends past the end of the track" },
        { "note cut off", smf (96, { { 0x00, 0x90, 0x3C } }), "event extends past the end of the track" },
        { "meta payload past the end", smf (96, { { 0x00, 0xFF, 0x01, 0x05, 0x41 } }), "event extends past the end of the track" },
        { "meta without type", smf (96, { { 0x00, 0xFF } }), "event extends past the end of the track" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (errorOf (c.bytes), std::string ("sequence file is corrupt: ") + c.reason) << c.what;
}

TEST (SxqReader, TicksBeyondThirtyTwoBitsAreRefused)
{
    // Two deltas of 0x0FFFFFFF each stay within 32 bits; seventeen do not.
    Bytes body;
    // Each round adds seven bytes: the delta 0x0FFFFFFF, the largest that four bytes hold, and an
    // empty text event. Sixteen deltas sum to 4,294,967,280, just 15 below the 32-bit maximum; the
    // seventeenth passes it.
    for (int i = 0; i < 17; ++i)
        appendBytes (body, { 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00 });
    EXPECT_EQ (errorOf (smf (96, { body })), "sequence file is corrupt: event extends past the end of the track");
    // Drops exactly the seventeenth event. Any size that is no multiple of 7 would leave a torn
    // event, which is refused with the same message for another reason.
    body.resize (7 * 16);
    const auto fits = read (smf (96, { body }));
    ASSERT_EQ (fits.error, "");
    EXPECT_EQ (fits.file->tracks[0].back().tick, 16u * 0x0FFFFFFFu);
}
} // namespace
