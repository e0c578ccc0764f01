/*
 * Holds the streamed XML text against what JUCE's XmlElement writes, byte for byte. Late children
 * are written as text by callbacks while the tree lacks them; afterwards the same points are added
 * as real elements, and the tree's own text has to match. The first documentText call must
 * therefore come before the points join the tree.
 */
#include "Export/Run/XmlText.h"

#include "Core/Bytes/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (XmlText, TheDocumentTextIsWhatXmlElementWrites)
{
    // Escapes, wrapped attribute lines, text beside elements, empty and nested elements; late
    // children are written as the elements they stand for would be, after the element's own.
    juce::XmlElement root ("Project");
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows, and "\x9fe" would be read as one number.
    root.setAttribute ("name", juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f" "e & \"<Tabs>\"\t\r\nend \xf0\x9f\x8e\xb9"));
    root.setAttribute ("version", "1.0");
    auto* mixed = root.createNewChildElement ("Mixed");
    mixed->addTextElement ("a\r\nb <&> \xc3\xa9");
    mixed->createNewChildElement ("Inner")->setAttribute ("value", "");
    mixed->addTextElement ("tail");
    root.createNewChildElement ("Empty");
    root.createNewChildElement ("Deep")->createNewChildElement ("Deeper")->addTextElement ("only text");

    auto* automation = root.createNewChildElement ("Automation");
    automation->setAttribute ("unit", "bpm");
    automation->createNewChildElement ("Target")->setAttribute ("parameter", "id1");
    auto* bare = root.createNewChildElement ("Bare");
    auto* silent = root.createNewChildElement ("Silent");
    auto* afterText = root.createNewChildElement ("AfterText");
    afterText->addTextElement ("words");

    // Numbers and whole numbers go in as digits, the empty text for a number that has none.
    struct Point
    {
        const char* time;
        const char* value;
        double beat;
        std::int64_t id;
    };
    // The points cover a value that needs escaping, a whole number too large for 32 bits, and a
    // beat that is no number, which has to come out as an empty attribute.
    const std::vector<Point> points { { "0", "120", 0.25, 1 },
                                      { "1234.5678901234567", "98.765432109876543", 5231.5003125000085, -9000000000 },
                                      { "2", "a&b", std::nan (""), 0 } };
    const auto write = [&points] (xmlText::ChildLines& lines)
    {
        for (const auto& point : points)
        {
            const auto indentation = lines.next();
            lines.out.append ((std::size_t) indentation, ' ');
            lines.out += "<Point";
            // Wrapped attributes line up behind the tag name: "<Point" is six characters, so the
            // column is the indentation plus 6.
            xmlText::AttributeLine line { lines.out, (std::size_t) indentation + 6 };
            line.addPlain ("time", point.time);
            line.addPlain ("value", point.value);
            line.addPlain ("interpolation", "linear");
            line.addNumber ("beat", point.beat);
            line.addWhole ("id", point.id);
            lines.out += "/>";
        }
    };
    // Each writer is tied to its parent by pointer. Silent's writer adds nothing, so that element
    // must be written just like an empty one.
    const xmlText::LateChildren late { { automation, write }, { bare, write }, { silent, [] (xmlText::ChildLines&) {} }, { afterText, write } };
    const auto text = xmlText::documentText (root, late);

    // Silent is left out here because its writer wrote no children.
    for (auto* parent : { automation, bare, afterText })
        for (const auto& point : points)
        {
            auto* element = parent->createNewChildElement ("Point");
            element->setAttribute ("time", point.time);
            element->setAttribute ("value", point.value);
            element->setAttribute ("interpolation", "linear");
            element->setAttribute ("beat", tonvik::plainNumberText (point.beat).value_or (std::string()));
            element->setAttribute ("id", juce::String (point.id));
        }
    EXPECT_EQ (text, root.toString().toStdString());
    EXPECT_EQ (xmlText::documentText (root), root.toString().toStdString()) << "the same tree without late children";
}
