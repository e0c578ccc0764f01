#include "Core/Data/XmlDirectReader.h"

#include <gtest/gtest.h>

#include <string>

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
