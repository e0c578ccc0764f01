#include "Core/Formats/ProTools/ProToolsFields.h"

namespace tonvik::protools
{
namespace
{
/** Each entry of the plug-in list: a kind byte, the name, and the u32 codes of maker, plug-in
    and kind. */
constexpr std::size_t entryNameAt = 1, codeCount = 3;
// Names and slots lie a few blocks below their channel.
constexpr int searchDepth = 4;

const Block* firstBelow (const Session& session, const Block& block, std::uint16_t type, int depth)
{
    for (const auto index : block.children)
    {
        const auto& child = session.blocks[index];
        if (child.contentType == type)
            return &child;
        if (depth > 1)
            if (const auto* found = firstBelow (session, child, type, depth - 1))
                return found;
    }
    return nullptr;
}

std::vector<ProToolsPlugin> pluginList (const Session& session)
{
    std::vector<ProToolsPlugin> plugins;
    for (const auto* list : session.childrenOf (nullptr, content::pluginList))
        for (const auto* entry : session.childrenOf (list, content::plugin))
        {
            ProToolsPlugin plugin;
            if (const auto name = session.text (*entry, entry->begin + entryNameAt);
                name && session.holds (*entry, name->second, 4 * codeCount))
            {
                plugin.name = nameText (name->first);
                plugin.manufacturer = session.u32 (name->second);
                plugin.product = session.u32 (name->second + 4);
                plugin.type = session.u32 (name->second + 8);
            }
            plugins.push_back (std::move (plugin));
        }
    return plugins;
}

/** The plug-in index of a filled slot: its body holds an empty marker block followed by the u16
    index into the plug-in list. */
std::optional<std::uint16_t> pluginIndexOf (const Session& session, const Block& insert)
{
    for (const auto* body : session.childrenOf (&insert, content::insertBody))
        for (const auto* marker : session.childrenOf (body, content::insertPlugin))
            if (session.holds (*body, marker->end, 2))
                return session.u16 (marker->end);
    return std::nullopt;
}

/** A channel's slots stand in order in its insert list, filled or empty. */
ProToolsChannel channelOf (const Session& session, const Block& strip, std::size_t pluginCount, std::int64_t& unread)
{
    ProToolsChannel channel;
    if (const auto* name = firstBelow (session, strip, content::channelName, searchDepth))
        if (const auto text = session.text (*name, name->begin))
            channel.name = nameText (text->first);
    const auto* slots = firstBelow (session, strip, content::insertList, searchDepth);
    if (slots == nullptr)
        return channel;
    std::uint32_t slot = 0;
    for (const auto index : slots->children)
    {
        const auto& entry = session.blocks[index];
        if (entry.contentType == content::insert)
        {
            if (const auto plugin = pluginIndexOf (session, entry); plugin && *plugin < pluginCount)
                channel.inserts.push_back ({ slot, *plugin });
            else
                ++unread;
        }
        if (entry.contentType == content::insert || entry.contentType == content::emptyInsert)
            ++slot;
    }
    return channel;
}
} // namespace

void readInserts (const Session& session, ProToolsDocument& document)
{
    document.plugins = pluginList (session);
    const auto mixers = session.childrenOf (nullptr, content::mixer);
    if (mixers.empty())
    {
        // Without the channels the list cannot be placed on tracks.
        document.leftOut.plugins = static_cast<std::int64_t> (document.plugins.size());
        return;
    }
    for (const auto index : mixers.front()->children)
        document.channels.push_back (channelOf (session, session.blocks[index], document.plugins.size(), document.leftOut.plugins));
}
} // namespace tonvik::protools
