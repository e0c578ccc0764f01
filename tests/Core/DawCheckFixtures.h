#pragma once

// Small helpers for the DAWproject check tests: trees are written as XML text, read with the
// program's own reader and checked.

#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Data/XmlReader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tonvik::test
{
/** A Project with its Application around `inner`. */
inline std::string projectXml (const std::string& inner)
{
    return R"(<Project version="1.0"><Application name="Test" version="1"/>)" + inner + "</Project>";
}

/** A Transport at 120 bpm in 4/4 (plus `transport`) and a Structure with track "t1" (plus
    `tracks`), followed by `inner`. */
inline std::string withTrack (const std::string& inner, const std::string& tracks = {},
                              const std::string& transport = {})
{
    return projectXml (R"(<Transport><Tempo id="tempo" unit="bpm" value="120"/>)"
                       R"(<TimeSignature id="sig" numerator="4" denominator="4"/>)"
                       + transport + R"(</Transport><Structure><Track id="t1" name="One"/>)" + tracks + "</Structure>"
                       + inner);
}

inline XmlNode xmlTree (const std::string& text)
{
    auto read = readXml (text);
    EXPECT_TRUE (read.root.has_value()) << (read.errors.empty() ? "" : read.errors.front()) << "\n" << text;
    return read.root ? std::move (*read.root) : XmlNode {};
}

inline DawProjectReadResult check (const std::string& projectText)
{
    return readDawProject (xmlTree (projectText));
}

inline DawProjectReadResult check (const std::string& projectText, const std::string& metadataText)
{
    const auto metadata = xmlTree (metadataText);
    return readDawProject (xmlTree (projectText), &metadata);
}

/** The first node named `name`, depth first (the node itself included), or nullptr. */
inline const DawNode* findFirst (const DawNode& node, std::string_view name)
{
    if (node.name == name)
        return &node;

    for (const auto& child : node.children)
        if (const auto* found = findFirst (child, name))
            return found;

    return nullptr;
}

inline int countNamed (const DawNode& node, std::string_view name)
{
    int count = node.name == name ? 1 : 0;

    for (const auto& child : node.children)
        count += countNamed (child, name);

    return count;
}

/** The value of an attribute, or "(none)". */
inline std::string attributeText (const DawNode* node, std::string_view name)
{
    if (node == nullptr)
        return "(no node)";

    const auto* value = node->findAttribute (name);
    return value != nullptr ? *value : "(none)";
}

/** All error texts joined by line feeds, for readable failure messages. */
inline std::string joined (const std::vector<std::string>& texts)
{
    std::string out;

    for (const auto& text : texts)
    {
        if (! out.empty())
            out += '\n';
        out += text;
    }

    return out;
}
} // namespace tonvik::test
