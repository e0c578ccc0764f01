/*
 * Checks how seconds in a document become ticks at 480 to the quarter note, and what is built on
 * that: parts and markers kept in linear time. The documents for this are filled in by hand, so no
 * archive bytes are involved. The bar offset is tested apart from them, first on records written
 * with ArchiveWriter and then by running the whole reader over the example projects. Input that
 * the conversions do not accept has to give an empty optional, not an estimate.
 */
#include "Core/Formats/Cubase/CubaseTime.h"

#include "ArchiveWriter.h"
#include "ExampleProjects.h"
#include "Core/Formats/Cubase/CubaseReader.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace
{
using namespace std::string_literals;
using tonvik::CubaseDocument;
using tonvik::CubaseTempoPoint;
using tonvik::cubaseTicksAt;
using tonvik::test::cubase::ArchiveWriter;

// Leaves tempoMode at its default, under which the points and not fixedTempo decide the tempo.
CubaseDocument tempoPoints (std::vector<CubaseTempoPoint> points)
{
    CubaseDocument document;
    document.tempoPoints = std::move (points);
    return document;
}

TEST (CubaseTime, TemposRoundToThreeDecimals)
{
    // 0.0625 is exact in binary, so 62.5 thousandths is a true tie; it has to go away from zero on
    // both sides of zero.
    EXPECT_DOUBLE_EQ (tonvik::cubaseRoundedTempo (0.0625), 0.063);
    EXPECT_DOUBLE_EQ (tonvik::cubaseRoundedTempo (-0.0625), -0.063);
    EXPECT_DOUBLE_EQ (tonvik::cubaseRoundedTempo (60.0 / 0.7), 85.714);
}

TEST (CubaseTime, TicksAtATimeFollowTheTempo)
{
    CubaseDocument fixed;
    fixed.tempoMode = 1;
    fixed.fixedTempo = 120.0f;
    EXPECT_DOUBLE_EQ (*cubaseTicksAt (fixed, 1.0), 960.0);

    // The tempo is rounded before it is used: 60 / 0.7 becomes 85.714, and 2 s * 85.714 / 60 * 480
    // gives 1371.424. The unrounded tempo would give 1371.4286 and miss the tolerance.
    EXPECT_NEAR (*cubaseTicksAt (tempoPoints ({ { 0.7, 0, 0, 0 } }), 2.0), 1371.424, 1e-9);
    EXPECT_DOUBLE_EQ (*cubaseTicksAt (tempoPoints ({ { 0.5, 0, 0, 0 } }), 2.5), 2400.0);

    // The last field, 1, makes the tempo ramp towards this point, linearly over the beats: from 2
    // to 4 beats per second across 1920 ticks, or 4 beats, a slope of 0.5. Position then grows
    // exponentially in time, (2 / 0.5) * (e^(0.5 t) - 1) beats, which is about 2.595 beats after
    // one second.
    const auto ramp = tempoPoints ({ { 0.5, 0, 0, 0 }, { 0.25, 1920, 1.5, 1 } });
    EXPECT_NEAR (*cubaseTicksAt (ramp, 1.0), 4.0 * std::expm1 (0.5) * 480.0, 1e-9);
    EXPECT_NEAR (*cubaseTicksAt (ramp, 1.0), 1245.5448, 1e-4);

    CubaseDocument modeTwo;
    modeTwo.tempoMode = 2;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In order: no points, tempo mode 2, a first point that is not at 0 s, two points at the same
    // second, two points at the same tick, and a point whose last field is 2. Some of the bad
    // points lie after the 0.5 s asked for, so one of them rules out the whole list.
    const CubaseDocument nothing[] {
        tempoPoints ({}),
        modeTwo,
        tempoPoints ({ { 0.5, 0, 1.0, 0 } }),
        tempoPoints ({ { 0.5, 0, 0, 0 }, { 0.5, 480, 0, 0 } }),
        tempoPoints ({ { 0.5, 0, 0, 0 }, { 0.5, 0, 1, 0 } }),
        tempoPoints ({ { 0.5, 0, 0, 0 }, { 0.5, 4800, 9, 2 } }),
    };
    for (const auto& document : nothing)
        EXPECT_FALSE (cubaseTicksAt (document, 0.5));
    EXPECT_FALSE (cubaseTicksAt (fixed, -1.0));
    EXPECT_FALSE (cubaseTicksAt (fixed, nan));
}

TEST (CubaseTime, LinearPartsAndMarkers)
{
    CubaseDocument document;
    document.tempoMode = 1;
    document.fixedTempo = 120.0f;

    tonvik::CubasePart part;
    part.start = 1.0;
    part.length = 2.0;
    // Note times count from the start of the part, so 0.5 s becomes 480 and not 1440.
    part.notes.push_back ({ 0.5, 0.25, 60, 100, 0, std::nullopt });
    part.events.push_back ({ 0.1, 0xB0, 0, 7, 100 });
    const auto ticks = tonvik::cubaseLinearPartInTicks (document, part);
    ASSERT_TRUE (ticks);
    EXPECT_DOUBLE_EQ (ticks->start, 960.0);
    EXPECT_DOUBLE_EQ (ticks->length, 1920.0);
    EXPECT_DOUBLE_EQ (ticks->notes[0].time, 480.0);
    EXPECT_DOUBLE_EQ (ticks->notes[0].length, 240.0);
    // Events are not converted; they are left out and counted, so the loss can be reported.
    EXPECT_TRUE (ticks->events.empty());
    EXPECT_EQ (ticks->skippedEvents, 1);
    // A play start offset other than zero makes the whole part unconvertible.
    part.playStartOffset = 0.5;
    EXPECT_FALSE (tonvik::cubaseLinearPartInTicks (document, part));

    // The first marker is already in ticks, the second is linear at 1.0 s, the third is a range.
    // Both 960 ticks and 1.0 s at 120 bpm come out as beat 2. The range yields a finding instead
    // of a node, and an empty name yields no name attribute.
    document.markers = { { "", 960.0, 0, false, false }, { "Chorus", 1.0, 0, false, true }, { "Loop", 0, 960, true, false } };
    document.unreadableMarkers = 2;
    std::vector<tonvik::ImportFinding> findings;
    const auto nodes = tonvik::cubaseMarkerNodes (document, findings);
    ASSERT_EQ (nodes.size(), 2u);
    EXPECT_EQ (nodes[0].attributes, (tonvik::AttributeList { { "time", "2" } }));
    EXPECT_EQ (nodes[1].attributes, (tonvik::AttributeList { { "time", "2" }, { "name", "Chorus" } }));
    EXPECT_EQ (findings, (std::vector<tonvik::ImportFinding> { { "cubase_bereich_nicht_uebernommen", "1", 1 },
                                                              { "cubase_marker_nicht_lesbar", "2", 2 } }));

    document.tempoMode = 2;
    // Emptied so that front() can only come from the second call.
    findings.clear();
    tonvik::cubaseMarkerNodes (document, findings);
    // Just the linear marker needs a tempo, hence a count of 1 although the tick marker is there
    // too.
    EXPECT_EQ (findings.front(), (tonvik::ImportFinding { "cubase_marker_ohne_tempo", "1", 1 }));
}

/** Bytes with one arrangement setup record whose offset field is at 96 + `o`. */
std::vector<std::uint8_t> setupRecord (std::int32_t offset, int records = 1, std::size_t o = 96, std::uint8_t flag = 1)
{
    ArchiveWriter a;
    a.zeros (5);
    for (int r = 0; r < records; ++r)
    {
        // The name with its zero byte takes 14 bytes, so `o` must be at least 14 or the
        // subtraction wraps around. The s suffix keeps the zero bytes that a plain C string would
        // end at.
        a.raw ("PArrangeSetup\0"s).zeros (o - 14);
        a.raw ("\0\0\0\x06\0\0\0"s).u8 (flag).u32 (static_cast<std::uint32_t> (offset)).zeros (8);
    }
    return a.bytes;
}

TEST (CubaseTime, BarOffsetOfTheArrangementSetup)
{
    const std::optional<std::string> cubase ("Cubase Pro");
    const auto offsetOf = [] (const std::vector<std::uint8_t>& bytes, std::optional<std::string> application,
                              std::optional<std::string> version)
    { return tonvik::cubaseBarOffset (bytes.data(), bytes.size(), application, version); };

    // A leading space in the version is tolerated, and version 15 expects the record's fields 4
    // bytes later than 13 and 14 do. Another application, version 12, no version, two records, an
    // offset of 1000 or a flag of 2 each give no offset.
    EXPECT_EQ (offsetOf (setupRecord (-2), cubase, "13.0.41"), -2);
    EXPECT_EQ (offsetOf (setupRecord (-999), cubase, " 14.0.30"), -999);
    EXPECT_EQ (offsetOf (setupRecord (3, 1, 100), cubase, "15.0.10"), 3);
    EXPECT_FALSE (offsetOf (setupRecord (3, 1, 96), cubase, "15.0.10"));
    EXPECT_FALSE (offsetOf (setupRecord (-2), "Nuendo", "13.0.41"));
    EXPECT_FALSE (offsetOf (setupRecord (-2), cubase, "12.0.70"));
    EXPECT_FALSE (offsetOf (setupRecord (-2), cubase, std::nullopt));
    EXPECT_FALSE (offsetOf (setupRecord (-2, 2), cubase, "13.0.41"));
    EXPECT_FALSE (offsetOf (setupRecord (1000), cubase, "13.0.41"));
    EXPECT_FALSE (offsetOf (setupRecord (-2, 1, 96, 2), cubase, "13.0.41"));
    auto cut = setupRecord (-2);
    // Takes off the 8 closing zeros and one byte more, so the offset field itself is incomplete.
    cut.resize (cut.size() - 9);
    EXPECT_FALSE (offsetOf (cut, cubase, "13.0.41"));
}

TEST (CubaseTime, BarOffsetsOfTheRealProjects)
{
    TONVIK_REQUIRE_FIXTURES (folder, "cubase-cpr");
    for (const auto& [name, bytes] : tonvik::test::cubase::exampleProjects (folder))
    {
        SCOPED_TRACE (name);
        const auto read = tonvik::readCubase (bytes.data(), bytes.size());
        ASSERT_TRUE (read.document) << read.error;
        // An offset of 0 that was found is not the same as no offset, so the two are checked
        // differently.
        if (name.find ("Cubase 14") != std::string::npos)
            EXPECT_EQ (read.document->barOffset, 0);
        else
            EXPECT_FALSE (read.document->barOffset);
    }
}
} // namespace
