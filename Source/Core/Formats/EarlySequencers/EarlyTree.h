#pragma once

#include "Core/Data/XmlNode.h"

#include <utility>
#include <vector>

namespace tonvik::early
{
/** A child list made by moving the nodes in: a braced list would copy them, and a clip's notes
    or an arrangement's lanes are the bulk of a song. */
template <typename... Nodes>
std::vector<XmlNode> nodes (Nodes&&... given)
{
    std::vector<XmlNode> list;
    list.reserve (sizeof...(given));
    (list.push_back (std::forward<Nodes> (given)), ...);
    return list;
}

/** An arrangement's children: its one Lanes element, or none when there are no lanes. */
inline std::vector<XmlNode> lanesArrangement (std::vector<XmlNode> lanes)
{
    if (lanes.empty())
        return {};
    return nodes (xmlElement ("Lanes", {}, std::move (lanes)));
}
} // namespace tonvik::early
