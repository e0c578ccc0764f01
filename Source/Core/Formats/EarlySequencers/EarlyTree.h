#pragma once

#include "Core/Data/XmlNode.h"

#include <memory>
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

/** A Notes element that hands its notes over as records. */
inline XmlNode notesElement (std::shared_ptr<NoteRecords> notes)
{
    auto element = xmlElement ("Notes");
    element.noteRecords.list = std::move (notes);
    return element;
}

/** An arrangement's children: its one Lanes element, or none when there are no lanes. */
inline std::vector<XmlNode> lanesArrangement (std::vector<XmlNode> lanes)
{
    if (lanes.empty())
        return {};
    return nodes (xmlElement ("Lanes", {}, std::move (lanes)));
}
} // namespace tonvik::early
