/*
 * Reads volume, pan and bus routing from mixer and bus chunks and turns them into XML elements.
 * trackMixer locates the one chunk that both trackLevels and trackDestination read, and buses
 * collects the bus records. The list from buses should go to both busChannels and
 * trackDestination, because the two build the same "acid_bus_" ids and a destination has to name
 * an existing channel. Values that are out of range or ambiguous are left out instead of being
 * corrected.
 */
#include "Core/Formats/Acid/AcidLevels.h"

#include "Core/Formats/Acid/AcidReader.h"
#include "Core/Bytes/NumberText.h"

#include <cmath>
#include <cstring>
#include <map>

namespace tonvik::acid
{
namespace
{
// Lets stored floats be compared bit for bit, so a near match or a negative zero does not count as
// equal.
std::uint32_t bitsOf (float value)
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, 4);
    return bits;
}

// Accepts an envelope only if its fields match one of two fixed patterns exactly. The value at
// offset 8 picks the pattern: 1 expects -1, 1, 0 and 0 at offsets 12, 16, 20 and 40, and 0 expects
// 0, 2, 1 and 1 there.
bool isNeutralEnvelope (const AcidDocument& document, const AcidBlock& block)
{
    if (block.isList || block.id != names::envelope || block.dataSize != 80)
        return false;
    if (u32 (document, block, 0) != 80 || u32 (document, block, 24) != 1 || u64 (document, block, 32) != 0)
        return false;
    const auto at12 = u32 (document, block, 12), at16 = u32 (document, block, 16), at20 = u32 (document, block, 20),
               at40 = u32 (document, block, 40);
    switch (u32 (document, block, 8))
    {
        case 1: return at12 == bitsOf (-1.0f) && at16 == bitsOf (1.0f) && at20 == 0 && at40 == 0;
        case 0: return at12 == 0 && at16 == bitsOf (2.0f) && at20 == bitsOf (1.0f) && at40 == bitsOf (1.0f);
        default: return false;
    }
}

// Works as a list of permitted children: an id that is not named here makes trackLevels return
// nothing. An envelope list passes when it is empty or holds just heads and neutral envelopes.
bool allowsLevels (const AcidDocument& document, const AcidBlock& child)
{
    if (child.isList && child.id == names::envelopeList)
    {
        for (const auto index : child.children)
        {
            const auto& inner = document.blocks[index];
            if (! ((! inner.isList && inner.id == names::envelopeHead) || isNeutralEnvelope (document, inner)))
                return false;
        }
        return true;
    }
    return child.id == names::trackHead || child.id == names::mixerList || child.id == names::trackPaths
           || child.id == names::effectChain || child.id == names::trackExtra || child.id == names::acidMeta;
}

// Zero is allowed as silence. The lower bound is one step of the sixth decimal that sixDecimals
// writes, and 4 is about +12 dB.
bool usableVolume (double volume)
{
    return std::isfinite (volume) && (volume == 0 || (volume >= 0.000001 && volume <= 4));
}

bool usablePan (double pan)
{
    return std::isfinite (pan) && pan >= -1 && pan <= 1;
}

std::string sixDecimals (double value)
{
    return numberAttributeText (roundHalfAway (value * 1000000).value_or (0) / 1000000);
}

XmlNode volumeElement (double volume)
{
    return xmlElement ("Volume", { { "unit", "linear" }, { "value", sixDecimals (volume) } });
}

XmlNode panElement (double normalized)
{
    return xmlElement ("Pan", { { "unit", "normalized" }, { "value", sixDecimals (normalized) } });
}

// Takes the first two runs of at least two printable ASCII units and accepts them only if they are
// equal. A run counts once a non-printable unit ends it, so text that reaches the end of the data
// is ignored, as is a one-letter name.
std::optional<std::string> busName (const AcidDocument& document, const AcidBlock& block)
{
    std::vector<std::string> runs;
    std::string run;
    for (std::uint64_t at = 100; at + 2 <= block.dataSize && runs.size() < 2; at += 2)
    {
        const auto unit = u16 (document, block, at);
        if (unit >= 0x20 && unit <= 0x7e)
        {
            run += static_cast<char> (unit);
            continue;
        }
        if (run.size() >= 2)
            runs.push_back (run);
        run.clear();
    }
    if (runs.size() == 2 && runs[0] == runs[1])
        return runs[0];
    return std::nullopt;
}
} // namespace

std::optional<std::size_t> trackMixer (const AcidDocument& document, std::size_t track)
{
    const auto lists = descendants (document, track, names::mixerList);
    if (lists.size() != 1)
        return std::nullopt;
    const auto mixers = descendants (document, lists.front(), names::mixer);
    // 20 bytes cover the fields read later: the destination at 8, the volume at 12 and the pan at
    // 16.
    if (mixers.size() != 1 || document.blocks[mixers.front()].dataSize < 20)
        return std::nullopt;
    return mixers.front();
}

std::vector<XmlNode> trackLevels (const AcidDocument& document, std::size_t track)
{
    std::vector<XmlNode> levels;
    // This check comes first because a mixer value is reported only if no child of the track could
    // override it.
    for (const auto child : document.blocks[track].children)
        if (! allowsLevels (document, document.blocks[child]))
            return levels;
    const auto mixer = trackMixer (document, track);
    if (! mixer)
        return levels;
    const auto& block = document.blocks[*mixer];
    const double volume = f32 (document, block, 12), pan = f32 (document, block, 16);
    if (usableVolume (volume))
        levels.push_back (volumeElement (volume));
    if (usablePan (pan))
        levels.push_back (panElement ((pan + 1) * 0.5));
    return levels;
}

std::vector<Bus> buses (const AcidDocument& document)
{
    std::vector<Bus> all;
    std::map<std::uint32_t, int> counts;
    for (const auto top : document.topLevel)
    {
        if (document.blocks[top].id != names::busList)
            continue;
        for (const auto child : document.blocks[top].children)
        {
            const auto& block = document.blocks[child];
            // 100 bytes reach just past the pan at 96, the last fixed field. The name behind it is
            // optional.
            if (block.isList || block.id != names::bus || block.dataSize < 100 || u32 (document, block, 8) != 3)
                continue;
            Bus bus;
            bus.id = u32 (document, block, 16);
            ++counts[bus.id];
            bus.name = busName (document, block);
            if (const auto volume = f64 (document, block, 20); usableVolume (volume))
                bus.volume = volume;
            if (const double pan = f32 (document, block, 96); usablePan (pan))
                bus.pan = (pan + 1) * 0.5;
            all.push_back (std::move (bus));
        }
    }
    std::vector<Bus> kept;
    // Filtering waits until all records are counted, so every holder of a repeated id is dropped,
    // not just the later ones. Ids 1, 2, 2 and 0 leave only bus 1, since a track that sends to 2
    // could mean either record.
    for (auto& bus : all)
        if (bus.id != 0 && counts[bus.id] == 1)
            kept.push_back (std::move (bus));
    return kept;
}

std::vector<XmlNode> busChannels (const std::vector<Bus>& buses)
{
    std::vector<XmlNode> channels;
    for (const auto& bus : buses)
    {
        auto channel = xmlElement ("Channel", { { "id", "acid_bus_" + std::to_string (bus.id) }, { "role", "submix" } });
        if (bus.name)
            channel.attributes.emplace_back ("name", *bus.name);
        if (bus.volume)
            channel.children.push_back (volumeElement (*bus.volume));
        if (bus.pan)
            channel.children.push_back (panElement (*bus.pan));
        channels.push_back (std::move (channel));
    }
    return channels;
}

std::string trackDestination (const AcidDocument& document, std::size_t track, const std::vector<Bus>& buses)
{
    const auto mixer = trackMixer (document, track);
    if (! mixer)
        return {};
    const auto destination = u32 (document, document.blocks[*mixer], 8);
    // 0 means no bus here, in line with buses, which drops id 0.
    if (destination == 0)
        return {};
    for (const auto& bus : buses)
        if (bus.id == destination)
            return "acid_bus_" + std::to_string (bus.id);
    return {};
}
} // namespace tonvik::acid
