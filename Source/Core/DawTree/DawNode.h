#pragma once

#include "Core/Data/AttributeList.h"
#include "Core/Data/NoteRecords.h"

#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** One element of a checked DAWproject tree, as readDawProject builds it.

    A plain value that owns its children; copying a node copies its subtree. In a tree that
    readDawProject returned:
    - `attributes` holds only attributes the element's rule names, each at most once, in the
      rule's order (not document order); a Clip may end with an appended "contentTimeUnit";
    - `children` holds the children that were read and kept, in document order;
    - a Notes element's `noteRecords` holds the notes handed over as records that were kept,
      after its Note children;
    - `text` is empty, except for the fields of a metadata tree (Title, Artist, Genre, Comment);
    - the tree is at most maxXmlLevels deep.
*/
struct DawNode
{
    /** The element name, as in the source tree. */
    std::string name;

    /** (name, value) pairs; values as in the source unless times were turned into beats. */
    AttributeList attributes;

    /** Kept child elements, in document order. */
    std::vector<DawNode> children;

    /** Element text of a metadata field; empty everywhere in a project tree. */
    std::string text;

    /** Names of content met at this element that is not carried over (for example
        "Inhalt <Video>" or "Tempo-Automation"), in the order met. */
    std::vector<std::string> unsupported;

    /** Remarks for the import findings left at this element (for example "Automation Volume"
        or, on the root, "DAWproject-Teil: 3"), in the order met. */
    std::vector<std::string> findings;

    /** Kept notes of a Notes element that came as records; each stands for a Note child with
        its attributes in the check's order. */
    SharedNoteRecords noteRecords;

    /** The value of the first attribute named exactly `attributeName`, or nullptr when there is
        none. The pointer lives as long as this node's attributes are unchanged. */
    const std::string* findAttribute (std::string_view attributeName) const noexcept;

    bool operator== (const DawNode&) const = default;
};
} // namespace tonvik
