/*
 * Checks that readSoundingNotes gives the same notes and error texts as unpacking a packet with
 * unpackUsedNotes and converting each note with soundingNoteOf. One table of whole and damaged
 * packets serves as input, and the same table then goes through SoundingNotesDecoder, whose
 * results must match direct reads clip by clip. Packets come from packNotes, from changing a byte
 * of a good packet, or from single fields where the records themselves must be broken.
 */
#include "Library/QueryFixture.h"

#include "Library/Queries/Arrangement/SoundingNotesDecoder.h"
#include "Library/Queries/Arrangement/SoundingNotesRead.h"
#include "Library/Writing/NotePackets.h"
#include "Library/Writing/PacketFrame.h"
#include "Library/Writing/UsedNotePackets.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using Bytes = std::vector<std::uint8_t>;

// Fields are given as text, so a case can hold forms that an integer would lose or could not hold,
// such as "-0", "015" or a number past 64 bits.
Note noteText (std::string time, std::string duration, std::string key, std::optional<std::string> vel = {},
               std::optional<std::string> channel = {})
{
    auto n = test::note (std::move (time), std::move (duration), std::move (key));
    n.vel = std::move (vel);
    n.channel = std::move (channel);
    return n;
}

// Uses EXPECT because gtest's ASSERT cannot stand in a function that returns a value; a packing
// error is recorded and the test goes on with the bytes there are.
Bytes packetOfTexts (const std::vector<Note>& notes)
{
    Bytes bytes;
    EXPECT_EQ (packNotes (notes, bytes), "");
    return bytes;
}

using test::notesPacketOfFields;

struct PacketCase
{
    const char* what;
    Bytes bytes;
};

/** Whole packets, packets with notes out of range and damaged ones. */
std::vector<PacketCase> packetCases()
{
    auto badChecksum = packetOfTexts ({ noteText ("0", "1", "60") });
    // Flipping a bit is certain to change the byte, whatever its value was; a fixed value could
    // happen to equal it.
    badChecksum.back() ^= 1;
    auto badVersion = packetOfTexts ({ noteText ("0", "1", "60") });
    badVersion[4] = 2;
    auto notNotes = packetOfTexts ({ noteText ("0", "1", "60") });
    notNotes[2] = 'X';
    std::vector<Note> many;
    // Mixes present and missing fields in different rhythms. Note 3 has no velocity and channel 3,
    // note 4 has velocity 1 and channel 4, note 5 has velocity 0.5 and no channel. Keys start
    // again at 0 with note 128.
    for (int i = 0; i < 300; ++i)
        many.push_back (noteText (std::to_string (i * 120), "96", std::to_string (i % 128),
                                  i % 3 == 0 ? std::optional<std::string>() : std::optional<std::string> (i % 2 ? "0.5" : "1"),
                                  i % 5 == 0 ? std::optional<std::string>() : std::optional<std::string> (std::to_string (i % 16))));

    // notesPacketOfFields takes the stated number of notes and then five texts per note: time,
    // duration, key, velocity and channel. A count of 2 with five texts therefore ends before the
    // second note. Its last argument adds bytes behind the records.
    return {
        { "an empty packet", packetOfTexts ({}) },
        { "notes with and without velocity and channel", packetOfTexts ({ noteText ("0", "480", "60"),
                                                                         noteText ("480", "0", "127", "0.75", "9") }) },
        { "velocity texts that do not read as 0 to 1",
          packetOfTexts ({ noteText ("0", "1", "60", "1.5"), noteText ("1", "1", "60", "loud"), noteText ("2", "1", "60", "0") }) },
        { "every form of a whole number the store holds",
          packetOfTexts ({ noteText ("9223372036854775807", "-0", "000000000000000000000000127", "0.5", "015"),
                           noteText ("7", "00", "0") }) },
        { "many notes sharing velocities", packetOfTexts (many) },
        { "a key above 127", packetOfTexts ({ noteText ("0", "1", "60"), noteText ("0", "1", "128") }) },
        { "a channel above 15", packetOfTexts ({ noteText ("0", "1", "60", {}, "16") }) },
        { "a negative time", packetOfTexts ({ noteText ("-5", "1", "60") }) },
        { "a duration past 64 bits", packetOfTexts ({ noteText ("0", "99999999999999999999", "60") }) },
        { "a time with a letter", packetOfTexts ({ noteText ("12a", "1", "60") }) },
        { "too short", Bytes (9, 0) },
        { "no bytes", {} },
        { "not a notes packet", notNotes },
        { "a later version", badVersion },
        { "a checksum that does not match", badChecksum },
        { "a record cut short", notesPacketOfFields (2, { "0", "1", "60", "", "" }) },
        { "a record without its key", notesPacketOfFields (2, { "0", "1", "60", "", "", "0", "1", "", "", "" }) },
        { "bytes after the last note", notesPacketOfFields (1, { "0", "1", "60", "", "" }, 3) },
        { "damage after a note out of range", notesPacketOfFields (2, { "-1", "1", "60", "", "", "0", "", "60", "", "" }) },
        { "a count the bytes cannot hold", notesPacketOfFields (4000000, { "0", "1", "60", "", "" }) },
    };
}

TEST (SoundingNotesRead, ReadsWhatTheSoundingNotesReaderReadsWithItsMessages)
{
    for (const auto& c : packetCases())
    {
        // Starts with a leftover note, as the list read below does, so that content kept from
        // before the call can show up in the comparison.
        std::vector<UsedNote> used { test::usedNote (1, 1, 1) };
        const auto expectedError = unpackUsedNotes (c.bytes.data(), c.bytes.size(), used);

        tonvikExport::VelocityTexts velocities;
        std::vector<tonvikExport::SoundingNote> read (1);
        EXPECT_EQ (TonvikQueries::readSoundingNotes (c.bytes.data(), c.bytes.size(), velocities, read), expectedError) << c.what;

        tonvikExport::VelocityTexts oldVelocities;
        std::vector<tonvikExport::SoundingNote> expected;
        // Also runs for packets that failed: whatever notes the unpacking leaves behind an error,
        // the reader must leave the same.
        for (const auto& note : used)
            expected.push_back (tonvikExport::soundingNoteOf (note, oldVelocities));
        EXPECT_EQ (read, expected) << c.what;
    }
}

TEST (SoundingNotesRead, VelocitiesAndRangesAsThePlanReadsThem)
{
    const auto bytes = packetOfTexts ({ noteText ("0", "480", "60"), noteText ("480", "240", "64", "0.5", "9"),
                                        noteText ("960", "0", "64", "0"), noteText ("960", "1", "64", "1.01") });
    tonvikExport::VelocityTexts velocities;
    std::vector<tonvikExport::SoundingNote> read;
    // A velocity out of range does not fail the packet. The read returns no error and only marks
    // the note concerned as unreadable.
    ASSERT_EQ (TonvikQueries::readSoundingNotes (bytes.data(), bytes.size(), velocities, read), "");
    ASSERT_EQ (read.size(), 4u);
    // The values are time, duration, key, velocity and channel, then two flags for a given
    // velocity and channel, then readable. Missing ones are 0 with their flags false, which keeps
    // them apart from a given 0.
    EXPECT_EQ (read[0], (tonvikExport::SoundingNote { 0, 480, 60, 0, 0, false, false, true }));
    EXPECT_EQ (read[1], (tonvikExport::SoundingNote { 480, 240, 64, 64, 9, true, true, true }));
    EXPECT_EQ (read[2].velocity, 1) << "a velocity of 0 sounds at 1";
    EXPECT_TRUE (read[3].hasVelocity);
    EXPECT_FALSE (read[3].readable) << "a velocity above 1 cannot be exported";

    // Notes of other sources are checked the same way: out of range is unreadable, not wrapped.
    auto wide = test::usedNote (0, 300, 1);
    // Cut to a byte, key 300 would become 44 and look valid.
    EXPECT_FALSE (tonvikExport::soundingNoteOf (wide, velocities).readable);
    // Back to a valid key, so that the channel alone decides the next two checks.
    wide = test::usedNote (0, 60, 1);
    wide.channel = 16;
    EXPECT_FALSE (tonvikExport::soundingNoteOf (wide, velocities).readable);
    wide.channel = -1;
    EXPECT_FALSE (tonvikExport::soundingNoteOf (wide, velocities).readable);
}

// add returns the clip's place, counted from 0, and finish gives the results in that order,
// whichever thread decoded them. Each result is compared with a direct read of the same bytes.
TEST (SoundingNotesDecoder, GivesEveryClipItsOwnResultInOrder)
{
    // Enough clips that the helper and the finishing thread both take some.
    const auto cases = packetCases();
    UsedExpressions twoEntries;
    twoEntries.notes.resize (2);
    Bytes expressions;
    ASSERT_EQ (packUsedExpressions (twoEntries, expressions), "");

    TonvikQueries::SoundingNotesDecoder decoder;
    std::vector<const PacketCase*> added;
    // The table has an even number of cases, so a case has the same parity in each round and
    // either always or never gets expressions. Inserting a case shifts this for those behind it;
    // the packets of two readable notes should stay at odd places.
    for (int round = 0; round < 20; ++round)
        for (const auto& c : cases)
        {
            // Every second clip has an expressions packet; it fits only a packet of two notes.
            const bool withExpressions = added.size() % 2 == 1;
            EXPECT_EQ (decoder.add (c.bytes, withExpressions ? std::optional<std::span<const std::uint8_t>> (expressions)
                                                            : std::nullopt),
                       added.size());
            added.push_back (&c);
        }

    const auto& results = decoder.finish();
    ASSERT_EQ (results.size(), added.size());
    for (std::size_t i = 0; i < added.size(); ++i)
    {
        const auto& c = *added[i];
        tonvikExport::VelocityTexts velocities;
        std::vector<tonvikExport::SoundingNote> expected;
        EXPECT_EQ (results[i].notesError, TonvikQueries::readSoundingNotes (c.bytes.data(), c.bytes.size(), velocities, expected))
            << c.what;
        EXPECT_EQ (results[i].notes, expected) << c.what;

        // Expressions are read only after the notes were read without error, because unpacking
        // them needs the number of notes.
        const bool expressionsRead = i % 2 == 1 && results[i].notesError.empty();
        EXPECT_EQ (results[i].expressionsStored, expressionsRead) << c.what;
        if (expressionsRead)
        {
            UsedExpressions direct;
            EXPECT_EQ (results[i].expressionsError, unpackUsedExpressions (expressions.data(), expressions.size(), expected.size(), direct))
                << c.what;
            EXPECT_EQ (results[i].expressions, direct) << c.what;
        }
    }
}

// Destroys decoders that still have clips waiting or in work, without a call to finish. Nothing is
// compared; the test passes when destruction neither hangs nor crashes.
TEST (SoundingNotesDecoder, EndsCleanlyWhenNeverFinished)
{
    const auto bytes = packetOfTexts ({ noteText ("0", "1", "60") });
    auto decoder = std::make_unique<TonvikQueries::SoundingNotesDecoder>();
    for (int i = 0; i < 50; ++i)
        decoder->add (bytes, std::nullopt);
    decoder.reset();

    // Clips long enough that the helper is still decoding one when the decoder goes: what it
    // decodes must outlive it.
    std::vector<Note> many;
    for (int n = 0; n < 20000; ++n)
        many.push_back (noteText (std::to_string (n), "1", "60"));
    const auto large = packetOfTexts (many);
    // Repeated because it depends on timing how far the helper has come when the decoder goes.
    for (int round = 0; round < 5; ++round)
    {
        auto busy = std::make_unique<TonvikQueries::SoundingNotesDecoder>();
        for (int i = 0; i < 8; ++i)
            busy->add (large, std::nullopt);
        busy.reset();
    }

    // Finishing without any clip must return an empty list and not wait for one.
    TonvikQueries::SoundingNotesDecoder empty;
    EXPECT_TRUE (empty.finish().empty());
}
} // namespace
} // namespace tonvik
