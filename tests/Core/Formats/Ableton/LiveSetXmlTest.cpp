/*
 * Tests how a Live set is recognised and read when it is plain XML instead of gzip data. The first
 * test covers the check on the leading bytes, the second the reader that depends on this decision:
 * recognised text is parsed directly, anything else is treated as gzip and fails with the gzip
 * error.
 */
#include "Core/Formats/Ableton/LiveSetXml.h"

#include "Core/ArchiveFixtures.h"
#include "LiveSetFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tonvik::test
{
namespace
{
const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

// Compares name, attributes, text and children recursively. The child counts have to be compared
// first, because this form of std::equal takes the second range's length on trust and would read
// past a shorter one.
bool sameTree (const XmlNode& a, const XmlNode& b)
{
    return a.name == b.name && a.attributes == b.attributes && a.text == b.text && a.children.size() == b.children.size()
        && std::equal (a.children.begin(), a.children.end(), b.children.begin(), sameTree);
}

TEST (LiveSetXml, OnlyAnXmlDocumentWithTheAbletonRootIsAnUnpackedSet)
{
    const auto set = liveSetText ("");
    // Accepted texts may have a byte order mark, white space, and comments after the declaration.
    // The root's name must be complete and followed by something, so "<AbletonSet>" and a text
    // that ends at "<Ableton" are both refused.
    const std::pair<std::string, bool> cases[] {
        { declaration + "\n" + set, true },
        { "\xEF\xBB\xBF \r\n\t" + declaration + set, true },
        { declaration + "\n<!-- kept in git -->\n" + set, true },
        { declaration + "<Ableton/>", true },
        // No declaration, another root, a root whose name only begins so, nothing behind.
        { set, false },
        { "\xEF\xBB\xBF" + set, false },
        { declaration + "<Bitwig/>", false },
        { declaration + "<AbletonSet></AbletonSet>", false },
        { declaration + "<Ableton", false },
        { declaration, false },
        { "<?xml", false },
        { "x" + declaration + set, false },
        { declaration + "<!-- not closed <Ableton/>", false },
    };
    for (const auto& [text, unpacked] : cases)
        EXPECT_EQ (isUnpackedLiveSet (reinterpret_cast<const std::uint8_t*> (text.data()), text.size()), unpacked) << text;
    EXPECT_FALSE (isUnpackedLiveSet (nullptr, 0));
}

TEST (LiveSetXml, AnUnpackedSetReadsAsItsPackedCopyAndAnythingElseFailsAsGzipDoes)
{
    const auto text = declaration + "\n" + liveSetText ("<Tracks/>");
    const auto plain = bytesOf (text);
    // Packs the very bytes that are also read plain, so any difference between the trees comes
    // from the way in.
    const auto packed = buildGzip ({ .content = plain });
    std::string packedError, plainError;
    const auto fromPacked = readLiveSetXml (packed.data(), packed.size(), packedError);
    const auto fromPlain = readLiveSetXml (plain.data(), plain.size(), plainError);
    ASSERT_TRUE (fromPacked) << packedError;
    ASSERT_TRUE (fromPlain) << plainError;
    EXPECT_TRUE (sameTree (*fromPlain, *fromPacked));
    EXPECT_EQ (fromPlain->name, "Ableton");

    // The first two texts aren't recognised as unpacked sets and so get the gzip message. The
    // third has declaration and root, is parsed as XML and fails there because its elements are
    // never closed.
    const std::pair<std::string, std::string> failures[] {
        { declaration + "<Bitwig/>", "Nicht entpackbar: kein Gzip-Kopf" },
        { liveSetText ("<Tracks/>") + "-----------------", "Nicht entpackbar: kein Gzip-Kopf" },
        { declaration + "<Ableton><LiveSet>", "Kein lesbares XML: " },
    };
    for (const auto& [bytes, error] : failures)
    {
        std::string why;
        EXPECT_FALSE (readLiveSetXml (reinterpret_cast<const std::uint8_t*> (bytes.data()), bytes.size(), why)) << bytes;
        // Only the beginning is compared, since the XML error goes on with the parser's own
        // message.
        EXPECT_TRUE (why.starts_with (error)) << why;
    }
}
} // namespace
} // namespace tonvik::test
