/*
 * Feeds hand-built byte streams to tonvik::readAbletonBinary and checks the resulting tree, as
 * compact XML, or the exact error text. A stream holds a header with magic, version bytes and root
 * class, then the build plans, then the root's values in the order of its plan's fields; Writer
 * makes these in either byte order. Values carry no field names, so the plans decide how the bytes
 * after them are read. Further tests cover the limits on nesting and on the number of elements,
 * and the last one takes a song through the reader and on to convertAbleton.
 */
#include "Core/AddressSpaceCap.h"
#include "Core/Formats/Ableton/AbletonBinary.h"
#include "Core/Formats/TreeXml.h"
#include "LiveSetFixtures.h"
#include "Support/LiveBinaryWriter.h"
#include "Support/WorkGrowth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
using namespace tonvik::test::livebinary;
using tonvik::test::xml;

tonvik::AbletonBinaryResult read (const Bytes& bytes)
{
    return tonvik::readAbletonBinary (bytes.data(), bytes.size());
}

/** The LiveSet of a read that must succeed, as compact XML. */
std::string liveSetOf (const Bytes& bytes)
{
    const auto result = read (bytes);
    // EXPECT and not ASSERT, since a failing ASSERT returns without a value and cannot stand in a
    // function that returns a string. The check below therefore has to keep front() off a missing
    // or empty tree.
    EXPECT_EQ (result.error, "");
    if (! result.tree || result.tree->children.size() != 1)
        return "(no tree)";
    return xml (result.tree->children.front());
}

/** The whole tree as compact XML, or the error. */
std::string treeOf (const Bytes& bytes)
{
    const auto result = read (bytes);
    return result.tree ? xml (*result.tree) : "error: " + result.error;
}

/** A set whose root has the one field `name` of `marker`, followed by `value`. */
Bytes oneValue (bool bigEndian, std::string name, std::uint8_t marker, const std::function<void (Writer&)>& value)
{
    Writer w (bigEndian);
    w.start ({ { std::move (name), marker } });
    // Runs once the header and the plans are written, so the callback adds just the field's own
    // bytes.
    value (w);
    return w.out;
}

TEST (AbletonBinary, TheSmallestSetInBothByteOrders)
{
    // Does not depend on Writer. Magic 4, version 5, root class reference 15 (00 00 0C and twelve
    // letters), plan count 4, class reference 15, field count 4, name length 4, five UTF-16 units
    // 10, marker 1, value 4: 66 bytes. The name's length counts units, not bytes, and 0x78 is 120.
    const Bytes little { 0xAB, 0x1E, 0x56, 0x78, 0, 0, 0, 0, 0, 0, 0, 0x0C, 'L', 'i', 'v', 'e', 'D', 'o', 'c', 'u', 'm', 'e', 'n', 't',
                         1, 0, 0, 0, 0, 0, 0x0C, 'L', 'i', 'v', 'e', 'D', 'o', 'c', 'u', 'm', 'e', 'n', 't', 1, 0, 0, 0,
                         5, 0, 0, 0, 0x54, 0, 0x65, 0, 0x6D, 0, 0x70, 0, 0x6F, 0, 0x11, 0x78, 0, 0, 0 };
    ASSERT_EQ (little.size(), 66u);
    const auto result = read (little);
    ASSERT_EQ (result.error, "");
    ASSERT_TRUE (result.tree);
    EXPECT_EQ (xml (*result.tree), R"(<Ableton MajorVersion="4" MinorVersion="binaer-0000000000"><LiveSet><Tempo Value="120"/></LiveSet></Ableton>)");
    EXPECT_TRUE (result.findings.empty());

    auto big = oneValue (true, "Tempo", int32, [] (Writer& w) { w.i32 (120); });
    // The last two bytes of the magic tell the byte order: 12 34 here, 56 78 in the little-endian
    // stream.
    EXPECT_EQ (Bytes (big.begin(), big.begin() + 4), (Bytes { 0xAB, 0x1E, 0x12, 0x34 }));
    EXPECT_EQ (treeOf (big), xml (*result.tree));

    // The version bytes show as they stand, whatever the byte order.
    for (const bool bigEndian : { false, true })
    {
        Writer w (bigEndian);
        w.header ({ 0x01, 0x02, 0xAB, 0xCD, 0xEF }).plans ({ { "LiveDocument" } });
        const auto versioned = read (w.out);
        ASSERT_TRUE (versioned.tree) << versioned.error;
        EXPECT_EQ (*versioned.tree->findAttribute ("MinorVersion"), "binaer-0102abcdef");
    }
}

TEST (AbletonBinary, ValuesGiveTheirTextsInBothByteOrders)
{
    struct Case
    {
        const char* what;
        std::uint8_t marker;
        std::function<void (Writer&)> value;
        const char* liveSet;
    };
    // A float is widened to double before it becomes text, so 0.1f shows its rounding error. NaN
    // and infinity give no element, while an empty text keeps one with an empty Value. The int32
    // minimum is a difference because 2147483648 does not fit an int. The expected UTF-8 literal
    // is split before the e, which would otherwise count as part of the hex escape. The skipped
    // block must use up its 16 bytes exactly, or the reader would report extra data.
    const Case cases[] {
        { "no", yesNo, [] (Writer& w) { w.u8 (0); }, R"(<LiveSet><X Value="false"/></LiveSet>)" },
        { "yes", yesNo, [] (Writer& w) { w.u8 (1); }, R"(<LiveSet><X Value="true"/></LiveSet>)" },
        { "negative int32", int32, [] (Writer& w) { w.i32 (-2147483647 - 1); }, R"(<LiveSet><X Value="-2147483648"/></LiveSet>)" },
        { "float 0.1 widened", float32, [] (Writer& w) { w.f32 (0.1f); }, R"(<LiveSet><X Value="0.10000000149011612"/></LiveSet>)" },
        { "float NaN", float32, [] (Writer& w) { w.f32 (std::numeric_limits<float>::quiet_NaN()); }, "<LiveSet/>" },
        { "float infinity", float32, [] (Writer& w) { w.f32 (-std::numeric_limits<float>::infinity()); }, "<LiveSet/>" },
        { "double", float64, [] (Writer& w) { w.f64 (2.5); }, R"(<LiveSet><X Value="2.5"/></LiveSet>)" },
        { "double in exponent form", float64, [] (Writer& w) { w.f64 (1.5e-7); }, R"(<LiveSet><X Value="1.5e-7"/></LiveSet>)" },
        { "double NaN", float64, [] (Writer& w) { w.f64 (std::nan ("")); }, "<LiveSet/>" },
        { "int64", int64, [] (Writer& w) { w.i64 (-9000000000); }, R"(<LiveSet><X Value="-9000000000"/></LiveSet>)" },
        { "text with a pair", text, [] (Writer& w) { w.units (u"Gr\u00fc\u00dfe \U0001F3B5"); },
          "<LiveSet><X Value=\"Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x8E\xB5\"/></LiveSet>" },
        { "empty text", text, [] (Writer& w) { w.units (u""); }, R"(<LiveSet><X Value=""/></LiveSet>)" },
        { "class name", className, [] (Writer& w) { w.classRef ("Foo"); }, R"(<LiveSet><X Value="Foo"/></LiveSet>)" },
        { "byte block", byteBlock, [] (Writer& w) { w.block ({ 0x0A, 0xFF, 0x00 }); }, R"(<LiveSet><X Value="0AFF00"/></LiveSet>)" },
        { "skipped block", skipped, [] (Writer& w) { w.raw (Bytes (16, 0xEE)); }, "<LiveSet/>" },
    };
    for (const bool bigEndian : { false, true })
        for (const auto& c : cases)
            EXPECT_EQ (liveSetOf (oneValue (bigEndian, "X", c.marker, c.value)), c.liveSet) << c.what << (bigEndian ? " big-endian" : "");
}

TEST (AbletonBinary, TreeRules)
{
    // A bracketed field name is no element name, but an attribute keeps it.
    {
        Writer w;
        w.start ({ { "X[3]", int32 }, objectField ("List", "List") },
                 { { "List", oneClass }, { "Entry", 0, { { "X[3]", int32 } } } });
        // Values follow plan order: 7 for X[3], then the list's count and its class, named once
        // for the whole list, then the entry's 8.
        w.i32 (7).u32 (1).classRef ("Entry").i32 (8);
        EXPECT_EQ (liveSetOf (w.out), R"(<LiveSet><X.3 Value="7"/><List><Entry X[3]="8"/></List></LiveSet>)");
    }
    // Fieldless and always-empty classes give empty elements; a one-value class without a value
    // leaves its element bare.
    {
        Writer w;
        w.start ({ objectField ("Bare", "Nothing"), objectField ("Empty", "None"), objectField ("Level", "Float") },
                 { { "Nothing" }, { "None", alwaysEmpty }, { "Float", 0, { { "Value", float32 } } } });
        // Bare takes no bytes, Empty still takes a count, which is 0, and Level takes the float.
        // The elements are named after the fields, not after their classes.
        w.u32 (0).f32 (std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ (liveSetOf (w.out), "<LiveSet><Bare/><Empty/><Level/></LiveSet>");
    }
    // Entries with ids end at an empty class reference, whatever their count says; an entry's
    // values are attributes up to its first object field, then child elements.
    {
        Writer w;
        w.start ({ objectField ("Clips", "ClipList") },
                 { { "ClipList", entries },
                   { "Clip", 0, { { "Time", float64 }, objectField ("Loop", "Loop"), { "Name", text } } },
                   { "Loop", 0, { { "On", yesNo }, { "Start", float64 } } } });
        // Says five though two entries follow; a reader that went by this number would take the
        // empty reference for a third entry.
        w.u32 (5);
        // In this kind of list each entry names its class and then its id. 4000000000 is above the
        // signed 32-bit maximum of 2147483647, so ids must be read as unsigned. Time stands before
        // the Loop object and becomes an attribute; Name stands after it and becomes a child.
        w.classRef ("Clip").u32 (4000000000u).f64 (8).u8 (1).f64 (2).ascii ("A");
        w.classRef ("Clip").u32 (2).f64 (16).u8 (0).f64 (0).ascii ("B");
        w.classRef ("");
        EXPECT_EQ (liveSetOf (w.out), R"(<LiveSet><Clips>)"
                                      R"(<Clip Id="4000000000" Time="8"><Loop><On Value="true"/><Start Value="2"/></Loop><Name Value="A"/></Clip>)"
                                      R"(<Clip Id="2" Time="16"><Loop><On Value="false"/><Start Value="0"/></Loop><Name Value="B"/></Clip>)"
                                      R"(</Clips></LiveSet>)");
    }
}

/** A set of `levels` nested objects below the root, through distinct classes; with `throughEntry`
    the first level is an entry of a list of one class, which counts two. */
Bytes nested (int levels, bool throughEntry)
{
    std::vector<ClassPlan> plans;
    // Each class holds the next and the last holds a yes/no: with three levels C1 has C2, C2 has
    // C3 and C3 has Flag.
    for (int i = 1; i <= levels; ++i)
    {
        ClassPlan plan { "C" + std::to_string (i) };
        if (i < levels)
            plan.fields.push_back (objectField ("Inner", "C" + std::to_string (i + 1)));
        else
            plan.fields.push_back ({ "Flag", yesNo });
        plans.push_back (plan);
    }
    Writer w;
    if (throughEntry)
    {
        plans.push_back ({ "List", oneClass });
        w.start ({ objectField ("List", "List") }, plans);
        w.u32 (1).classRef ("C1");
    }
    else
    {
        w.start ({ objectField ("Inner", "C1") }, plans);
    }
    // The value of Flag in the innermost object. The object fields around it add no bytes, so the
    // depth comes from the plans alone.
    w.u8 (1);
    return w.out;
}

TEST (AbletonBinary, NestingStopsPastItsLimit)
{
    // Both sides of the limit: 256 levels pass and 257 fail, while through a list 255 pass and 256
    // fail. The messages spell the limit out, so changing the constant means changing them too.
    EXPECT_EQ (read (nested (tonvik::maxAbletonBinaryDepth, false)).error, "");
    EXPECT_EQ (read (nested (tonvik::maxAbletonBinaryDepth + 1, false)).error, "nesting exceeds 256");
    EXPECT_EQ (read (nested (tonvik::maxAbletonBinaryDepth - 1, true)).error, "");
    EXPECT_EQ (read (nested (tonvik::maxAbletonBinaryDepth, true)).error, "nesting exceeds 256");
}

TEST (AbletonBinary, FormatErrorsNameWhereTheyAre)
{
    struct Case
    {
        const char* what;
        std::function<Bytes (std::string&)> stream; ///< sets the expected message
    };
    const auto at = [] (const char* text, std::size_t offset) { return text + std::to_string (offset); };
    // Messages with "before byte" give the position after the faulty item, such as 10 for byte 9;
    // "class name is not ASCII at byte 12" gives the start of the name, though the bad letter is
    // at 15. Rows that declare a faulty plan without using it in the root show that plans are
    // checked even when no value needs them.
    const Case cases[] {
        { "short", [] (std::string& m) { m = "value extends past end of file at byte 0"; return Bytes { 0xAB, 0x1E, 0x56, 0x78, 0, 0, 0, 0 }; } },
        { "other magic", [] (std::string& m) { m = "no header ab 1e 56 78 or 1e 12 34"; return Bytes { 0xAB, 0x1E, 0x56, 0x79, 0, 0, 0, 0, 0 }; } },
        { "class reference lead", [] (std::string& m) { m = "class reference does not start with 00 before byte 10";
                                                        // Byte 9 is the first of the root's class reference,
                                                        // after 4 magic and 5 version bytes.
                                                        auto b = Writer().header().out; b[9] = 1; return b; } },
        { "class name", [] (std::string& m) { m = "class name is not ASCII at byte 12"; auto b = Writer().header().out; b[15] = 0x7F; return b; } },
        { "cut class name", [] (std::string& m) { m = "value extends past end of file at byte 12"; auto b = Writer().header().out; b.resize (20); return b; } },
        { "root", [] (std::string& m) { m = "root is Song, not LiveDocument"; return Writer().header ({ 0, 0, 0, 0, 0 }, "Song").out; } },
        { "no plans", [] (std::string& m) { m = "class has no build plan: LiveDocument"; return Writer().header().plans ({}).out; } },
        { "nameless plan", [] (std::string& m) { m = "build plan has no name before byte 31"; return Writer().header().plans ({ { "" } }).out; } },
        { "duplicate plan", [] (std::string& m) { m = "duplicate build plan: LiveDocument"; return Writer().start ({}, { { "LiveDocument" } }).out; } },
        { "kind -4", [] (std::string& m) { m = "unknown collection kind -4 at Odd"; return Writer().start ({}, { { "Odd", -4 } }).out; } },
        { "name past end", [&at] (std::string& m)
          { Writer w; w.header().u32 (1).classRef ("LiveDocument").u32 (1).u32 (6).u16 ('A'); m = at ("text extends past end of file at byte ", w.out.size() - 2); return w.out; } },
        { "unpaired surrogate in a name", [&at] (std::string& m)
          { Writer w; w.header().u32 (1).classRef ("LiveDocument").u32 (1); m = at ("text is not valid UTF-16 at byte ", w.out.size() + 4);
            // The message has to be set before this write: the units start after the 4-byte
            // length, hence the size so far plus 4. It names the start of the text, not the
            // unpaired unit.
            w.units (u"A\xDC00").u8 (int32); return w.out; } },
        { "high surrogate at a name's end", [&at] (std::string& m)
          { Writer w; w.header().u32 (1).classRef ("LiveDocument").u32 (1); m = at ("text is not valid UTF-16 at byte ", w.out.size() + 4);
            // The high surrogate is the text's last unit and the B is written outside it, so there
            // is nothing in the text to complete the pair.
            w.units (u"A\xD800").u16 ('B').u8 (int32); return w.out; } },
        { "unpaired surrogate in a value", [&at] (std::string& m)
          { Writer w; w.start ({ { "Name", text } }); m = at ("text is not valid UTF-16 at byte ", w.out.size() + 4); w.units (u"\xD800x"); return w.out; } },
        { "marker outside the table", [] (std::string& m) { m = "unknown type marker 19 at LiveDocument.X"; return Writer().start ({ { "X", 19 } }).out; } },
        { "marker above the table", [] (std::string& m) { m = "unknown type marker 200 at LiveDocument.X"; return Writer().start ({ { "X", 200 } }).out; } },
        { "note time as float", [] (std::string& m) { m = "type marker 18 at MidiNoteEvent.Time differs from measurement";
                                                       return Writer().start ({}, { { "MidiNoteEvent", 0, { { "Time", float32 } } } }).out; } },
        { "key as text", [] (std::string& m) { m = "type marker 20 at KeyTrack.MidiKey differs from measurement";
                                                // Other has the same marker and passes, so the
                                                // refusal is tied to MidiKey and not to text fields
                                                // in general.
                                                return Writer().start ({}, { { "KeyTrack", 0, { { "Other", text }, { "MidiKey", text } } } }).out; } },
        { "object without plan", [] (std::string& m) { m = "class has no build plan: Mixer"; return Writer().start ({ objectField ("Mixer", "Mixer") }).out; } },
        { "list of lists", [] (std::string& m) { m = "collection class used as an entry: List";
                                                  // The count is 0, yet the class named for the
                                                  // entries is still checked.
                                                  return Writer().start ({ objectField ("L", "List") }, { { "List", oneClass } }).u32 (0).classRef ("List").out; } },
        { "entry that is a list", [] (std::string& m) { m = "collection class used as an entry: Other";
                                                        return Writer().start ({ objectField ("L", "List") }, { { "List", entries }, { "Other", alwaysEmpty } })
                                                            .u32 (0).classRef ("Other").u32 (1).out; } },
        { "fieldless entries", [] (std::string& m) { m = "count 1 does not fit Nothing";
                                                     // An entry of Nothing takes no bytes, so the bytes
                                                     // left set no bound on the count; even one entry is
                                                     // refused with 40 bytes to spare.
                                                     return Writer().start ({ objectField ("L", "List") }, { { "List", oneClass }, { "Nothing" } })
                                                         .u32 (1).classRef ("Nothing").raw (Bytes (40, 0)).out; } },
        { "more entries than bytes", [] (std::string& m) { m = "count 9 does not fit Flag";
                                                           // A Flag needs at least one byte, so nine cannot fit
                                                           // in the eight that are left. The message blames the
                                                           // count, not a read past the end.
                                                           return Writer().start ({ objectField ("L", "List") }, { { "List", oneClass }, { "Flag", 0, { { "On", yesNo } } } })
                                                               .u32 (9).classRef ("Flag").raw (Bytes (8, 0)).out; } },
        { "full empty list", [] (std::string& m) { m = "collection kind -2 has 3 entries";
                                                   return Writer().start ({ objectField ("L", "None") }, { { "None", alwaysEmpty } }).u32 (3).out; } },
        { "yes/no 2", [&at] (std::string& m) { auto b = oneValue (false, "On", yesNo, [] (Writer& w) { w.u8 (2); });
                                               m = at ("yes/no field has value 2 before byte ", b.size()); return b; } },
        { "double cut in half", [&at] (std::string& m) { auto b = oneValue (false, "X", float64, [] (Writer& w) { w.u32 (0); });
                                                         // Four of the eight bytes are there; the offset is
                                                         // the file's end, where the second half would start.
                                                         m = at ("value extends past end of file at byte ", b.size()); return b; } },
        { "byte block past end", [&at] (std::string& m) { auto b = oneValue (false, "X", byteBlock, [] (Writer& w) { w.u32 (3).u8 (1); });
                                                          // The length says 3 but one byte follows; the offset
                                                          // is where the block's content starts, after the
                                                          // length.
                                                          m = at ("value extends past end of file at byte ", b.size() - 1); return b; } },
        { "one byte more", [&at] (std::string& m) { auto b = oneValue (false, "Tempo", int32, [] (Writer& w) { w.i32 (120).u8 (0); });
                                                    m = at ("extra data after the last value at byte ", b.size() - 1); return b; } },
    };
    for (const auto& c : cases)
    {
        std::string message;
        // Must come before the comparisons, as the call also fills in the expected message.
        const auto bytes = c.stream (message);
        const auto result = read (bytes);
        EXPECT_EQ (result.error, message) << c.what;
        EXPECT_FALSE (result.tree) << c.what;
        EXPECT_TRUE (result.findings.empty()) << c.what;
    }
}

TEST (AbletonBinary, OnlyTheMagicMarksABinarySet)
{
    const Bytes magic { 0xAB, 0x1E, 0x12, 0x34, 0, 0, 0, 0 };
    for (std::size_t size = 0; size <= magic.size(); ++size)
    {
        // Four bytes settle whether it is a binary set, but reading needs the 9 bytes of magic and
        // version, so sizes 0 to 8 all fail with the same message.
        EXPECT_EQ (tonvik::isAbletonBinary (magic.data(), size), size >= 4) << size;
        EXPECT_EQ (tonvik::readAbletonBinary (magic.data(), size).error, "value extends past end of file at byte 0") << size;
    }
    // A gzip stream starts with 1F 8B, and must not be taken for the binary form.
    const Bytes gzip { 0x1F, 0x8B, 0x08, 0x00 };
    EXPECT_FALSE (tonvik::isAbletonBinary (gzip.data(), gzip.size()));
}

/** Plans where each class holds `fields` objects of the next, down `depth` classes: a small file
    that names `fields`^`depth` elements. */
Bytes elementBomb (int fields, int depth)
{
    std::vector<ClassPlan> plans;
    for (int d = 0; d < depth; ++d)
    {
        ClassPlan plan { "B" + std::to_string (d) };
        // The last class gets no fields, which ends the chain: 2 fields and depth 5 give 1 + 2 + 4
        // + 8 + 16 = 31 elements from Top down.
        for (int f = 0; f < fields && d + 1 < depth; ++f)
            plan.fields.push_back (objectField (std::string (1, static_cast<char> ('a' + f)), "B" + std::to_string (d + 1)));
        plans.push_back (plan);
    }
    return Writer().start ({ objectField ("Top", "B0") }, plans).out;
}

TEST (AbletonBinary, ElementsStayWithinTheirBudget)
{
    // Within 64 elements a byte the tree is built.
    const auto fits = elementBomb (2, 5);
    EXPECT_EQ (read (fits).error, "");

    const auto bomb = elementBomb (2, 24);
    // At 64 elements a byte, 1024 bytes allow 65536, far below the 16777215 that depth 24 would
    // make. A larger file would raise the budget with it.
    ASSERT_LE (bomb.size(), 1024u);
    // The block runs in a child process, so the cap on its address space ends with it. Exit code 2
    // means the cap could not be set, 1 a wrong error or a tree that should not be there.
    EXPECT_EXIT (
        {
            if (! tonvik::test::capAddressSpace (256 << 20, 512 << 20))
                std::exit (2);
            const auto result = read (bomb);
            std::exit (result.error == "too many elements" && ! result.tree ? 0 : 1);
        },
        testing::ExitedWithCode (0), "");
    // The reads below take the same bomb in this process without a cap, so they wait for the child
    // to have passed.
    if (HasFailure())
        return;

    // The reading stops at the budget: 256 times the elements that would be, about the same work.
    const Bytes bombs[] = { elementBomb (2, 16), bomb };
    // The streams are built beforehand, so that building them is not part of the measured work.
    // The comparison serves as index: false picks depth 16, true picks depth 24.
    const auto growth = tonvik::test::workGrowth ([&] (long long depth) { EXPECT_EQ (read (bombs[depth == 24]).error, "too many elements"); }, 16, 24, 5);
    EXPECT_LT (growth, 16.0);
}

TEST (AbletonBinary, ASongIsShapedForTheConverter)
{
    const auto little = read (midiSong (false, 1, 2, 2));
    ASSERT_EQ (little.error, "");
    EXPECT_TRUE (little.findings.empty());
    EXPECT_EQ (treeOf (midiSong (true, 1, 2, 2)), xml (*little.tree));

    const auto& liveSet = little.tree->children.front();
    const auto& tracks = tonvik::test::child (liveSet, "Tracks");
    ASSERT_EQ (tracks.children.size(), 2u);
    // MidiTrack, ReturnTrack, MainSequencer and the added TrackGroupId are results of the shaping,
    // so the reader has applied it before it returns the tree.
    EXPECT_EQ (tracks.children[0].name, "MidiTrack");
    EXPECT_EQ (tracks.children[1].name, "ReturnTrack");
    EXPECT_NE (tonvik::test::findNode (tracks.children[0], "MainSequencer"), nullptr);
    EXPECT_EQ (xml (tonvik::test::child (tracks.children[1], "TrackGroupId")), R"(<TrackGroupId Value="-1"/>)");
    const auto* tempo = tonvik::test::findNode (liveSet, "Tempo");
    ASSERT_NE (tempo, nullptr);
    // Manual is the first child because the shaping puts it in front of the automation.
    EXPECT_EQ (xml (tempo->children.front()), R"(<Manual Value="120"/>)");

    const auto conversion = tonvik::convertAbleton (*little.tree, "/music/Old Project/Old.als");
    ASSERT_EQ (conversion.error, "");
    const auto* project = &*conversion.project;
    EXPECT_EQ (xml (*tonvik::test::findNode (*project, "Tempo")), R"(<Tempo unit="bpm" value="120"/>)");
    std::size_t notes = 0;
    // A named std::function, captured by reference, lets the lambda call itself for the children.
    std::function<void (const tonvik::XmlNode&)> count = [&] (const tonvik::XmlNode& node)
    {
        // A note may be a Note element or an entry in noteRecords; adding up both makes the total
        // of 4 hold for either form.
        notes += node.name == "Note";
        notes += node.noteRecords.size();
        for (const auto& c : node.children)
            count (c);
    };
    count (*project);
    EXPECT_EQ (notes, 4u);
}
} // namespace
