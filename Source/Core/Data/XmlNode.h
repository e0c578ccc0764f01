#pragma once

#include "Core/Data/AttributeList.h"
#include "Core/Data/NoteRecords.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tonvik
{
/** One element of the plain tree in which every importer hands over what it read.

    A plain value: copying a node copies its whole subtree.
*/
struct XmlNode
{
    /** Any part left out is empty; the note records are always so. */
    XmlNode (std::string elementName = {}, AttributeList elementAttributes = {}, std::vector<XmlNode> elementChildren = {},
             std::string elementText = {})
        : name (std::move (elementName)), attributes (std::move (elementAttributes)),
          children (std::move (elementChildren)), text (std::move (elementText))
    {
    }

    /** The element name as written; never contains ':' when made by readXml. */
    std::string name;

    /** (name, value) pairs in document order, references decoded. Names are unique when
        made by readXml; trees built by importers may repeat a name.
    */
    AttributeList attributes;

    /** Child elements in document order. */
    std::vector<XmlNode> children;

    /** Character content, not trimmed; always empty when the element has child elements. */
    std::string text;

    /** Notes of a Notes element handed over as records rather than Note children; they follow
        the children. Shared, never changed, when the node is copied. */
    SharedNoteRecords noteRecords;

    /** The value of the first attribute whose name equals `attributeName` byte for byte,
        or nullptr when there is none. The pointer lives as long as this node is unchanged.
    */
    const std::string* findAttribute (std::string_view attributeName) const noexcept;
};

/** The first child element named exactly `name`, or nullptr. */
const XmlNode* firstChild (const XmlNode& node, std::string_view name) noexcept;

/** The first element named exactly `name` in depth-first pre-order, `node` itself first; nullptr
    when there is none. */
XmlNode* firstInTree (XmlNode& node, std::string_view name) noexcept;

/** Removes every attribute named exactly `name`; the others keep their order. */
void eraseAttributes (XmlNode& node, std::string_view name);

/** The Note element that a record stands for, its attributes in the list's order. */
XmlNode noteElement (const NoteRecords& list, const NoteRecord& note);

/** The same tree with the note records of each element turned into the Note children they
    stand for, behind its other children: the tree as it would be read without records. */
XmlNode withNoteElements (XmlNode node);

/** A new element without text, with its attributes and children in the order given. */
XmlNode xmlElement (std::string name, AttributeList attributes = {}, std::vector<XmlNode> children = {});
} // namespace tonvik
