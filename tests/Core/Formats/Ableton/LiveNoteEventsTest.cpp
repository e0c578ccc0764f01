/*
 * Writes small binary Live sets in memory, reads them back, and checks that note events stored as
 * compact records mean the same as events kept as XML elements. A case plan fixes the event's
 * fields and values; setOf turns it into a stream twice, differing only in the key track's class
 * name, and both streams go through readAbletonBinary. The record tree is then expanded into
 * elements and compared as text, along with errors, findings and the converted project. Two
 * further tests pin down where records may appear in the tree and that they count against the
 * reader's element limit like elements.
 */
#include "Core/Formats/Ableton/AbletonBinary.h"
#include "Core/Formats/Ableton/AbletonConversion.h"
#include "Core/Formats/Ableton/LiveNoteEvents.h"
#include "Core/Formats/TreeXml.h"
#include "Support/LiveBinaryWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

// Key track events of an old binary set go as records; the same events under a class of
// another name stay elements. Both must give the same tree once the records are expanded, the
// same errors, and the same conversion.
namespace
{
using namespace tonvik::test::livebinary;
using tonvik::NoteField;
using tonvik::NoteRecords;
using tonvik::XmlNode;
using tonvik::test::xml;

// Trees and conversions are compared as text here, so a NaN in an event can match its counterpart
// although NaN never equals itself as a number.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Event n takes entry n modulo the length of each list, so lists of different lengths mix their
// values. With the defaults, event 4 gets time 0.25 (4 % 3 = 1), duration 0.5 (4 % 2 = 0) and
// velocity 100. Every list needs at least one entry.
struct EventCase
{
    const char* what;
    // The plan is both declared in the stream's class table and followed by writeEvent, so a
    // changed field list alters the declaration and the event bytes together.
    std::vector<FieldPlan> fields = noteEventFields();
    std::vector<double> times { 0, 0.25, 1.0 / 3 };
    std::vector<double> durations { 0.5, 1 };
    std::vector<float> velocities { 100, 64 };
    std::vector<float> offVelocities { 64 };
    std::vector<std::uint8_t> enabled { 1 };
    bool bigEndian = false;
    /** Cut the stream this many bytes into the first key track's events; 0 keeps it whole. */
    std::size_t cutInEvents = 0;
    /** Whether the events must go as records. */
    bool records = true;
};

template <typename T>
T cycled (const std::vector<T>& values, int n)
{
    // An empty list would make this a modulo by zero.
    return values[static_cast<std::size_t> (n) % values.size()];
}

// Appends one event's field values in plan order, with no class reference of its own: setOf writes
// the count and the class once before the run of events. The bytes must match the declared fields
// exactly, or everything after them is read at the wrong offset.
void writeEvent (Writer& w, const EventCase& c, int n)
{
    for (const auto& field : c.fields)
    {
        // Names are tested before markers, so the five note values come from the case's lists,
        // while other fields get a fixed value chosen by type. "Time[1]" is not "Time" and
        // therefore becomes the constant 1.5, whereas a second "Time" field repeats the same
        // listed value.
        if (field.name == "Time")
            w.f64 (cycled (c.times, n));
        else if (field.name == "Duration")
            w.f64 (cycled (c.durations, n));
        else if (field.name == "Velocity")
            w.f32 (cycled (c.velocities, n));
        else if (field.name == "OffVelocity")
            w.f32 (cycled (c.offVelocities, n));
        else if (field.name == "IsEnabled")
            w.u8 (cycled (c.enabled, n));
        else if (field.marker == object)
            w.f64 (2.5);
        else if (field.marker == int32)
            w.i32 (-7);
        else if (field.marker == float32)
            w.f32 (0.5f);
        else if (field.marker == float64)
            w.f64 (1.5);
        else if (field.marker == int64)
            w.i64 (9);
        else if (field.marker == yesNo)
            w.u8 (0);
        else if (field.marker == text)
            w.ascii ("x");
        else if (field.marker == skipped)
            w.raw (Bytes (16, 0xEE));
        else if (field.marker == className)
            w.classRef ("Abc");
        else
            w.block ({ 1, 2 });
    }
}

/** A set of one player track whose clip holds two key tracks (entries of `keyTrackClass`) of
    seven events each. */
Bytes setOf (const EventCase& c, const std::string& keyTrackClass)
{
    Writer w (c.bigEndian);
    // The key track class name goes into the class table as well as before each key track.
    // "KeyTrack" and "KeyTracc" have the same length, which keeps the two streams equal in size
    // and every offset in them the same.
    w.start (songRoot(), songPlans (keyTrackClass, c.fields));
    w.u32 (1).classRef ("PlayerTrack").u32 (1).ascii ("Keys");
    w.u32 (1).classRef ("MidiClip").u32 (2).f64 (0).f64 (0).f64 (16).u8 (0);
    w.u32 (2);
    std::size_t cut = 0;
    for (int k = 0; k < 2; ++k)
    {
        w.classRef (keyTrackClass).u32 (static_cast<std::uint32_t> (3 + k));
        w.u32 (7).classRef ("MidiNoteEvent");
        // The offset is taken after the event count and class reference, so it counts bytes of
        // event data. A default event has 8 + 8 + 4 + 4 + 1 = 25 bytes: a cut of 30 ends five
        // bytes into the second event, and 2 * 25 ends exactly behind it.
        if (k == 0 && c.cutInEvents != 0)
            cut = w.out.size() + c.cutInEvents;
        for (int n = 0; n < 7; ++n)
            writeEvent (w, c, 7 * k + n);
        w.i32 (60 + k);
    }
    w.classRef ("").classRef ("").classRef ("");
    for (const double value : { 120.0, 201.0 })
        w.u32 (1).classRef ("FloatEvent").u32 (9).f64 (-63072000).f64 (value).classRef ("");
    w.u32 (0).classRef ("");
    // The whole set is written first and shortened afterwards. The cut has to lie inside the
    // stream, since resize would otherwise append zero bytes.
    if (cut != 0)
        w.out.resize (cut);
    return w.out;
}

/** The MidiNoteEvent element a record stands for, its attributes in the list's order. */
XmlNode eventElement (const NoteRecords& list, const tonvik::NoteRecord& record)
{
    using namespace tonvik::ableton;
    XmlNode event ("MidiNoteEvent");
    for (const auto field : list.order)
    {
        // A field the event class lacks, as in the "no Time" case, must leave no attribute behind,
        // because the element form has none either.
        if (record.form (field) == tonvik::NoteValueForm::absent)
            continue;
        // The last branch takes whatever field is left, so a further kind of record field would
        // come out as "IsEnabled" here until it gets its own name.
        const auto name = field == eventTime       ? "Time"
                        : field == eventDuration   ? "Duration"
                        : field == eventVelocity   ? "Velocity"
                        : field == eventOffVelocity ? "OffVelocity"
                                                    : "IsEnabled";
        // The record holds this field as a whole number while the element spells it as a word, so
        // it can't go through noteValueText like the others.
        if (field == eventEnabled)
            event.attributes.emplace_back (name, record.whole (field) == 1 ? "true" : "false");
        else
            event.attributes.emplace_back (name, *tonvik::noteValueText (list, record, field));
    }
    return event;
}

/** Every record of the tree made the element it stands for; counts the records. */
std::size_t expandEvents (XmlNode& node)
{
    // Children are handled before the node's own records, so the event elements appended below are
    // not walked again.
    std::size_t records = 0;
    for (auto& child : node.children)
        records += expandEvents (child);
    if (! node.noteRecords.empty())
    {
        for (const auto& record : node.noteRecords.list->notes)
            node.children.push_back (eventElement (*node.noteRecords.list, record));
        records += node.noteRecords.size();
        // Clearing comes last because both the loop and the count still read the list. It also
        // keeps the node from holding its events twice, once as records and once as elements.
        node.noteRecords = {};
    }
    return records;
}

/** Leaves events only the attributes a record can hold: the values the converter reads. */
void keepReadValues (XmlNode& node)
{
    // Records drop fields such as "Pitch" or "Label", but the element form keeps them as
    // attributes. Without removing those, the two trees would differ in every case that adds an
    // extra field.
    if (node.name == "MidiNoteEvent")
        std::erase_if (node.attributes, [] (const auto& attribute)
                       { return attribute.first != "Time" && attribute.first != "Duration" && attribute.first != "Velocity"
                                && attribute.first != "OffVelocity" && attribute.first != "IsEnabled"; });
    for (auto& child : node.children)
        keepReadValues (child);
}

void rename (XmlNode& node, const std::string& from, const std::string& to)
{
    if (node.name == from)
        node.name = to;
    for (auto& child : node.children)
        rename (child, from, to);
}

/** The converted project as XML and its findings, or the error. */
std::string conversionOf (const XmlNode& tree)
{
    // A failed conversion also becomes text, so two trees that fail in the same way compare equal
    // and a failure on one side only shows up as a difference.
    const auto conversion = tonvik::convertAbleton (tree, "/music/Old Project/Old.als");
    if (! conversion.error.empty())
        return "error: " + conversion.error;
    std::string out = xml (*conversion.project);
    for (const auto& finding : conversion.findings)
        out += "\n" + finding.code + ": " + finding.detail;
    return out;
}

TEST (LiveNoteEvents, KeyTrackEventsAsRecordsReadAndConvertAsTheirElements)
{
    // Inserts before index `at` of the default order Time, Duration, Velocity, OffVelocity,
    // IsEnabled; 0 puts the field first and 5 puts it last.
    auto withField = [] (std::size_t at, FieldPlan field)
    {
        auto fields = noteEventFields();
        fields.insert (fields.begin() + static_cast<std::ptrdiff_t> (at), std::move (field));
        return fields;
    };
    auto without = [] (std::size_t at)
    {
        auto fields = noteEventFields();
        fields.erase (fields.begin() + static_cast<std::ptrdiff_t> (at));
        return fields;
    };

    // Cases with `records` false name event classes that must be left as elements: an extra
    // Probability or VelocityDeviation, a repeated Time, or an object field. The remaining cases
    // must give records whatever the field order, the byte order or the additional plain fields.
    const EventCase cases[] {
        { .what = "grid values" },
        { .what = "big-endian", .bigEndian = true },
        { .what = "awkward times", .times { -0.0, 5e-324, 1e21, 1.5e-7, -2, 123456789.123, nan }, .durations { inf, 0, 1e300, -inf, 0.1 } },
        { .what = "awkward velocities", .velocities { -0.0f, 1e-40f, 127, 127.5f, -1, std::nanf (""), 100.3f, 1e-6f },
          .offVelocities { 128, 3e-5f, -std::numeric_limits<float>::infinity(), 0 } },
        { .what = "some switched off", .enabled { 1, 0, 0, 1, 1 } },
        { .what = "fields in another order", .fields { { "IsEnabled", yesNo }, { "OffVelocity", float32 }, { "Time", float64 },
                                               { "Velocity", float32 }, { "Duration", float64 } } },
        { .what = "no IsEnabled", .fields = without (4) },
        { .what = "no Time", .fields = without (0) },
        { .what = "no OffVelocity", .fields = without (3) },
        { .what = "an int32 between", .fields = withField (1, { "Pitch", int32 }) },
        { .what = "a text first", .fields = withField (0, { "Label", text }) },
        { .what = "a skipped block between", .fields = withField (3, { "Skip", skipped }) },
        { .what = "bytes, a class name and an int64 last", .fields = [] { auto f = noteEventFields(); f.push_back ({ "Data", byteBlock });
                                                                   f.push_back ({ "Kind", className }); f.push_back ({ "Big", int64 }); return f; }() },
        { .what = "an unread double and yes/no", .fields = withField (2, { "Mute", yesNo }) },
        { .what = "a bracketed name", .fields = withField (5, { "Time[1]", float64 }) },
        { .what = "cut inside an event", .cutInEvents = 30 },
        { .what = "cut between events", .cutInEvents = 2 * 25 },
        { .what = "yes/no of 2", .enabled { 1, 1, 1, 2 } },
        { .what = "Probability stays an element", .fields = withField (5, { "Probability", float32 }), .records = false },
        { .what = "VelocityDeviation stays an element", .fields = withField (0, { "VelocityDeviation", float32 }), .records = false },
        { .what = "a repeated Time stays an element", .fields = withField (5, { "Time", float64 }), .records = false },
        { .what = "an object field stays an element", .fields = withField (2, objectField ("Extra", "FloatValue")), .records = false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto asRecords = setOf (c, "KeyTrack");
        const auto asElements = setOf (c, "KeyTracc");
        auto records = tonvik::readAbletonBinary (asRecords.data(), asRecords.size());
        auto elements = tonvik::readAbletonBinary (asElements.data(), asElements.size());

        // Errors are compared before the trees are touched, since a failed read has no tree to
        // compare. A mismatch ends the whole test, not just this case.
        ASSERT_EQ (records.error, elements.error);
        if (! records.error.empty())
            continue;

        // Copied before expandEvents rewrites the tree in place, because the conversion check at
        // the end needs the version that still holds records.
        const auto original = *records.tree;
        // Two key tracks of seven events make 14 records. Zero proves that the reader fell back to
        // elements, which the tree comparison alone could not show.
        EXPECT_EQ (expandEvents (*records.tree), c.records ? 14u : 0u);
        // Taken before the rename, so that both trees given to the converter still say "KeyTrack"
        // and differ only in how the events are held.
        auto expanded = *records.tree;
        rename (*records.tree, "KeyTrack", "KeyTracc");
        // When no records were made, both trees hold full elements and are compared with all their
        // attributes.
        if (c.records)
            keepReadValues (*elements.tree);
        EXPECT_EQ (xml (*records.tree), xml (*elements.tree));
        EXPECT_EQ (records.findings, elements.findings);

        EXPECT_EQ (conversionOf (original), conversionOf (expanded));
    }
}

TEST (LiveNoteEvents, OnlyAKeyTracksNotesHoldRecords)
{
    // The same events in a collection not named "Notes", and under a parent not named "KeyTrack".
    Writer w;
    // Both holders share one class, and so do both lists, so the four events differ only in the
    // names of the fields that lead to them. The reader therefore has to decide by field name and
    // parent, not by class.
    w.start ({ objectField ("KeyTrack", "Holder"), objectField ("Other", "Holder") },
             { { "Holder", 0, { objectField ("Notes", "NoteList"), objectField ("Events", "NoteList") } },
               { "NoteList", oneClass },
               { "MidiNoteEvent", 0, noteEventFields() } });
    for (int holder = 0; holder < 2; ++holder)
        for (int list = 0; list < 2; ++list)
            w.u32 (1).classRef ("MidiNoteEvent").f64 (1).f64 (2).f32 (100).f32 (64).u8 (1);
    const auto read = tonvik::readAbletonBinary (w.out.data(), w.out.size());
    ASSERT_EQ (read.error, "");

    const auto& liveSet = read.tree->children.front();
    ASSERT_EQ (liveSet.children.size(), 2u);
    const auto& keyTrack = liveSet.children[0];
    // The event has to be in the records and not among the children as well, or it would count
    // twice.
    EXPECT_EQ (keyTrack.children[0].noteRecords.size(), 1u);
    EXPECT_TRUE (keyTrack.children[0].children.empty());
    EXPECT_EQ (xml (keyTrack.children[1]), R"(<Events><MidiNoteEvent Time="1" Duration="2" Velocity="100" OffVelocity="64" IsEnabled="true"/></Events>)");
    EXPECT_EQ (xml (liveSet.children[1]), R"(<Other><Notes><MidiNoteEvent Time="1" Duration="2" Velocity="100" OffVelocity="64" IsEnabled="true"/></Notes>)"
                                          R"(<Events><MidiNoteEvent Time="1" Duration="2" Velocity="100" OffVelocity="64" IsEnabled="true"/></Events></Other>)");
}

TEST (LiveNoteEvents, RecordsPayTheElementBudget)
{
    // Fieldless objects cost no bytes, so entries of them bring the read near its budget of 64
    // elements per byte; the events that follow then pass it just where their elements would.
    const auto set = [] (std::uint32_t bombs, const std::string& keyTrack)
    {
        // One Bomb is 1 + 16 + 16 * 16 = 273 elements without any bytes of its own. Its count is a
        // fixed-size number, so another Bomb raises the element total while the stream, and with
        // it the budget, stays the same size.
        std::vector<FieldPlan> sixteen (16, objectField ("S", "Fieldless"));
        std::vector<FieldPlan> nested (16, objectField ("Q", "Sixteen"));
        Writer w;
        w.start ({ objectField ("Bombs", "BombList"), objectField (keyTrack, "Holder") },
                 { { "BombList", oneClass }, { "Bomb", 0, nested }, { "Sixteen", 0, sixteen }, { "Fieldless" },
                   { "Holder", 0, { objectField ("Notes", "NoteList") } }, { "NoteList", oneClass },
                   { "MidiNoteEvent", 0, { { "IsEnabled", yesNo } } } });
        w.u32 (bombs).classRef ("Bomb");
        // Each event is a single byte, its IsEnabled value, so a thousand events cost a thousand
        // bytes.
        w.u32 (1000).classRef ("MidiNoteEvent").raw (Bytes (1000, 1));
        return w.out;
    };

    std::set<std::string> errors;
    // The search begins at 415 * 273 = 113295 elements and adds 273 per step. That is less than
    // the 1000 events that end the stream, so the first count to exceed the budget after a
    // successful one does so among the events. The loop stops once both outcomes were seen.
    for (std::uint32_t bombs = 415; bombs < 1000 && errors.size() < 2; ++bombs)
    {
        const auto records = set (bombs, "KeyTrack");
        const auto elements = set (bombs, "KeyTracc");
        const auto fromRecords = tonvik::readAbletonBinary (records.data(), records.size()).error;
        EXPECT_EQ (fromRecords, tonvik::readAbletonBinary (elements.data(), elements.size()).error) << bombs;
        errors.insert (fromRecords);
    }
    // Both results must occur; otherwise the loop never crossed the limit and the comparisons
    // above showed nothing about it.
    EXPECT_EQ (errors, (std::set<std::string> { "", "too many elements" }));
}
} // namespace
