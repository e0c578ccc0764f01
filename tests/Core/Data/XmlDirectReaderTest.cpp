#include "Core/Data/XmlDirectReader.h"
#include "Core/Data/XmlReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tonvik::readXmlDirectly;

// Whether a document takes the direct road decides only the speed of readXml, never its
// answer (XmlReader's tests compare the two roads); what matters here is that the files of
// everyday life do take it, and that forms it cannot reproduce are left to the parser.
TEST (XmlDirectReader, ReadsTheCommonFormAndLeavesTheRest)
{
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

    const auto tree = readXmlDirectly (common[0]);
    ASSERT_EQ (tree->children.size(), 1u);
    EXPECT_EQ (tree->children[0].attributes[0].second, "Bass & Sub");
    EXPECT_EQ (tree->children[0].children[0].children[0].attributes[1].second, "36");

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
std::size_t recordsIn (const tonvik::XmlNode& node)
{
    auto count = node.noteRecords.size();
    for (const auto& child : node.children)
        count += recordsIn (child);
    return count;
}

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

std::string describe (const tonvik::XmlReadResult& read)
{
    return read.root ? describe (tonvik::withNoteElements (*read.root)) : "error: " + read.errors.front();
}
} // namespace

TEST (XmlDirectReader, NotesBecomeRecordsOnlyWhereTheyGiveBackTheirElements)
{
    const auto in = [] (const std::string& notes) { return "<P><Clip><Notes>" + notes + "</Notes></Clip></P>"; };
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
        EXPECT_EQ (describe (withRecords), describe (tonvik::readXml (c.document)));
        EXPECT_EQ (withRecords.root ? recordsIn (*withRecords.root) : 0, c.records);
    }
}

namespace
{
/** Every field of every record holds the form its text takes when set alone: whole digits for
    key and channel, decimal digits for the rest, the text itself where those refuse it. */
void expectFormsOfTheirTexts (const tonvik::XmlNode& node)
{
    using tonvik::NoteField;
    if (const auto* list = node.noteRecords.list.get())
    {
        for (const auto& note : list->notes)
        {
            for (std::size_t f = 0; f < tonvik::noteFieldCount; ++f)
            {
                const auto field = static_cast<NoteField> (f);
                const auto text = tonvik::noteValueText (*list, note, field);
                if (! text)
                    continue;

                tonvik::NoteRecord alone;
                const bool whole = field == NoteField::key || field == NoteField::channel;
                const bool number = whole ? alone.setWholeText (field, *text) : alone.setDecimalText (field, *text);
                SCOPED_TRACE (std::string (tonvik::noteFieldName (field)) + "=" + *text);
                EXPECT_EQ (note.form (field), number ? alone.form (field) : tonvik::NoteValueForm::text);
                if (number)
                {
                    EXPECT_EQ (note.values[f], alone.values[f]);
                }
            }
        }
    }
    for (const auto& child : node.children)
        expectFormsOfTheirTexts (child);
}
} // namespace

// After a list's first note, a note with the same fields in the same order is read in one pass;
// each way such a note can differ from its neighbours must read as it does on its own.
TEST (XmlDirectReader, ANoteRepeatingTheFieldsBeforeItReadsAsAnyOther)
{
    const auto between = [] (const std::string& note)
    {
        return R"(<P><Clip><Notes><Note time="0" key="60" vel="0.5"/>)" + note + R"(<Note time="2" key="62" vel="0.75"/></Notes></Clip></P>)";
    };

    struct Case
    {
        std::string note;
        std::size_t records;
    };

    const Case cases[] = {
        { R"(<Note time="1" key="61" vel="0.25"/>)", 3 },
        { "<Note\ttime=\"1\"\r\n   key=\"61\"  vel=\"0.25\"  />", 3 },
        { R"(<Note time = "1" key= "61" vel ="0.25"/>)", 3 },
        { R"(<Note time='1' key='61' vel='0.25'/>)", 3 },
        { R"(<Note time="1" key="61" vel="0.25"></Note>)", 3 },
        { "<Note time=\"1\" key=\"61\" vel=\"0.25\">\n </Note >", 3 },
        { R"(<Note time="-1.125" key="-61" vel="-0"/>)", 3 },
        { R"(<Note time="123456789012345" key="999999999999999999" vel="0.123456789012345"/>)", 3 },
        // Digits the number forms would not give back stay texts.
        { R"(<Note time="01" key="061" vel="1."/>)", 3 },
        { R"(<Note time=".5" key="-0" vel="-"/>)", 3 },
        { R"(<Note time="1e3" key="6.5" vel="+1"/>)", 3 },
        { R"(<Note time="1234567890123456" key="1234567890123456789" vel="0.1234567890123456"/>)", 3 },
        { R"(<Note time="" key="" vel="0.25 "/>)", 3 },
        { "<Note time=\"1'\" key='6\"1' vel=\"0.2\t5\"/>", 3 },
        { R"(<Note time="&#49;" key="6&#x31;" vel="0.2&amp;5"/>)", 3 },
        // Fewer or more fields, in the list's order, are still a record; the next note then
        // differs again.
        { R"(<Note time="1" key="61"/>)", 3 },
        { R"(<Note time="1" key="61" vel="0.25" duration="1"/>)", 3 },
        { R"(<Note time="1" duration="1" key="61" vel="0.25"/>)", 1 },
        // Names that only begin like a field, other fields, or another order end the run.
        { R"(<Note timex="1" key="61" vel="0.25"/>)", 1 },
        { R"(<Note time="1" key="61" vel="0.25" x="1"/>)", 1 },
        { R"(<Note key="61" time="1" vel="0.25"/>)", 1 },
        { R"(<Note time="1" key="61" vel="0.25">x</Note>)", 1 },
        { R"(<Note time="1" key="61" vel="0.25"><Points/></Note>)", 1 },
        // Documents both roads refuse, or leave to the parser.
        { R"(<Note time="1" key="61" vel="0.25" time="2"/>)", 0 },
        { R"(<Note time="1"key="61" vel="0.25"/>)", 0 },
        { R"(<Note time="1" key="61" vel="0.25"/ >)", 0 },
        { R"(<Note time="1" key="61" vel="0.25"></Notes>)", 0 },
        { R"(<Note time="1" key="61" vel="0.25)", 0 },
        { R"(<Note time="&#X31;" key="61" vel="0.25"/>)", 0 },
    };

    for (const auto& c : cases)
    {
        const auto document = between (c.note);
        SCOPED_TRACE (document);
        const auto withRecords = tonvik::readXml (document, { .notesAsRecords = true });
        EXPECT_EQ (describe (withRecords), describe (tonvik::readXml (document)));
        EXPECT_EQ (withRecords.root ? recordsIn (*withRecords.root) : 0, c.records);
        if (withRecords.root)
            expectFormsOfTheirTexts (*withRecords.root);
    }

    // A document that ends inside a note the quick road is reading.
    const std::string cut = R"(<P><Notes><Note time="0" key="60"/><Note time="1" key="6)";
    EXPECT_EQ (describe (tonvik::readXml (cut, { .notesAsRecords = true })), describe (tonvik::readXml (cut)));
}

// Elements are read into lists sized by the last element of their name, wherever it stood; every
// way the next one can differ (more, fewer or no children and attributes, deeper elements open
// while its list grows, one of its name open inside it, notes turned back into elements behind a
// child, names sharing a slot) must read as the parser reads it.
TEST (XmlDirectReader, ElementsUnlikeTheLastOfTheirNameReadAsThemselves)
{
    const std::string manyNames = []
    {
        std::string document = "<P>";
        for (int n = 0; n < 300; ++n)
        {
            const auto name = "N" + std::to_string (n * 7919 % 1000);
            document += "<" + name + (n % 3 == 0 ? " a=\"1\"" : n % 3 == 1 ? " b=\"2\" a=\"3\"" : "") + ">";
            for (int c = 0; c < n % 4; ++c)
                document += "<C" + std::to_string (c) + "/>";
            document += "</" + name + ">";
        }
        return document + "</P>";
    }();

    // Long names that differ only in their last bytes, each met again with other attributes and
    // children while the others of the run stand between.
    const std::string numberedNames = []
    {
        std::string document = "<P>";
        for (int round = 0; round < 3; ++round)
            for (int n = 0; n < 40; ++n)
            {
                const auto name = "ControllerTargets." + std::to_string (n);
                document += "<" + name + (round == 1 ? " b=\"2\" a=\"1\"" : round == 2 ? "" : " a=\"1\"") + ">";
                for (int c = 0; c < (n + round) % 3; ++c)
                    document += "<C/>";
                document += "</" + name + ">";
            }
        return document + "</P>";
    }();

    const std::string documents[] = {
        manyNames,
        numberedNames,
        "<P><T a=\"1\"><T b=\"2\"><C/></T><C/><C/><C/></T><Q><T><C/><C/></T></Q><T a=\"1\" b=\"2\"/></P>",
        "<P><A><V x=\"1\"/></A><B><V><C/><C/></V></B><V y=\"2\" x=\"1\"/><B><V x=\"3\"><C/></V></B></P>",
        // Names the last one's are held against word by word, differing in the first, a middle
        // or the last byte.
        "<P><T ControlChange9=\"1\" abcdefghijklmnopqrstuvwxyz012345=\"2\"/><T ControlChange8=\"1\" abcdefghijklmnopqrstuvwxyz012346=\"2\"/>"
        "<T DontrolChange9=\"1\" abcdefghXjklmnopqrstuvwxyz012345=\"2\"/><T ControlChange9=\"1\" abcdefghijklmnopqrstuvwxyz012345=\"2\"/></P>",
        "<P><T a=\"1\"><C/><C/></T><T a=\"2\"><C/><C/><C/><C/><C/></T><T a=\"3\"/><T><C/></T></P>",
        "<P><T><C><D x=\"1\"/></C></T><T><C><D x=\"2\"/><D/><D y=\"3\" z=\"4\"/></C><C/><C><D/></C></T></P>",
        "<P><T a=\"1\" b=\"2\" c=\"3\"/><T a=\"1\"/><T/><T b=\"2\" a=\"1\"/><T a=\"1\" b=\"2\" c=\"3\" d=\"4\"/></P>",
        "<P><T><C>x</C><C><E/></C></T><T><C><E/><E><F/></E></C><C>y</C></T><T>  </T></P>",
        "<P><A><B><C/></B></A><A><B><C/><C/></B><B/></A><B><C/><C/><C/></B><A/></P>",
        "<P><Notes><Note time=\"0\" key=\"1\"/><X/><Note time=\"1\" key=\"2\"/></Notes>"
        "<Notes><Note time=\"2\" key=\"3\"/><Note time=\"3\" key=\"4\"/><X/><X/></Notes><Notes/></P>",
    };

    for (const auto& document : documents)
    {
        SCOPED_TRACE (document);
        ASSERT_TRUE (readXmlDirectly (document).has_value());
        for (const bool records : { false, true })
            EXPECT_EQ (describe (tonvik::readXml (document, { .notesAsRecords = records })),
                       describe (tonvik::readXmlThroughParser (document)));
    }
}

// An end tag is held against the open element's name byte for byte; one that is a prefix of it,
// runs on past it or breaks off at the end of the text must fail as it does on the parser's road.
// Names about the size a node holds without storage of its own must come through whole.
TEST (XmlDirectReader, EndTagsAndNamesOfEverySize)
{
    const char* documents[] = {
        "<Track><Name/></Track >",
        "<Track><Name/></Trac>",
        "<Track><Name/></Tracks>",
        "<Track><Name/></Track-1>",
        "<Track><Name/></track>",
        "<Track><Name/></Track",
        "<Track><Name/></",
        "<Track><Name></Track></Name>",
        "<P><ABCDEFGHIJKLMNO/><ABCDEFGHIJKLMNOP a=\"1\"/><ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefgh></ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefgh></P>",
        "<P><ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefgh><B/></ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefg></P>",
        "<P><ABCDEFGHIJKLMNOPQRSTU><B/></ABCDEFGHIJKLMNOPQRSTV></P>",
        "<P><ABCDEFGHIJKLMNOPQRSTU><B/></XBCDEFGHIJKLMNOPQRSTU></P>",
        "<P><ABCDEFGHIJKLMNOPQRSTU><B/></ABCDEFGHXJKLMNOPQRSTU></P>",
        "<P><ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef><B/></ABCDEFGHIJKLMNOPQRSTUVWXYZabcdeg></P>",
        "<P><ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef><B/></ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef ></P>",
    };

    for (const char* document : documents)
    {
        SCOPED_TRACE (document);
        const auto parsed = tonvik::readXmlThroughParser (document);
        EXPECT_EQ (describe (tonvik::readXml (document)), describe (parsed));
        EXPECT_EQ (readXmlDirectly (document).has_value(), parsed.root.has_value());
    }

    const auto tree = readXmlDirectly (documents[8]);
    ASSERT_TRUE (tree.has_value());
    ASSERT_EQ (tree->children.size(), 3u);
    EXPECT_EQ (tree->children[1].name, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ (tree->children[2].name, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefgh");
}

// Names are crossed sixteen bytes at a time: each byte, at each place of a first or second
// block and right at a block's end, must end the name, go on with it or make it a prefixed one
// exactly as on the parser's road, in element and attribute names alike.
TEST (XmlDirectReader, EveryByteInsideALongName)
{
    std::vector<std::string> bytes;
    for (int c = 0x20; c < 0x7F; ++c)
        bytes.emplace_back (1, static_cast<char> (c));
    bytes.insert (bytes.end(), { "\t", "\n", "\xC3\xA9", "\xE2\x82\xAC" });

    const std::string head = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    for (const auto& byte : bytes)
    {
        for (const std::size_t at : { 1u, 7u, 14u, 15u, 16u, 17u, 30u, 31u, 32u })
        {
            const auto name = head.substr (0, at) + byte + "xyz";
            for (const auto& document : { "<P><" + name + "/></P>", "<P><" + name + " v=\"1\"></" + name + "></P>",
                                          "<P><T " + name + "=\"1\"/></P>", "<" + name + "/>" })
            {
                SCOPED_TRACE (document);
                const auto parsed = tonvik::readXmlThroughParser (document);
                EXPECT_EQ (describe (tonvik::readXml (document)), describe (parsed));
                EXPECT_EQ (readXmlDirectly (document).has_value(), parsed.root.has_value());
            }
        }
    }
}

// Blanks are crossed sixteen bytes at a time: a run of any length and mix, in content and
// between attributes, must end on the first byte that is no blank, even one just above ' '.
TEST (XmlDirectReader, BlankRunsOfEveryLength)
{
    const std::string mix = " \t\n\r";
    for (const std::size_t length : { 1u, 15u, 16u, 17u, 31u, 32u, 40u })
    {
        std::string run;
        for (std::size_t i = 0; i < length; ++i)
            run += mix[i % mix.size()];

        for (const auto& document : { "<P>" + run + "<A/>" + run + "</P>" + run, "<P>" + run + "!</P>",
                                      "<P" + run + "a=\"1\"" + run + "b=\"2\"" + run + "/>",
                                      "<P>" + run + "<A" + run + "/>" + run + "!" + run + "</P>" })
        {
            SCOPED_TRACE (document);
            EXPECT_EQ (describe (tonvik::readXml (document)), describe (tonvik::readXmlThroughParser (document)));
        }
    }
}

// Children wait in a list of their level until the end tag; a level first reached deep inside
// others must leave the lists of the levels around it as they were.
TEST (XmlDirectReader, NewNamesAtEveryLevel)
{
    std::string document;
    for (int level = 0; level < 150; ++level)
        document += "<E" + std::to_string (level) + "><S/>";
    for (int level = 149; level >= 0; --level)
        document += "<T/></E" + std::to_string (level) + ">";

    ASSERT_TRUE (readXmlDirectly (document).has_value());
    EXPECT_EQ (describe (tonvik::readXml (document)), describe (tonvik::readXmlThroughParser (document)));
}
