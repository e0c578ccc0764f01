/*
 * Checks the conversion of binary property lists to XML: the exact text of each kind of value, the
 * inputs that are refused, the limits on nesting, visited objects and output size, and finally
 * agreement with Python's plistlib. Most inputs come from PlistBuilder, where a container refers
 * to its items by index, so the items are normally added first. convert() passes the built bytes
 * on, and bodyOf() cuts away the document head so that expected texts stay short. The comparison
 * with plistlib is skipped where Python cannot load it.
 */
#include "Core/PluginStates/BinaryPlistXml.h"

#include "Core/PlistFixtures.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace
{
using namespace tonvik;
using test::PlistBuilder;
namespace fs = std::filesystem;

bool convert (const PlistBuilder::Bytes& bytes, std::string& xml)
{
    return binaryPlistToXml (bytes.data(), bytes.size(), xml);
}

/** The XML of a list, between the document head and "</plist>". */
std::string bodyOf (const PlistBuilder::Bytes& bytes)
{
    std::string xml;
    if (! convert (bytes, xml))
        return "refused";
    const auto start = xml.find ("<plist version=\"1.0\">\n");
    const auto end = xml.rfind ("</plist>\n");
    // The closing tag is 9 characters with its line break, so this also refuses a text in which
    // anything follows it.
    if (start == std::string::npos || end == std::string::npos || end + 9 != xml.size())
        return "no plist element: " + xml;
    // 22 is the length of the opening plist tag with its line break.
    return xml.substr (start + 22, end - start - 22);
}

TEST (BinaryPlistXml, WritesEachKindOnItsOwnLine)
{
    PlistBuilder plist;
    // XML has no references between objects, so this dictionary, held twice by "both", must be
    // written out in full twice.
    const auto shared = plist.dictionary ({ { plist.ascii ("k"), plist.integer (7, 0) } });
    const auto root = plist.dictionary ({
        { plist.ascii ("big"), plist.integer (0xffffffffffffffffULL, 3) },
        { plist.ascii ("word"), plist.integer (0xffffffffULL, 2) },
        { plist.ascii ("half"), plist.single (0.5f) },
        { plist.ascii ("tenth"), plist.single (0.1f) },
        { plist.ascii ("double"), plist.real (1e300) },
        { plist.ascii ("on"), plist.boolean (true) },
        { plist.ascii ("off"), plist.boolean (false) },
        { plist.ascii ("blob"), plist.data ({ 0, 1, 2, 255 }) },
        { plist.ascii ("a<b & \"c\">"), plist.ascii ("x < y & z > 'w'") },
        { plist.utf16 ({ 'n', 0x00E9 }), plist.utf16 ({ 'L', 0xD83C, 0xDFB5 }) },
        { plist.ascii ("empty"), plist.array ({}) },
        { plist.ascii ("both"), plist.array ({ shared, shared }) },
    });

    std::string xml;
    ASSERT_TRUE (convert (plist.build (root), xml));
    EXPECT_TRUE (xml.starts_with ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "))
        << xml;
    // An integer of eight bytes is signed, so all bits set give -1, while four bytes are unsigned
    // and give 4294967295. Reals carry up to 17 significant digits, which is why 0.1f shows its
    // widened value 0.10000000149011612. The surrogate pair D83C DFB5 becomes one character of
    // four UTF-8 bytes.
    EXPECT_EQ (bodyOf (plist.build (root)),
               "<dict>\n"
               "\t<key>big</key>\n\t<integer>-1</integer>\n"
               "\t<key>word</key>\n\t<integer>4294967295</integer>\n"
               "\t<key>half</key>\n\t<real>0.5</real>\n"
               "\t<key>tenth</key>\n\t<real>0.10000000149011612</real>\n"
               "\t<key>double</key>\n\t<real>1.0000000000000001e+300</real>\n"
               "\t<key>on</key>\n\t<true/>\n"
               "\t<key>off</key>\n\t<false/>\n"
               "\t<key>blob</key>\n\t<data>AAEC/w==</data>\n"
               "\t<key>a&lt;b &amp; \"c\"&gt;</key>\n\t<string>x &lt; y &amp; z &gt; 'w'</string>\n"
               "\t<key>n\xC3\xA9</key>\n\t<string>L\xF0\x9F\x8E\xB5</string>\n"
               "\t<key>empty</key>\n\t<array>\n\t</array>\n"
               "\t<key>both</key>\n\t<array>\n"
               "\t\t<dict>\n\t\t\t<key>k</key>\n\t\t\t<integer>7</integer>\n\t\t</dict>\n"
               "\t\t<dict>\n\t\t\t<key>k</key>\n\t\t\t<integer>7</integer>\n\t\t</dict>\n"
               "\t</array>\n"
               "</dict>\n");
}

TEST (BinaryPlistXml, RefusesWhatItCannotCarry)
{
    struct Case
    {
        const char* what;
        PlistBuilder::Bytes bytes;
    };
    std::vector<Case> cases;
    // Makes a file whose only object is the given raw bytes, so that a marker the builder has no
    // method for can be tried as the root.
    const auto single = [] (PlistBuilder::Bytes object)
    {
        PlistBuilder plist;
        return plist.build (plist.raw (std::move (object)));
    };
    // Marker 0x52 announces two ASCII characters; a form feed is not allowed in XML 1.0, not even
    // as a character reference.
    cases.push_back ({ "form feed in ASCII", single ({ 0x52, 'a', '\f' }) });
    cases.push_back ({ "byte 128 in ASCII", single ({ 0x52, 'a', 0x80 }) });
    cases.push_back ({ "lone low surrogate", single ({ 0x61, 0xDC, 0x00 }) });
    cases.push_back ({ "date", single ({ 0x33, 0, 0, 0, 0, 0, 0, 0, 0 }) });
    cases.push_back ({ "null", single ({ 0x00 }) });
    cases.push_back ({ "uid", single ({ 0x80, 1 }) });
    // The parentheses matter: they give 17 bytes of 0x14, the first being the marker for 1 << 4 =
    // 16 bytes and the rest the value.
    cases.push_back ({ "16-byte integer", single (PlistBuilder::Bytes (17, 0x14)) });
    cases.push_back ({ "not a number", single ({ 0x23, 0x7f, 0xf8, 0, 0, 0, 0, 0, 0 }) });
    // Marker 0x13 announces eight bytes, but only two stand before the offset table, and the value
    // must not run on into it.
    cases.push_back ({ "integer cut by the table", single ({ 0x13, 1, 2 }) });

    {
        PlistBuilder plist;
        const auto top = plist.dictionary ({ { plist.integer (1, 0), plist.boolean (true) } });
        cases.push_back ({ "integer key", plist.build (top) });
    }
    {
        PlistBuilder plist;
        // The index has to exist before the dictionary that contains it. Following such a
        // reference without a check would never end.
        const auto self = plist.placeholder();
        const auto key = plist.ascii ("me");
        plist.fill (self, plist.dictionaryObject ({ { key, self } }));
        cases.push_back ({ "dictionary holding itself", plist.build (self) });
    }
    {
        PlistBuilder plist;
        const auto top = plist.array ({ plist.boolean (true) });
        // The first object begins at 8, right after the file head, so a table placed there leaves
        // no room for objects before it.
        plist.tableOffset = 8;
        cases.push_back ({ "offset table at 8", plist.build (top) });
    }
    {
        PlistBuilder plist;
        // The full file has 42 bytes: 8 of head, 1 of object, 1 of offset table and 32 of trailer.
        // At 40 there is room for head and trailer only.
        auto bytes = plist.build (plist.boolean (true));
        bytes.resize (40);
        cases.push_back ({ "40 bytes", bytes });
    }
    {
        // Two objects give a budget of 2 * 2 + 16 = 20: the array and 19 elements fit, 20 do not.
        PlistBuilder plist;
        const auto leaf = plist.boolean (true);
        // All 20 items are the same object, so the budget counts visits and not stored objects;
        // this keeps a small file from growing into a huge text through repeated references.
        cases.push_back ({ "object budget spent", plist.build (plist.array (std::vector<std::size_t> (20, leaf))) });
    }

    for (const auto& c : cases)
    {
        // A refusal must leave the caller's text as it was, neither emptied nor half written.
        std::string xml = "kept";
        EXPECT_FALSE (binaryPlistToXml (c.bytes.data(), c.bytes.size(), xml)) << c.what;
        EXPECT_EQ (xml, "kept") << c.what;
    }

    PlistBuilder plist;
    const auto leaf = plist.boolean (true);
    std::string xml;
    EXPECT_TRUE (convert (plist.build (plist.array (std::vector<std::size_t> (19, leaf))), xml)) << "the budget's last unit";
}

TEST (BinaryPlistXml, NestsThirtyTwoLevelsBelowTheRoot)
{
    for (const int depth : { 0, maxBinaryPlistDepth, maxBinaryPlistDepth + 1 })
    {
        PlistBuilder plist;
        auto inner = plist.boolean (false);
        // Wraps from the inside out; with depth 0 the boolean itself is the root.
        for (int level = 0; level < depth; ++level)
            inner = plist.array ({ inner });
        std::string xml;
        EXPECT_EQ (convert (plist.build (inner), xml), depth <= maxBinaryPlistDepth) << depth;
        if (depth == maxBinaryPlistDepth)
        {
            // Each enclosing array adds one tab, so the innermost value stands behind 32 of them.
            EXPECT_NE (xml.find (std::string (32, '\t') + "<false/>\n"), std::string::npos);
        }
    }
}

TEST (BinaryPlistXml, OutputLimit)
{
    // One data object written twice: the second is checked against what the output already
    // holds, and a padding string before them moves that by one byte.
    std::string xml;
    PlistBuilder probe;
    ASSERT_TRUE (convert (probe.build (probe.boolean (true)), xml));
    // What remains after removing the single value and the closing tag is the length of everything
    // before the root element.
    const auto head = xml.size() - std::string ("<true/>\n</plist>\n").size();
    const std::size_t arrayLine = 8, padLine = 19, dataTags = 7 + 8; // "<array>\n", "\t<string></string>\n", "\t<data></data>\n"
    std::size_t pad = 0;
    // Both data texts have the same length, and Base64 without padding comes in groups of 4, so
    // the space shared by the two must be a multiple of 8. At most 7 padding characters achieve
    // that.
    while ((maxPlistXmlBytes - head - arrayLine - padLine - pad - dataTags) % 8 != 0)
        ++pad;
    const auto encoded = (maxPlistXmlBytes - head - arrayLine - padLine - pad - dataTags) / 2;
    // Every 3 bytes become 4 characters, so this content encodes to exactly the length worked out
    // above.
    const PlistBuilder::Bytes content (encoded / 4 * 3, 0x41);

    // With no extra character the second data text just fits; one more shifts it by a byte and the
    // conversion must be refused.
    for (const std::size_t extra : { 0, 1 })
    {
        PlistBuilder plist;
        const auto data = plist.data (content);
        const auto padding = plist.ascii (std::string (pad + extra, 'p'));
        const auto bytes = plist.build (plist.array ({ padding, data, data }));
        EXPECT_EQ (convert (bytes, xml), extra == 0) << "padding " << pad + extra;
    }
}

/** Runs a command and gives its output and exit status. */
std::pair<std::string, int> run (const std::string& command)
{
    std::string output;
    // Error output is joined to normal output so that a Python traceback appears in the message of
    // a failed check.
    auto* pipe = popen ((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return { "", -1 };
    char buffer[512];
    while (const auto n = std::fread (buffer, 1, sizeof buffer, pipe))
        output.append (buffer, n);
    // The pipe is read to its end before pclose waits for the command; closing it earlier could
    // cut the command off while it still writes. A status of 0 means success.
    return { output, pclose (pipe) };
}

// Python's plistlib writes the lists and reads both forms back; it compares with types, so
// an integer written as a real, or a dictionary as an array, does not pass as equal.
constexpr const char* oracle = R"(import plistlib, sys, os
folder = sys.argv[2]
values = [
    {"int": [0, 1, 255, 256, 65535, 65536, 4294967295, 4294967296, 2**62, -1, -2**63],
     "real": [0.1, -2.5, 1e300, 5e-324, 0.0],
     "data": [b"", b"\x00\xff", bytes(range(256)) * 3],
     "text": ["", "plain", "<tag> & 'quote' \"double\"", "tab\there\nnew line", "caf\u00e9", "\U0001F3B5 music"],
     "flags": [True, False],
     "nested": {"a": [{"b": {"c": []}}, {}], "deep": [[[[1]]]]}},
    [{"key %d" % i: i * 1.5} for i in range(300)],
    "just a string",
    {"repeat": ["same", "same", 7, 7, {"x": 1}, {"x": 1}]},
]
def same(a, b):
    if type(a) is not type(b):
        return False
    if isinstance(a, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    if isinstance(a, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    return a == b
if sys.argv[1] == "write":
    for i, value in enumerate(values):
        with open(os.path.join(folder, "%d.bplist" % i), "wb") as f:
            f.write(plistlib.dumps(value, fmt=plistlib.FMT_BINARY, sort_keys=False))
    print(len(values))
else:
    for i in range(len(values)):
        with open(os.path.join(folder, "%d.bplist" % i), "rb") as f:
            binary = plistlib.load(f)
        with open(os.path.join(folder, "%d.xml" % i), "rb") as f:
            xml = plistlib.load(f, fmt=plistlib.FMT_XML)
        print(i, "same" if same(binary, xml) and same(binary, values[i]) else "differs")
)";

TEST (BinaryPlistXml, PlistlibReadsTheXmlBackEqual)
{
    if (run ("python3 -c 'import plistlib'").second != 0)
        GTEST_SKIP() << "python3 with plistlib is not on this machine";

    const auto folder = test::freshFolder ("plistlib");
    const auto script = folder / "oracle.py";
    test::writeText (script, oracle);
    // The quotes keep a path with blanks together as one argument.
    const auto command = "python3 '" + script.string() + "' ";
    const auto [written, writeStatus] = run (command + "write '" + folder.string() + "'");
    // Has to stop the test here, since after a failure the output is an error text and not the
    // count that stoi expects.
    ASSERT_EQ (writeStatus, 0) << written;
    const int count = std::stoi (written);

    std::string expected;
    for (int i = 0; i < count; ++i)
    {
        const auto bytes = test::readBytes (folder / (std::to_string (i) + ".bplist"));
        std::string xml;
        // The check step opens an XML file for every number, so a list that cannot be converted
        // ends the test before that step.
        ASSERT_TRUE (binaryPlistToXml (bytes.data(), bytes.size(), xml)) << i;
        test::writeText (folder / (std::to_string (i) + ".xml"), xml);
        expected += std::to_string (i) + " same\n";
    }
    const auto [checked, checkStatus] = run (command + "check '" + folder.string() + "'");
    EXPECT_EQ (checkStatus, 0);
    // Comparing the whole output catches a "differs" line as well as a missing or additional one.
    EXPECT_EQ (checked, expected);
}
} // namespace
