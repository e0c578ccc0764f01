/*
 * Turns the gathered channel and insert levels into "Channel" elements, one kind placed in tracks
 * and the other forming the mixer. Both sides decide through the same helper which insert a
 * channel feeds, so an insert named by a track of a gathered channel is also written as a node.
 * The walk over the inserts and their "destination" attributes share a second helper in the same
 * way, so no insert points at one left out. The gathered link targets must be sorted before a
 * track is handled.
 */
#include "Core/Formats/FlStudio/FlMixer.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Formats/FlStudio/FlEventKinds.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tonvik::flstudio
{
namespace
{
std::string insertId (std::int64_t insert)
{
    return "fl_insert_" + std::to_string (insert);
}

// A missing value adds no element, which is how a volume that cannot be expressed as gain
// disappears quietly.
void addLevel (std::vector<XmlNode>& levels, const char* name, const char* unit, std::optional<std::string> value)
{
    if (value)
        levels.push_back ({ name, { { "unit", unit }, { "value", std::move (*value) } }, {}, {} });
}

bool takesPart (const FlChannel& channel)
{
    return channel.type
        && (*channel.type == samplerChannelType || *channel.type == pluginChannelType || *channel.type == audioClipChannelType);
}

/** The insert a taking-part channel feeds, when the mixer has it. */
std::optional<std::size_t> fedInsert (const FlChannel& channel, const FlGathered& gathered)
{
    if (! takesPart (channel) || ! channel.insert || *channel.insert >= gathered.inserts.size())
        return std::nullopt;
    return *channel.insert;
}

/** The one insert an insert sends to; none for the master, for several targets, for itself
    and for one the mixer does not have. */
std::optional<std::size_t> singleRoute (const FlGathered& gathered, std::size_t insert)
{
    const auto& routes = gathered.inserts[insert].routes;
    if (insert == 0 || routes.size() != 1)
        return std::nullopt;
    const auto target = routes.front();
    if (target < 0 || static_cast<std::size_t> (target) == insert || static_cast<std::size_t> (target) >= gathered.inserts.size())
        return std::nullopt;
    return static_cast<std::size_t> (target);
}
} // namespace

std::optional<std::string> flVolumeText (int raw)
{
    if (raw < 0 || raw > 16000)
        return std::nullopt;
    // Raw 12800 gives (11 - 1) / 10 = 1, raw 0 gives 0, and the top value 16000 gives about 1.9.
    return plainNumberText ((std::pow (11.0, raw / 12800.0) - 1.0) / 10.0);
}

void addFlTrackLevels (XmlNode& track, const FlChannel& channel, const FlGathered& gathered)
{
    std::vector<XmlNode> levels;
    const auto& targets = gathered.channelLinkTargets;
    // Link targets that name channels end at 8191, so a higher channel number cannot be automated
    // this way, and the cast stays in range.
    const bool automated = channel.number <= 8191
                           && std::binary_search (targets.begin(), targets.end(), static_cast<std::int32_t> (channel.number));
    if (takesPart (channel) && ! gathered.linksIncomplete && ! automated)
    {
        // Channel pan is stored from 0 to 12800, so 6400 becomes 0.5, the middle.
        if (channel.pan)
            addLevel (levels, "Pan", "normalized", plainNumberText (*channel.pan / 12800.0));
        if (channel.volume)
            addLevel (levels, "Volume", "linear", flVolumeText (static_cast<int> (*channel.volume)));
    }
    const auto destination = fedInsert (channel, gathered);
    // Levels and destination are independent: an automated channel loses its levels but still
    // names its insert.
    if (levels.empty() && ! destination)
        return;

    XmlNode node { "Channel", {}, std::move (levels), {} };
    if (destination)
        node.attributes.emplace_back ("destination", insertId (static_cast<std::int64_t> (*destination)));
    track.children.push_back (std::move (node));
}

std::vector<XmlNode> flInsertNodes (const FlGathered& gathered)
{
    std::set<std::size_t> used, receiving;
    std::vector<std::size_t> pending;
    // `used` is both the result and the record of visited inserts, so an insert fed by several
    // channels is queued once.
    for (const auto& channel : gathered.channels)
        if (const auto insert = fedInsert (channel, gathered); insert && used.insert (*insert).second)
            pending.push_back (*insert);

    while (! pending.empty())
    {
        const auto insert = pending.back();
        pending.pop_back();
        const auto target = singleRoute (gathered, insert);
        if (! target)
            continue;
        // Noted before the visited test, so an insert that a channel already feeds still becomes a
        // submix when another insert sends to it. If a channel feeds 5, 5 sends to 7 and 7 to 0,
        // then 5 is regular, 7 a submix and 0 the master.
        receiving.insert (*target);
        // Each insert is followed once, so routing cycles end.
        if (used.insert (*target).second)
            pending.push_back (*target);
    }

    std::vector<XmlNode> nodes;
    for (const auto i : used)
    {
        const auto& insert = gathered.inserts[i];
        std::string name = insert.name;
        if (name.empty())
            name = i == 0 ? "Master" : "Insert " + std::to_string (i);
        const char* role = i == 0 ? "master" : receiving.contains (i) ? "submix" : "regular";
        XmlNode node { "Channel", { { "id", insertId (static_cast<std::int64_t> (i)) }, { "name", std::move (name) }, { "role", role } }, {}, {} };
        if (const auto target = singleRoute (gathered, i))
            node.attributes.emplace_back ("destination", insertId (static_cast<std::int64_t> (*target)));
        // Insert pan runs from -6400 to 6400, unlike channel pan, and is shifted first: -6400
        // gives 0, 0 gives 0.5 and 6400 gives 1.
        if (insert.pan && ! insert.panAutomated && ! gathered.linksIncomplete)
            addLevel (node.children, "Pan", "normalized", plainNumberText ((*insert.pan + 6400) / 12800.0));
        if (insert.volume && ! insert.volumeAutomated && ! gathered.linksIncomplete)
            addLevel (node.children, "Volume", "linear", flVolumeText (*insert.volume));
        nodes.push_back (std::move (node));
    }
    return nodes;
}
} // namespace tonvik::flstudio
