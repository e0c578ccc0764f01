/*
 * Searches and edits element trees by exact name, and turns shared note records back into ordinary
 * child elements. The expansion works bottom-up, building one element per record and appending it
 * behind the existing children.
 */
#include "Core/Data/XmlNode.h"

namespace tonvik
{
const std::string* XmlNode::findAttribute (std::string_view attributeName) const noexcept
{
    return firstAttribute (attributes, attributeName);
}

const XmlNode* firstChild (const XmlNode& node, std::string_view name) noexcept
{
    for (const auto& child : node.children)
        if (child.name == name)
            return &child;
    return nullptr;
}

XmlNode* firstInTree (XmlNode& node, std::string_view name) noexcept
{
    if (node.name == name)
        return &node;
    for (auto& child : node.children)
        if (auto* found = firstInTree (child, name))
            return found;
    return nullptr;
}

void eraseAttributes (XmlNode& node, std::string_view name)
{
    std::erase_if (node.attributes, [name] (const auto& attribute) { return attribute.first == name; });
}

XmlNode noteElement (const NoteRecords& list, const NoteRecord& note)
{
    XmlNode element;
    element.name = "Note";

    // A field for which the record yields no text adds no attribute, not an empty one.
    for (const auto field : list.order)
        if (auto value = noteValueText (list, note, field))
            element.attributes.emplace_back (noteFieldName (field), std::move (*value));

    return element;
}

XmlNode withNoteElements (XmlNode node)
{
    // Runs before the notes are appended, so the recursion visits only the children already there.
    for (auto& child : node.children)
        child = withNoteElements (std::move (child));

    if (! node.noteRecords.empty())
        for (const auto& note : node.noteRecords.list->notes)
            node.children.push_back (noteElement (*node.noteRecords.list, note));

    // Cleared only after the loop has read the list through this node. If the records stayed, each
    // note would be held twice, and another call would append them again.
    node.noteRecords = {};
    return node;
}

XmlNode xmlElement (std::string name, AttributeList attributes, std::vector<XmlNode> children)
{
    return XmlNode (std::move (name), std::move (attributes), std::move (children));
}
} // namespace tonvik
