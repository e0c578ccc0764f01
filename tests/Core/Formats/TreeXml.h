#pragma once

// Converted trees compared as compact XML text, attributes in their order.

#include "Core/Data/XmlNode.h"

#include <string>
#include <string_view>
#include <vector>

namespace tonvik::test
{
inline std::string escaped (std::string_view text)
{
    std::string out;
    for (const auto c : text)
    {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

/** The tree as compact XML: <name a="1"><child/></name>. */
inline std::string xml (const XmlNode& node)
{
    std::string out = "<" + node.name;
    for (const auto& [name, value] : node.attributes)
        out += " " + name + "=\"" + escaped (value) + "\"";
    if (node.children.empty() && node.noteRecords.empty())
        return out + "/>";
    out += ">";
    for (const auto& child : node.children)
        out += xml (child);
    if (! node.noteRecords.empty())
        for (const auto& note : node.noteRecords.list->notes)
            out += xml (noteElement (*node.noteRecords.list, note));
    return out + "</" + node.name + ">";
}

/** The Note elements of a Notes element: its children, then those its records stand for. */
inline std::vector<XmlNode> noteElements (const XmlNode& notes)
{
    auto elements = notes.children;
    if (! notes.noteRecords.empty())
        for (const auto& record : notes.noteRecords.list->notes)
            elements.push_back (noteElement (*notes.noteRecords.list, record));
    return elements;
}
} // namespace tonvik::test
