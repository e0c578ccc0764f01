#include "Core/Formats/ProTools/ProToolsFields.h"
#include "Core/Formats/ProTools/ProToolsIndex.h"

#include <algorithm>

namespace tonvik::protools
{
namespace
{
/** These lists hold the u32 number of their entries and then blocks back to back up to their
    end: the entries, and in some sessions further blocks after them. */
constexpr std::uint16_t lists[] { content::regionList, content::playlists, content::audioTracks, content::midiRegionList,
                                  content::midiPlaylists, content::pluginList, content::mixer };

bool listWhole (const Session& session, const Block& list)
{
    if (! session.holds (list, list.begin, 4) || list.children.size() < session.u32 (list.begin))
        return false;
    auto at = list.begin + 4;
    for (const auto index : list.children)
    {
        const auto& entry = session.blocks[index];
        if (entry.begin != at + 9)
            return false;
        at = entry.end;
    }
    return at == list.end;
}

/** Whether the session has the list `type` and each copy of it holds all its entries. */
bool hasWholeList (const Session& session, std::uint16_t type)
{
    const auto found = session.childrenOf (nullptr, type);
    return ! found.empty() && std::all_of (found.begin(), found.end(), [&] (const Block* list) { return listWhole (session, *list); });
}

/** Whether every block the session's index names stands where the index says. */
bool indexedBlocksStand (const Session& session)
{
    const auto named = indexedBlocks (session);
    return ! named || std::all_of (named->begin(), named->end(), [&] (std::size_t at) { return session.blockAt (at, session.bytes.size()); });
}

/** Whether every list and MIDI events block holds what it declares, and every block the index
    names is there: a stretch of damage that lies inside one block shows only there. */
bool blocksWhole (const Session& session)
{
    for (const auto type : lists)
        for (const auto* list : session.childrenOf (nullptr, type))
            if (! listWhole (session, *list))
                return false;
    return midiEventsWhole (session) && indexedBlocksStand (session);
}

/** Whether a damaged session still holds every block its timeline is read from: its rate,
    files, regions, playlists, MIDI with its notes, and tempo. The tracks list only names tracks
    whose playlists are unnamed, so without it they keep the playlists' names. */
bool timelineWhole (const Session& session, const ProToolsDocument& document)
{
    const auto has = [&] (std::uint16_t type) { return ! session.childrenOf (nullptr, type).empty(); };
    return has (content::sampleRate) && has (content::audioFiles)
        && (hasWholeList (session, content::regionList) || has (content::oldRegionList)) && hasWholeList (session, content::playlists)
        && (! has (content::audioTracks) || hasWholeList (session, content::audioTracks)) && has (content::midiEvents)
        && midiEventsWhole (session) && hasWholeList (session, content::midiRegionList) && hasWholeList (session, content::midiPlaylists)
        && ! document.tempo.empty();
}
} // namespace

SessionDamage sessionDamage (const Session& session, const ProToolsDocument& document)
{
    auto damage = session.damage;
    if (damage == BodyDamage::none && ! blocksWhole (session))
        damage = BodyDamage::blocksMissing;
    if (damage == BodyDamage::none)
        return {};
    return { damage == BodyDamage::cutOff ? "file is cut off" : "blocks are missing", timelineWhole (session, document) };
}
} // namespace tonvik::protools
