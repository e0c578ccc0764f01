#pragma once

// The same project as a DAWproject: the tree a format's read gave the check, written as the
// "project.xml" of an archive, so that a reader can be timed against the DAWproject read of
// the same notes.

#include "Core/Data/XmlNode.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace tonvik::bench
{
inline std::unique_ptr<juce::XmlElement> elementOf (const tonvik::XmlNode& node)
{
    auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (node.name.c_str()));
    for (const auto& [name, value] : node.attributes)
        element->setAttribute (juce::String::fromUTF8 (name.c_str()), juce::String::fromUTF8 (value.c_str()));
    for (const auto& child : node.children)
        element->addChildElement (elementOf (child).release());
    // Notes handed over as records are written as the Note elements they stand for.
    if (! node.noteRecords.empty())
        for (const auto& note : node.noteRecords.list->notes)
            element->addChildElement (elementOf (noteElement (*node.noteRecords.list, note)).release());
    return element;
}

inline void writeDawProjectCopy (const tonvik::XmlNode& tree, const juce::File& file)
{
    const auto xml = elementOf (tree)->toString().toStdString();
    juce::ZipFile::Builder builder;
    builder.addEntry (new juce::MemoryInputStream (xml.data(), xml.size(), true), 6, "project.xml", {});
    juce::FileOutputStream out (file);
    builder.writeToStream (out, nullptr);
}
} // namespace tonvik::bench
