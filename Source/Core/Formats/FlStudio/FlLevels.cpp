/*
 * Walks the event list once with two pieces of running state, the current channel number and an
 * insert name waiting for its insert, and writes levels, routing and automation marks into the
 * gathered data. The channel entries must already be there, since the walk only counts channels
 * and fills in existing ones, while inserts are appended as they start. Mixer parameters and
 * automation links are set aside until the walk ends, because both are resolved against the final
 * list of inserts. The parameters go first, as they yield the base from which the links' insert
 * targets are counted.
 */
#include "Core/Formats/FlStudio/FlLevels.h"

#include "Core/Formats/FlStudio/FlEventKinds.h"
#include "Core/Formats/FlStudio/FlFields.h"
#include "Core/Formats/FlStudio/FlVersionRules.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace tonvik::flstudio
{
namespace
{
constexpr std::int32_t projectTarget = 16384;
constexpr std::uint8_t tempoParameter = 5;

/** The insert a parameter target names, counted from the base; none for any other target. */
std::optional<std::size_t> insertOf (std::int64_t target, std::optional<std::int64_t> base, std::size_t inserts)
{
    // With base 8192, target 8320 is 128 past it and gives insert 2, while 8321 is no multiple of
    // 64 and gives none. Without a base no target can be resolved.
    if (! base || target < *base || (target - *base) % 64 != 0)
        return std::nullopt;
    const auto index = static_cast<std::size_t> ((target - *base) / 64);
    return index < inserts ? std::optional<std::size_t> (index) : std::nullopt;
}

/** Sends to the four inserts above the first hundred from every insert alike are how the
    mixer stores nothing in particular, not routing the user made. */
void dropDefaultSends (std::vector<FlInsert>& inserts)
{
    // A mixer this small has no insert above number 99 but the hundredth at most, and the loop
    // below needs inserts 1 to 99 to exist.
    if (inserts.size() <= 100)
        return;
    const auto routesToAll = [] (const FlInsert& insert)
    {
        const auto& routes = insert.routes;
        constexpr std::array targets { 100, 101, 102, 103 };
        return std::all_of (targets.begin(), targets.end(), [&] (int target)
                            { return std::find (routes.begin(), routes.end(), target) != routes.end(); });
    };
    // One insert among 1 to 99 that lacks any of the four targets shows real routing, so then
    // nothing is removed. Insert 0 is neither tested nor changed.
    for (std::size_t i = 1; i <= 99; ++i)
        if (! routesToAll (inserts[i]))
            return;
    for (std::size_t i = 1; i < inserts.size(); ++i)
        std::erase_if (inserts[i].routes, [] (std::int32_t target) { return target >= 100 && target <= 103; });
}

/** An automation channel named like "Insert 3 - Volume" moves that insert's level. */
void markNamedAutomation (const FlChannel& channel, std::vector<FlInsert>& inserts)
{
    constexpr std::string_view prefix = "Insert ";
    std::string_view name = channel.name;
    if (channel.type != automationChannelType || ! name.starts_with (prefix))
        return;
    name.remove_prefix (prefix.size());
    // Digits are taken only while the number stays at 999 or below, so it cannot overflow. "Insert
    // 1234 - Volume" stops at 123 and leaves "4 - Volume", which matches neither ending and marks
    // nothing.
    std::size_t number = 0, digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9'
           && number * 10 + static_cast<std::size_t> (name[digits] - '0') <= 999)
        number = number * 10 + static_cast<std::size_t> (name[digits++] - '0');
    if (digits == 0 || number >= inserts.size())
        return;
    name.remove_prefix (digits);
    if (name.starts_with (" - Volume"))
        inserts[number].volumeAutomated = true;
    else if (name.starts_with (" - Panning"))
        inserts[number].panAutomated = true;
}
} // namespace

void gatherFlLevels (const FlDocument& document, const std::uint8_t* bytes, std::size_t length, FlGathered& gathered)
{
    const bool ascii = flTextIsAscii (document.version);
    auto& channels = gathered.channels;
    auto& inserts = gathered.inserts;
    std::vector<bool> levelsSet (channels.size()), insertSet (channels.size()), oldInsertSeen (channels.size());

    // -1 means that no channel is open, both before the first channel and once the inserts begin.
    std::int64_t channel = -1;
    std::string pendingName;
    // The number of inserts there were when routing was last accepted.
    std::size_t routed = 0;
    std::int64_t automationChannels = 0, unreadableLinks = 0;
    const FlEvent* parameters = nullptr;
    std::vector<const FlEvent*> links;

    for (const auto& event : document.events)
    {
        // Written as a subtraction so that a huge size cannot wrap round. The parameters and links
        // kept for later have passed this test, so they are read below without another.
        if (event.offset > length || event.size > length - event.offset)
            continue;
        const auto* data = bytes + event.offset;
        const auto size = static_cast<std::size_t> (event.size);
        const bool inChannel = channel >= 0 && static_cast<std::size_t> (channel) < channels.size();
        // Meaningless while no channel is open; each use of it stands behind `inChannel`.
        const auto k = static_cast<std::size_t> (channel);

        switch (event.id)
        {
            case newChannel: ++channel; break;
            case insertStart:
                channel = -1;
                // The name event comes before the insert it belongs to, so the pending name is
                // used up here and cleared for the next insert.
                inserts.push_back ({ std::move (pendingName), {}, {}, {}, false, false });
                pendingName.clear();
                break;
            case channelTypeEvent:
                if (channel >= 0 && event.value == automationChannelType)
                    ++automationChannels;
                break;
            case insertName:
            {
                std::string error;
                pendingName = readName (data, size, ascii, error);
                break;
            }
            case insertRouting:
                // Routing belongs to the one insert that came since the last routing.
                if (inserts.size() == routed + 1)
                {
                    for (std::size_t target = 0; target < size; ++target)
                        if (data[target] != 0)
                            inserts.back().routes.push_back (static_cast<std::int32_t> (target));
                    routed = inserts.size();
                }
                break;
            case mixerParameters:
                if (parameters == nullptr)
                    parameters = &event;
                break;
            case automationLink:
                if (size == 20)
                    links.push_back (&event);
                else
                    ++unreadableLinks;
                break;
            case channelLevels:
                // The first event of the right size settles the channel's levels, even when a
                // value above 12800 is left unset.
                if (inChannel && size == 24 && ! levelsSet[k])
                {
                    levelsSet[k] = true;
                    if (const auto pan = readLittle (data, 4); pan <= 12800)
                        channels[k].pan = pan;
                    if (const auto volume = readLittle (data + 4, 4); volume <= 12800)
                        channels[k].volume = volume;
                }
                break;
            case channelInsert:
                // The two-byte insert number wins over the one-byte number in whichever order they
                // come; among several two-byte ones the first counts.
                if (inChannel && size == 2 && ! insertSet[k])
                {
                    insertSet[k] = true;
                    channels[k].insert = event.value;
                }
                break;
            case channelInsertByte:
                if (inChannel && size == 1 && ! oldInsertSeen[k] && ! insertSet[k])
                    channels[k].insert = event.value;
                if (inChannel)
                    oldInsertSeen[k] = true;
                break;
            default: break;
        }
    }

    // An insert without its own routing makes the numbering doubtful, so all inserts are dropped
    // rather than given another insert's values.
    if (routed != inserts.size())
        inserts.clear();
    dropDefaultSends (inserts);

    std::optional<std::int64_t> base;
    if (parameters != nullptr)
    {
        const auto* data = bytes + parameters->offset;
        const auto records = static_cast<std::size_t> (parameters->size) / mixerParameterRecordSize;
        // The first fader record with one of the two known targets fixes the base; fader records
        // with other targets are passed over.
        for (std::size_t i = 0; i < records && ! base; ++i)
            if (data[i * mixerParameterRecordSize + 4] == faderParameter)
                if (const auto target = readLittle (data + i * mixerParameterRecordSize + 6, 2); target == 8192 || target == 28672)
                    base = target;
        // Values out of range are skipped, and of several good ones for the same insert the last
        // stays. The cast to a signed number lets pan go below zero.
        for (std::size_t i = 0; i < records && base; ++i)
        {
            const auto* record = data + i * mixerParameterRecordSize;
            const auto insert = insertOf (readLittle (record + 6, 2), base, inserts.size());
            const auto value = static_cast<std::int32_t> (readLittle (record + 8, 4));
            if (! insert)
                continue;
            if (record[4] == faderParameter && value >= 0 && value <= 16000)
                inserts[*insert].volume = value;
            else if (record[4] == panParameter && value >= -6400 && value <= 6400)
                inserts[*insert].pan = value;
        }
    }

    for (const auto* link : links)
    {
        const auto* data = bytes + link->offset;
        const auto target = static_cast<std::int32_t> (readLittle (data + 10, 2));
        if (target == projectTarget && data[8] == tempoParameter)
        {
            ++gathered.tempoLinks;
            continue;
        }
        // Targets below the lower of the two bases are channel numbers, so they never reach the
        // insert lookup.
        if (target <= 8191)
        {
            gathered.channelLinkTargets.push_back (target);
            continue;
        }
        const auto insert = insertOf (target, base, inserts.size());
        if (! insert || data[9] != insertParameterKind)
            continue;
        if (data[8] == faderParameter)
            inserts[*insert].volumeAutomated = true;
        else if (data[8] == panParameter)
            inserts[*insert].panAutomated = true;
    }

    // Runs after the inserts are final, because the number in a channel's name is checked against
    // their count.
    for (const auto& channel : channels)
        markNamedAutomation (channel, inserts);

    // Every channel is looked up here, so a damaged file with many of both stays quick.
    auto& targets = gathered.channelLinkTargets;
    std::sort (targets.begin(), targets.end());
    targets.erase (std::unique (targets.begin(), targets.end()), targets.end());

    // Three automation channels with two readable links mean that one link is unknown. It could
    // move any level, so the mixer output then leaves out all of them.
    gathered.linksIncomplete = unreadableLinks > 0 || static_cast<std::int64_t> (links.size()) < automationChannels;
}
} // namespace tonvik::flstudio
