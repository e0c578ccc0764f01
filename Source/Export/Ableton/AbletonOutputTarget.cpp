/*
 * Routes the output of written tracks to the audio input of the track their plan destination
 * names. Tracks whose destination is their own group or the main track keep the routing they have.
 * For the rest, the target is looked up by id, groups and feedback loops are refused, and the
 * source's elements get a routing text built from the target's "Id" attribute. Those ids must
 * therefore be final before this runs.
 */
#include "Export/Ableton/AbletonOutputTarget.h"

#include "Export/Ableton/AbletonSetXml.h"

using abletonXml::childPath;
using abletonXml::setValue;

namespace
{
constexpr const char* mainTrackKey = "als_main_track";

/** The first track other than `except` with this key; -1 for none. */
std::ptrdiff_t trackWithKey (const tonvikExport::Plan& plan, const std::string& key, std::ptrdiff_t except)
{
    for (std::size_t j = 0; j < plan.tracks.size(); ++j)
        if (static_cast<std::ptrdiff_t> (j) != except && plan.tracks[j].id == key)
            return static_cast<std::ptrdiff_t> (j);

    return -1;
}

/** Whether following outputs from `start` comes back to `track`, in at most one step per track. */
bool formsLoop (const tonvikExport::Plan& plan, std::size_t start, std::size_t track)
{
    // The step limit ends a walk caught in a circle that misses `track`: with A to B, B to C and C
    // to B, a walk from B for A goes round three times and gives false.
    auto at = start;

    for (std::size_t step = 0; step < plan.tracks.size(); ++step)
    {
        const auto& output = plan.tracks[at].destination;

        if (output.empty())
            return false;

        const auto next = trackWithKey (plan, output, -1);

        if (next < 0)
            return false;

        if (static_cast<std::size_t> (next) == track)
            return true;

        at = static_cast<std::size_t> (next);
    }

    return false;
}

/** The audio track written for plan track `j`; null when it has none or cannot take input. */
juce::XmlElement* inputTrackFor (const tonvikExport::Plan& plan, const tonvikExport::TrackGroups& groups,
                                 const std::vector<std::vector<juce::XmlElement*>>& elementsPerTrack, std::size_t i, std::size_t j)
{
    // Called with the target as start: if its own outputs lead back to `i`, routing `i` into it
    // would close the circle.
    if (groups.isGroup[j] || formsLoop (plan, j, i))
        return nullptr;

    for (auto* element : elementsPerTrack[j])
        if (element->hasTagName ("AudioTrack"))
            return element;

    return nullptr;
}
} // namespace

void writeAbletonOutputTargets (const tonvikExport::Plan& plan, const tonvikExport::TrackGroups& groups,
                                const std::vector<std::vector<juce::XmlElement*>>& elementsPerTrack, AbletonSetWriteResult& result)
{
    for (std::size_t i = 0; i < plan.tracks.size(); ++i)
    {
        const auto& track = plan.tracks[i];
        const auto& output = track.destination;

        if (output.empty() || elementsPerTrack[i].empty())
            continue;

        if (const auto parent = groups.parentIndex[i]; parent >= 0 && plan.tracks[static_cast<std::size_t> (parent)].id == output)
            continue;

        // Leaving out `i` keeps a track that names its own id from being routed into itself.
        const auto j = trackWithKey (plan, output, static_cast<std::ptrdiff_t> (i));

        if (j >= 0 && plan.tracks[static_cast<std::size_t> (j)].id == mainTrackKey)
            continue;

        auto* target = j >= 0 ? inputTrackFor (plan, groups, elementsPerTrack, i, static_cast<std::size_t> (j)) : nullptr;

        if (target == nullptr)
        {
            addOmitted (result, track.name,
                        TRANS ("Output target was not written because the target is not an audio track in the Live set or would form a loop")
                            .toStdString());
            continue;
        }

        const auto* name = childPath (target, "Name/EffectiveName");

        for (auto* element : elementsPerTrack[i])
        {
            auto* routing = childPath (element, "DeviceChain/AudioOutputRouting");
            // A target with Id 12 gives "AudioOut/Track.12/TrackIn".
            setValue (routing, "Target", "AudioOut/Track." + target->getStringAttribute ("Id") + "/TrackIn");
            setValue (routing, "UpperDisplayString", name != nullptr ? name->getStringAttribute ("Value") : juce::String());
            setValue (routing, "LowerDisplayString", "Track In");
        }
    }
}
