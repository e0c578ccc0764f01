/*
 * Collects child elements apart from their parent and appends them in one go, keeping the order in
 * which they were added and the parent's own children in front.
 */
#include "Export/Run/XmlChildren.h"

#include <gtest/gtest.h>

TEST (XmlChildren, ChildrenGoBehindTheElementsOwnInTheOrderAdded)
{
    juce::XmlElement parent ("Automation");
    parent.createNewChildElement ("Target");
    parent.addTextElement ("text");

    XmlChildren children;
    for (int i = 0; i < 3; ++i)
        children.add ("Point").setAttribute ("time", i);
    children.appendTo (parent);

    EXPECT_EQ (parent.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine()),
               "<Automation><Target/>text<Point time=\"0\"/><Point time=\"1\"/><Point time=\"2\"/></Automation>");

    // Handed over, they are the parent's: a second call adds only what came since.
    children.add ("Point").setAttribute ("time", 3);
    children.appendTo (parent);
    // JUCE counts text as a child element: Target, the text, three points and the new one make
    // six, so the new one has index 5.
    EXPECT_EQ (parent.getNumChildElements(), 6);
    EXPECT_EQ (parent.getChildElement (5)->getIntAttribute ("time"), 3);

    juce::XmlElement empty ("Empty");
    XmlChildren none;
    none.appendTo (empty);
    EXPECT_EQ (empty.getNumChildElements(), 0);
}
