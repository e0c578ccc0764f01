/*
 * Tests how Bitwig note clips become XML nodes: clip frame, loop, notes and expression curves, and
 * the counters for what was left out. Small helpers build notes, rows, curves and clips in a
 * DocumentBuilder and return object ids, so that each part exists before the object that refers to
 * it. The tests then pass the clip to clipNode and compare the attributes and children of the node
 * as well as the Counters. A separate test checks how those counters turn into findings.
 */
#include "Core/Formats/Bitwig/NoteClips.h"

#include "Core/Formats/Bitwig/BitwigIds.h"
#include "Core/Formats/Bitwig/DocumentBuilder.h"
#include "Core/Formats/Bitwig/ValueTexts.h"
#include "Core/Data/NoteRecords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace tonvik::test::bitwig;
using namespace tonvik::bitwig;
using tonvik::AttributeList;
using tonvik::ImportFinding;
using tonvik::XmlNode;

/** A note of class 102; fields given in `more` win over the defaults. */
/** The Note elements a Notes element stands for, its note records included. */
std::vector<XmlNode> noteElements (const XmlNode& notes)
{
    // Notes can sit in the node as child elements or in its compact record list. Both are gathered
    // here, children first, so that the tests do not depend on which form the conversion chose.
    auto elements = notes.children;
    if (! notes.noteRecords.empty())
        for (const auto& record : notes.noteRecords.list->notes)
            elements.push_back (noteElement (*notes.noteRecords.list, record));
    return elements;
}

std::int32_t note (DocumentBuilder& b, Val time, Fields more = {})
{
    // The defaults go behind the given fields because the first field of a key counts. With a
    // length of -2 in `more`, the appended length of 1 is ignored.
    more.push_back ({ key::position, std::move (time) });
    more.push_back ({ key::length, number (1) });
    more.push_back ({ key::velocity, number (0.8) });
    return b.add (cls::note, more);
}

std::int32_t row (DocumentBuilder& b, std::optional<std::int64_t> pitch, std::optional<std::int64_t> channel, std::vector<std::int32_t> notes)
{
    // A missing pitch or channel leaves its field out altogether, which is how a test gets a row
    // whose notes are incomplete.
    Fields fields { { key::items, list (std::move (notes)) } };
    if (pitch)
        fields.push_back ({ key::pitch, integer (*pitch) });
    if (channel)
        fields.push_back ({ key::channel, integer (*channel) });
    return b.add (cls::pitchRow, fields);
}

std::int32_t content (DocumentBuilder& b, std::vector<std::int32_t> rows, std::vector<std::int32_t> curves = {})
{
    const auto container = b.add (cls::noteContainer, { { key::lanes, list (std::move (rows)) } });
    return b.add (cls::noteContent, { { 1, object (container) }, { key::curves, list (std::move (curves)) } });
}

std::int32_t loop (DocumentBuilder& b, Val on, std::optional<std::pair<double, double>> region)
{
    // The region pair is start and length, not start and end: { 2, 4 } loops from 2 to 6. Without
    // a pair the timing object has a switch but no region.
    Fields fields { { key::loopSwitch, std::move (on) } };
    if (region)
        fields.push_back ({ 1, object (b.add (cls::loopRegion, { { key::position, number (region->first) }, { key::length, number (region->second) } })) });
    return b.add (cls::timing, fields);
}

std::int32_t clip (DocumentBuilder& b, Fields fields) { return b.add (cls::noteClip, fields); }

/** A curve (class 60) of these points; a head of kind 2 is controller 7 on channel 0. */
std::int32_t curve (DocumentBuilder& b, std::int64_t kind, std::vector<std::pair<double, double>> points, Fields more = {})
{
    std::vector<std::int32_t> ids;
    for (const auto& [time, value] : points)
        ids.push_back (b.add (cls::curvePoint, { { key::position, number (time) }, { key::pointValue, number (value) }, { key::segmentKind, integer (1) },
                                                   { key::shape, number (0) } }));
    const auto holder = b.add (cls::pointHolder, { { key::items, list (ids) } });
    Fields fields { { key::expressionKind, integer (kind) }, { key::curveChannel, integer (0) }, { key::controller, integer (7) },
                    { 1, object (holder) } };
    // Unlike in note(), the extra fields follow the defaults, so use them to add keys such as a
    // loop and not to replace a default.
    fields.insert (fields.end(), more.begin(), more.end());
    return b.add (cls::channelCurve, fields);
}

TEST (BitwigNoteClips, FrameTakesWhatIsStored)
{
    struct Case
    {
        const char* what;
        Fields fields;
        std::optional<AttributeList> frame;
    };
    // Only the position is required: an integer or a number will do, but a text, NaN or a missing
    // field gives no frame. A negative or NaN length merely drops the duration. Any stored mute
    // state writes "enable", so 2 gives false and a stored false gives true, while a clip without
    // the field has no such attribute. Colour parts are scaled by 255: 0.2, 0.4 and 0.6 become 51,
    // 102 and 153, or #336699.
    const Case cases[] = {
        { "all", { { key::position, integer (8) }, { key::length, number (4) }, { key::muted, integer (2) }, { key::clipName, text ("Verse") },
                   { key::clipColour, colour (0.2, 0.4, 0.6) } },
          AttributeList { { "time", "8" }, { "duration", "4" }, { "enable", "false" }, { "name", "Verse" }, { "color", "#336699" } } },
        { "negative length", { { key::position, number (8) }, { key::length, number (-1) }, { key::muted, boolean (false) } },
          AttributeList { { "time", "8" }, { "enable", "true" } } },
        { "length not a number", { { key::position, number (0) }, { key::length, number (std::nan ("")) } }, AttributeList { { "time", "0" } } },
        { "tiny position", { { key::position, number (1e-7) } }, AttributeList { { "time", "0.0000001" } } },
        { "position a text", { { key::position, text ("8") } }, std::nullopt },
        { "position not a number", { { key::position, number (std::nan ("")) } }, std::nullopt },
        { "no position", { { key::length, number (4) } }, std::nullopt },
    };

    for (const auto& c : cases)
    {
        DocumentBuilder b;
        const auto id = clip (b, c.fields);
        const auto frame = clipFrame (b.document, b[id]);
        ASSERT_EQ (frame.has_value(), c.frame.has_value()) << c.what;
        if (frame)
        {
            EXPECT_EQ (frame->attributes, *c.frame) << c.what;
        }

        // clipNode must agree with clipFrame: no frame means no node and one count in
        // clipsWithoutTime. A bad length alone is not counted there.
        Counters counters;
        EXPECT_EQ (clipNode (b.document, b[id], counters).has_value(), c.frame.has_value()) << c.what;
        EXPECT_EQ (counters.clipsWithoutTime, c.frame ? 0 : 1) << c.what;
    }
}

TEST (BitwigNoteClips, LoopsAreWrittenWhenTheyRepeatInsideTheClip)
{
    struct Case
    {
        const char* what;
        std::optional<double> clipLength;
        Val on;
        std::optional<std::pair<double, double>> region;
        bool onContent;
        std::optional<std::pair<std::string, std::string>> loopAttributes;
        int invalid;
    };
    // A loop is written when its end lies before the end of the clip, or when the clip has no
    // length to compare with. An end of 4 in a clip of 4 or 3 beats never repeats, so it is
    // dropped without being counted as invalid. An empty or missing region counts as invalid only
    // while the switch is on, and a switch stored as a floating-point number does not count as on.
    const Case cases[] = {
        { "repeats", 16.0, integer (1), std::pair { 0.0, 4.0 }, false, std::pair { "0", "4" }, 0 },
        { "found through the content", 16.0, boolean (true), std::pair { 2.0, 4.0 }, true, std::pair { "2", "6" }, 0 },
        { "ends with the clip", 4.0, integer (1), std::pair { 0.0, 4.0 }, false, std::nullopt, 0 },
        { "ends after the clip", 3.0, integer (1), std::pair { 0.0, 4.0 }, false, std::nullopt, 0 },
        { "clip without length", std::nullopt, integer (1), std::pair { 0.0, 4.0 }, false, std::pair { "0", "4" }, 0 },
        { "empty region", 16.0, integer (1), std::pair { 0.0, 0.0 }, false, std::nullopt, 1 },
        { "no region", 16.0, integer (1), std::nullopt, false, std::nullopt, 1 },
        { "switched off", 16.0, integer (0), std::pair { 0.0, 0.0 }, false, std::nullopt, 0 },
        { "switch of another kind", 16.0, number (1), std::pair { 0.0, 4.0 }, false, std::nullopt, 0 },
    };

    for (const auto& c : cases)
    {
        DocumentBuilder b;
        const auto timing = loop (b, c.on, c.region);
        Fields fields { { key::position, number (0) } };
        if (c.clipLength)
            fields.push_back ({ key::length, number (*c.clipLength) });
        // The loop settings may hang directly on the clip or lie two objects deeper, in the
        // content inside a wrapper; both places must be found.
        if (c.onContent)
            fields.push_back ({ 2, object (b.add (cls::noteContentWrapper, { { 1, object (b.add (cls::noteContent, { { 1, object (timing) } })) } })) });
        else
            fields.push_back ({ 2, object (timing) });

        Counters counters;
        const auto node = clipNode (b.document, b[clip (b, fields)], counters);
        ASSERT_TRUE (node) << c.what;
        const auto* start = node->findAttribute ("loopStart");
        const auto* end = node->findAttribute ("loopEnd");
        EXPECT_EQ (start != nullptr, c.loopAttributes.has_value()) << c.what;
        if (start != nullptr && end != nullptr && c.loopAttributes)
        {
            EXPECT_EQ (std::pair (*start, *end), *c.loopAttributes) << c.what;
        }
        EXPECT_EQ (counters.invalidLoops, c.invalid) << c.what;
    }
}

TEST (BitwigNoteClips, NotesKeepTheirRowsPitchAndChannel)
{
    DocumentBuilder b;
    // The first note refers to this one object under two keys and the expected count is 2, so
    // references are counted, not distinct objects.
    const auto volume = b.add (cls::noteVolume);
    const auto rows = std::vector<std::int32_t> {
        row (b, 60, 1, { note (b, number (2), { { key::releaseVelocity, number (1) }, { 7, object (volume) }, { 8, object (volume) } }),
                         note (b, number (0), { { key::muted, integer (1) }, { key::releaseVelocity, number (1.5) } }),
                         note (b, number (1e-7), { { key::length, number (-2) }, { key::releaseVelocity, number (0) } }),
                         note (b, text ("1")) }),
        row (b, 200, std::nullopt, { note (b, number (4)), note (b, number (5)) }),
        row (b, 62, 0, { note (b, number (3), { { key::length, number (std::nan ("")) } }) }),
    };
    Counters counters;
    const auto node = clipNode (b.document, b[clip (b, { { key::position, number (0) }, { 1, object (content (b, rows)) } })], counters);
    ASSERT_TRUE (node);
    ASSERT_EQ (node->children.size(), 1u);
    EXPECT_EQ (node->children[0].name, "Notes");
    // Three notes remain, in stored order and not sorted by time: 2, 0, 0.0000001.
    const auto notes = noteElements (node->children[0]);
    ASSERT_EQ (notes.size(), 3u);
    EXPECT_EQ (notes[0].attributes,
               (AttributeList { { "time", "2" }, { "duration", "1" }, { "channel", "1" }, { "key", "60" }, { "vel", "0.8" }, { "rel", "1" } }));
    // This note was muted and had a release velocity of 1.5. It is kept all the same, loses only
    // "rel", and each matter is counted once. The release velocities 1 and 0 of its neighbours are
    // valid, so both ends of the range are included.
    EXPECT_EQ (notes[1].attributes,
               (AttributeList { { "time", "0" }, { "duration", "1" }, { "channel", "1" }, { "key", "60" }, { "vel", "0.8" } }));
    // A note keeps its negative duration, whereas a clip frame drops a negative length.
    EXPECT_EQ (notes[2].attributes, (AttributeList { { "time", "0.0000001" }, { "duration", "-2" }, { "channel", "1" },
                                                              { "key", "60" }, { "vel", "0.8" }, { "rel", "0" } }));

    EXPECT_EQ (counters.skippedNotes, 4) << "a text time, two notes of a row without channel, a duration not a number";
    EXPECT_EQ (counters.mutedNotes, 1);
    EXPECT_EQ (counters.invalidReleaseVelocities, 1);
    EXPECT_EQ (counters.perNoteVolumes, 2);
}

TEST (BitwigNoteClips, ClipsWithoutContentHaveEmptyNotes)
{
    DocumentBuilder b;
    Counters counters;
    const auto node = clipNode (b.document, b[clip (b, { { key::position, number (1) } })], counters);
    ASSERT_TRUE (node);
    // A clip without content still gets its Notes child, merely an empty one.
    ASSERT_EQ (node->children.size(), 1u);
    EXPECT_EQ (node->children[0].name, "Notes");
    EXPECT_TRUE (noteElements (node->children[0]).empty());
}

TEST (BitwigNoteClips, CurvesThatCanBeCarriedOverJoinTheNotesInLanes)
{
    DocumentBuilder b;
    const auto ownLoop = loop (b, integer (1), std::pair { 0.0, 1.0 });
    // The first two curves are taken. The third is left out for its own loop and has its own
    // counter; the last three are refused and share curvesNotTaken.
    const auto curves = std::vector<std::int32_t> {
        curve (b, 2, { { 0, 0.5 }, { 1, 1 } }),
        curve (b, 0, { { 0, -1 }, { 1, 0 }, { 2, 1 } }),
        curve (b, 2, { { 0, 0.5 } }, { { key::curveLoop, object (ownLoop) } }),
        curve (b, 2, { { 0, 1.5 } }),
        curve (b, 5, { { 0, 0.5 } }),
        curve (b, 2, {}),
    };
    Counters counters;
    const auto node = clipNode (b.document, b[clip (b, { { key::position, number (0) }, { 1, object (content (b, {}, curves)) } })], counters);
    ASSERT_TRUE (node);
    ASSERT_EQ (node->children.size(), 1u);
    const auto& lanes = node->children[0];
    EXPECT_EQ (lanes.name, "Lanes");
    // The notes come first, even though there are none here, followed by one child for each
    // accepted curve in stored order.
    ASSERT_EQ (lanes.children.size(), 3u);
    EXPECT_EQ (lanes.children[0].name, "Notes");
    EXPECT_EQ (lanes.children[1].children[0].attributes,
               (AttributeList { { "expression", "channelController" }, { "channel", "0" }, { "controller", "7" } }));

    // Child 0 of a curve describes its target, so the points start at index 1. Pitch bend is
    // stored from -1 to 1 and written from 0 to 1 as (value + 1) / 2, which turns -1, 0, 1 into 0,
    // 0.5, 1.
    std::vector<std::string> bend;
    for (std::size_t i = 1; i < lanes.children[2].children.size(); ++i)
        bend.push_back (*lanes.children[2].children[i].findAttribute ("value"));
    EXPECT_EQ (bend, (std::vector<std::string> { "0", "0.5", "1" }));

    EXPECT_EQ (counters.curvesWithOwnLoop, 1);
    EXPECT_EQ (counters.curvesNotTaken, 3) << "a value above 1, an unknown expression, no points";

    // With every curve refused the notes stay directly under the clip.
    DocumentBuilder c;
    const auto refused = std::vector<std::int32_t> { curve (c, 2, { { 0, 1.5 } }) };
    const auto alone = clipNode (c.document, c[clip (c, { { key::position, number (0) }, { 1, object (content (c, {}, refused)) } })], counters);
    EXPECT_EQ (alone->children[0].name, "Notes");
}

TEST (BitwigNoteClips, CountersBecomeFindingsOfTheirView)
{
    // Counters that are all zero must not produce findings.
    EXPECT_TRUE ([]
                 {
                     std::vector<ImportFinding> none;
                     addCounterFindings ({}, none, "Arrangement");
                     return none;
                 }()
                     .empty());

    // Filled by position, with a different number in each member, so that a swapped counter shows
    // up in the findings. Reordering the members of Counters changes what these numbers mean. The
    // expected order is not the member order: the 8 follows the 4. Only the first three texts name
    // the view.
    Counters counters { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    std::vector<ImportFinding> findings;
    addCounterFindings (counters, findings, "Clip-Ansicht");
    const std::vector<ImportFinding> expected {
        { "note_stumm_nicht_abbildbar", "Clip-Ansicht: 1 stumme Note(n) uebernommen, DAWproject kennt an der Note keinen Schalter dafuer", 1 },
        { "note_ohne_pflichtangabe", "Clip-Ansicht: 2 Note(n) ohne Zeit, Dauer, Kanal oder Tonhoehe ausgelassen", 2 },
        { "clip_ohne_zeit", "Clip-Ansicht: 3 clip(s) without a start time were omitted", 3 },
        { "bitwig_kanalkurven_nicht_uebernommen", "4 Bitwig-Kurve(n) nicht uebernommen", 4 },
        { "bitwig_kanalkurven_spur_nicht_uebernommen", "8 Kanal-Kurven auf der Spur nicht uebernommen (Arrangement-Automation)", 8 },
        { "bitwig_kanalkurven_eigene_schleife", "5 Bitwig-Kurve(n) mit eigener Schleife ausgelassen", 5 },
        { "bitwig_notenlautstaerke_nicht_uebernommen", "6 Lautstaerke je Note nicht uebernommen", 6 },
        { "bitwig_loslassstaerke_ungueltig", "7 Loslass-Staerke(n) ausserhalb 0..1 ausgelassen", 7 },
        { "bitwig_schleife_ungueltig", "9 Bitwig clip loop(s) omitted: invalid or unreadable loop region", 9 },
    };
    EXPECT_EQ (findings, expected);
}
} // namespace

// Stands outside the unnamed namespace but can still use its helpers and using-directives, since
// that namespace is visible throughout this source file.
TEST (BitwigNoteClips, NoteNumbersReadBackAsTheirTexts)
{
    // Grid values, digits that fit a decimal, digits too many for one, the smallest texts
    // written out in full, and a zero of either sign; each twice so that the second is one
    // already seen.
    const double values[] = { 0.25, 0.787402, -4.5, 0.1 + 0.2, 1.0 / 3.0, 1e-7, 3e-6, 123456789012345.0, 1234567890123456.0,
                              1e19, 0.999999999999999, -0.0, 0.0, 4.000000000000001, 1e-300 };
    DocumentBuilder b;
    std::vector<std::int32_t> notes;
    for (int pass = 0; pass < 2; ++pass)
        for (const auto value : values)
            notes.push_back (b.add (cls::note, { { key::position, number (value) }, { key::length, number (value) }, { key::velocity, number (value) } }));

    Counters counters;
    const auto node = clipNode (b.document, b[clip (b, { { key::position, number (0) }, { 1, object (content (b, { row (b, 60, 0, notes) })) } })], counters);
    ASSERT_TRUE (node);
    // Reads the record list directly instead of through noteElements, so all 30 notes, two passes
    // over 15 values, must have been stored as records. Values such as a duration of -4.5 or a
    // velocity of 1e19 have to come through without being limited.
    const auto& records = *node->children[0].noteRecords.list;
    ASSERT_EQ (records.notes.size(), 2 * std::size (values));

    for (std::size_t i = 0; i < records.notes.size(); ++i)
    {
        // The index wraps after 15 notes, so note 15 is checked against the same value as note 0.
        const auto value = values[i % std::size (values)];
        for (const auto field : { tonvik::NoteField::time, tonvik::NoteField::duration, tonvik::NoteField::vel })
        {
            SCOPED_TRACE (numberText (value));
            EXPECT_EQ (tonvik::noteValueText (records, records.notes[i], field), numberText (value));
            // Zeros of either sign are expected as 0.0; this comparison does not tell them apart,
            // since -0.0 equals 0.0.
            EXPECT_EQ (tonvik::noteValueNumber (records, records.notes[i], field), value == 0.0 ? 0.0 : value);
        }
    }
}

TEST (BitwigNoteClips, ANoteTakesTheFirstOfRepeatedFields)
{
    DocumentBuilder b;
    // Each repeated field has a different second value, so taking the later one would show: time 3
    // instead of 1, or a muted note. The first field counts even when its kind is wrong: the
    // release velocity is a text first, so the valid 0.5 behind it is not used and "rel" is
    // missing.
    const auto twice = b.add (cls::note, { { key::position, number (1) }, { key::length, number (2) }, { key::velocity, number (0.5) },
                                           { key::muted, integer (0) }, { key::position, number (3) }, { key::length, number (4) },
                                           { key::velocity, number (0.25) }, { key::muted, integer (1) }, { key::releaseVelocity, text ("1") },
                                           { key::releaseVelocity, number (0.5) } });
    // The number behind the text position does not rescue this note; it has no usable time and is
    // skipped.
    const auto textFirst = b.add (cls::note, { { key::position, text ("1") }, { key::position, number (1) }, { key::length, number (1) } });
    Counters counters;
    const auto node = clipNode (b.document, b[clip (b, { { key::position, number (0) }, { 1, object (content (b, { row (b, 60, 0, { twice, textFirst }) })) } })],
                                counters);
    ASSERT_TRUE (node);
    const auto notes = noteElements (node->children[0]);
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].attributes, (AttributeList { { "time", "1" }, { "duration", "2" }, { "channel", "0" }, { "key", "60" }, { "vel", "0.5" } }));
    EXPECT_EQ (counters.mutedNotes, 0);
    EXPECT_EQ (counters.skippedNotes, 1);
}
