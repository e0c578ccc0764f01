/*
 * Checks the fast XML reader and the compact note records that readXml can produce. The first test
 * asks readXmlDirectly which documents it takes. The second reads each document twice through
 * readXml, with and without records, turns the records back into elements and compares the two
 * trees as text. An expected record count stands beside that comparison, because equal trees alone
 * would also result if no record were ever made.
 */
#include "Core/Data/XmlDirectReader.h"
#include "Core/Data/XmlReader.h"

#include <gtest/gtest.h>

#include <string>

using tonvik::readXmlDirectly;

// Whether a document takes the direct road decides only the speed of readXml, never its
// answer (XmlReader's tests compare the two roads); what matters here is that the files of
// everyday life do take it, and that forms it cannot reproduce are left to the parser.
TEST (XmlDirectReader, ReadsTheCommonFormAndLeavesTheRest)
{
    // Between them these cover a declaration, comments before and after the root, both kinds of
    // quotes, a raw tab in a value, entities, CDATA, CR LF line ends and a second declaration
    // behind the root.
    const char* common[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- written by hand -->\n<Project version=\"1.0\">\n"
        "  <Track name=\"Bass &amp; Sub\"><Notes><Note time=\"0\" key=\"36\"/></Notes></Track>\n</Project>\n",
        "<a v='x\ty' w=\"&#233;\">text<![CDATA[ & ]]>\r\n</a>",
        "<a>\n  <b/>\n</a>\n<!-- after -->\n<?xml version=\"1.0\"?>",
    };
    for (const char* document : common)
    {
        SCOPED_TRACE (document);
        const auto tree = readXmlDirectly (document);
        ASSERT_TRUE (tree.has_value());
    }

    // The path through the tree also shows that blanks between elements do not become children:
    // Track is the first child of Project, and Note the first child of Notes.
    const auto tree = readXmlDirectly (common[0]);
    ASSERT_EQ (tree->children.size(), 1u);
    EXPECT_EQ (tree->children[0].attributes[0].second, "Bass & Sub");
    EXPECT_EQ (tree->children[0].children[0].children[0].attributes[1].second, "36");

    // An empty result means only that this reader does not answer, not that the document is wrong:
    // text before a child element is well-formed XML, while two roots are not.
    const char* leftToTheParser[] = {
        "\xEF\xBB\xBF<a/>", "<!DOCTYPE a><a/>", "<?pi?><a/>", "<?XML version=\"1\"?><a/>",
        "<a>&#X41;</a>",    "<a>x<b/></a>",     "<a/><b/>",   "<p:a/>",
        "<a xmlns=\"u\"/>", "<a v=\"1\" v=\"2\"/>", "<a>",   "",
    };
    for (const char* document : leftToTheParser)
    {
        SCOPED_TRACE (document);
        EXPECT_FALSE (readXmlDirectly (document).has_value());
    }
}

namespace
{
// Counts through the whole tree, since a note kept as an element can hold a Notes list with
// records of its own.
std::size_t recordsIn (const tonvik::XmlNode& node)
{
    auto count = node.noteRecords.size();
    for (const auto& child : node.children)
        count += recordsIn (child);
    return count;
}

// Flattens a tree to one string so that a failed comparison shows both trees. Brackets around the
// values make blanks at their ends visible. Note records are not printed, so they have to be
// turned into elements first.
std::string describe (const tonvik::XmlNode& node)
{
    std::string out = "<" + node.name;
    for (const auto& [name, value] : node.attributes)
        out += " " + name + "=[" + value + "]";
    out += ">" + node.text;
    for (const auto& child : node.children)
        out += describe (child);
    return out + "</>";
}

// A failed read gives its first error, so two reads that both fail must also agree on the message.
// A result without a root must therefore carry at least one error.
std::string describe (const tonvik::XmlReadResult& read)
{
    return read.root ? describe (tonvik::withNoteElements (*read.root)) : "error: " + read.errors.front();
}
} // namespace

TEST (XmlDirectReader, NotesBecomeRecordsOnlyWhereTheyGiveBackTheirElements)
{
    const auto in = [] (const std::string& notes) { return "<P><Clip><Notes>" + notes + "</Notes></Clip></P>"; };
    // Called at once with 199: 198 nested elements put Notes at level 199 and its Note at level
    // 200. That still gives a record; the last case adds one more level around it and expects
    // none.
    const std::string deepNotes = [] (int levels)
    {
        std::string open, close;
        for (int level = 1; level < levels; ++level)
        {
            open += "<a>";
            close += "</a>";
        }
        return open + "<Notes><Note time=\"1\"/></Notes>" + close;
    }(199);

    struct Case
    {
        std::string document;
        std::size_t records;
    };

    // Counts cover the whole document. An element between the notes costs the records before it:
    // with Foo after the first of three notes, 2 are expected, not 3. A note in another order
    // costs itself as well, so three notes whose second swaps time and key leave 1. Leaving fields
    // out, or adding new ones behind the known ones, does not break a run: time and key, then
    // time, key and vel, then key alone give 3.
    const Case cases[] = {
        { in (R"(<Note time="0" duration="0.25" channel="0" key="60" vel="0.787402" rel="0.5"/>)"
              "\n  <!-- between -->\r\n\t"
              R"(<Note time="12.75" duration="1" channel="15" key="127" vel="1" rel="0"/>)"),
          2 },
        { in (R"(<Note time='1' key='60'></Note><Note time="2" key="61" >  </Note  ><Note/>)"), 3 },
        { in (R"(<Note  time = "1"
                    key="2" />)"),
          1 },
        // Texts the numbers would not give back stay as written.
        { in (R"(<Note time="+1" duration="1e3" key="007" channel="-0" vel="" rel=" 1"/><Note time="1.50" duration="-0" key="-2147483649" vel="NaN"/>)"),
          2 },
        { in (R"(<Note time="&#49;.5" key="6&#x30;" vel="a&amp;b" rel="a
b"/>)"),
          1 },
        // A note in another order, or with fields the list has placed otherwise, ends the run.
        { in (R"(<Note key="1" time="0"/><Note time="0" key="1"/><Note time="2" key="3"/>)"), 1 },
        { in (R"(<Note time="0" key="1"/><Note time="0" duration="1" key="1"/>)"), 0 },
        { in (R"(<Note time="0" key="1"/><Note time="0" key="1" vel="1"/><Note key="1"/>)"), 3 },
        // Whatever a record cannot hold stays an element, in its place.
        { in (R"(<Note time="0" key="1"/><Note time="0" key="1" x="2"/><Note time="1" key="1"/>)"), 1 },
        { in (R"(<Note time="0" key="1"><Points/></Note><Note time="0" key="1">x</Note><Note time="0"><!-- c --></Note>)"), 0 },
        { in (R"(<Note time="0" key="1"/><Foo/><Note time="1" key="1"/><Note time="2" key="1"/>)"), 2 },
        { in (R"(<Note time="0" key="1"><Lanes><Notes><Note time="1" key="2"/></Notes></Lanes></Note><Note time="3" key="4"/>)"), 2 },
        { in (R"(<![CDATA[ ]]><Note time="0"/>)"), 1 },
        { in ("t"), 0 },
        { R"(<P><Clip><Note time="0" key="1"/></Clip><Notes><Note time="0" key="1"/></Notes><Notes/><Notes><Note/><Note/></Notes></P>)", 3 },
        { R"(<Notes><Note time="1"/></Notes>)", 1 },
        { deepNotes, 1 },
        // Documents both roads refuse, or leave to the parser.
        { in (R"(x<Note time="0" key="1"/>)"), 0 },
        { in (R"(<Note time="0" key="1"/>x)"), 0 },
        { in (R"(<Note time="0" time="1"/>)"), 0 },
        { in (R"(<Note time="0" key="1"/><Note key="1" key="1"/>)"), 0 },
        { in (R"(<Note time="0"key="1"/>)"), 0 },
        { in (R"(<Note time="0"/ >)"), 0 },
        { in (R"(<Note p:time="0"/>)"), 0 },
        { in (R"(<Note xmlns="u"/>)"), 0 },
        { in (R"(<Note time="&#X31;"/>)"), 0 },
        { in (R"(<Note time="0"></Notex>)"), 0 },
        { in (R"(<Note time="0" key=1/>)"), 0 },
        { R"(<P><Notes><Note time="0"/>)", 0 },
        { "<a>" + deepNotes + "</a>", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.document);
        const auto withRecords = tonvik::readXml (c.document, { .notesAsRecords = true });
        // Holds for refused documents too, where both sides become an error text.
        EXPECT_EQ (describe (withRecords), describe (tonvik::readXml (c.document)));
        // A refused document counts as 0, the same as one whose notes all stayed elements; the
        // comparison above is what tells these apart.
        EXPECT_EQ (withRecords.root ? recordsIn (*withRecords.root) : 0, c.records);
    }
}
