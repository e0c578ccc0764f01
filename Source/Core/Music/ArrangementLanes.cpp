/*
 * Finds arrangement clips in a project tree by position and hands out pointers into the caller's
 * own tree, which hold only while its child lists stay unchanged.
 */
#include "Core/Music/ArrangementLanes.h"

namespace tonvik
{
XmlNode* arrangementLanes (XmlNode& project)
{
    XmlNode* lanes = nullptr;
    for (auto& child : project.children)
        if (child.name == "Arrangement")
            for (auto& inner : child.children)
                if (inner.name == "Lanes")
                    lanes = &inner;
    return lanes;
}

XmlNode* arrangementClip (XmlNode& project, std::uint64_t lane, std::uint64_t clip)
{
    auto* lanes = arrangementLanes (project);
    if (lanes == nullptr || lane >= lanes->children.size())
        return nullptr;
    // The bound was checked in 64 bits, so the cast cannot change the index.
    auto& inLane = lanes->children[static_cast<std::size_t> (lane)];
    if (clip >= inLane.children.size())
        return nullptr;
    return &inLane.children[static_cast<std::size_t> (clip)];
}
} // namespace tonvik
