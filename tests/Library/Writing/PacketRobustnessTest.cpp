/*
 * Feeds the packet readers 20000 rounds of random and damaged bytes and checks that they either
 * fail with an empty output or read cleanly. validPackets makes one good packet per kind, Damage
 * turns these and its own random data into input, and readEverything hands each input to all
 * readers whatever its magic. The draws come from one generator with a fixed seed, so a failing
 * round depends on the draws before it and can be repeated only by running from the start.
 */
#include "Library/Writing/NotePackets.h"
#include "Library/Writing/PacketFrame.h"
#include "Library/Writing/UsedNotePackets.h"

#include <gtest/gtest.h>

#include <random>

namespace tonvik
{
namespace
{
using Bytes = std::vector<std::uint8_t>;

/** Random damage of every kind, from a fixed seed so a failure repeats. Damaged packets are
    mostly resealed, so that they pass the checksum and reach the record readers. */
class Damage
{
public:
    // The length may be 0, so the readers also get an empty buffer, and lengths below the 14-byte
    // frame are common.
    Bytes randomBytes()
    {
        Bytes bytes (pick (0, 64));
        for (auto& byte : bytes)
            byte = (std::uint8_t) pick (0, 255);
        return bytes;
    }

    /** A frame of the magic around random records, with a count that may or may not fit. */
    Bytes randomPacket (const char (&magic)[5])
    {
        Bytes bytes { (std::uint8_t) magic[0], (std::uint8_t) magic[1], (std::uint8_t) magic[2], (std::uint8_t) magic[3], 1, 0 };
        // One packet in four gets a count from the full 32-bit range; the others get 0 to 6, which
        // the few records may really satisfy.
        const auto count = (std::uint32_t) (pick (0, 3) == 0 ? random() : (std::uint32_t) pick (0, 6));
        for (int i = 0; i < 4; ++i)
            bytes.push_back ((std::uint8_t) (count >> (8 * i)));
        const auto records = randomBytes();
        // About a third of the bytes become 0 to 3. Read as text lengths or counts, such small
        // values fit into the data, so the readers get further than the first record.
        for (const auto byte : records)
            bytes.push_back (pick (0, 2) == 0 ? (std::uint8_t) pick (0, 3) : byte);
        bytes.resize (bytes.size() + 4);
        reseal (bytes);
        return bytes;
    }

    Bytes mutated (Bytes bytes)
    {
        const int edits = pick (1, 4);
        // An edit can empty the buffer, and then pick would be asked for the range 0 to -1, which
        // the distribution does not allow.
        for (int e = 0; e < edits && ! bytes.empty(); ++e)
        {
            const auto at = (std::size_t) pick (0, (int) bytes.size() - 1);
            switch (pick (0, 3))
            {
                case 0: bytes[at] = (std::uint8_t) pick (0, 255); break;
                case 1: bytes.erase (bytes.begin() + (std::ptrdiff_t) at); break;
                case 2: bytes.insert (bytes.begin() + (std::ptrdiff_t) at, (std::uint8_t) pick (0, 255)); break;
                // Cuts the packet at the chosen place, which drops at least one byte because at
                // lies inside the buffer.
                default: bytes.resize (at); break;
            }
        }
        // Four in five are resealed and the rest keep their old last bytes. The size check also
        // protects reseal, which subtracts 4 from the size.
        if (bytes.size() >= packet::minimumBytes && pick (0, 4) != 0)
            reseal (bytes);
        return bytes;
    }

    static void reseal (Bytes& bytes)
    {
        const auto crc = packet::crc32 (bytes.data(), bytes.size() - 4);
        for (int i = 0; i < 4; ++i)
            bytes[bytes.size() - 4 + (std::size_t) i] = (std::uint8_t) (crc >> (8 * i));
    }

    std::uint32_t random() { return (std::uint32_t) generator(); }

    // Both ends are included and low must not exceed high. The standard leaves the distribution's
    // algorithm open, so the same seed may give other values with another standard library.
    int pick (int low, int high) { return std::uniform_int_distribution<int> (low, high) (generator); }

private:
    std::mt19937 generator { 20240611 };
};

struct Seeds
{
    Bytes notes, expressions, curve, usedNotes, usedExpressions;
};

// The optional parts are set on some notes and left out on others, so that edits hit both present
// and absent fields.
Seeds validPackets()
{
    std::vector<Note> notes (3);
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        notes[i].time = std::to_string (i);
        notes[i].duration = "1";
        notes[i].key = "60";
    }
    notes[1].vel = "0.5";
    notes[2].rel = "0.25";
    notes[2].expressions.push_back ({ "pitchBend", "semitones", { { "0", "0.5", "linear" }, { "1", "0", {} } } });

    std::vector<UsedNote> used (2);
    used[1].time = 480;
    used[1].channel = 3;
    used[1].rel = "1";
    used[1].expressions.push_back ({ "timbre", {}, { { 0, "0.2", {} } } });
    UsedExpressions usedExpressions { used, { { "channelController", "0", "7", {}, {}, { { 0, "1", {} } } } } };

    Seeds seeds;
    EXPECT_EQ (packNotes (notes, seeds.notes), "");
    EXPECT_EQ (packExpressions (notes, seeds.expressions), "");
    EXPECT_EQ (packCurvePoints ({ { "0", "1", "hold" }, { "2", "0", {} } }, seeds.curve), "");
    EXPECT_EQ (packUsedNotes (used, seeds.usedNotes), "");
    EXPECT_EQ (packUsedExpressions (usedExpressions, seeds.usedExpressions), "");
    return seeds;
}

/** Every reader on the bytes: an error always leaves the output empty, and what reads cleanly
    writes back to exactly the same bytes where the format has one spelling. */
void readEverything (const Bytes& bytes)
{
    const auto* data = bytes.data();
    const auto size = bytes.size();

    std::vector<Note> notes;
    if (unpackNotes (data, size, notes).empty())
    {
        // A clean read must pack to the identical bytes, so a reader that skipped or overlooked
        // something in a damaged packet is caught here.
        Bytes again;
        ASSERT_EQ (packNotes (notes, again), "");
        ASSERT_EQ (again, bytes);
        ASSERT_EQ (notesPackCount (data, size), notes.size());
    }
    else
    {
        ASSERT_TRUE (notes.empty());
    }

    // The packet's own count is passed as the expected one, so the count comparison cannot end the
    // read early. It is taken only when the whole frame is there, since countOf gets no size.
    const std::uint64_t declared = size >= packet::minimumBytes ? packet::countOf (data) : 0;
    std::vector<NoteExpressionData> entries;
    if (! unpackExpressions (data, size, declared, entries).empty())
    {
        ASSERT_TRUE (entries.empty());
    }

    std::vector<ExpressionPoint> points;
    if (unpackCurvePoints (data, size, points).empty())
    {
        Bytes again;
        ASSERT_EQ (packCurvePoints (points, again), "");
        ASSERT_EQ (again, bytes);
    }
    else
    {
        ASSERT_TRUE (points.empty());
    }

    std::vector<UsedNote> usedNotes;
    if (! unpackUsedNotes (data, size, usedNotes).empty())
    {
        ASSERT_TRUE (usedNotes.empty());
    }

    UsedExpressions usedExpressions;
    if (! unpackUsedExpressions (data, size, declared, usedExpressions).empty())
    {
        // This output has more than one part, so it is compared with a fresh value to show that
        // none of them was left filled.
        ASSERT_EQ (usedExpressions, UsedExpressions {});
    }
}

TEST (PacketReaders, SurviveRandomAndDamagedBytes)
{
    const auto seeds = validPackets();
    Damage damage;

    for (int round = 0; round < 20000; ++round)
    {
        // A failed ASSERT only leaves readEverything, not this test. The wrapper ends the loop at
        // the first failure.
        ASSERT_NO_FATAL_FAILURE (readEverything (damage.randomBytes()));
        for (const auto* magic : { "TVNP", "TVXP", "TVCP", "TVUE" })
        {
            // randomPacket takes an array of exactly five characters, which a pointer cannot stand
            // in for, so the four letters are copied and the fifth stays zero.
            char m[5] = {};
            std::copy (magic, magic + 4, m);
            ASSERT_NO_FATAL_FAILURE (readEverything (damage.randomPacket (m))) << "round " << round;
        }
        // mutated works on its own copy, so the seeds stay intact and damage does not pile up from
        // round to round.
        for (const auto* seed : { &seeds.notes, &seeds.expressions, &seeds.curve, &seeds.usedNotes, &seeds.usedExpressions })
            ASSERT_NO_FATAL_FAILURE (readEverything (damage.mutated (*seed))) << "round " << round;
    }
}
} // namespace
} // namespace tonvik
