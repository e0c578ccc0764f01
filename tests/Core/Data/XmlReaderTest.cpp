/*
 * Feeds XML texts to readXml and checks that each yields either a tree or one exact error text.
 * Early tests use tables of broken documents with the message expected for each. Later ones pin
 * down accepted input: nesting depth, order of attributes and children, joined and dropped text,
 * line breaks, repeated attributes and the byte order mark. The last test fixes no answers of its
 * own; it writes the results of readXml and readXmlThroughParser out as strings and requires them
 * to be equal. Tests share only constants and stateless helpers, so they can run in any order.
 */
#include "Core/Data/XmlReader.h"

#include <gtest/gtest.h>

#include <string>

using tonvik::readXml;
using tonvik::XmlNode;
using tonvik::XmlReadResult;

namespace
{
/** The one error text of a failed read; fails the test when the read did not fail cleanly. */
std::string errorOf (const XmlReadResult& result)
{
    // EXPECT rather than ASSERT, because the fatal form returns without a value and so compiles
    // only in functions returning void. Execution therefore goes on after a failure.
    EXPECT_FALSE (result.root.has_value());
    EXPECT_EQ (result.errors.size(), 1u);
    // The function still runs when a read wrongly succeeded, so front() must not be reached with
    // an empty list. The placeholder matches none of the expected texts, so the caller's
    // comparison fails too.
    return result.errors.empty() ? std::string ("<no error>") : result.errors.front();
}

// Goes through the overload taking a pointer and a length, so tests can hold both ways in to the
// same answer. The length comes from the string, so a zero byte inside it does not end the input.
XmlReadResult readBytes (const std::string& bytes)
{
    return readXml (reinterpret_cast<const unsigned char*> (bytes.data()), bytes.size());
}

// Builds one chain of elements without siblings: 2 levels give "<e><e></e></e>", and 0 levels give
// an empty text.
std::string nestedElements (int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<e>";
    for (int i = 0; i < levels; ++i)
        text += "</e>";
    return text;
}

// Follows first children only, so the result is the depth of the tree just for a single chain such
// as nestedElements builds. A node without children counts as 1.
int depthOf (const XmlNode& node)
{
    int depth = 1;
    for (const auto* n = &node; ! n->children.empty(); n = &n->children.front())
        ++depth;
    return depth;
}

// One refused document. The label appears only in failure output, while the error is compared as a
// whole, so any change of wording in the reader must be repeated here.
struct RefusalCase
{
    const char* what;
    std::string input;
    std::string error;
};

const std::string badCharacters = "Ungueltiges UTF-8 oder verbotenes XML-Zeichen";
// Also the expected text for comments and CDATA sections that never close, and for an ampersand
// too near the end to start a reference.
const std::string badReference = "Unbekannte oder verbotene Ersetzung";
const std::string beforeRoot = "Nicht erlaubter XML-Knoten vor der Wurzel";
} // namespace

// Every row goes through both overloads of readXml and must give the same single error.
TEST (XmlReader, RefusesWithItsOwnText)
{
    // Several rows hold bytes that a careless decoder would turn into an allowed character. E0 81
    // 81 works out as 1 * 64 + 1 = 65, an "A" spelt in three bytes instead of one; ED A0 80 gives
    // the surrogate D800, and F4 90 80 80 gives 110000, one past the highest character. The
    // reference 4294967361 is 2^32 + 65 and would become "A" in 32-bit arithmetic.
    const RefusalCase cases[] = {
        { "control character", "<a>\x01</a>", badCharacters },
        { "truncated sequence", "<a>\xC3", badCharacters },
        { "bad continuation", "<a>\xC3\x28</a>", badCharacters },
        { "stray continuation", "<a>\x80</a>", badCharacters },
        { "lead above F4", "<a>\xF5\x80\x80\x80</a>", badCharacters },
        { "two-byte over-long lead", "<a>\xC0\xAF</a>", badCharacters },
        { "encoded surrogate", "<a>\xED\xA0\x80</a>", badCharacters },
        { "non-character FFFE", "<a>\xEF\xBF\xBE</a>", badCharacters },
        { "above 10FFFF", "<a>\xF4\x90\x80\x80</a>", badCharacters },
        { "over-long three-byte A", "<a>\xE0\x81\x81</a>", badCharacters },
        { "over-long three-byte U+07FF", "<a>\xE0\x9F\xBF</a>", badCharacters },
        { "over-long four-byte A", "<a>\xF0\x80\x81\x81</a>", badCharacters },
        { "over-long four-byte U+FFFD", "<a>\xF0\x8F\xBF\xBD</a>", badCharacters },

        { "unknown entity", "<a>&nbsp;</a>", badReference },
        { "reference without digits", "<a>&#;</a>", badReference },
        { "hex reference without digits", "<a>&#x;</a>", badReference },
        { "reference to 0", "<a>&#0;</a>", badReference },
        { "reference to a surrogate", "<a>&#xD800;</a>", badReference },
        { "reference above 10FFFF", "<a>&#x110000;</a>", badReference },
        { "reference that would wrap", "<a>&#4294967361;</a>", badReference },
        { "reference without semicolon", "<a>&#65 </a>", badReference },
        { "reference in an attribute", "<a v=\"&bogus;\"/>", badReference },
        { "lone ampersand at the end", "<a/>&", badReference },
        { "ampersand that cannot hold a reference", "<a/>&am", badReference },
        { "unclosed comment", "<a><!-- never closed</a>", badReference },
        { "unclosed CDATA section", "<a><![CDATA[ never closed</a>", badReference },

        { "empty text", "", "XML nicht lesbar: No document element found" },
        { "unclosed element", "<a>", "XML nicht lesbar: Start-end tags mismatch" },
        { "text only", "hello", "XML nicht lesbar: No document element found" },

        { "document type declaration", "<!DOCTYPE a><a/>", beforeRoot },
        { "processing instruction before the root", "<?pi x?><a/>", beforeRoot },
        { "processing instruction after the root", "<a/><?pi x?>", beforeRoot },
        { "second root", "<a/><b/>", "Mehr als ein Wurzelelement" },
        { "prefixed element", "<a><p:b/></a>", "Nicht erlaubter XML-Name" },
        { "default namespace", "<a xmlns=\"urn:x\"/>", "Nicht erlaubtes XML-Attribut" },
        { "prefixed namespace", "<a xmlns:p=\"urn:x\"/>", "Nicht erlaubtes XML-Attribut" },
        { "prefixed attribute", "<a p:v=\"1\"/>", "Nicht erlaubtes XML-Attribut" },
        { "repeated attribute", "<a v=\"1\" w=\"2\" v=\"3\"/>", "Doppeltes XML-Attribut" },
        { "processing instruction inside", "<a><?pi x?></a>", "Nicht erlaubter XML-Knoten" },
        { "mixed content", "<a>x<b/></a>", "Gemischter Inhalt" },
        { "mixed content after a child", "<a><b/>\n  y\n</a>", "Gemischter Inhalt" },
        { "too deep", nestedElements (201), "XML zu tief verschachtelt" },
        { "far too deep for any stack", nestedElements (100000), "XML zu tief verschachtelt" },
    };

    for (const auto& c : cases)
    {
        // Adds the row's label to failures in this pass, since the failing line is the same for
        // all rows.
        SCOPED_TRACE (c.what);
        EXPECT_EQ (errorOf (readXml (c.input)), c.error);
        EXPECT_EQ (errorOf (readBytes (c.input)), c.error);
    }
}

// Plain text is checked many bytes at a time, in blocks of up to 128: a forbidden byte anywhere
// in a long run of allowed ones, line breaks and tabs among them, must be found all the same.
// The bad bytes share their low four bits with a line break or tab, or lie on the edges of the
// ranges, and a lone byte from 0x80 on is no character either.
TEST (XmlReader, FindsAForbiddenByteAnywhereInALongText)
{
    // Twelve characters, so 300 bytes repeat them 25 times and run past two blocks of 128. The
    // last one, 7F, is a control character in ASCII but allowed in XML 1.0.
    const std::string allowed = "\t\n\r abc.-_~\x7F";
    std::string text;
    for (std::size_t i = 0; i < 300; ++i)
        text += allowed[i % allowed.size()];
    const auto document = [] (const std::string& inside) { return "<a>" + inside + "</a>"; };
    // The unchanged text must be accepted first; otherwise the refusals below could come from
    // something other than the byte put in.
    ASSERT_TRUE (readXml (document (text)).root.has_value());

    for (std::size_t at = 0; at < text.size(); ++at)
    {
        // 19, 1A and 1D share their low four bits with tab, line feed and carriage return, and 1F
        // lies just below the blank. The zero byte survives because the document is joined from
        // std::string objects, which carry their length.
        for (const char bad : { '\x00', '\x01', '\x08', '\x0B', '\x0C', '\x0E', '\x19', '\x1A', '\x1D', '\x1F', '\x80', '\xFF' })
        {
            // A fresh copy for each byte, so the document holds exactly one forbidden byte, at the
            // position given in the trace.
            auto inside = text;
            inside[at] = bad;
            SCOPED_TRACE (at);
            EXPECT_EQ (errorOf (readXml (document (inside))), badCharacters);
            EXPECT_EQ (errorOf (readBytes (document (inside))), badCharacters);
        }
    }
}

// Each document has two faults, and the expected text shows which check comes first. Reordering
// the checks in the reader changes these answers even though the same documents are still refused.
TEST (XmlReader, ReportsTheFirstFailingCheck)
{
    // Characters before references before the parser before the top level before the tree.
    EXPECT_EQ (errorOf (readXml ("<a>&nbsp;\x01</a>")), badCharacters);
    // The declaration stands earlier in the text, yet the reference is reported.
    EXPECT_EQ (errorOf (readXml ("<!DOCTYPE a><a>&nbsp;</a>")), badReference);
    // The prefixed name comes first in the document, but the second root is reported because the
    // top level is checked before the tree is descended.
    EXPECT_EQ (errorOf (readXml ("<a><p:b/></a><b/>")), "Mehr als ein Wurzelelement");
    // An element's own attributes are checked before its children.
    EXPECT_EQ (errorOf (readXml ("<a v=\"1\" v=\"2\"><p:b/></a>")), "Doppeltes XML-Attribut");
    // The text already makes this mixed content, yet the child's forbidden name is what gets
    // reported.
    EXPECT_EQ (errorOf (readXml ("<a>x<p:b/></a>")), "Nicht erlaubter XML-Name");
}

// The upper side of the depth limit: 200 levels pass here, while the refusal table has 201
// failing.
TEST (XmlReader, AcceptsTwoHundredLevels)
{
    const auto result = readXml (nestedElements (200));
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // the empty error list of a successful read.
    ASSERT_TRUE (result.root.has_value()) << result.errors.front();
    EXPECT_TRUE (result.errors.empty());
    EXPECT_EQ (depthOf (*result.root), 200);
}

TEST (XmlReader, BuildsTheTreeInDocumentOrder)
{
    // The attributes are deliberately out of alphabetical order, b before a, so a reader that
    // sorted them would fail. The name of the first track uses all five predefined entities.
    const auto result = readXml ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<!-- before -->\n"
                                 "<Project version=\"1.0\" b=\"2\" a=\"1\">\n"
                                 "  <Track name=\"Bass &amp; &lt;Sub&gt; &quot;1&quot; &apos;x&apos;\"/>\n"
                                 "  <Track name=\"Lead\"><Note key=\"60\"/></Track>\n"
                                 "</Project>\n"
                                 "<!-- after -->\n");
    ASSERT_TRUE (result.root.has_value()) << result.errors.front();

    const auto& root = *result.root;
    EXPECT_EQ (root.name, "Project");
    ASSERT_EQ (root.attributes.size(), 3u);
    EXPECT_EQ (root.attributes[0], (std::pair<std::string, std::string> ("version", "1.0")));
    EXPECT_EQ (root.attributes[1].first, "b");
    EXPECT_EQ (root.attributes[2].first, "a");
    // The line breaks and indentation between the tracks are blank text beside children and leave
    // nothing behind.
    EXPECT_EQ (root.text, "");

    // Fatal, because the lines below index into the list. Dereferencing findAttribute likewise
    // relies on the attribute being there, since it returns null for a missing name.
    ASSERT_EQ (root.children.size(), 2u);
    EXPECT_EQ (*root.children[0].findAttribute ("name"), "Bass & <Sub> \"1\" 'x'");
    EXPECT_EQ (*root.children[1].findAttribute ("name"), "Lead");
    ASSERT_EQ (root.children[1].children.size(), 1u);
    EXPECT_EQ (root.children[1].children[0].name, "Note");
}

TEST (XmlReader, KeepsTextAsWritten)
{
    struct TextCase
    {
        const char* what;
        const char* input;
        std::string text;
    };

    // The comment row keeps both inner blanks: " x " and " y " join to " x  y ". Ten digits in
    // "&#x0000000041;" are still only 41 hex, or 65, so the limit is on the value and not on the
    // number of digits. The multi-byte row has characters of two, three and four bytes, ending
    // with the highest one.
    const TextCase cases[] = {
        { "plain text", "<a>x</a>", "x" },
        { "text joined around a comment", "<a> x <!-- c --> y </a>", " x  y " },
        { "blank-only text is dropped", "<a>   </a>", "" },
        { "CDATA of blanks is kept", "<a><![CDATA[   ]]></a>", "   " },
        { "CDATA joins the text", "<a>x<![CDATA[<&>]]>y</a>", "x<&>y" },
        { "ampersand inside comment and CDATA is no reference", "<a><!-- & --><![CDATA[&]]></a>", "&" },
        { "decimal reference", "<a>&#65;</a>", "A" },
        { "lower-case hex reference", "<a>&#x41;</a>", "A" },
        { "leading zeros in a reference", "<a>&#x0000000041;</a>", "A" },
        { "reference to the highest character", "<a>&#x10FFFF;</a>", "\xF4\x8F\xBF\xBF" },
        { "CR LF in text becomes LF", "<a>x\r\ny</a>", "x\ny" },
        { "multi-byte characters", "<a>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF</a>",
          "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto result = readXml (c.input);
        // Fatal, since the next line dereferences the root; a failing row therefore ends the test
        // and the rows after it do not run.
        ASSERT_TRUE (result.root.has_value()) << result.errors.front();
        EXPECT_EQ (result.root->text, c.text);
    }
}

TEST (XmlReader, LetsAnUpperCaseHexReferenceThrough)
{
    // XML itself only knows "&#x"; the parser leaves such a reference as it stands.
    const auto result = readXml ("<a v=\"&#X41;\">&#X41;</a>");
    // Only acceptance is checked here. What the reference turns into is compared between the two
    // roads in DirectRoadGivesTheParsersAnswer.
    ASSERT_TRUE (result.root.has_value()) << result.errors.front();
}

TEST (XmlReader, DropsBlankTextBesideChildren)
{
    // The CDATA input differs from the blank CDATA in KeepsTextAsWritten only in having a child:
    // alone such blanks are kept, beside an element they are dropped.
    for (const char* input : { "<a>\n  <b/>\n  <c/>\n</a>", "<a><![CDATA[ \t ]]><b/></a>", "<a> <!-- c --> <b/></a>" })
    {
        SCOPED_TRACE (input);
        const auto result = readXml (input);
        ASSERT_TRUE (result.root.has_value()) << result.errors.front();
        EXPECT_EQ (result.root->text, "");
        EXPECT_FALSE (result.root->children.empty());
    }
}

TEST (XmlReader, TurnsLineBreaksInAttributesIntoSpaces)
{
    // Tab, carriage return and line feed each become one blank when they stand alone.
    const auto result = readXml ("<a v=\"x\ty\rz\nw\"/>");
    ASSERT_TRUE (result.root.has_value());
    EXPECT_EQ (*result.root->findAttribute ("v"), "x y z w");
}

TEST (XmlReader, FindsRepeatsAmongManyAttributes)
{
    // Past the short linear search, the repeat is found by the set.
    std::string element = "<a";
    // The tag is left open so that it can be finished twice, once cleanly and once with a repeat.
    // Many names begin with another one, such as a2, a25 and a250, so only a comparison of whole
    // names accepts all 500.
    for (int i = 0; i < 500; ++i)
        element += " a" + std::to_string (i) + "=\"" + std::to_string (i) + "\"";

    const auto accepted = readXml (element + "/>");
    ASSERT_TRUE (accepted.root.has_value());
    EXPECT_EQ (accepted.root->attributes.size(), 500u);
    EXPECT_EQ (*accepted.root->findAttribute ("a499"), "499");

    // The repeated name belongs to the middle of the list, and its value differs from the first,
    // so the name alone decides.
    EXPECT_EQ (errorOf (readXml (element + " a250=\"x\"/>")), "Doppeltes XML-Attribut");
}

TEST (XmlReader, HandlesTheByteOrderMarkAndMissingBytes)
{
    const auto withMark = readBytes ("\xEF\xBB\xBF<a>x</a>");
    ASSERT_TRUE (withMark.root.has_value()) << withMark.errors.front();
    EXPECT_EQ (withMark.root->text, "x");

    // With the mark removed nothing remains, so the answer is that of an empty text.
    EXPECT_EQ (errorOf (readBytes ("\xEF\xBB\xBF")), "XML nicht lesbar: No document element found");
    EXPECT_EQ (errorOf (readXml (nullptr, 0)), "XML nicht lesbar: No document element found");
    // A null pointer passes as an empty text only with length 0; with a length it gets an error of
    // its own.
    EXPECT_EQ (errorOf (readXml (nullptr, 5)), "Keine XML-Bytes");

    // A mark only counts at the very start of the bytes; later it is an ordinary character.
    const auto markInText = readBytes ("<a>\xEF\xBB\xBF</a>");
    ASSERT_TRUE (markInText.root.has_value());
    EXPECT_EQ (markInText.root->text, "\xEF\xBB\xBF");
}

TEST (XmlNode, FindAttributeMatchesExactlyAndTakesTheFirst)
{
    XmlNode node;
    // Set by hand, because readXml refuses a document with a repeated attribute and could not
    // supply this node.
    node.attributes = { { "Name", "upper" }, { "name", "first" }, { "name", "second" } };

    ASSERT_NE (node.findAttribute ("name"), nullptr);
    EXPECT_EQ (*node.findAttribute ("name"), "first");
    EXPECT_EQ (*node.findAttribute ("Name"), "upper");
    EXPECT_EQ (node.findAttribute ("NAME"), nullptr);
    // A mere beginning of a stored name must not match.
    EXPECT_EQ (node.findAttribute ("nam"), nullptr);
}

namespace
{
/** A tree written out in full, so that two trees compare as texts and a difference shows. */
std::string describe (const XmlNode& node)
{
    // The brackets make blanks and empty values visible: a node a with the text " " gives "<a>[
    // ]</>", without text "<a>[]</>". Recursion goes one call deeper per level, which the reader's
    // limit of 200 keeps small.
    std::string out = "<" + node.name;
    for (const auto& [name, value] : node.attributes)
        out += " [" + name + "]=[" + value + "]";
    out += ">[" + node.text + "]";
    for (const auto& child : node.children)
        out += describe (child);
    return out + "</>";
}

std::string describe (const XmlReadResult& result)
{
    // Errors are appended whether or not there is a tree, so a result carrying both would differ
    // from one with the tree alone.
    std::string out = result.root ? describe (*result.root) : std::string ("no tree");
    for (const auto& error : result.errors)
        out += " | " + error;
    return out;
}

// The extra text goes in just before the closing "/>" and must bring its own leading blank: a
// count of 2 with " a0='x'" gives "<a a0='0' a1='1' a0='x'/>".
std::string manyAttributes (int count, const std::string& extra)
{
    std::string element = "<a";
    for (int i = 0; i < count; ++i)
        element += " a" + std::to_string (i) + "='" + std::to_string (i) + "'";
    return element + extra + "/>";
}
} // namespace

TEST (XmlReader, DirectRoadGivesTheParsersAnswer)
{
    // Accepted and refused documents stand side by side, since only agreement is tested. A new row
    // needs no expected result, but a document whose answer matters in itself belongs in one of
    // the tables above.
    const std::string documents[] = {
        // The common form, in its variations.
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c -->\n<P v=\"1\">\n  <T n='x'><N k=\"60\"/></T>\n</P>\n<!-- d -->\n",
        "<a v='say \"hi\"' w=\"it's\"/>",
        "<a v=\"&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#x10FFFF;\" w=\"x\ty\nz\rw\r\nv\r\r\nu\"/>",
        "<a v=\"&#9;&#10;&#13;\"/>",
        "<a v=\"<b>\" w=\">\"/>",
        "<a v = \"1\"\n\tw\t=\t'2'   />",
        "<a v=\"\"/>",
        "<\xC3\xA9-a.b_1 x.y=\"1\" _z=\"2\"></\xC3\xA9-a.b_1>",
        "<a>x\r\ny\rz\r\r\nw &amp; &#xE9; > ]]></a>",
        "<a> x <!-- c --> y </a>",
        "<a><![CDATA[x\r\ny]]></a>",
        "<a><![CDATA[a]]b]]></a>",
        "<a><![CDATA[ ]]><b/><![CDATA[\t]]></a>",
        "<a><!-- a -- b --><!----></a>",
        "<a></a  >",
        "<a></a\n>",
        "<a>\n  <b/>\n  <c>t</c>\n</a>",
        "<a>&#32;<b/>&#9;</a>",
        "<a>&#160;<b/></a>",
        "<a>x<b/></a>",
        "<a><b/>y</a>",
        "junk<a/>junk",
        "<a/>\n\n  ",
        "\xEF\xBB\xBF<a/>",
        "<a>\xEF\xBB\xBF</a>",
        // Siblings of one name, which the direct road reads in the light of the one before.
        "<a><n x=\"1\" y=\"2\"/><n x=\"1\" y=\"2\"/><n x=\"3\" x=\"4\"/></a>",
        "<a><n x=\"1\"/><n x=\"1\" x=\"3\"/></a>",
        "<a><n x=\"1\"/><n x:y=\"1\"/></a>",
        "<a><n x=\"1\"/><n xmlns=\"1\"/></a>",
        "<a><n xy=\"1\" z=\"2\"/><n x=\"1\" z=\"2\"/><n xyz=\"1\"/><n z=\"2\" xy=\"1\"/></a>",
        "<a><n x=\"1\" y=\"2\"/><n x=\"1\"/><n/><n x=\"1\" y=\"2\" z=\"3\"/></a>",
        "<a><b><c/><c/></b><b><c/></b><b><c/><c/><c/></b><b></b><b/><b>t</b></a>",
        "<a><longAttributeName1 longAttributeNameA=\"1\"/><longAttributeName1 longAttributeNameB=\"1\"/></a>",
        // Declarations.
        "<?xml?><a/>",
        "<?xml version='1.0'?><a/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?><a/>",
        "<?XML version=\"1.0\"?><a/>",
        "<?xml version=\"a?>b\"?><a/>",
        "<a/><?xml version=\"1.0\"?>",
        "<a><?xml version=\"1.0\"?></a>",
        "<?xml-stylesheet href=\"x\"?><a/>",
        "<?xml version=\"1.0\"><a/>",
        "<?xml version?><a/>",
        "<?xml version=\"1.0\" > ?><a/>",
        // References the parser keeps as written.
        "<a v=\"&#X41;\">&#X41;</a>",
        "<a v=\"<!--\">&bogus;--></a>",
        "<a v=\"<![CDATA[\">]]>&bogus;</a>",
        // Broken or refused documents.
        "", "   ", "<", "<a", "<a b", "<a b=", "<a b='x'", "<a b='x", "<a>text", "<a><!--", "<a><![CDATA[x",
        "<a></a", "<a></", "<a></b>", "<a></ab>", "<ab></a>", "</a>", "<a/></b>", "<a/><", "< a/>", "<a/ >",
        "<a b/>", "<a b=1/>", "<a b=\"1\"c=\"2\"/>", "<a b=\"1\"/c/>", "<a b=\"1\"", "<a>\n", "<a><b></a></b>",
        "<!DOCTYPE a><a/>", "<?pi x?><a/>", "<a><?pi x?></a>", "<a/><b/>", "<![CDATA[x]]><a/>", "<a><!x></a>",
        "<a xmlns=\"u\"/>", "<a p:v=\"1\"/>", "<p:a/>", "<a><p:b></p:b></a>", "<a v=\"1\" v=\"2\"/>",
        manyAttributes (40, ""), manyAttributes (40, " a7='x'"),
        nestedElements (200), nestedElements (201),
    };

    for (const auto& document : documents)
    {
        SCOPED_TRACE (document);
        // Names, attributes, text, children and error texts all enter the comparison, so refusing
        // a document with another message also counts as a difference.
        EXPECT_EQ (describe (readXml (document)), describe (tonvik::readXmlThroughParser (document)));
    }
}
