#pragma once

// Small project trees for the clip-use tests, written as XML and copied into DawNode as they
// stand (no check), so that damaged values reach the analysis. An attribute "unsupported"
// becomes the node's list of content not carried over (items separated by "|").

#include "Core/Analysis/Uses/UseLocation.h"
#include "Core/DawTree/DawNode.h"
#include "Core/Data/XmlReader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tonvik::test
{
inline DawNode dawNodeOf (const XmlNode& xml)
{
    DawNode node;
    node.name = xml.name;

    for (const auto& [name, value] : xml.attributes)
    {
        if (name != "unsupported")
        {
            node.attributes.emplace_back (name, value);
            continue;
        }

        std::string_view items = value;
        while (true)
        {
            const auto bar = items.find ('|');
            node.unsupported.emplace_back (items.substr (0, bar));
            if (bar == std::string_view::npos)
                break;
            items.remove_prefix (bar + 1);
        }
    }

    for (const auto& child : xml.children)
        node.children.push_back (dawNodeOf (child));

    return node;
}

inline DawNode dawTree (const std::string& xmlText)
{
    const auto read = readXml (xmlText);
    EXPECT_TRUE (read.root.has_value()) << xmlText;
    return read.root ? dawNodeOf (*read.root) : DawNode {};
}

/** A project whose arrangement holds one lane of track "t1" with `clips` in its Clips. */
inline DawNode laneProject (const std::string& clips, const std::string& laneExtra = {})
{
    return dawTree (R"(<Project><Arrangement><Lanes timeUnit="beats"><Lanes track="t1">)" + laneExtra + "<Clips>"
                    + clips + "</Clips></Lanes></Lanes></Arrangement></Project>");
}

/** The use of the n-th lane clip of track "t1". */
inline UseLocation laneUse (std::int32_t index = 0, std::string track = "t1")
{
    UseLocation location;
    location.inArrangement = true;
    location.trackDawId = std::move (track);
    location.index = index;
    return location;
}

inline UseLocation slotUse (std::string slot)
{
    UseLocation location;
    location.slotDawId = std::move (slot);
    return location;
}

/** A Note element; times in beats. */
inline std::string noteXml (std::string_view time, std::string_view duration, int key, std::string_view extra = {})
{
    return "<Note time=\"" + std::string (time) + "\" duration=\"" + std::string (duration) + "\" key=\""
           + std::to_string (key) + "\" " + std::string (extra) + "/>";
}

/** A Points element of one channel curve with the given RealPoint elements. */
inline std::string curveXml (std::string_view target, std::string_view points, std::string_view pointsAttributes = {})
{
    return "<Points " + std::string (pointsAttributes) + "><Target " + std::string (target) + "/>" + std::string (points)
           + "</Points>";
}

inline std::string pointXml (std::string_view time, std::string_view value, std::string_view interpolation = {})
{
    std::string text = "<RealPoint time=\"" + std::string (time) + "\" value=\"" + std::string (value) + "\"";
    if (! interpolation.empty())
        text += " interpolation=\"" + std::string (interpolation) + "\"";
    return text + "/>";
}
} // namespace tonvik::test
