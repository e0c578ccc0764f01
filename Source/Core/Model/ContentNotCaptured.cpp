#include "Core/Model/ContentNotCaptured.h"

#include "Core/DawTree/DawNodeLookup.h"

#include <cstddef>
#include <cstdint>

namespace tonvik::tomodel
{
namespace
{
/** The outer clips by address, in a table of open slots: a project has thousands, and sorting
    them cost more than the walk that asks for them; a hash set's nodes cost more still. */
class ClipSet
{
public:
    explicit ClipSet (const std::vector<const DawNode*>& clips)
    {
        // At most half full, so that a search ends at an empty slot after a step or two.
        int bits = 4;
        while ((std::size_t { 1 } << bits) < 2 * clips.size())
            ++bits;
        shift = 64 - bits;
        mask = (std::size_t { 1 } << bits) - 1;
        slots.assign (mask + 1, nullptr);

        for (const auto* clip : clips)
        {
            auto i = slotOf (clip);
            while (slots[i] != nullptr && slots[i] != clip)
                i = (i + 1) & mask;
            slots[i] = clip;
        }
    }

    bool contains (const DawNode* node) const
    {
        for (auto i = slotOf (node); slots[i] != nullptr; i = (i + 1) & mask)
            if (slots[i] == node)
                return true;
        return false;
    }

private:
    /** The high bits of the address times the golden ratio, which spreads aligned addresses. */
    std::size_t slotOf (const DawNode* node) const noexcept
    {
        return static_cast<std::size_t> ((static_cast<std::uint64_t> (reinterpret_cast<std::uintptr_t> (node))
                                          * 0x9e3779b97f4a7c15ull) >> shift);
    }

    std::vector<const DawNode*> slots;
    std::size_t mask = 0;
    int shift = 0;
};

std::optional<std::string> copied (const std::string* text)
{
    return text != nullptr ? std::optional (*text) : std::nullopt;
}

void addLine (Project& project, const DawNode& node, const std::string* sceneId, const std::string* trackId, std::string hint)
{
    project.notCaptured.push_back ({ node.name, text (node, "id"), copied (sceneId), copied (trackId), std::move (hint) });
}

// The scene and track in effect are the attributes that set them, not copies: the walk passes
// them to every element of the tree, and only a line made needs them as texts.
void walk (Project& project, const DawNode& node, const std::string* sceneId, const std::string* trackId,
           const ClipSet& outerClips)
{
    if (outerClips.contains (&node))
        return;

    if (const auto* track = node.findAttribute ("track"))
        trackId = track;

    const std::string_view name = node.name;

    if (name == "Scene")
        sceneId = node.findAttribute ("id");

    for (const auto& entry : node.unsupported)
        addLine (project, node, sceneId, trackId, entry);

    if (name == "Notes" || name == "Audio")
    {
        addLine (project, node, sceneId, trackId, "Inhalt ohne Verwendung");
        return;
    }

    for (const auto& child : node.children)
        walk (project, child, sceneId, trackId, outerClips);
}
} // namespace

void addNotCaptured (Project& project, const DawNode& root, const std::vector<const DawNode*>& outerClips)
{
    walk (project, root, nullptr, nullptr, ClipSet (outerClips));
}
} // namespace tonvik::tomodel
