#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

/** Many children put behind an element's own in a time that grows with their number: juce's
    XmlElement walks its whole child list for every child it appends, which makes a list of
    tens of thousands of tempo points or notes cost seconds. */
class XmlChildren
{
public:
    /** A new child element, put behind the element's children by appendTo(). */
    juce::XmlElement& add (juce::StringRef tag);

    /** Puts the children added so far behind the parent's own, in the order added, and
        forgets them. */
    void appendTo (juce::XmlElement& parent);

private:
    std::vector<std::unique_ptr<juce::XmlElement>> children;
};
