#pragma once

#include "Core/Formats/Reaper/ReaperConversion.h"
#include "Core/Formats/Reaper/ReaperDocument.h"
#include "Core/Data/XmlNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tonvik::test
{
/** A project text: the header line with a save stamp, `body` and the closing line. */
inline std::string reaperProject (const std::string& body, const std::string& header = "<REAPER_PROJECT 0.1 \"7.0/macOS-arm64\" 1700000000")
{
    return header + "\n" + body + ">\n";
}

/** A project text with the tempo line 120 4 4 in front of `body`. */
inline std::string reaperAt120 (const std::string& body)
{
    return reaperProject ("TEMPO 120 4 4\n" + body);
}

/** A track holding `body`. */
inline std::string reaperTrack (const std::string& body)
{
    return "<TRACK\n" + body + ">\n";
}

/** The document of a text that must read. */
inline reaper::Document reaperDocument (const std::string& text)
{
    auto read = reaper::read (text);
    EXPECT_EQ (read.error, "") << text;
    return read.document ? std::move (*read.document) : reaper::Document {};
}

inline reaper::Conversion reaperConversion (const std::string& text, const std::string& folder = "/P")
{
    return reaper::convert (reaperDocument (text), folder);
}

/** The direct children of `node` with that name. */
inline std::vector<const XmlNode*> childrenNamed (const XmlNode& node, const std::string& name)
{
    std::vector<const XmlNode*> found;
    for (const auto& child : node.children)
        if (child.name == name)
            found.push_back (&child);
    return found;
}

/** The node a path of child names leads to, each step taking the first child of that name;
    null when a step is missing. */
inline const XmlNode* reaperNode (const XmlNode& root, std::initializer_list<const char*> path)
{
    const XmlNode* node = &root;
    for (const auto* name : path)
    {
        const auto found = childrenNamed (*node, name);
        if (found.empty())
            return nullptr;
        node = found.front();
    }
    return node;
}

/** The arrangement's clips of the lane at `lane`. */
inline std::vector<XmlNode> laneClips (const reaper::Conversion& conversion, std::size_t lane = 0)
{
    if (! conversion.project)
        return {};
    const auto* lanes = reaperNode (*conversion.project, { "Arrangement", "Lanes" });
    if (lanes == nullptr || lane >= lanes->children.size())
        return {};
    return lanes->children[lane].children;
}

/** An attribute's text, or "-" when it is absent. */
inline std::string attr (const XmlNode& node, const char* name)
{
    const auto* value = node.findAttribute (name);
    return value != nullptr ? *value : "-";
}

/** The finding codes with their counts as "code=count" (or just the code without a count). */
inline std::vector<std::string> findingSummary (const std::vector<ImportFinding>& findings)
{
    std::vector<std::string> summary;
    for (const auto& finding : findings)
    {
        auto text = finding.code;
        if (finding.count)
            text.append ("=").append (std::to_string (*finding.count));
        summary.push_back (std::move (text));
    }
    return summary;
}
} // namespace tonvik::test

namespace tonvik::test
{
/** An item holding `body`. */
inline std::string reaperItem (const std::string& body)
{
    return "<ITEM\n" + body + ">\n";
}

/** An inline MIDI source of 960 ticks per quarter note with the event lines `events`. */
inline std::string reaperMidiSource (const std::string& events, const std::string& kind = "MIDI")
{
    return "<SOURCE " + kind + "\nHASDATA 1 960 QN\n" + events + ">\n";
}

/** One note from tick 480 to tick 960, ended by a note-off. */
inline const std::string reaperOneNote = "E 480 90 3c 60\nE 480 80 3c 00\n";

/** A WAVE source naming `file`. */
inline std::string reaperWave (const std::string& file)
{
    return "<SOURCE WAVE\nFILE \"" + file + "\"\n>\n";
}
} // namespace tonvik::test
