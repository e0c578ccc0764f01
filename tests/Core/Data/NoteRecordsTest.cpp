/*
 * Checks that notes held as compact records give the same text, errors, checked tree and project
 * model as the same notes written as Note elements. Most tests fill a shared list and pass it to
 * bothRoads, which runs readDawProject on a tree of elements and on a tree of records;
 * expectSameResults then compares the pair, expanding the checked records with withNoteChildren so
 * that the two trees have one shape. Other tests look at which digits a record can keep, at how
 * lists are shared and freed, at the depth limit and at the records the XML reader makes itself.
 */
#include "Core/Bytes/NumberText.h"
#include "Core/Conversion/ModelConversion.h"
#include "Core/Data/NoteRecords.h"
#include "Core/Data/XmlReader.h"
#include "Core/DawTree/DawProjectCheck.h"

#include "Core/DawCheckFixtures.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>

namespace tonvik
{
namespace
{
using F = NoteField;
using Form = NoteValueForm;
using Fill = std::function<void (NoteRecords&, NoteRecord&)>;

/** A project whose one clip holds `notes` in a Notes element of the given time unit. */
std::string projectWith (const std::string& notes, const std::string& unit = "beats")
{
    // The unit stands on Lanes alone, and Clips, Clip and Notes name none. With empty `notes` the
    // Notes element is still written, so notesIn finds a place to hang a list or children on.
    return test::withTrack (R"(<Arrangement><Lanes timeUnit=")" + unit + R"("><Clips track="t1"><Clip time="0" duration="8">)"
                            R"(<Notes>)" + notes + "</Notes></Clip></Clips></Lanes></Arrangement>");
}

XmlNode* notesIn (XmlNode& tree)
{
    // Callers use the result without a null check, so the tree must hold a Notes element, as one
    // built from projectWith does.
    return firstInTree (tree, "Notes");
}

void collectNotes (XmlNode& node, std::vector<XmlNode*>& notes)
{
    // A node is taken before its children, so the pointers come in document order and index i is
    // the i-th clip's Notes. They point into the tree: giving a Notes children of its own is fine,
    // but adding siblings or ancestors' children could move the nodes they point to.
    if (node.name == "Notes")
        notes.push_back (&node);
    for (auto& child : node.children)
        collectNotes (child, notes);
}

/** The checked tree with every record turned into the Note child it stands for, attributes in
    the check's order: what the same notes as elements give. */
DawNode withNoteChildren (DawNode node)
{
    // The node was taken by value, so the caller's tree keeps its records while this copy is
    // rebuilt from the leaves up.
    for (auto& child : node.children)
        child = withNoteChildren (std::move (child));

    if (! node.noteRecords.empty())
    {
        // A reference into the list the handle holds, so the handle must not be cleared before the
        // loop is done.
        const auto& list = *node.noteRecords.list;
        for (const auto& record : list.notes)
        {
            DawNode note;
            note.name = "Note";
            // Fields go by their enum number and not by the list's own `order`. A field that was
            // not set gives no attribute at all, which differs from an attribute with an empty
            // value.
            for (std::size_t f = 0; f < noteFieldCount; ++f)
                if (auto value = noteValueText (list, record, static_cast<F> (f)))
                    note.attributes.emplace_back (noteFieldName (static_cast<F> (f)), std::move (*value));
            node.children.push_back (std::move (note));
        }
        // The notes now stand as children; keeping the records too would hold them twice, and a
        // node checked from elements has none.
        node.noteRecords = {};
    }

    return node;
}

// The two results of one comparison. Both members have the same type and are filled by position,
// so the element result must come first; the compiler would not notice a swap.
struct Roads
{
    DawProjectReadResult elements;
    DawProjectReadResult records;
};

/** Checks the project once with `list` as records and once with the same notes as elements. */
Roads bothRoads (const std::shared_ptr<NoteRecords>& list, const std::string& unit = "beats")
{
    // The Notes element is still empty when the tree is copied, so the two trees differ in nothing
    // but how the notes are put in.
    auto withRecords = test::xmlTree (projectWith ({}, unit));
    auto withElements = withRecords;
    // The handle shares the caller's list and does not copy it, so a check that wrote into the
    // list would change what the caller holds.
    notesIn (withRecords)->noteRecords.list = list;
    for (const auto& record : list->notes)
        notesIn (withElements)->children.push_back (noteElement (*list, record));

    // Both trees are moved in, so the check gets them as their owner. Other tests pass trees by
    // copy as well.
    return { readDawProject (std::move (withElements)), readDawProject (std::move (withRecords)) };
}

void expectSameResults (const Roads& roads, const std::string& what)
{
    // Errors are compared first, because a project may be missing on both roads and then the
    // errors are all there is to compare. A failed ASSERT leaves only this function, and the
    // calling test goes on.
    ASSERT_EQ (roads.elements.errors, roads.records.errors) << what;
    ASSERT_EQ (roads.elements.project.has_value(), roads.records.project.has_value()) << what;
    if (! roads.elements.project)
        return;

    // Only the record side needs expanding. The element side already has Note children.
    EXPECT_EQ (*roads.elements.project, withNoteChildren (*roads.records.project)) << what;
    // The conversion gets the checked project with its records still in place, not the expanded
    // copy, so this covers the model's own reading of records.
    EXPECT_EQ (toProjectModel (*roads.elements.project, nullptr, {}), toProjectModel (*roads.records.project, nullptr, {}))
        << what;
}

/** A note the check keeps, after the note under test: a list that drops one must keep it. */
void fillPlain (NoteRecords&, NoteRecord& note)
{
    // The same values are spelled out as a Note element in the first test, time 2, duration 1 and
    // key 64; the two must be changed together.
    note.setNumber (F::time, 2.0);
    note.setNumber (F::duration, 1.0);
    note.setWhole (F::key, 64);
}

// One note and the text it must give. `fill` gets the list as well as the note because texts are
// stored in the list, while numbers fit in the record itself.
struct Case
{
    const char* what;
    Fill fill;
    /** The attributes of the note's element, in the list's order. */
    std::string attributes;
};

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// The attribute order is that of a list whose `order` was left alone: time, duration, key, vel,
// channel, rel. The order of the setter calls does not matter; the first case sets the channel
// before the key, yet the key is written first.
const Case cases[] = {
    { "numbers of each form",
      [] (NoteRecords& l, NoteRecord& n)
      {
          // Without a form the number is written in its shortest digits, with an exponent where
          // that applies: 1e21 further down becomes 1e+21. The positional form never uses an
          // exponent and gives an empty text where it would need one.
          n.setNumber (F::time, 1.5);
          n.setNumber (F::duration, 1.0 / 3.0, Form::positional);
          n.setWhole (F::channel, 9);
          n.setWhole (F::key, 60);
          l.setText (n, F::vel, "0.7874015748031497");
          n.setNumber (F::rel, 0.5);
      },
      R"(time="1.5" duration="0.3333333333333333" key="60" vel="0.7874015748031497" channel="9" rel="0.5")" },
    { "minus zero is written 0", [] (NoteRecords&, NoteRecord& n) { n.setNumber (F::time, -0.0); n.setNumber (F::duration, 1); n.setWhole (F::key, 1); },
      R"(time="0" duration="1" key="1")" },
    { "large and small numbers with exponent",
      [] (NoteRecords&, NoteRecord& n) { n.setNumber (F::time, 1e21); n.setNumber (F::duration, 1.5e-7); n.setWhole (F::key, 1); },
      R"(time="1e+21" duration="1.5e-7" key="1")" },
    { "a positional number that needs an exponent is empty and dropped",
      [] (NoteRecords&, NoteRecord& n) { n.setNumber (F::time, 0); n.setNumber (F::duration, 1.5e-7, Form::positional); n.setWhole (F::key, 1); },
      R"(time="0" duration="" key="1")" },
    { "NaN time is empty and dropped", [] (NoteRecords&, NoteRecord& n) { n.setNumber (F::time, nan); n.setNumber (F::duration, 1); n.setWhole (F::key, 1); },
      R"(time="" duration="1" key="1")" },
    { "an infinite time is empty and dropped",
      [] (NoteRecords&, NoteRecord& n) { n.setNumber (F::time, inf); n.setNumber (F::duration, 1); n.setWhole (F::key, 1); },
      R"(time="" duration="1" key="1")" },
    { "infinite duration is dropped",
      [] (NoteRecords&, NoteRecord& n) { n.setNumber (F::time, 0); n.setNumber (F::duration, -inf, Form::positional); n.setWhole (F::key, 1); },
      R"(time="0" duration="" key="1")" },
    { "a key outside xs:int is dropped",
      [] (NoteRecords&, NoteRecord& n) { n.setNumber (F::time, 0); n.setNumber (F::duration, 1); n.setWhole (F::key, 2147483648LL); },
      R"(time="0" duration="1" key="2147483648")" },
    { "a key the analysis refuses", [] (NoteRecords&, NoteRecord& n) { n.setNumber (F::time, 0); n.setNumber (F::duration, 1); n.setWhole (F::key, 200); },
      R"(time="0" duration="1" key="200")" },
    { "a channel the analysis refuses",
      [] (NoteRecords&, NoteRecord& n) { n.setNumber (F::time, 0); n.setNumber (F::duration, 1); n.setWhole (F::channel, 16); n.setWhole (F::key, 1); },
      R"(time="0" duration="1" key="1" channel="16")" },
    { "a negative duration", [] (NoteRecords&, NoteRecord& n) { n.setNumber (F::time, 0); n.setNumber (F::duration, -1); n.setWhole (F::key, 1); },
      R"(time="0" duration="-1" key="1")" },
    { "a time beyond the exact ticks", [] (NoteRecords&, NoteRecord& n) { n.setNumber (F::time, 1e17); n.setNumber (F::duration, 1); n.setWhole (F::key, 1); },
      R"(time="100000000000000000" duration="1" key="1")" },
    { "no key is dropped", [] (NoteRecords&, NoteRecord& n) { n.setNumber (F::time, 0); n.setNumber (F::duration, 1); }, R"(time="0" duration="1")" },
    { "no time is dropped", [] (NoteRecords&, NoteRecord& n) { n.setNumber (F::duration, 1); n.setWhole (F::key, 1); }, R"(duration="1" key="1")" },
    { "texts as the source gave them",
      [] (NoteRecords& l, NoteRecord& n)
      {
          // Texts come back character for character: +1.50 keeps its sign and its last zero. The
          // ampersand and angle brackets are stored plain and escaped only when the element is
          // written.
          l.setText (n, F::time, "+1.50");
          l.setText (n, F::duration, "1E0");
          l.setText (n, F::key, "+007");
          l.setText (n, F::vel, "loud & <clear>");
      },
      R"(time="+1.50" duration="1E0" key="+007" vel="loud &amp; &lt;clear&gt;")" },
    { "texts that are no numbers are dropped",
      [] (NoteRecords& l, NoteRecord& n)
      {
          // 1e400 has the form of a number but lies beyond the largest double, and 6x has a letter
          // after its digit. Both are still written out unchanged; it is the check that drops the
          // note.
          l.setText (n, F::time, "1e400");
          l.setText (n, F::duration, "1");
          l.setText (n, F::key, "6x");
      },
      R"(time="1e400" duration="1" key="6x")" },
    { "a number where an integer belongs",
      [] (NoteRecords&, NoteRecord& n) { n.setNumber (F::time, 0); n.setNumber (F::duration, 1); n.setNumber (F::key, 60.5); },
      R"(time="0" duration="1" key="60.5")" },
    { "digits as a source wrote them",
      [] (NoteRecords&, NoteRecord& n)
      {
          // These setters keep the count of digits along with the number, so 1.50 comes back with
          // its last zero, where setNumber with 1.5 would give 1.5. The minus of -0 survives too.
          n.setDecimalText (F::time, "1.50");
          n.setDecimalText (F::duration, "0.0625");
          n.setWholeText (F::key, "60");
          n.setDecimalText (F::vel, "0.787402");
          n.setWholeText (F::channel, "-3");
          n.setDecimalText (F::rel, "-0");
      },
      R"(time="1.50" duration="0.0625" key="60" vel="0.787402" channel="-3" rel="-0")" },
    { "a negative decimal duration, a key past 32 bits",
      [] (NoteRecords&, NoteRecord& n)
      {
          // Fifteen digits before the point, then fifteen after it, then eighteen nines, which fit
          // 64 bits but are far above the highest 32-bit key.
          n.setDecimalText (F::time, "123456789012345");
          n.setDecimalText (F::duration, "-0.000000000000001");
          n.setWholeText (F::key, "999999999999999999");
      },
      R"(time="123456789012345" duration="-0.000000000000001" key="999999999999999999")" },
    { "decimal digits where an integer belongs",
      [] (NoteRecords&, NoteRecord& n) { n.setDecimalText (F::time, "0"); n.setDecimalText (F::duration, "1"); n.setDecimalText (F::key, "60"); },
      R"(time="0" duration="1" key="60")" },
};

// Writes one childless element, its attributes in the order they are held. Children would be left
// out of the text.
std::string xmlText (const XmlNode& node)
{
    std::string out = "<" + node.name;
    for (const auto& [name, value] : node.attributes)
    {
        out += " " + name + "=\"";
        // Escapes the three characters the cases use, so that "loud & <clear>" becomes "loud &amp;
        // &lt;clear&gt;" and the same text can be read back as XML. A value must hold no double
        // quote, as that would end the attribute.
        for (const auto c : value)
            out += c == '&' ? std::string ("&amp;") : c == '<' ? std::string ("&lt;") : c == '>' ? std::string ("&gt;") : std::string (1, c);
        out += "\"";
    }
    return out + "/>";
}
} // namespace

// Runs each case alone, followed by one plain note. Its element text is pinned to a literal first,
// so a mistake shared by both roads cannot hide.
TEST (NoteRecords, EachRecordReadsAsTheNoteElementItStandsFor)
{
    for (const auto& c : cases)
    {
        auto list = std::make_shared<NoteRecords>();
        // The reference from emplace_back is used up within this statement. The next emplace_back
        // may move the notes, so it must not be kept across it.
        c.fill (*list, list->notes.emplace_back());
        fillPlain (*list, list->notes.emplace_back());

        EXPECT_EQ (xmlText (noteElement (*list, list->notes[0])), "<Note " + c.attributes + "/>") << c.what;

        // The element road from the text itself, so that the texts above are what is compared.
        const auto fromText = readDawProject (test::xmlTree (projectWith ("<Note " + c.attributes + R"(/><Note time="2" duration="1" key="64"/>)")));
        // The record result serves both comparisons below, once against the parsed text and once
        // against the elements made by noteElement.
        const auto roads = bothRoads (list);
        expectSameResults ({ fromText, roads.records }, c.what);
        expectSameResults (roads, c.what);
    }
}

// Puts all cases in one list, so notes that are kept, dropped and of differing forms stand side by
// side, and reads them in seconds.
TEST (NoteRecords, SecondsBecomeBeatsAsForElements)
{
    auto list = std::make_shared<NoteRecords>();
    for (const auto& c : cases)
        c.fill (*list, list->notes.emplace_back());

    expectSameResults (bothRoads (list, "seconds"), "seconds at 120 bpm");
    // At 120 beats a minute 1.5 seconds are 3 beats, so a check that converted times in the shared
    // list itself would leave 3 here.
    EXPECT_EQ (list->notes[0].number (F::time), 1.5) << "the converter's list stays as it was";
}

TEST (NoteRecords, DecimalAndWholeTextsAreKeptOnlyWhereTheyComeBackAsWritten)
{
    // What each setter must answer for one text: `decimal` is for setDecimalText, `whole` for
    // setWholeText.
    struct TextCase
    {
        const char* text;
        bool decimal;
        bool whole;
    };

    // The rows mark the limits. A decimal may have 15 digits after the point, and
    // 123456789012.3456 fails with 16 in all; a whole number may have 18 digits but not 19. Minus
    // zero is kept only as a decimal, since an integer has no such value. Leading zeros, a plus,
    // an exponent, spaces or a point without digits on both sides are refused, as they would not
    // come back as written.
    const TextCase texts[] = {
        { "0", true, true },        { "60", true, true },       { "-3", true, true },         { "-0", true, false },
        { "0.5", true, false },     { "12.75", true, false },   { "1.50", true, false },      { "0.000", true, false },
        { "-0.0625", true, false }, { "999999999999999", true, true },                        { "0.000000000000001", true, false },
        { "1234567890123456", false, true },                    { "0.0000000000000001", false, false },
        { "123456789012.3456", false, false },                  { "999999999999999999", false, true },
        { "1000000000000000000", false, false },                { "00", false, false },       { "01", false, false },
        { "00.5", false, false },   { "-", false, false },      { "", false, false },         { ".5", false, false },
        { "5.", false, false },     { "+1", false, false },     { "1e3", false, false },      { " 1", false, false },
        { "1 ", false, false },     { "1.5.5", false, false },  { "-.5", false, false },      { "--1", false, false },
        { "1,5", false, false },    { "NaN", false, false },    { "INF", false, false },      { "0x10", false, false },
    };

    // An empty list is enough, because these values live in the note and refer to no stored text.
    const NoteRecords list;
    for (const auto& c : texts)
    {
        NoteRecord note;
        // Both fields start as a whole 7, so that a setter which refuses its text can be seen to
        // have left the value and the form alone.
        note.setWhole (F::time, 7);
        note.setWhole (F::key, 7);
        const auto before = note;

        EXPECT_EQ (note.setDecimalText (F::time, c.text), c.decimal) << c.text;
        EXPECT_EQ (note.setWholeText (F::key, c.text), c.whole) << c.text;

        for (const auto& [field, kept] : { std::pair { F::time, c.decimal }, std::pair { F::key, c.whole } })
        {
            if (! kept)
            {
                // Refusing must change nothing: a caller can then try another setter or store the
                // text instead.
                EXPECT_EQ (note.values[static_cast<std::size_t> (field)], before.values[static_cast<std::size_t> (field)]) << c.text;
                EXPECT_EQ (note.form (field), Form::whole) << c.text;
                continue;
            }

            EXPECT_EQ (noteValueText (list, note, field), c.text);
            const auto number = noteValueNumber (list, note, field);
            const auto read = readFiniteDouble (c.text);
            ASSERT_TRUE (number && read) << c.text;
            // Compares bits, since 0.0 == -0.0 holds and a lost minus in "-0" would otherwise go
            // unseen.
            EXPECT_EQ (std::bit_cast<std::uint64_t> (*number), std::bit_cast<std::uint64_t> (*read)) << c.text;
        }
    }

    // Every count of digits after the point, each the last digit the room allows.
    for (int scale = 0; scale <= 15; ++scale)
    {
        // Scale 0 gives fifteen nines, scale 3 gives twelve nines and ".007", and scale 15 leaves
        // no nines, so a 0 is put before the point and the 7 stands in the fifteenth place.
        auto text = std::string (static_cast<std::size_t> (15 - scale), '9');
        text = (text.empty() ? "0" : text) + (scale > 0 ? "." + std::string (static_cast<std::size_t> (scale - 1), '0') + "7" : "");
        NoteRecord note;
        ASSERT_TRUE (note.setDecimalText (F::rel, text)) << text;
        EXPECT_EQ (noteValueText (list, note, F::rel), text);
        EXPECT_EQ (noteValueNumber (list, note, F::rel), readFiniteDouble (text)) << text;
    }
}

// Compares the text of a number in a record with the general number functions, over values that
// are sixteenths and values that are not.
TEST (NoteRecords, NumberTextsAreTheShortestDigits)
{
    // Whole sixteenths take a quicker road to their text than other numbers.
    const double scales[] = { 1.0, 1.0 / 16.0, 1.0 / 32.0, 1.0 / 96.0, 0.1, 123456.789, 1e9 / 16.0 };
    NoteRecord note;
    const NoteRecords list;

    for (const auto scale : scales)
    {
        // Covers negative numbers, zero and positive ones. With the last scale n = 160 is exactly
        // 1e10 and n = 200 is 1.25e10, so the loop passes the size that the list below looks at
        // closely.
        for (std::int64_t n = -40; n <= 200; ++n)
        {
            const auto x = static_cast<double> (n) * scale;
            note.setNumber (F::time, x, Form::shortest);
            note.setNumber (F::duration, x, Form::positional);
            EXPECT_EQ (noteValueText (list, note, F::time), numberAttributeText (x)) << x;
            // shortestNumberText gives no value where plain digits will not do, and the record
            // must then give an empty text.
            EXPECT_EQ (noteValueText (list, note, F::duration), shortestNumberText (x, false).value_or ("")) << x;
        }
    }

    // Sixteenths just below, at and just above 1e10 in size, on both sides of zero, then one very
    // small and one very large number.
    for (const auto x : { 9999999999.9375, 1e10, -1e10 + 0.5, 1e10 + 0.5, 1e-300, 2.5e15 })
    {
        note.setNumber (F::time, x, Form::shortest);
        EXPECT_EQ (noteValueText (list, note, F::time), numberAttributeText (x)) << x;
    }
}

TEST (NoteRecords, TheListsOrderIsTheElementsOrder)
{
    NoteRecords list;
    auto& note = list.notes.emplace_back();
    note.setWhole (F::key, 60);
    note.setNumber (F::time, 0.25);
    list.setText (note, F::vel, "1");
    // Set after the values, so the order must be looked up when the element is made. All six
    // fields are named, though duration, channel and rel were never set and give no attribute.
    list.order = { F::key, F::vel, F::time, F::duration, F::channel, F::rel };

    EXPECT_EQ (xmlText (noteElement (list, note)), R"(<Note key="60" vel="1" time="0.25"/>)");
}

// Follows one list through copying, assigning and moving of the nodes that hold it. Comparing
// pointers shows that the records themselves are never copied.
TEST (NoteRecords, CopiedTreesShareTheirListAndMovedOnesHandItOver)
{
    auto notes = xmlElement ("Notes");
    auto list = std::make_shared<NoteRecords>();
    list->notes.emplace_back().setWhole (F::key, 60);
    notes.noteRecords.list = list;

    auto copy = notes;
    EXPECT_EQ (copy.noteRecords.list.get(), list.get());
    EXPECT_EQ (notes.noteRecords.list.get(), list.get());

    XmlNode assigned;
    assigned = copy;
    // Assigning a node to itself must not let go of the list before taking it again.
    assigned = assigned;
    EXPECT_EQ (assigned.noteRecords.list.get(), list.get());

    const auto moved = std::move (copy);
    EXPECT_EQ (moved.noteRecords.list.get(), list.get());

    EXPECT_TRUE (XmlNode().noteRecords.empty());
    EXPECT_EQ (xmlElement ("Notes").noteRecords.list, nullptr);
    // Setting a null pointer lets go of this node's share only. A handle without a list counts as
    // empty, so empty() may be asked without a null check.
    notes.noteRecords.list = std::shared_ptr<const NoteRecords>();
    EXPECT_TRUE (notes.noteRecords.empty());
    EXPECT_EQ (assigned.noteRecords.size(), 1u) << "the other holders keep the list";
}

TEST (NoteRecords, AListLivesAsLongAsItsLastHolder)
{
    // Weak pointers watch the two lists without keeping them alive, so expired() tells exactly
    // when the last handle has let go.
    std::weak_ptr<const NoteRecords> watched;
    std::weak_ptr<const NoteRecords> replaced;
    // Lives outside the block below, so that it is the only handle left when the block ends.
    std::optional<NoteRecordsHandle> last;
    {
        auto list = std::make_shared<NoteRecords>();
        watched = list;
        // The pointer is moved in, leaving the handles as the list's only holders.
        const NoteRecordsHandle first (std::move (list));
        NoteRecordsHandle second = first;
        NoteRecordsHandle third;
        third = second;
        // Source and target hold the same list here. The source must end up null and the list must
        // stay alive, with its count right for the checks below.
        third = std::move (second); // both held it already
        EXPECT_EQ (second, nullptr);

        auto other = std::make_shared<NoteRecords>();
        replaced = other;
        // Moved in as well, so `last` is the sole holder of this list and assigning over it must
        // free it at once. A copy left in `other` would keep it alive and fail the check.
        last.emplace (std::move (other));
        EXPECT_FALSE (replaced.expired());
        *last = third;
        EXPECT_TRUE (replaced.expired()) << "an assigned handle lets go of what it held";
    }
    EXPECT_FALSE (watched.expired()) << "a copy outlives the handles it was made from";
    // lock() makes a holder for the length of this statement only, so it does not disturb the
    // check that follows.
    EXPECT_EQ (last->get(), watched.lock().get());

    last.reset();
    EXPECT_TRUE (watched.expired()) << "the last holder frees the list";
}

// Hangs one list on three Notes elements and expects what three equal but separate lists give,
// both when every note is kept and when one is dropped.
TEST (NoteRecords, OneListPlacedInSeveralClipsChecksAsSeparateCopiesDo)
{
    const auto project = test::withTrack (R"(<Arrangement><Lanes timeUnit="beats"><Clips track="t1">)"
                                          R"(<Clip time="0" duration="8"><Notes/></Clip><Clip time="8" duration="8"><Notes/></Clip>)"
                                          R"(<Clip time="16" duration="8"><Notes/></Clip></Clips></Lanes></Arrangement>)");
    const auto listOf = [] (bool dropsOne)
    {
        auto list = std::make_shared<NoteRecords>();
        auto& first = list->notes.emplace_back();
        // An infinite time makes the check drop this note, so the checked list can no longer be
        // the one that was passed in. The plain note behind it must remain.
        first.setNumber (F::time, dropsOne ? std::numeric_limits<double>::infinity() : 1.0);
        first.setNumber (F::duration, 1);
        first.setWhole (F::key, 60);
        fillPlain (*list, list->notes.emplace_back());
        return list;
    };
    // Builds a fresh tree each time. With `shared` the three elements hold the same list; without
    // it listOf runs again for each of them.
    const auto place = [&] (bool shared, bool dropsOne)
    {
        auto tree = test::xmlTree (project);
        const auto one = listOf (dropsOne);
        std::vector<XmlNode*> notes;
        collectNotes (tree, notes);
        for (auto* element : notes)
            element->noteRecords.list = shared ? one : listOf (dropsOne);
        return tree;
    };

    for (const bool dropsOne : { false, true })
    {
        const auto what = dropsOne ? "a list that drops a note" : "a list that keeps every note";
        const auto apart = place (false, dropsOne);
        const auto shared = place (true, dropsOne);
        const auto expected = readDawProject (apart);
        // The tree is a copy whose nodes share their list with `shared`, so the list has other
        // holders even when the tree itself is moved in.
        for (const bool handedOver : { false, true })
        {
            auto tree = shared;
            const auto checked = handedOver ? readDawProject (std::move (tree)) : readDawProject (tree);
            ASSERT_EQ (checked.errors, expected.errors) << what;
            ASSERT_TRUE (checked.project.has_value()) << what;
            EXPECT_EQ (withNoteChildren (*checked.project), withNoteChildren (*expected.project)) << what << (handedOver ? ", handed over" : "");
        }
    }
}

// A record has no node of its own in the tree, so the check must count the level of the Note it
// stands for to fail where an element would.
TEST (NoteRecords, ANotesElementTooDeepFailsAsWithElements)
{
    const auto deep = [] (bool records)
    {
        // Project, Arrangement, then Lanes down to a Notes on the last level allowed.
        XmlNode notes ("Notes");
        auto list = std::make_shared<NoteRecords>();
        fillPlain (*list, list->notes.emplace_back());
        if (records)
            notes.noteRecords.list = list;
        else
            notes.children.push_back (noteElement (*list, list->notes[0]));

        XmlNode inner = std::move (notes);
        // Wraps from the inside out. With 200 levels this makes 197 Lanes, on levels 3 to 199,
        // below Project and Arrangement; Notes is then on level 200 and its Note on 201.
        for (int level = maxXmlLevels - 1; level > 2; --level)
            inner = XmlNode ("Lanes", {}, { std::move (inner) });

        XmlNode project ("Project", { { "version", "1.0" } });
        project.children.push_back (XmlNode ("Application", { { "name", "A" }, { "version", "1" } }));
        project.children.push_back (XmlNode ("Arrangement", {}, { std::move (inner) }));
        return readDawProject (project).errors;
    };

    EXPECT_EQ (deep (true), deep (false));
    // Pins the message itself, as the comparison above would also hold if neither road failed.
    EXPECT_EQ (deep (true), std::vector<std::string> { "<Note>: nested deeper than 200 levels" });
}

TEST (NoteRecords, AnyBitsReadAsTheirElementsWithoutFault)
{
    // Records are built by code, yet nothing in them may be trusted: any bits in any form, text
    // places outside the storage, give what the same notes as elements give.
    std::mt19937_64 random (119);
    const char* texts[] = { "", "0", "-1", "60", "+007", "1e400", "NaN", "0.5", "x" };

    for (int round = 0; round < 40; ++round)
    {
        auto list = std::make_shared<NoteRecords>();
        for (int n = 0; n < 25; ++n)
        {
            auto& note = list->notes.emplace_back();
            for (std::size_t f = 0; f < noteFieldCount; ++f)
            {
                const auto field = static_cast<F> (f);
                // 0 leaves the field unset, 1 to 5 each stand for one kind of value, and 6 and 7
                // both take a text from the table, which is thus twice as likely.
                const auto pick = random() % 8;
                if (pick == 0)
                    continue;
                // Small whole numbers from -20 to 279, so that values on both sides of the usual
                // key and channel ranges turn up often. The other kinds take any 64 bits as an
                // integer or a double, sixteenths up to 249.9375, and a text place made of two
                // random numbers.
                if (pick == 1)
                    note.setWhole (field, static_cast<std::int64_t> (random() % 300) - 20);
                else if (pick == 2)
                    note.setWhole (field, static_cast<std::int64_t> (random()));
                else if (pick == 3)
                    note.setNumber (field, std::bit_cast<double> (random()), random() % 2 == 0 ? Form::shortest : Form::positional);
                else if (pick == 4)
                    note.setNumber (field, static_cast<double> (random() % 4000) / 16.0, Form::positional);
                else if (pick == 5)
                    list->setStoredText (note, field, { static_cast<std::uint32_t> (random()), static_cast<std::uint32_t> (random()) });
                else
                    list->setText (note, field, texts[random() % std::size (texts)]);
            }
        }

        expectSameResults (bothRoads (list), "round " + std::to_string (round));
    }
}
} // namespace tonvik

namespace tonvik
{
// Starts from XML text, so here the reader makes the records and not the test.
TEST (NoteRecords, NotesReadAsRecordsFromTheTextCheckAndConvertAsTheirElements)
{
    // What the XML reader makes of each: digits kept as numbers, other texts as written, and
    // notes no record can hold as elements among the records.
    const std::string notes[] = {
        R"(<Note time="0" duration="0.25" channel="0" key="60" vel="0.787402" rel="0.5"/><Note time="1.50" duration="0.0625" key="61"/>)",
        R"(<Note time="-0" duration="-1" key="60"/><Note time="1e400" duration="1" key="60"/><Note time="0" duration="1" key="2147483648"/>)",
        R"(<Note time="0" duration="1" key="60.0"/><Note time="+1" duration="1E0" key="+007" vel="loud" channel="16"/>)",
        R"(<Note key="60" time="2" duration="1"/><Note time="3" duration="1" key="62" x="1"/><Note time="4" duration="1" key="200"/>)",
        R"(<Note time="5" duration="1" key="60"><Points unit="normalized"><Target expression="gain"/><RealPoint time="0" value="1"/></Points></Note><Note time="6" duration="0.333333333333333" key="1"/>)",
        R"(<Note duration="1" key="60"/><Note time="0" key="60"/><Note time="123456789012345" duration="0.000000000000001" key="0" channel="-0"/>)",
    };

    for (const auto* unit : { "beats", "seconds" })
    {
        for (const auto& list : notes)
        {
            const auto text = projectWith (list, unit);
            // The same text is read with records here and as plain elements by xmlTree below.
            auto records = readXml (text, { .notesAsRecords = true });
            ASSERT_TRUE (records.root.has_value()) << text;
            // Without this check a reader that made only elements would pass, as elements would be
            // compared with elements.
            ASSERT_FALSE (notesIn (*records.root)->noteRecords.empty()) << text;
            expectSameResults ({ readDawProject (test::xmlTree (text)), readDawProject (*records.root) }, text);
        }
    }
}
} // namespace tonvik

namespace tonvik
{
namespace
{
/** Notes of one form per field, as converters make them: what a whole list is judged by at
    once. */
std::shared_ptr<NoteRecords> oneFormPerField (std::size_t count)
{
    // With 12 notes the times run from 0 to 2.75 in quarters. Each field has the same form in
    // every note, and the velocity text is stored once, with all notes referring to that one
    // place.
    auto list = std::make_shared<NoteRecords>();
    const auto loud = list->store ("0.75");
    for (std::size_t n = 0; n < count; ++n)
    {
        auto& note = list->notes.emplace_back();
        note.setNumber (F::time, static_cast<double> (n) / 4.0, Form::positional);
        note.setNumber (F::duration, 0.25, Form::shortest);
        note.setWhole (F::key, 60);
        note.setWhole (F::channel, 9);
        list->setStoredText (note, F::vel, loud);
    }
    return list;
}
} // namespace

TEST (NoteRecords, AListOfOneFormPerFieldIsJudgedAsItsNotesOneByOne)
{
    const double tiny = 1e-5;
    const double huge = 1e20;
    // Each edge changes one field of one note. The pairs sit on either side of a limit: nextafter
    // gives the neighbouring double below 1e-5 or 1e20, and the whole numbers are 2147483647 and
    // 2147483648 for the key, -2147483648 and -2147483649 for the channel. The last edge keeps the
    // key at 60 but changes its form.
    const std::pair<const char*, std::function<void (NoteRecord&)>> edges[] {
        { "nothing at an edge", [] (NoteRecord&) {} },
        { "the smallest positional time without digits search", [&] (NoteRecord& n) { n.setNumber (F::time, tiny, Form::positional); } },
        { "a positional time just below it", [&] (NoteRecord& n) { n.setNumber (F::time, std::nextafter (tiny, 0.0), Form::positional); } },
        { "a positional time far below it", [] (NoteRecord& n) { n.setNumber (F::time, 1e-300, Form::positional); } },
        { "a positional duration that needs an exponent", [] (NoteRecord& n) { n.setNumber (F::duration, 1.5e-7, Form::positional); } },
        { "a positional time just below 1e20", [&] (NoteRecord& n) { n.setNumber (F::time, std::nextafter (huge, 0.0), Form::positional); } },
        { "a positional time of 1e20", [&] (NoteRecord& n) { n.setNumber (F::time, huge, Form::positional); } },
        { "a negative positional time past 1e21", [] (NoteRecord& n) { n.setNumber (F::time, -1e21, Form::positional); } },
        { "a positional minus zero", [] (NoteRecord& n) { n.setNumber (F::time, -0.0, Form::positional); } },
        { "a positional NaN", [] (NoteRecord& n) { n.setNumber (F::time, nan, Form::positional); } },
        { "the largest shortest duration", [] (NoteRecord& n) { n.setNumber (F::duration, -std::numeric_limits<double>::max()); } },
        { "an infinite shortest duration", [] (NoteRecord& n) { n.setNumber (F::duration, inf); } },
        { "the highest xs:int key", [] (NoteRecord& n) { n.setWhole (F::key, std::numeric_limits<std::int32_t>::max()); } },
        { "a key above xs:int", [] (NoteRecord& n) { n.setWhole (F::key, std::int64_t (std::numeric_limits<std::int32_t>::max()) + 1); } },
        { "the lowest xs:int channel", [] (NoteRecord& n) { n.setWhole (F::channel, std::numeric_limits<std::int32_t>::min()); } },
        { "a channel below xs:int", [] (NoteRecord& n) { n.setWhole (F::channel, std::int64_t (std::numeric_limits<std::int32_t>::min()) - 1); } },
        { "another form in one note", [] (NoteRecord& n) { n.setNumber (F::key, 60.0); } },
    };

    for (const auto& [what, edge] : edges)
    {
        // The edge goes into the first note and then into the sixth, so neither a judgement by the
        // first note alone nor one that passes it over would hold.
        for (const std::size_t at : { std::size_t (0), std::size_t (5) })
        {
            // A fresh list each time, so that no edge carries over into the next.
            auto list = oneFormPerField (12);
            edge (list->notes[at]);
            expectSameResults (bothRoads (list), std::string (what) + " at note " + std::to_string (at));
        }
    }
}

// Places five lists in five clips: two with equal notes, two that each lose a note, and the first
// one again.
TEST (NoteRecords, EqualListsCheckAsEachAloneAndShareTheFirstKeptOne)
{
    const auto project = test::withTrack (R"(<Arrangement><Lanes timeUnit="beats"><Clips track="t1">)"
                                          R"(<Clip time="0" duration="8"><Notes/></Clip><Clip time="8" duration="8"><Notes/></Clip>)"
                                          R"(<Clip time="16" duration="8"><Notes/></Clip><Clip time="24" duration="8"><Notes/></Clip>)"
                                          R"(<Clip time="32" duration="8"><Notes/></Clip></Clips></Lanes></Arrangement>)");

    // The same notes, their texts stored at other places in the second; the third drops a note.
    const auto kept = oneFormPerField (10);
    auto keptApart = std::make_shared<NoteRecords>();
    // Takes up room ahead of "0.75", so the velocities of this list lie elsewhere than in `kept`
    // while reading the same.
    keptApart->store ("a text before the velocity");
    // The copied record still refers to the text storage of `kept`, which means nothing in this
    // list, so its velocity is stored anew here.
    for (const auto& note : kept->notes)
        keptApart->setText (keptApart->notes.emplace_back (note), F::vel, "0.75");
    auto dropping = oneFormPerField (10);
    dropping->notes[3].setNumber (F::time, inf);
    // Copies the records themselves, giving an equal list at another address.
    const auto droppingAgain = std::make_shared<NoteRecords> (*dropping);
    const std::shared_ptr<NoteRecords> placed[] { kept, keptApart, dropping, droppingAgain, kept };

    auto withRecords = test::xmlTree (project);
    // Copied before the pointers are collected, since each set must point into its own tree.
    auto withElements = withRecords;
    std::vector<XmlNode*> recordNotes, elementNotes;
    collectNotes (withRecords, recordNotes);
    collectNotes (withElements, elementNotes);
    // The loop below indexes both sets by the places in `placed`, so the count has to match first.
    ASSERT_EQ (recordNotes.size(), std::size (placed));
    for (std::size_t i = 0; i < std::size (placed); ++i)
    {
        recordNotes[i]->noteRecords.list = placed[i];
        for (const auto& record : placed[i]->notes)
            elementNotes[i]->children.push_back (noteElement (*placed[i], record));
    }

    for (const bool handedOver : { false, true })
    {
        auto tree = withRecords;
        const Roads roads { readDawProject (withElements), handedOver ? readDawProject (std::move (tree)) : readDawProject (tree) };
        expectSameResults (roads, handedOver ? "handed over" : "copied");
        ASSERT_TRUE (roads.records.project.has_value());

        std::vector<const DawNode*> checked;
        // A std::function, because the lambda has to call itself by name. The pointers it gathers
        // lead into `roads` and last for this pass only.
        const std::function<void (const DawNode&)> collect = [&] (const DawNode& node)
        {
            if (node.name == "Notes")
                checked.push_back (&node);
            for (const auto& child : node.children)
                collect (child);
        };
        collect (*roads.records.project);
        ASSERT_EQ (checked.size(), std::size (placed));
        // Clip 1 had an equal list of its own and clip 4 the very same one, and both must come out
        // holding the checked list of clip 0.
        EXPECT_EQ (checked[1]->noteRecords.list.get(), checked[0]->noteRecords.list.get());
        EXPECT_EQ (checked[4]->noteRecords.list.get(), checked[0]->noteRecords.list.get());
        // Ten notes less the one with the infinite time. Only the size is asked for here, not
        // whether these two share a list.
        EXPECT_EQ (checked[2]->noteRecords.size(), 9u);
        EXPECT_EQ (checked[3]->noteRecords.size(), 9u);
    }
}
} // namespace tonvik
