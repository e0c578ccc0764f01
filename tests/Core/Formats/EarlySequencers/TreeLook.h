#pragma once

#include "Core/Data/XmlNode.h"
#include "Core/Formats/TreeXml.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small look-ups into converted trees for the early sequencer tests.
namespace tonvik::test
{
/** The attribute's value, or "(none)" when the element lacks it. */
inline std::string attr (const XmlNode* node, std::string_view name)
{
    if (node == nullptr)
        return "(no element)";
    const auto* value = node->findAttribute (name);
    return value != nullptr ? *value : "(none)";
}

inline std::string attr (const std::optional<XmlNode>& node, std::string_view name)
{
    return attr (node ? &*node : nullptr, name);
}

/** The Note elements under a Notes element, its records expanded; none without the element. */
inline std::vector<XmlNode> notesIn (const XmlNode* notes)
{
    return notes != nullptr ? noteElements (*notes) : std::vector<XmlNode> {};
}

/** The `index`-th Note element of the clip's Notes element; nothing when there is none. */
inline std::optional<XmlNode> noteOf (const XmlNode* clip, std::size_t index = 0)
{
    auto notes = notesIn (clip != nullptr ? firstChild (*clip, "Notes") : nullptr);
    if (index >= notes.size())
        return std::nullopt;
    return std::move (notes[index]);
}

/** The child reached by following first children of the given names. */
inline const XmlNode* path (const XmlNode& root, std::initializer_list<std::string_view> names)
{
    const XmlNode* node = &root;
    for (const auto name : names)
    {
        if (node == nullptr)
            return nullptr;
        node = firstChild (*node, name);
    }
    return node;
}

/** The `index`-th child named `name`. */
inline const XmlNode* nth (const XmlNode* node, std::string_view name, std::size_t index)
{
    if (node == nullptr)
        return nullptr;
    for (const auto& child : node->children)
        if (child.name == name && index-- == 0)
            return &child;
    return nullptr;
}
} // namespace tonvik::test
