/*
 * Builds ValueTree binaries byte by byte and checks what the Tracktion readers make of them, first
 * as a tree and then as an edit. Small helpers append names, counts and properties to a byte
 * vector; the case tables combine them and compare the outcome as compact XML or as an error text.
 * The later tests write whole edits from nested nodes and hold the direct edit reader against the
 * road through the tree, which must agree on intact, cut and altered bytes. The helpers check
 * nothing they write, so a case can hold a malformed tree on purpose.
 */
#include "Core/Formats/Tracktion/TracktionEditReader.h"
#include "Core/Formats/Tracktion/TracktionValueTree.h"
#include "Core/Formats/TreeXml.h"
#include "Core/Bytes/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using namespace tonvik;
using Bytes = std::vector<std::uint8_t>;

// An empty text gives a lone zero byte, which serves below both as a missing property name and as
// an empty type name.
void name (Bytes& out, const std::string& text)
{
    out.insert (out.end(), text.begin(), text.end());
    out.push_back (0);
}

// Writes a length byte and then that many magnitude bytes, lowest first, without leading zeros. So
// 0 becomes the single byte 0, 200 becomes 1, 0xC8 and 3000 becomes 2, 0xB8, 0x0B.
void count (Bytes& out, std::uint32_t value)
{
    Bytes magnitude;
    for (; value != 0; value >>= 8)
        magnitude.push_back (static_cast<std::uint8_t> (value));
    out.push_back (static_cast<std::uint8_t> (magnitude.size()));
    out.insert (out.end(), magnitude.begin(), magnitude.end());
}

/** A property: its name, the value's size, then the kind byte and the payload. */
void property (Bytes& out, const std::string& key, std::uint8_t kind, const Bytes& payload)
{
    name (out, key);
    // The size includes the kind byte, so a flag without payload has size 1. Size 0 cannot be made
    // here and has to be written with name() and count().
    count (out, static_cast<std::uint32_t> (payload.size() + 1));
    out.push_back (kind);
    out.insert (out.end(), payload.begin(), payload.end());
}

// Gives the lowest `size` bytes, low byte first. The size must not exceed 8, as a 64-bit value
// cannot be shifted by 64 or more.
Bytes little (std::uint64_t value, int size)
{
    Bytes out;
    for (int i = 0; i < size; ++i)
        out.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
    return out;
}

/** "EDIT" holding the given properties and no children. */
Bytes edit (std::uint32_t properties, const Bytes& body)
{
    Bytes out;
    name (out, "EDIT");
    // The number is taken on trust from the caller, so a valid tree needs it to match the
    // properties in the body.
    count (out, properties);
    out.insert (out.end(), body.begin(), body.end());
    // This single zero is the child count, since a count of 0 takes just one byte.
    out.push_back (0);
    return out;
}

XmlReadResult read (const Bytes& bytes)
{
    return readTracktionValueTreeBinary (bytes.data(), bytes.size());
}

// Folds success and refusal into one text so that a table can compare both the same way. Only the
// first error is shown.
std::string tree (const Bytes& bytes)
{
    const auto result = read (bytes);
    return result.root ? test::xml (*result.root) : "error: " + (result.errors.empty() ? std::string() : result.errors.front());
}

// The prefix is added by tree(); the reader's own message starts after it.
const std::string invalid = "error: Invalid ValueTree binary data";

TEST (TracktionValueTree, ValueKindsBecomeAttributeTexts)
{
    Bytes text;
    // A text's payload carries its own closing zero, so these six bytes give a value size of 7.
    property (text, "name", 5, { 'D', 'r', 'u', 'm', 's', 0 });
    Bytes empty;
    name (empty, "empty");
    count (empty, 0);
    Bytes skipped;
    // Skipped kinds still count as properties, so the edit below announces 3 although one
    // attribute is expected. The flag behind them shows that reading resumes at the right byte.
    property (skipped, "list", 7, { 1, 2, 3 });
    property (skipped, "blob", 8, {});
    property (skipped, "after", 2, {});

    // Lambdas called on the spot build most entries, because property() appends instead of
    // returning bytes. Four 0xFF bytes are -1, and 1 << 40 is 1099511627776. The count byte 0x80
    // has the sign bit set and a length of 0, so it still means zero.
    const struct
    {
        const char* what;
        Bytes bytes;
        std::string tree;
    } cases[] = {
        { "nothing", edit (0, {}), "<EDIT/>" },
        { "integer", [] { Bytes b; property (b, "n", 1, { 0xFF, 0xFF, 0xFF, 0xFF }); return edit (1, b); }(), "<EDIT n=\"-1\"/>" },
        { "true and false", [] { Bytes b; property (b, "on", 2, {}); property (b, "off", 3, {}); return edit (2, b); }(),
          "<EDIT on=\"1\" off=\"0\"/>" },
        { "double", [] { Bytes b; property (b, "x", 4, little (std::bit_cast<std::uint64_t> (0.5), 8)); return edit (1, b); }(),
          "<EDIT x=\"0.5\"/>" },
        { "NaN is dropped", [] { Bytes b; property (b, "x", 4, little (std::bit_cast<std::uint64_t> (std::nan ("")), 8)); property (b, "y", 2, {}); return edit (2, b); }(),
          "<EDIT y=\"1\"/>" },
        { "64-bit integer", [] { Bytes b; property (b, "big", 6, little (1ull << 40, 8)); return edit (1, b); }(),
          "<EDIT big=\"1099511627776\"/>" },
        { "text", edit (1, text), "<EDIT name=\"Drums\"/>" },
        { "size 0", edit (1, empty), "<EDIT empty=\"\"/>" },
        { "arrays and blobs are passed over", edit (3, skipped), "<EDIT after=\"1\"/>" },
        { "negative zero count", [] { Bytes b; name (b, "EDIT"); b.push_back (0x80); b.push_back (0); return b; }(), "<EDIT/>" },
        { "a repeated name is kept twice", [] { Bytes b; property (b, "a", 2, {}); property (b, "a", 3, {}); return edit (2, b); }(),
          "<EDIT a=\"1\" a=\"0\"/>" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tree (c.bytes), c.tree) << c.what;
}

TEST (TracktionValueTree, AnyViolationRefusesTheWholeTree)
{
    auto oneMore = edit (0, {});
    oneMore.push_back (0);
    // Each entry breaks one rule. 0x81, 1 is a sign bit with one magnitude byte, so -1; 1, 9
    // announces nine properties with three bytes left. The value of 200 bytes is followed by only
    // its kind byte and the child count.
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        { "a byte after the root", oneMore },
        { "no zero after EDIT", { 'E', 'D', 'I', 'T', 'X', 0, 0 } },
        { "cut before the child count", [] { Bytes b; name (b, "EDIT"); count (b, 0); return b; }() },
        { "a head byte of five bytes", [] { Bytes b; name (b, "EDIT"); b.insert (b.end(), { 5, 0, 0, 0, 0, 0, 0 }); return b; }() },
        { "a negative count", [] { Bytes b; name (b, "EDIT"); b.insert (b.end(), { 0x81, 1, 0 }); return b; }() },
        { "more properties than bytes", [] { Bytes b; name (b, "EDIT"); b.insert (b.end(), { 1, 9, 0, 0, 0 }); return b; }() },
        { "a property without a name", [] { Bytes b; property (b, "", 2, {}); return edit (1, b); }() },
        { "an integer of three bytes", [] { Bytes b; property (b, "n", 1, { 1, 2, 3 }); return edit (1, b); }() },
        { "a flag with a payload", [] { Bytes b; property (b, "n", 2, { 1 }); return edit (1, b); }() },
        { "a text without its zero", [] { Bytes b; property (b, "t", 5, { 'a', 'b' }); return edit (1, b); }() },
        { "a text of kind only", [] { Bytes b; property (b, "t", 5, {}); return edit (1, b); }() },
        { "a value larger than the rest", [] { Bytes b; name (b, "t"); count (b, 200); b.push_back (5); return edit (1, b); }() },
        { "more children than bytes", [] { Bytes b; name (b, "EDIT"); count (b, 0); count (b, 3); b.push_back (0); return b; }() },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tree (c.bytes), invalid) << c.what;
    // No bytes at all are refused with the same single message, here compared without the prefix
    // that tree() adds.
    EXPECT_EQ (readTracktionValueTreeBinary (nullptr, 0).errors, std::vector<std::string> { "Invalid ValueTree binary data" });
}

/** A chain of nested nodes, the root included; the innermost one has an empty type name. */
std::string propertyName (std::size_t index)
{
    std::string text = std::to_string (index);
    text.insert (text.begin(), 'n');
    return text;
}

TEST (TracktionValueTree, EveryDoubleGetsItsOwnShortestTextHoweverOftenItRepeats)
{
    // Far more distinct doubles than texts are kept for reuse, each met twice and in between
    // others, with -0 beside 0 and values one bit apart.
    std::vector<double> numbers;
    for (int i = 0; i < 3000; ++i)
        numbers.push_back (i * 0.001);
    // The neighbours of 1.0 differ from it in the last place only, and 5e-324 is the smallest
    // double above zero. Texts reused for a merely similar number would show up here.
    numbers.insert (numbers.end(), { -0.0, 0.0, 1.0, std::nextafter (1.0, 2.0), std::nextafter (1.0, 0.0), 1e300, 5e-324,
                                     std::numeric_limits<double>::quiet_NaN(), 0.1 });
    // Fixed before the loop, as appending changes size(). The 3009 numbers become 6018.
    const auto once = numbers.size();
    // The second half runs backwards, so the distance to a repeat grows from the very next
    // property to the whole list.
    for (std::size_t i = 0; i < once; ++i)
        numbers.push_back (numbers[once - 1 - i]);
    Bytes body;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        property (body, propertyName (i), 4, little (std::bit_cast<std::uint64_t> (numbers[i]), 8));
    const auto result = read (edit (static_cast<std::uint32_t> (numbers.size()), body));
    ASSERT_TRUE (result.root);
    // Counts attributes apart from properties, because a NaN uses up an index in `numbers` without
    // giving an attribute.
    std::size_t at = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i)
    {
        const auto expected = shortestNumberText (numbers[i], true);
        if (! expected)
            continue; // NaN gives no attribute
        // Has to stop the test, since the next two lines index with `at`.
        ASSERT_LT (at, result.root->attributes.size());
        EXPECT_EQ (result.root->attributes[at].first, propertyName (i));
        EXPECT_EQ (result.root->attributes[at].second, *expected) << numbers[i];
        ++at;
    }
    // Catches surplus attributes, which the loop alone would not notice.
    EXPECT_EQ (at, result.root->attributes.size());
}

// Writes a chain in which each node but the last has no properties and one child. For 3 levels
// that is EDIT, 0, 1, NODE, 0, 1, an empty name, 0, 0. Nothing closes a node, as it ends where its
// last child ends.
Bytes chain (int levels)
{
    Bytes out;
    name (out, "EDIT");
    for (int level = 1; level < levels; ++level)
    {
        count (out, 0);
        count (out, 1);
        name (out, level + 1 == levels ? "" : "NODE");
    }
    count (out, 0);
    count (out, 0);
    return out;
}

TEST (TracktionValueTree, NestingEndsAtSixtyFourLevels)
{
    const auto deepest = read (chain (maxTracktionTreeLevels));
    ASSERT_TRUE (deepest.root);
    const auto* node = &*deepest.root;
    int levels = 1;
    for (; ! node->children.empty(); node = &node->children.front())
        ++levels;
    // The plain 64 pins the value of the constant, so changing the limit fails here even if the
    // reader follows it.
    EXPECT_EQ (levels, 64);
    EXPECT_EQ (node->name, "") << "a child's type name may be empty";
    EXPECT_EQ (tree (chain (maxTracktionTreeLevels + 1)), invalid);
}

/** A node of a binary edit: its properties (name, then kind byte and payload) and children. */
struct Node
{
    std::string type;
    // A vector of pairs keeps the order and allows a name twice, which the notes below depend on.
    std::vector<std::pair<std::string, Bytes>> properties;
    std::vector<Node> children;
};

// Writes depth first: type, property count, properties, child count, then the children by
// recursion.
void write (Bytes& out, const Node& node)
{
    name (out, node.type);
    count (out, static_cast<std::uint32_t> (node.properties.size()));
    for (const auto& [key, value] : node.properties)
    {
        // A value of no bytes, not even a kind, has the size 0.
        if (value.empty())
        {
            name (out, key);
            count (out, 0);
        }
        else
            property (out, key, value.front(), Bytes (value.begin() + 1, value.end()));
    }
    count (out, static_cast<std::uint32_t> (node.children.size()));
    for (const auto& child : node.children)
        write (out, child);
}

// Returns the kind byte 1 and the payload together, the form Node holds. So -5 becomes 1, 0xFB,
// 0xFF, 0xFF, 0xFF.
Bytes integer (std::int32_t value)
{
    auto out = little (static_cast<std::uint32_t> (value), 4);
    out.insert (out.begin(), 1);
    return out;
}

Bytes number (double value)
{
    auto out = little (std::bit_cast<std::uint64_t> (value), 8);
    out.insert (out.begin(), 4);
    return out;
}

TEST (TracktionValueTree, NotesTakenOutOfSequencesReadAsTheTreeReadsThem)
{
    // The first "p" has an unknown kind and the first "l" is NaN, so both give way to the later 60
    // and 1.5. The velocity comes as the text "90", and "t" is absent, which must read as
    // tracktionUnread.
    const Node note { "NOTE", { { "p", { 9, 1, 2 } }, { "p", integer (60) }, { "b", number (0.25) }, { "l", number (std::nan ("")) },
                                { "l", number (1.5) }, { "v", { 5, '9', '0', 0 } }, { "m", { 2 } }, { "c", { 3 } } }, {} };
    // A note's own children hold a sequence the tree's walk never counts as a clip's.
    const Node holding { "NOTE", { { "p", integer (62) } }, { { "SEQUENCE", {}, { { "NOTE", { { "p", integer (1) } }, {} } } } } };
    // Three notes are expected from this clip: the direct note of pitch 60 and the two `holding`
    // notes of pitch 62. The note in the SEQUENCE nested within MIDISEQUENCE and those of pitch 1
    // inside notes must stay out.
    const Node clip { "MIDICLIP", { { "start", number (0) }, { "length", number (4) }, { "offset", number (0) } },
                      { { "MIDISEQUENCE", {}, { note, { "SEQUENCE", {}, { note } }, holding, { "CONTROL", {}, {} } } },
                        { "SEQUENCE", {}, { holding } } } };
    Bytes bytes;
    write (bytes, { "EDIT", { { "appVersion", { 5, '1', '2', 0 } } }, { { "TRACK", {}, { clip } } } });

    XmlNode root;
    TracktionSequenceNotes notes;
    ASSERT_TRUE (readTracktionValueTreeNotes (bytes.data(), bytes.size(), root, notes));
    const auto direct = readTracktionEdit (bytes.data(), bytes.size());
    ASSERT_TRUE (direct.edit);
    ASSERT_EQ (direct.edit->clips.size(), 1u);
    const auto& read = direct.edit->clips[0].notes;
    ASSERT_EQ (read.size(), 3u);
    EXPECT_EQ (read[0], (TracktionNote { 60, 0.25, tracktionUnread, 1.5, 90, true, false, true }));
    EXPECT_EQ (read[1].pitch, 62);
    EXPECT_EQ (read[2].pitch, 62);

    // Every cut, and every byte changed once, reads the same on both roads.
    for (std::size_t length = 0; length <= bytes.size(); ++length)
    {
        const auto throughTree = readTracktionEditThroughTree (bytes.data(), length);
        const auto cut = readTracktionEdit (bytes.data(), length);
        EXPECT_EQ (cut.error, throughTree.error) << length;
        EXPECT_EQ (cut.edit, throughTree.edit) << length;
        // The full length is compared like the cuts, but has no byte at that index to change.
        if (length == bytes.size())
            break;
        auto changed = bytes;
        // XOR with a nonzero mask changes every byte for certain: a count of 1 turns into 0x20,
        // and 'N' into 'o'.
        changed[length] ^= 0x21;
        // Only the edits are compared here, not the errors as with the cuts.
        EXPECT_EQ (readTracktionEdit (changed.data(), changed.size()).edit, readTracktionEditThroughTree (changed.data(), changed.size()).edit)
            << length;
    }
}

TEST (TracktionValueTree, NoteNumbersOfEveryKindReadAsTheirTexts)
{
    const struct
    {
        const char* what;
        Bytes value;
    } cases[] {
        { "a negative zero", number (-0.0) },
        { "a tiny double", number (4.9e-324) },
        { "an infinity", number (std::numeric_limits<double>::infinity()) },
        { "a 64-bit integer", [] { auto out = little (0x0123456789abcdefull, 8); out.insert (out.begin(), 6); return out; }() },
        { "a negative integer", integer (-5) },
        { "true", { 2 } },
        { "false", { 3 } },
        { "a text of one", { 5, '1', 0 } },
        { "a text not a number", { 5, 'x', 0 } },
        { "an empty text", { 5, 0 } },
        { "an unknown kind", { 9, 1, 2 } },
        { "no value bytes at all", {} },
    };
    for (const auto& test : cases)
        for (const char* field : { "p", "b", "t", "l", "v", "m" })
        {
            // The value under test comes first, and usable values for p, t, l and v follow. For
            // those fields both roads must therefore also agree on which of the two entries
            // counts.
            const Node note { "NOTE", { { field, test.value }, { "p", integer (60) }, { "t", number (1) }, { "l", integer (1) }, { "v", integer (1) } }, {} };
            const Node clip { "MIDICLIP", {}, { { "MIDISEQUENCE", {}, { note } } } };
            Bytes bytes;
            write (bytes, { "EDIT", {}, { { "TRACK", {}, { clip } } } });
            const auto direct = readTracktionEdit (bytes.data(), bytes.size());
            // No odd note value may cost the whole edit; at most the field or the note is
            // affected.
            ASSERT_TRUE (direct.edit) << test.what;
            EXPECT_EQ (direct.edit, readTracktionEditThroughTree (bytes.data(), bytes.size()).edit) << test.what << " as " << field;
        }
}
} // namespace
