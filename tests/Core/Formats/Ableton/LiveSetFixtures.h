#pragma once

// Live sets for the conversion tests are written as XML text and read with the program's own
// reader; output trees are compared as compact XML text, attributes in their order.

#include "Core/Formats/Ableton/AbletonConversion.h"
#include "Core/Formats/TreeXml.h"
#include "Core/Data/XmlReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik::test
{
inline XmlNode parsed (const std::string& text)
{
    auto read = readXml (text);
    EXPECT_TRUE (read.root.has_value()) << (read.errors.empty() ? "" : read.errors.front()) << "\n" << text;
    return read.root ? std::move (*read.root) : XmlNode {};
}

/** A MasterTrack with a fixed tempo of 120 and 4/4. */
inline std::string masterTrack (const std::string& inner = {})
{
    return R"(<MasterTrack><DeviceChain><Mixer><Tempo><Manual Value="120"/></Tempo>)"
           R"(<TimeSignature><Manual Value="201"/></TimeSignature></Mixer></DeviceChain>)"
           + inner + "</MasterTrack>";
}

/** An "Ableton" root around a LiveSet holding `body` (a master track is added unless the body
    names one). */
inline std::string liveSetText (const std::string& body, const std::string& rootAttributes =
                                    R"(MinorVersion="11.0_433" Creator="Ableton Live 11.3.2" SchemaChangeCount="5")")
{
    const auto hasMain = body.find ("<MasterTrack") != std::string::npos || body.find ("<MainTrack") != std::string::npos;
    return "<Ableton " + rootAttributes + "><LiveSet>" + body + (hasMain ? "" : masterTrack()) + "</LiveSet></Ableton>";
}

inline XmlNode liveSet (const std::string& body)
{
    return parsed (liveSetText (body));
}

/** A track element of the given kind with an id, a group and optional inner elements. */
inline std::string track (const std::string& kind, const std::string& id, const std::string& inner = {},
                          const std::string& group = "-1")
{
    return "<" + kind + " Id=\"" + id + "\"><TrackGroupId Value=\"" + group + "\"/>" + inner + "</" + kind + ">";
}

/** The first element named `name`, depth first, or nullptr. */
inline const XmlNode* findNode (const XmlNode& node, std::string_view name)
{
    if (node.name == name)
        return &node;
    for (const auto& child : node.children)
        if (const auto* found = findNode (child, name))
            return found;
    return nullptr;
}

inline const XmlNode& child (const XmlNode& node, std::string_view name)
{
    for (const auto& c : node.children)
        if (c.name == name)
            return c;
    ADD_FAILURE() << "no child " << name << " in " << xml (node);
    static const XmlNode none;
    return none;
}

inline std::vector<std::string> codes (const std::vector<ImportFinding>& findings)
{
    std::vector<std::string> out;
    for (const auto& finding : findings)
        out.push_back (finding.code);
    return out;
}

/** The findings with `code`, in order. */
inline std::vector<ImportFinding> withCode (const std::vector<ImportFinding>& findings, std::string_view code)
{
    std::vector<ImportFinding> out;
    std::copy_if (findings.begin(), findings.end(), std::back_inserter (out), [&] (const auto& f) { return f.code == code; });
    return out;
}

inline AbletonConversion converted (const std::string& body)
{
    return convertAbleton (liveSet (body), "/music/Song Project/Song.als");
}
} // namespace tonvik::test
