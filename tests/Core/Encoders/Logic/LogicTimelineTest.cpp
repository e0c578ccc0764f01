/*
 * Writes time signatures, tempo courses and markers into copies of the base template and checks
 * the result byte by byte or through the fixture decoders. A plan's tempo changes first become
 * held points, with ramps cut into steps, and setLogicTimeline then writes those points, the
 * signatures, the markers and the song block's tempo copies in one call. Beats turn into ticks at
 * 960 each; signature events store them with 38400 added. Changes that cannot be written are
 * counted as refused and the rest still go in, while a missing sequence or an unwritable base
 * signature fails the call.
 */
#include "Core/Encoders/Logic/LogicSignatures.h"
#include "Core/Encoders/Logic/LogicTimeline.h"

#include "Core/Encoders/LogicFixtures.h"
#include "Core/Encoders/PlanFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace logicTest;
using tonvik::TempoChange;
using tonvik::test::signatureChangeAt;
using tonvik::test::tempoChangeAt;


// The reference points into the file's own block, so take it after the call that rewrites the
// sequence, as the tests here do.
const Bytes& signatures (const LogicFile& file)
{
    return file.blocks[sequence (file, 1, 0)].payload;
}

TEST (LogicSignatures, TheBaseSignatureAndTheChangesAreWritten)
{
    auto file = templates().base;
    // The counts start at -1 so that a 0 afterwards must come from the call.
    int written = -1, refused = -1;
    ASSERT_TRUE (tonvik::setLogicSignatures (file, 4, 4, {}, written, refused));
    EXPECT_EQ (signatures (file).size(), 96u);
    // Byte 11 holds the denominator as a power of two (2 for 4, 3 for 8, 4 for 16) and byte 12 the
    // numerator.
    EXPECT_EQ (signatures (file)[11], 2);
    EXPECT_EQ (signatures (file)[12], 4);
    // 0x80 marks the last signature of the sequence; it is 0 as soon as another one follows.
    EXPECT_EQ (signatures (file)[15], 0x80);
    EXPECT_EQ (written, 0);

    ASSERT_TRUE (tonvik::setLogicSignatures (file, 6, 8, { signatureChangeAt ("12", 3, 4) }, written, refused));
    const auto& p = signatures (file);
    // 80 bytes for the base signature, 48 for each change and 16 for the end record.
    ASSERT_EQ (p.size(), 80 + 48 + 16u);
    EXPECT_EQ (p[11], 3);
    EXPECT_EQ (p[12], 6);
    EXPECT_EQ (p[15], 0) << "a change follows";
    // Beat 12 is 12 * 960 + 38400 = 49920, and the event states it twice, at 4 and at 28.
    EXPECT_EQ (u32 (p, 80 + 4), 49920u);
    EXPECT_EQ (u32 (p, 80 + 28), 49920u);
    EXPECT_EQ (p[80 + 11], 2);
    EXPECT_EQ (p[80 + 12], 3);
    EXPECT_EQ (p[80 + 15], 0x80);
    EXPECT_EQ (u32 (p, 80 + 24), 1u);
    EXPECT_EQ (p[80], 0x30);
    EXPECT_EQ (p[80 + 16], 0x30);
    EXPECT_EQ (p[80 + 23], 0x88);
    EXPECT_EQ (p[80 + 39], 0x88);
    EXPECT_EQ (Bytes (p.end() - 16, p.end()), Bytes (tonvik::logicEndRecord.begin(), tonvik::logicEndRecord.end()));
}

TEST (LogicSignatures, UnwritableChangesAreRefusedAndSortedStably)
{
    auto file = templates().base;
    // Two are written, 7/8 and 9/16 at beat 8, and 2/4 at beat 0 becomes the base. Six are
    // refused: denominator 6 is no power of two, numerators 0 and 300 do not fit, beat -1 lies
    // before the start, "x" is no number, and 4473884.3 * 960 + 38400 = 4294967328 passes the
    // 32-bit limit of 4294967295. The tempo change counts as neither.
    const std::vector<TempoChange> changes = {
        signatureChangeAt ("8", 7, 8), signatureChangeAt ("4", 5, 6), signatureChangeAt ("4", 0, 4), signatureChangeAt ("4", 300, 4), signatureChangeAt ("-1", 3, 4),
        signatureChangeAt ("0", 2, 4), signatureChangeAt ("8", 9, 16), tempoChangeAt ("2", "100"), signatureChangeAt ("x", 3, 4), signatureChangeAt ("4473884.3", 3, 4),
    };
    int written = 0, refused = 0;
    ASSERT_TRUE (tonvik::setLogicSignatures (file, 4, 4, changes, written, refused));
    EXPECT_EQ (written, 2);
    EXPECT_EQ (refused, 6);
    const auto& p = signatures (file);
    ASSERT_EQ (p.size(), 80 + 2 * 48 + 16u);
    EXPECT_EQ (p[12], 2) << "the change at beat 0 is the base signature";
    EXPECT_EQ (u32 (p, 80 + 4), 46080u);
    EXPECT_EQ (p[80 + 12], 7) << "equal positions keep their input order";
    EXPECT_EQ (p[128 + 12], 9);
    EXPECT_EQ (p[128 + 11], 4);
    EXPECT_EQ (u32 (p, 80 + 24), 1u);
    // The number at 24 rises by two with each change, 1 then 3, even though both changes share one
    // position.
    EXPECT_EQ (u32 (p, 128 + 24), 3u);
    EXPECT_EQ (p[80 + 15], 0);
    EXPECT_EQ (p[128 + 15], 0x80);
}

TEST (LogicSignatures, TheOpeningMeterIsStatedOnceAsTheBaseSignature)
{
    // A course read from a library starts with its opening meter at beat 0, beside the plan's base.
    struct Case
    {
        const char* what;
        std::vector<TempoChange> changes;
        std::uint8_t numerator, power;
        std::size_t events;
    };
    // What counts as beat 0 is decided after rounding to ticks: 0.0005 * 960 = 0.48 rounds to tick
    // 0 and replaces the base, 0.001 * 960 = 0.96 rounds to tick 1 and stays an event of its own.
    const std::vector<Case> cases {
        { "the base repeated at 0", { signatureChangeAt ("0", 4, 4), signatureChangeAt ("4", 2, 4) }, 4, 2, 1 },
        { "another meter at 0", { signatureChangeAt ("0", 6, 8) }, 6, 3, 0 },
        { "the last of several at 0, one within half a tick", { signatureChangeAt ("0", 3, 4), signatureChangeAt ("0.0005", 5, 8) }, 5, 3, 0 },
        { "a refused change at 0 leaves the base", { signatureChangeAt ("0", 5, 6), signatureChangeAt ("8", 3, 4) }, 4, 2, 1 },
        { "a change just past the start stays a change", { signatureChangeAt ("0.001", 3, 4) }, 4, 2, 1 },
    };
    for (const auto& c : cases)
    {
        auto file = templates().base;
        int written = -1, refused = -1;
        ASSERT_TRUE (tonvik::setLogicSignatures (file, 4, 4, c.changes, written, refused)) << c.what;
        const auto& p = signatures (file);
        EXPECT_EQ (p[12], c.numerator) << c.what;
        EXPECT_EQ (p[11], c.power) << c.what;
        EXPECT_EQ (p[15], c.events == 0 ? 0x80 : 0) << c.what;
        EXPECT_EQ (written, static_cast<int> (c.events)) << c.what;
        ASSERT_EQ (p.size(), 80 + c.events * 48 + 16) << c.what;
        // 38400 is the start of the song, so no remaining event may repeat the opening meter
        // there.
        for (std::size_t k = 0; k < c.events; ++k)
            EXPECT_GT (u32 (p, 80 + k * 48 + 28), 38400u) << c.what;
    }
}

TEST (LogicSignatures, AnUnwritableBaseOrAMissingSequenceLeavesTheFileAsItWas)
{
    const auto& base = templates().base;
    auto file = base;
    int written = 0, refused = 0;
    EXPECT_FALSE (tonvik::setLogicSignatures (file, 4, 3, { signatureChangeAt ("4", 3, 4) }, written, refused));
    // The changes are counted even when the base signature makes the call fail, so a count above 0
    // does not mean that the file was changed.
    EXPECT_EQ (written, 1);
    EXPECT_FALSE (tonvik::setLogicSignatures (file, 0, 4, {}, written, refused));
    EXPECT_FALSE (tonvik::setLogicSignatures (file, 256, 4, {}, written, refused));
    EXPECT_TRUE (sameBytes (file, base));

    // One byte less than the 96 that a base signature and an end record take. The bytes are
    // recorded after the cut, since that is the state the call must leave.
    file.blocks[sequence (file, 1, 0)].payload.resize (95);
    const auto cut = bytesOf (file);
    EXPECT_FALSE (tonvik::setLogicSignatures (file, 4, 4, {}, written, refused));
    EXPECT_TRUE (bytesOf (file) == cut);
}

/** Seconds the held points take from their first tick to `endTick`. */
double heldSeconds (const std::vector<tonvik::LogicTempoPoint>& points, std::size_t from, std::size_t to, std::uint32_t endTick)
{
    double seconds = 0;
    // The index `to` is exclusive, and the last point is held to endTick instead of to points[to].
    // 120 ticks at 120 BPM are 0.125 beats, or 0.0625 seconds.
    for (auto p = from; p < to; ++p)
        seconds += (double ((p + 1 < to ? points[p + 1].position : endTick)) - points[p].position) / 960.0 * 60.0 / points[p].bpm;
    return seconds;
}

TEST (LogicTimeline, TempoPointsOfAPlan)
{
    int refused = -1;
    EXPECT_EQ (tonvik::logicTempoPointsForPlan (120, {}, refused), (std::vector<tonvik::LogicTempoPoint> { { 0, 120 } }));
    EXPECT_EQ (refused, 0);
    // A change at beat 0 replaces the plan's tempo; a second point at tick 0 is not added.
    EXPECT_EQ (tonvik::logicTempoPointsForPlan (120, { tempoChangeAt ("0", "90") }, refused), (std::vector<tonvik::LogicTempoPoint> { { 0, 90 } }));

    // A refused change does not end a pending ramp.
    const auto pending = tonvik::logicTempoPointsForPlan (
        120, { tempoChangeAt ("0", "100", "ramp", "ableton"), tempoChangeAt ("-1", "90"), tempoChangeAt ("2", "0"), tempoChangeAt ("4", "140", "jump", "ableton") }, refused);
    EXPECT_EQ (refused, 2);
    // The ramp runs on to beat 4 across the two refused changes: 32 steps and its end.
    EXPECT_EQ (pending.size(), 33u);
    int inSteps = -1;
    EXPECT_EQ (tonvik::logicTempoPointsForPlan (120, { tempoChangeAt ("0", "100", "ramp", "ableton") }, refused, &inSteps),
               (std::vector<tonvik::LogicTempoPoint> { { 0, 100 } }));
    EXPECT_EQ (refused, 0) << "the last point of a course holds its tempo";
    EXPECT_EQ (inSteps, 0);
    // The plan's tempo holds until beat 4, tick 3840. The ramp has no later change to run to, so
    // it is a single point.
    EXPECT_EQ (tonvik::logicTempoPointsForPlan (120, { tempoChangeAt ("4", "100", "ramp", "reaper") }, refused),
               (std::vector<tonvik::LogicTempoPoint> { { 0, 120 }, { 3840, 100 } }));
    EXPECT_EQ (refused, 0);
}

TEST (LogicTimeline, EachStepOfARampLastsAsLongAsTheRampOverItsSpan)
{
    // Logic holds each tempo to the next point: a ramp becomes 32 steps at ticks 0, 120, ...,
    // 3720, then its end. Every step must take the seconds the ramp takes over its span, from
    // the ramp's closed form: over beats the tempo at beat x is a + (b - a) x / 4 and the span
    // x0..x1 lasts 60 * 4 / (b - a) * ln (tempo (x1) / tempo (x0)) seconds; over seconds the
    // tempo at beat x is sqrt (a^2 + (b^2 - a^2) x / 4) and the span lasts 120 (x1 - x0) /
    // (tempo (x0) + tempo (x1)).
    struct Case
    {
        const char* origin;
        const char* fromText;
        const char* toText;
        double from, to;
    };
    // Rising and falling ramps are both needed, because the closed forms change sign with the
    // direction. Only "reaper" ramps run over seconds here, the others over beats.
    for (const auto& c : { Case { "ableton", "100", "140", 100, 140 }, Case { "ableton", "138.3", "95.3", 138.3, 95.3 },
                           Case { "reaper", "100", "140", 100, 140 }, Case { "reaper", "146", "103", 146, 103 },
                           Case { "dawproject", "60", "61", 60, 61 } })
    {
        SCOPED_TRACE (std::string (c.origin) + " " + c.fromText + " to " + c.toText);
        const bool overSeconds = std::string (c.origin) == "reaper";
        const auto tempoAt = [&] (double x)
        { return overSeconds ? std::sqrt (c.from * c.from + (c.to * c.to - c.from * c.from) * x / 4) : c.from + (c.to - c.from) * x / 4; };
        // Over seconds, the tempo that gives a step this length is the plain mean of its two ends;
        // over beats it is the logarithmic mean, slightly below the plain one.
        const auto secondsOver = [&] (double x0, double x1)
        {
            return overSeconds ? 120 * (x1 - x0) / (tempoAt (x0) + tempoAt (x1))
                               : 60.0 * 4 / (c.to - c.from) * std::log (tempoAt (x1) / tempoAt (x0));
        };

        int refused = -1, inSteps = -1;
        const auto points = tonvik::logicTempoPointsForPlan (
            120, { tempoChangeAt ("0", c.fromText, "ramp", c.origin), tempoChangeAt ("4", c.toText, "jump", c.origin), tempoChangeAt ("8", "90") },
            refused, &inSteps);
        EXPECT_EQ (refused, 0);
        EXPECT_EQ (inSteps, 1) << "the report says the ramp is written in steps";
        ASSERT_EQ (points.size(), 34u) << "32 steps, the ramp's end and the change after it";
        for (std::uint32_t g = 0; g < 32; ++g)
        {
            EXPECT_EQ (points[g].position, 120 * g);
            // 4 beats in 32 steps are 120 ticks or an eighth of a beat each. For 100 to 140 over
            // beats, step 0 runs from 100 to 101.25 and is held at about 100.62 BPM.
            const double x0 = g / 8.0, x1 = (g + 1) / 8.0;
            EXPECT_NEAR (60 * (x1 - x0) / points[g].bpm, secondsOver (x0, x1), 1e-12) << "step " << g;
            // A step that simply took the tempo of one of its ends would fail here; min and max
            // cover falling ramps.
            EXPECT_TRUE (std::min (tempoAt (x0), tempoAt (x1)) < points[g].bpm && points[g].bpm < std::max (tempoAt (x0), tempoAt (x1)))
                << "step " << g;
        }
        EXPECT_NEAR (heldSeconds (points, 0, 32, 3840), secondsOver (0, 4), 1e-9);
        EXPECT_EQ (points[32], (tonvik::LogicTempoPoint { 3840, c.to }));
        EXPECT_EQ (points[33], (tonvik::LogicTempoPoint { 7680, 90 }));
    }

    // A ramp of one tempo is no ramp at all.
    int refused = 0;
    // With equal ends the closed form over beats would divide by zero. The 32 steps and the end
    // are still written, each at exactly 100.
    const auto flat = tonvik::logicTempoPointsForPlan (120, { tempoChangeAt ("0", "100", "ramp", "ableton"), tempoChangeAt ("4", "100", "jump", "ableton") }, refused);
    ASSERT_EQ (flat.size(), 33u);
    for (const auto& point : flat)
        EXPECT_EQ (point.bpm, 100);
}

TEST (LogicTimeline, TheTimelineWritesTempoSignaturesMarkersAndTheSongsCopies)
{
    auto file = templates().base;
    int refused = 0;
    const auto points = tonvik::logicTempoPointsForPlan (90, { tempoChangeAt ("8", "150") }, refused);
    const auto result = tonvik::setLogicTimeline (file, points, 3, 4, { signatureChangeAt ("4", 6, 8) }, { { 4, "Intro" }, { -1, "bad" } });
    EXPECT_EQ (result.error, "");
    EXPECT_EQ (result.tempoEvents, 2);
    EXPECT_EQ (result.refusedTempoPoints, 0);
    EXPECT_EQ (result.signatureEvents, 1);
    EXPECT_EQ (result.refusedSignatures, 0);
    EXPECT_EQ (result.writtenMarkers, 1);
    EXPECT_EQ (result.refusedMarkers, 1);

    // Writing the file out and parsing it again shows that the edited blocks also survive as
    // bytes.
    const auto reread = tonvik::parseLogicFile (bytesOf (file));
    ASSERT_EQ (reread.error, "");
    // Decoded positions are plain ticks from the song's start: beat 8 is 7680 and the marker at
    // beat 4 is 3840.
    EXPECT_EQ (decodeTempo (reread), (std::vector<DecodedTempo> { { 0, 90 }, { 7680, 150 } }));
    EXPECT_EQ (decodeMarkers (reread), (std::vector<DecodedMarker> { { 3840, "Intro" } }));
    for (const std::size_t at : { 110, 198, 898 })
        EXPECT_EQ (u32 (song (reread).payload, at), 900000u) << at;
    EXPECT_EQ (u32 (song (reread).payload, 114), 1200000u) << "this copy is left as it was";
    EXPECT_EQ (signatures (reread)[12], 3);

    // At 120 BPM the sequence is exactly the template's event.
    auto plain = templates().base;
    EXPECT_EQ (tonvik::setLogicTimeline (plain, tonvik::logicTempoPointsForPlan (120, {}, refused), 4, 4, {}, {}).error, "");
    // This also requires that 4/4 without changes and an empty marker list leave their parts of
    // the template as they are.
    EXPECT_TRUE (sameBytes (plain, templates().base));
}

TEST (LogicTimeline, FailuresNameTheirCauseAndTheFirstTwoLeaveTheFileAlone)
{
    const auto& base = templates().base;
    int refused = 0;
    auto file = base;
    auto result = tonvik::setLogicTimeline (file, tonvik::logicTempoPointsForPlan (0, {}, refused), 4, 4, {}, {});
    EXPECT_EQ (result.error, "tempo map has no initial point");
    EXPECT_EQ (result.refusedTempoPoints, 1);
    EXPECT_TRUE (sameBytes (file, base));
    // This point is valid in itself, but nothing states the tempo at tick 0.
    result = tonvik::setLogicTimeline (file, { { 960, 120 } }, 4, 4, {}, {});
    EXPECT_EQ (result.error, "tempo map has no initial point");

    auto noTempo = base;
    noTempo.blocks.erase (noTempo.blocks.begin() + static_cast<std::ptrdiff_t> (sequence (noTempo, 3, 0)));
    const auto before = bytesOf (noTempo);
    EXPECT_EQ (tonvik::setLogicTimeline (noTempo, { { 0, 100 } }, 4, 4, {}, {}).error, "tempo sequence is missing");
    EXPECT_TRUE (bytesOf (noTempo) == before);

    auto noSignatures = base;
    noSignatures.blocks.erase (noSignatures.blocks.begin() + static_cast<std::ptrdiff_t> (sequence (noSignatures, 1, 0)));
    // The tempo is written before the signatures, so this failure leaves a half-edited file. A
    // caller that needs the old state must keep its own copy.
    EXPECT_EQ (tonvik::setLogicTimeline (noSignatures, { { 0, 100 } }, 4, 4, {}, {}).error, "time signature sequence is missing or unsupported");
    EXPECT_EQ (decodeTempo (noSignatures), (std::vector<DecodedTempo> { { 0, 100 } })) << "the tempo sequence stays replaced";
    auto badBase = base;
    EXPECT_EQ (tonvik::setLogicTimeline (badBase, { { 0, 100 } }, 4, 3, {}, {}).error, "time signature sequence is missing or unsupported");

    auto unwritable = base;
    // A block head that is one byte short cannot be written out, although the tempo and signature
    // sequences are in order.
    unwritable.blocks[3].head.pop_back();
    EXPECT_EQ (tonvik::setLogicTimeline (unwritable, { { 0, 100 } }, 4, 4, {}, {}).error, "timeline could not be serialized");
}

TEST (LogicTimeline, TheSongsCopiesStayInsideAShortSongBlock)
{
    auto file = templates().base;
    // Of the copies at 110, 198 and 898 only the first still fits into 180 bytes. The song payload
    // starts at file offset 60 and now ends at 240, so writing at a fixed file offset would damage
    // the next block.
    file.blocks[0].payload.resize (180);
    const auto next = file.blocks[1];
    EXPECT_EQ (tonvik::setLogicTimeline (file, { { 0, 100 } }, 4, 4, {}, {}).error, "");
    EXPECT_EQ (u32 (file.blocks[0].payload, 110), 1000000u);
    EXPECT_EQ (file.blocks[1].head, next.head) << "file offset 258 lies in the next block's head";

    // The copies hold the tempo the sequence starts with, not that of a refused or later point
    // listed first.
    auto unsorted = templates().base;
    // The points need not arrive in order. NaN is refused, 140 belongs to tick 960, and so the
    // copies take 95 * 10000 = 950000.
    const auto result = tonvik::setLogicTimeline (unsorted, { { 0, std::nan ("") }, { 960, 140 }, { 0, 95 } }, 4, 4, {}, {});
    EXPECT_EQ (result.error, "");
    EXPECT_EQ (result.refusedTempoPoints, 1);
    for (const std::size_t at : { 110, 198, 898 })
        EXPECT_EQ (u32 (unsorted.blocks[0].payload, at), 950000u) << at;
}
} // namespace
