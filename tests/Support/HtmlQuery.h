#pragma once

#include "Support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <vector>

namespace tonvik::test
{
/** A page read back by a real HTML5 parser (Python's html5lib, tree built with lxml) and
    queried with XPath: per expression the texts of the nodes it finds (an element's whole
    text, an attribute's value), or the one value of a count or boolean ("3", "True").
    Empty when html5lib is missing: test with hasHtml5lib() first. */
inline std::vector<juce::StringArray> htmlQuery (const juce::String& page, std::initializer_list<const char*> expressions)
{
    static const char* const script = R"py(
import sys, json, html5lib
doc = html5lib.parse(open(sys.argv[1], 'rb').read(), treebuilder='lxml', namespaceHTMLElements=False)
out = []
for expr in sys.argv[2:]:
    found = doc.xpath(expr)
    if isinstance(found, list):
        out.append([x if isinstance(x, str) else ''.join(x.itertext()) for x in found])
    elif isinstance(found, float) and found == int(found):
        out.append([str(int(found))])
    else:
        out.append([str(found)])
print(json.dumps(out))
)py";
    const juce::File file (freshFolder ("html").string() + "/page.html");
    file.replaceWithText (page, false, false, "\n");
    juce::StringArray command { "/usr/bin/python3", "-c", script, file.getFullPathName() };
    for (const char* expression : expressions)
        command.add (expression);
    juce::ChildProcess child;
    if (! child.start (command, juce::ChildProcess::wantStdOut))
        return {};
    const auto output = child.readAllProcessOutput();
    child.waitForProcessToFinish (30000);

    std::vector<juce::StringArray> results;
    const auto parsed = juce::JSON::parse (output);
    if (const auto* lists = parsed.getArray())
        for (const auto& list : *lists)
        {
            juce::StringArray texts;
            if (const auto* items = list.getArray())
                for (const auto& item : *items)
                    texts.add (item.toString());
            results.push_back (texts);
        }
    return results;
}

inline bool hasHtml5lib()
{
    if (! juce::File ("/usr/bin/python3").existsAsFile())
        return false;
    juce::ChildProcess child;
    return child.start (juce::StringArray { "/usr/bin/python3", "-c", "import html5lib, lxml" }, 0)
        && child.waitForProcessToFinish (30000) && child.getExitCode() == 0;
}
} // namespace tonvik::test

#define TONVIK_REQUIRE_HTML5LIB()                                                                  \
    if (! ::tonvik::test::hasHtml5lib())                                                           \
    GTEST_SKIP() << "python3-html5lib and python3-lxml are not installed (scripts/setup installs them)"
