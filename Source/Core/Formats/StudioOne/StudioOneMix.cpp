/*
 * Collects the mixer's channels by uid and answers which volume, pan and destination stand for a
 * given channel. collectMixChannels and readMixExtras both write into the same StudioOneMix and
 * have to run before the query functions. Without the extras, a music track would not resolve to
 * its instrument's channel, and automated levels would be reported as fixed ones. The queries
 * share one resolution step, so levels and destination come from the same channel.
 */
#include "Core/Formats/StudioOne/StudioOneMix.h"

#include "Core/Formats/StudioOne/StudioOneXml.h"

#include <array>
#include <cmath>
#include <string_view>

namespace tonvik::studioone_internal
{
namespace
{
constexpr std::array<std::string_view, 6> channelKinds { "MusicTrackChannel", "AudioTrackChannel", "AudioSynthChannel",
                                                         "AudioGroupChannel", "AudioEffectChannel", "AudioOutputChannel" };

// The fader's top, +10 dB as a linear gain.
constexpr double maxGain = 3.1623;

std::optional<std::int64_t> attrInteger (const XmlNode& element, std::string_view name)
{
    const auto* text = element.findAttribute (name);
    return text != nullptr ? readIntegerText (*text) : std::nullopt;
}

// A channel without a uid is dropped, since nothing could refer to it.
void readChannel (const XmlNode& element, StudioOneMix& mix)
{
    const auto* uid = childUid (element, "uniqueID");
    if (uid == nullptr || uid->empty())
        return;
    MixChannel channel;
    channel.kind = element.name;
    channel.gain = attrDouble (element, "gain");
    channel.label = attrText (element, "label");
    if (const auto* destination = findChildByXid (element, "destination"); destination != nullptr && destination->name == "Connection")
    {
        constexpr std::string_view input = "/Input";
        const auto objectId = attrText (*destination, "objectID");
        // Only a connection ending in "/Input" counts: "abc/Input" gives "abc", while "/Input"
        // alone or another port leaves the destination empty.
        if (objectId.size() > input.size() && objectId.compare (objectId.size() - input.size(), input.size(), input) == 0)
            channel.destination = objectId.substr (0, objectId.size() - input.size());
    }
    if (const auto* output = findChildByXid (element, "instrumentOut"))
        if (const auto* objectId = output->findAttribute ("objectID"))
            channel.instrumentOut = objectId->substr (0, objectId->find ('/'));
    if (const auto* panner = findChildByXid (element, "Panner"))
        channel.panner = Panner { attrDouble (*panner, "panX1"), attrDouble (*panner, "panX2"), attrDouble (*panner, "panWidth"),
                                  attrInteger (*panner, "panMode"), attrInteger (*panner, "stereoMode") };
    // The first channel with a uid stays and is marked as duplicate when another follows. The
    // order list therefore holds each uid once.
    if (const auto [at, added] = mix.channels.emplace (*uid, std::move (channel)); added)
        mix.order.push_back (*uid);
    else
        at->second.duplicate = true;
}

// The collected pointers lead into the caller's tree, which has to outlive the list.
void collectSynthGroups (const XmlNode& element, std::vector<const XmlNode*>& groups)
{
    if (const auto* group = findChildByXid (element, "synthChannels"))
        groups.push_back (group);
    for (const auto& child : element.children)
        collectSynthGroups (child, groups);
}

// A duplicated uid is treated like an unknown one, because it does not tell which channel is
// meant.
const MixChannel* knownChannel (const StudioOneMix& mix, const std::string& uid)
{
    const auto found = mix.channels.find (uid);
    return found == mix.channels.end() || found->second.duplicate ? nullptr : &found->second;
}

/** The channel whose levels stand for `uid`, with the uid it is known by: a music track plays
    through its instrument's channel when that instrument has a single output. */
std::optional<std::pair<const MixChannel*, std::string>> effectiveChannel (const StudioOneMix& mix, const std::string& uid)
{
    const auto* channel = knownChannel (mix, uid);
    if (channel == nullptr)
        return std::nullopt;
    if (channel->kind == "AudioTrackChannel" || channel->kind == "AudioGroupChannel" || channel->kind == "AudioEffectChannel"
        || channel->kind == "AudioOutputChannel")
        return std::make_pair (channel, uid);
    // An instrument channel asked for directly gives nothing; it is reached only through the music
    // track that plays into it.
    if (channel->kind != "MusicTrackChannel" || channel->instrumentOut.empty())
        return std::nullopt;
    const auto* instrument = knownChannel (mix, channel->instrumentOut);
    const auto outputs = mix.synthChannelCounts.find (channel->instrumentOut);
    // With several outputs no single fader stands for the track, so only a count of exactly 1 is
    // accepted.
    if (instrument == nullptr || instrument->kind != "AudioSynthChannel" || outputs == mix.synthChannelCounts.end()
        || outputs->second != 1)
        return std::nullopt;
    return std::make_pair (instrument, channel->instrumentOut);
}
} // namespace

// Visits parents before children and adds to what mix already holds; the resulting order is the
// one collectMixerChannels emits.
void collectMixChannels (const XmlNode& documentElement, StudioOneMix& mix)
{
    for (const auto kind : channelKinds)
        if (documentElement.name == kind)
        {
            readChannel (documentElement, mix);
            break;
        }
    for (const auto& child : documentElement.children)
        collectMixChannels (child, mix);
}

void readMixExtras (const ZipArchiveReader& archive, const XmlNode& songDocumentElement, StudioOneMix& mix)
{
    const auto& directory = archive.directory();
    if (directory.find ("Devices/audiosynthfolder.xml") != nullptr)
        if (const auto synths = readEntryXml (archive, "Devices/audiosynthfolder.xml"))
        {
            std::vector<const XmlNode*> groups;
            collectSynthGroups (*synths, groups);
            // Each uid gets the size of its group, so three children give 3 for each. A uid seen
            // again is set to 2, which only has to differ from 1 to rule it out as a single
            // output.
            for (const auto* group : groups)
                for (const auto& child : group->children)
                    if (const auto* uid = child.findAttribute ("uid"))
                        if (const auto [at, added] = mix.synthChannelCounts.emplace (*uid, group->children.size()); ! added)
                            at->second = 2;
        }

    std::vector<const XmlNode*> regions;
    collectByName (songDocumentElement, "AutomationRegion", regions);
    constexpr std::string_view prefix = "param:///AudioMixer/";
    for (const auto* region : regions)
    {
        const auto identity = attrText (*region, "identity");
        if (identity.compare (0, prefix.size(), prefix) != 0)
            continue;
        const auto slash = identity.find ('/', prefix.size());
        if (slash == std::string::npos)
            continue;
        const auto uid = identity.substr (prefix.size(), slash - prefix.size());
        const std::string_view parameter = std::string_view (identity).substr (slash + 1);
        const bool volume = parameter == "volume";
        // 18 is the length of "Panner/AudioPanFX/", so any parameter below that path counts as
        // pan.
        const bool pan = parameter == "pan" || parameter == "Panner/panX1" || parameter.substr (0, 18) == "Panner/AudioPanFX/";
        if (! volume && ! pan)
            continue;
        const auto* points = findChildByXid (*region, "points");
        const auto* url = points != nullptr ? points->findAttribute ("url") : nullptr;
        // A region whose points entry is found to hold no events does not count as automation. A
        // region without a points url does.
        if (url != nullptr && entryHoldsNoEvents (archive, findMediaEntry (directory, *url)))
            continue;
        (volume ? mix.volumeAutomated : mix.panAutomated).insert (uid);
    }
}

std::pair<std::optional<double>, std::optional<double>> levelsOfChannel (const StudioOneMix& mix, const std::string& uid)
{
    const auto effective = effectiveChannel (mix, uid);
    if (! effective)
        return {};
    const auto& [channel, effectiveUid] = *effective;
    std::pair<std::optional<double>, std::optional<double>> levels;
    // Automation recorded under either uid, the track's or its instrument's, withholds the volume,
    // because a fixed value would misstate a moving fader. The gain has to lie between 0 and
    // maxGain, both included.
    if (mix.volumeAutomated.count (effectiveUid) == 0 && mix.volumeAutomated.count (uid) == 0 && channel->gain
        && std::isfinite (*channel->gain) && *channel->gain >= 0 && *channel->gain <= maxGain)
        levels.first = channel->gain;
    if (mix.panAutomated.count (effectiveUid) == 0 && mix.panAutomated.count (uid) == 0 && channel->panner)
    {
        const auto& p = *channel->panner;
        const bool placed = p.panX1 && *p.panX1 >= 0 && *p.panX1 <= 1 && p.panMode && (*p.panMode == 1 || *p.panMode == 2);
        // With stereoMode 1, panX1 describes the position alone only if panX2 is 0 and panWidth is
        // 1. With any other mode, or none, those two are not checked.
        const bool stereoPlain = ! (p.stereoMode && *p.stereoMode == 1) || (p.panX2 && *p.panX2 == 0 && p.panWidth && *p.panWidth == 1);
        // The stored axis is mirrored: 0.25 becomes 0.75, and the centre 0.5 stays.
        if (placed && stereoPlain)
            levels.second = 1 - *p.panX1;
    }
    return levels;
}

// For a music track this is where its instrument's channel leads, not the track's own connection.
// Empty when the channel cannot be resolved.
std::string destinationOfChannel (const StudioOneMix& mix, const std::string& uid)
{
    const auto effective = effectiveChannel (mix, uid);
    return effective ? effective->first->destination : std::string();
}

void collectMixerChannels (const StudioOneMix& mix, const std::set<std::string>& folderChannels, std::vector<StudioOneChannel>& channels)
{
    for (const auto& uid : mix.order)
    {
        const auto& channel = mix.channels.at (uid);
        std::string role;
        if (channel.kind == "AudioGroupChannel")
            role = "submix";
        else if (channel.kind == "AudioEffectChannel")
            role = "effect";
        else if (channel.kind == "AudioOutputChannel")
            role = "master";
        // Track and instrument channels have no role and drop out here, as do channels already
        // represented by a folder, which would otherwise appear twice.
        if (role.empty() || channel.duplicate || folderChannels.count (uid) > 0)
            continue;
        // These three kinds resolve to themselves, so the levels and destination are the channel's
        // own.
        const auto [volume, pan] = levelsOfChannel (mix, uid);
        channels.push_back ({ uid, channel.label, role, destinationOfChannel (mix, uid), volume, pan });
    }
}
} // namespace tonvik::studioone_internal
