/*
 * Builds small binary property lists object by object, reads their bytes back and checks the
 * decoded tree or the exact text of the refusal. PlistBuilder hands out an index per object, and
 * arrays and dictionaries take those indices as references, so children are normally added before
 * their parent; build then gets the index of the top object. The tests go from well-formed input
 * through damaged trailers and single bad objects to the limits on nesting, object count and
 * content, where a pair of sizes marks the last accepted and the first refused value.
 */
#include "Core/Data/BinaryPlist.h"

#include "Core/PlistFixtures.h"

#include <gtest/gtest.h>

namespace
{
using tonvik::PlistObject;
using tonvik::test::PlistBuilder;
using Kind = PlistObject::Kind;

tonvik::BinaryPlistRead readBytes (const PlistBuilder::Bytes& bytes)
{
    return tonvik::readBinaryPlist (bytes.data(), bytes.size());
}

TEST (BinaryPlist, ReadsEveryKindOfObject)
{
    PlistBuilder plist;
    const auto keyName = plist.ascii ("Name");
    const auto name = plist.utf16 ({ 'L', 0xD83C, 0xDFB5, 0x00E9 }); // "L", U+1F3B5, "é"
    const auto keyBig = plist.ascii ("Big");
    // The second argument is the power of two of the byte width: 3 stores 8 bytes, 2 stores 4. All
    // bits set therefore reads as -1 here, while the 4-byte integer below stays 4294967295.
    const auto big = plist.integer (0xffffffffffffffffULL, 3);
    const auto keyWord = plist.ascii ("Word");
    const auto word = plist.integer (0xffffffffULL, 2);
    const auto keyHalf = plist.ascii ("Half");
    const auto half = plist.single (0.5f);
    const auto keyTenth = plist.ascii ("Tenth");
    const auto tenth = plist.single (0.1f);
    const auto keyOn = plist.ascii ("On");
    const auto on = plist.boolean (true);
    const auto keyBlob = plist.ascii ("Blob");
    const auto blob = plist.data ({ 0, 1, 2, 255 });
    const auto keyList = plist.ascii ("List");
    // An object's marker byte has only four bits for the count, and the value 15 announces a
    // separate integer. Up to 14 characters fit the short form, so 20 force the long one.
    const auto longText = plist.ascii (std::string (20, 'x')); // count in a following integer
    const auto list = plist.array ({ longText, on });
    const auto root = plist.dictionary ({ { keyName, name }, { keyBig, big }, { keyWord, word }, { keyHalf, half },
                                          { keyTenth, tenth }, { keyOn, on }, { keyBlob, blob }, { keyList, list } });

    const auto read = readBytes (plist.build (root));
    // Both assertions end the test early, since root is dereferenced right below.
    ASSERT_EQ (read.error, "");
    ASSERT_TRUE (read.root);
    const auto& dict = *read.root;
    ASSERT_EQ (dict.kind, Kind::dictionary);
    ASSERT_EQ (dict.entries.size(), 8u);
    EXPECT_EQ (dict.find ("Name")->bytes, "L\xF0\x9F\x8E\xB5\xC3\xA9");
    EXPECT_EQ (dict.find ("Big")->integer, -1) << "8-byte integers are signed";
    EXPECT_EQ (dict.find ("Word")->integer, 4294967295) << "shorter integers are unsigned";
    EXPECT_EQ (dict.find ("Half")->real, 0.5);
    // A 4-byte real is widened, not rounded again: 0.1f becomes a double slightly off 0.1, so
    // comparing with the literal 0.1 would fail. 0.5 is exact in both widths and needs no cast.
    EXPECT_EQ (dict.find ("Tenth")->real, static_cast<double> (0.1f));
    EXPECT_TRUE (dict.find ("On")->boolean);
    // The length is given because the data starts with a zero byte; without it the expected string
    // would be empty.
    EXPECT_EQ (dict.find ("Blob")->bytes, std::string ("\x00\x01\x02\xff", 4));
    ASSERT_EQ (dict.find ("List")->items.size(), 2u);
    EXPECT_EQ (dict.find ("List")->items[0].bytes, std::string (20, 'x'));
    EXPECT_EQ (dict.find ("Missing"), nullptr);
}

TEST (BinaryPlist, RefusesBrokenFramesAndTables)
{
    // Gives two objects, the boolean at index 0 and the array at index 1. That makes 2 the first
    // top index out of range, and 40 far more entries than the short file has room for.
    const auto good = [] (PlistBuilder& plist) { return plist.array ({ plist.boolean (true) }); };
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing. It
        // runs after the objects are added and before build, so the objects stay valid and only
        // the trailer's values are wrong.
        void (*spoil) (PlistBuilder&);
        const char* error;
    };
    const Case cases[] = {
        { "offset size 0", [] (PlistBuilder& p) { p.offsetSize = 0; }, "property list: invalid trailer" },
        { "offset size 9", [] (PlistBuilder& p) { p.offsetSize = 9; }, "property list: invalid trailer" },
        { "no objects", [] (PlistBuilder& p) { p.objectCount = 0; }, "property list: invalid trailer" },
        { "top past the objects", [] (PlistBuilder& p) { p.topObject = 2; }, "property list: invalid trailer" },
        { "table at 8", [] (PlistBuilder& p) { p.tableOffset = 8; }, "property list: invalid offset table" },
        { "table in the trailer", [] (PlistBuilder& p) { p.tableOffset = 1000; }, "property list: invalid offset table" },
        { "more objects than the table holds", [] (PlistBuilder& p) { p.objectCount = 40; }, "property list: invalid offset table" },
    };
    for (const auto& c : cases)
    {
        PlistBuilder plist;
        // A new builder per row keeps one row's damage out of the next.
        const auto top = good (plist);
        c.spoil (plist);
        EXPECT_EQ (readBytes (plist.build (top)).error, c.error) << c.what;
    }

    PlistBuilder plist;
    auto bytes = plist.build (good (plist));
    // The 8-byte magic and the 32-byte trailer alone take 40 bytes, which leaves no room for an
    // object or its table entry.
    bytes.resize (40);
    EXPECT_EQ (readBytes (bytes).error, "property list not readable") << "40 bytes";
    // Long enough to hold a trailer, so it is the missing magic that decides here and not the
    // size.
    bytes = PlistBuilder::Bytes (64, 0);
    EXPECT_EQ (readBytes (bytes).error, "property list not readable") << "no magic";
}

TEST (BinaryPlist, RefusesObjectsItCannotCarry)
{
    struct Case
    {
        const char* what;
        // Written as raw bytes, marker first: the high four bits give the type, the low four the
        // size or count. 0x52 is an ASCII string of 2 characters, 0x61 a UTF-16 string of 1 unit,
        // and 0x14 an integer of 2^4 = 16 bytes, hence the 17 bytes of that row.
        PlistBuilder::Bytes object;
        const char* error;
    };
    const Case cases[] = {
        { "null", { 0x00 }, "property list: unsupported object" },
        { "date", { 0x33, 0, 0, 0, 0, 0, 0, 0, 0 }, "property list: unsupported object" },
        { "16-byte integer", PlistBuilder::Bytes (17, 0x14), "property list: unsupported object" },
        { "uid", { 0x80, 1 }, "property list: unsupported object" },
        { "infinite real", { 0x23, 0x7f, 0xf0, 0, 0, 0, 0, 0, 0 }, "property list: real is not finite" },
        { "form feed in ASCII", { 0x52, 'a', '\f' }, "property list: invalid string" },
        { "byte 128 in ASCII", { 0x52, 'a', 0x80 }, "property list: invalid string" },
        { "lone low surrogate", { 0x61, 0xDC, 0x00 }, "property list: invalid string" },
        { "high surrogate at the end", { 0x62, 0, 'a', 0xD8, 0x00 }, "property list: invalid string" },
        { "U+FFFE", { 0x61, 0xFF, 0xFE }, "property list: invalid string" },
        { "integer cut by the table", { 0x13, 1, 2 }, "property list: number outside the object area" },
        { "string longer than the area", { 0x5e, 'a' }, "property list: string outside the object area" },
    };
    for (const auto& c : cases)
    {
        PlistBuilder plist;
        // The raw object is the only one, so the offset table and trailer follow it directly. The
        // two cut objects could still take their lacking bytes from there: 0x13 wants 8 bytes and
        // has 2, 0x5e wants 14 and has 1. Comparing with the end of the file would not catch them;
        // the end of the object area does.
        const auto top = plist.raw (c.object);
        EXPECT_EQ (readBytes (plist.build (top)).error, c.error) << c.what;
    }

    PlistBuilder plist;
    const auto keyIsNumber = plist.dictionary ({ { plist.integer (1, 0), plist.boolean (true) } });
    EXPECT_EQ (readBytes (plist.build (keyIsNumber)).error, "property list: dictionary key is not a string");
}

TEST (BinaryPlist, CyclesAreRefusedSharedObjectsReadTwice)
{
    PlistBuilder cyclic;
    // A dictionary that refers to itself needs its own index before its content exists, so the
    // slot is reserved first and filled afterwards.
    const auto self = cyclic.placeholder();
    const auto key = cyclic.ascii ("me");
    cyclic.fill (self, cyclic.dictionaryObject ({ { key, self } }));
    EXPECT_EQ (readBytes (cyclic.build (self)).error, "property list: reference cycle");

    PlistBuilder shared;
    const auto small = shared.dictionary ({ { shared.ascii ("k"), shared.integer (7, 0) } });
    // The same index twice is no cycle: the first visit to the dictionary is finished before the
    // second begins. A check that refused any object seen before would fail here.
    const auto both = shared.array ({ small, small });
    const auto read = readBytes (shared.build (both));
    ASSERT_EQ (read.error, "");
    ASSERT_EQ (read.root->items.size(), 2u);
    EXPECT_EQ (read.root->items[1].find ("k")->integer, 7);
}

TEST (BinaryPlist, NestingStopsAfterDepth32)
{
    // The root counts as depth 0, so wrapping the boolean in 32 arrays puts it at depth 32, the
    // last level allowed; one more array pushes it to 33.
    for (const int depth : { tonvik::maxBinaryPlistDepth, tonvik::maxBinaryPlistDepth + 1 })
    {
        PlistBuilder plist;
        auto inner = plist.boolean (false);
        for (int level = 0; level < depth; ++level)
            inner = plist.array ({ inner });
        const auto read = readBytes (plist.build (inner));
        if (depth == tonvik::maxBinaryPlistDepth)
            EXPECT_EQ (read.error, "") << "the innermost object sits at depth 32";
        else
            EXPECT_EQ (read.error, "property list: nested too deeply");
    }
}

// The budget is spent per visit, not per stored object. Without it, a short chain of arrays that
// each name the next one twice would double the work at every level.
TEST (BinaryPlist, RepeatedReferencesSpendTheObjectBudget)
{
    // Two objects give a budget of 2 * 2 + 16 = 20: the array and 19 elements fit, 20 do not.
    for (const std::size_t elements : { 19u, 20u })
    {
        PlistBuilder plist;
        const auto leaf = plist.boolean (true);
        const auto top = plist.array (std::vector<std::size_t> (elements, leaf));
        const auto read = readBytes (plist.build (top));
        if (elements == 19)
            EXPECT_EQ (read.error, "");
        else
            EXPECT_EQ (read.error, "property list: too many objects");
    }
}

TEST (BinaryPlist, DataAndContentLimits)
{
    for (const std::size_t size : { tonvik::maxBinaryPlistDataBytes, tonvik::maxBinaryPlistDataBytes + 1 })
    {
        PlistBuilder plist;
        // One object read once, so the limit on a single data object is met here before the limit
        // on the content as a whole.
        const auto top = plist.data (PlistBuilder::Bytes (size, 0x5a));
        const auto read = readBytes (plist.build (top));
        if (size == tonvik::maxBinaryPlistDataBytes)
            EXPECT_EQ (read.error, "");
        else
            EXPECT_EQ (read.error, "property list: data object too large");
    }

    // Two copies of the largest data object fill the content limit; one more byte is past it.
    for (const bool oneMore : { false, true })
    {
        PlistBuilder plist;
        // Stored once but referenced twice, and counted each time it is read. The file thus holds
        // one blob while the content adds up to two.
        const auto blob = plist.data (PlistBuilder::Bytes (tonvik::maxBinaryPlistDataBytes, 1));
        std::vector<std::size_t> items { blob, blob };
        // Text counts towards the same total as data, so a string of one character is enough to
        // cross it.
        if (oneMore)
            items.push_back (plist.ascii ("x"));
        const auto read = readBytes (plist.build (plist.array (items)));
        EXPECT_EQ (read.error, oneMore ? "property list: too large" : "");
    }
}
} // namespace
