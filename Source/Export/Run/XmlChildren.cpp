#include "Export/Run/XmlChildren.h"

juce::XmlElement& XmlChildren::add (juce::StringRef tag)
{
    return *children.emplace_back (std::make_unique<juce::XmlElement> (tag));
}

void XmlChildren::appendTo (juce::XmlElement& parent)
{
    // Only putting a child first is quick, so the parent's own children are taken off the
    // front and everything is put back first from the end.
    std::vector<juce::XmlElement*> own;
    while (auto* first = parent.getFirstChildElement())
    {
        parent.removeChildElement (first, false);
        own.push_back (first);
    }
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        parent.prependChildElement (child->release());
    for (auto child = own.rbegin(); child != own.rend(); ++child)
        parent.prependChildElement (*child);
    children.clear();
}
