/*
 * Writes a finished routing graph into the template's mixer events. The levels, routing and names
 * go in first, then the effects, and at the end the destinations without a mixer track are listed.
 * Both writing steps insert events into the same list, so positions found before an insertion hold
 * only for what lies in front of it. For that reason insertions run from back to front, and the
 * track starts are searched again for the effects.
 */
#include "Core/Encoders/FlStudio/FlStudioChannelLevels.h"
#include "Core/Encoders/FlStudio/FlStudioLimits.h"
#include "Core/Encoders/FlStudio/FlStudioMixerGraph.h"
#include "Core/Formats/FlStudio/FlEventKinds.h"

#include <algorithm>
#include <cmath>

namespace tonvikExport
{
namespace
{
using enum tonvik::flstudio::FlEventKind;

using tonvik::flstudio::faderParameter;
using tonvik::flstudio::insertParameterKind;
using tonvik::flstudio::mixerParameterRecordSize;
using tonvik::flstudio::panParameter;

/** The master and the 16 mixer tracks the export may use. */
constexpr std::size_t neededMixerTracks = flMixerTracks + 1;

constexpr const char* volumeLimited = "Volume was limited to what FL Studio can hold";

// The events of one effect, held back until all positions are known; `position` is the index of
// the slot event they go in front of.
struct Place
{
    std::size_t position = 0;
    std::vector<FlEvent> events;
    bool isAudioUnit = false;
};

// Entry 0 is the master and entry k is mixer track k, so node i is found at entry i + 1.
std::vector<std::size_t> mixerTrackStarts (const std::vector<FlEvent>& events)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].id == insertStart)
            starts.push_back (i);
    return starts;
}

/** Writes the value into the first parameter record of the mixer track, when there is one. */
void setParameter (std::vector<std::uint8_t>& table, std::size_t mixerTrack, std::uint8_t parameter, std::int32_t value)
{
    // Mixer track 3 gives 0x7000 + 192 = 0x70C0, stored low byte first as C0 70. The loop bound
    // skips an incomplete record at the end of the table.
    const auto target = static_cast<std::uint32_t> (0x7000 + 64 * mixerTrack);
    for (std::size_t at = 0; at + mixerParameterRecordSize <= table.size(); at += mixerParameterRecordSize)
    {
        auto* record = table.data() + at;
        if (record[4] != parameter || record[5] != insertParameterKind || static_cast<std::uint32_t> (record[6] | (record[7] << 8)) != (target & 0xFFFF))
            continue;
        // Stored low byte first. The unsigned cast keeps the two's complement bits of a negative
        // pan: -6400 becomes 00 E7 FF FF.
        for (std::size_t i = 0; i < 4; ++i)
            record[8 + i] = static_cast<std::uint8_t> (static_cast<std::uint32_t> (value) >> (8 * i));
        return;
    }
}

// A missing, negative or NaN volume and a missing or out-of-range pan leave the template's value
// as it is. A volume above the fader's limit is written limited and listed under the node's name.
void writeLevels (std::vector<std::uint8_t>& table, std::size_t mixerTrack, const FlMixerNode& node, FlWriteResult& result)
{
    if (node.volume && *node.volume >= 0)
    {
        bool limited = false;
        setParameter (table, mixerTrack, faderParameter, flVolumeRaw (*node.volume, flMixerVolumeLimit, limited));
        if (limited)
            omit (result.omitted, node.name, volumeLimited);
    }
    // Pan 0 gives -6400, 0.25 gives 3200 - 6400 = -3200, 0.5 gives 0 and 1 gives 6400.
    if (node.pan && *node.pan >= 0 && *node.pan <= 1)
        setParameter (table, mixerTrack, panParameter, static_cast<std::int32_t> (std::round (*node.pan * 12800)) - 6400);
}

// Destination 0, the master, gives the single byte 1; destination 3 gives 0, 0, 0, 1. The
// destination must not be negative.
std::vector<std::uint8_t> routingTo (std::int32_t destination)
{
    std::vector<std::uint8_t> payload (static_cast<std::size_t> (destination) + 1, 0);
    payload.back() = 1;
    return payload;
}

/** Levels, routing and names of the master and the nodes' mixer tracks. */
void writeMixer (FlMixerGraph& graph, std::vector<FlEvent>& events, FlWriteResult& result)
{
    const auto starts = mixerTrackStarts (events);
    const auto table = std::find_if (events.begin(), events.end(), [] (const FlEvent& e) { return e.id == mixerParameters; });
    // A template with too few mixer tracks or no parameter table is left untouched, which also
    // makes starts[i + 1] below valid for every node written.
    if (starts.size() < neededMixerTracks || table == events.end())
        return;
    auto& parameters = table->payload;

    writeLevels (parameters, 0, graph.master, result);
    std::vector<std::pair<std::size_t, FlEvent>> names;
    for (std::size_t i = 0; i < graph.nodes.size() && i < static_cast<std::size_t> (flMixerTracks); ++i)
    {
        const auto& node = graph.nodes[i];
        const auto start = starts[i + 1];
        std::int32_t destination = 0;
        // A target without a mixer track is replaced by the master, the default destination of 0,
        // and is listed later.
        if (node.target >= flMixerTracks)
            graph.unplaced.insert (node.target);
        else if (node.target >= 0)
            destination = node.target + 1;
        for (auto r = start; r < events.size(); ++r)
            if (events[r].id == insertRouting)
            {
                events[r].payload = routingTo (destination);
                // The payload's length depends on the destination, so size bytes kept from the
                // template need not fit any more.
                events[r].sizeBytes.clear();
                break;
            }
        writeLevels (parameters, i + 1, node, result);
        if (! node.name.empty())
        {
            std::vector<std::uint8_t> name;
            appendFlUtf16 (name, node.name);
            // Goes right in front of the event that opens the mixer track. The starts were taken
            // from the unchanged list, so the names are inserted from the last to the first.
            names.emplace_back (start, makeFlBlobEvent (insertName, std::move (name)));
        }
    }
    // The parameter table is read through a reference into the list, so names go in only now.
    for (auto k = names.size(); k-- > 0;)
        events.insert (events.begin() + static_cast<std::ptrdiff_t> (names[k].first), std::move (names[k].second));
}

/** The effects in their slots, right before the slot events they fill. */
void placeEffects (const Plan& plan, const FlMixerGraph& graph, const std::vector<FlEffect>& effects, std::vector<FlEvent>& events,
                   FlWriteResult& result)
{
    // The names inserted by writeMixer have shifted the starts, so they have to be found anew.
    const auto starts = mixerTrackStarts (events);
    std::vector<Place> places;
    for (const auto& effect : effects)
    {
        const auto node = graph.nodeOfTrack (static_cast<std::size_t> (effect.trackIndex));
        std::optional<std::size_t> position;
        if (node >= 0 && node < flMixerTracks && starts.size() >= neededMixerTracks)
        {
            const auto begin = starts[static_cast<std::size_t> (node) + 1];
            // The search stops where the next mixer track opens, or at the end of the list for the
            // last one. Otherwise a slot missing here would be found in a later track.
            const auto end = static_cast<std::size_t> (node) + 2 < starts.size() ? starts[static_cast<std::size_t> (node) + 2]
                                                                                    : events.size();
            const std::vector<std::uint8_t> slot { static_cast<std::uint8_t> (effect.slot), 0 };
            for (auto i = begin; i < end && ! position; ++i)
                if (events[i].id == slotIndex && events[i].payload == slot)
                    position = i;
        }
        // Reached when the track's node lies beyond the sixteenth, or when the template lacks the
        // mixer tracks or this slot event. Each accepted effect is thus counted once, as left out
        // here or as carried below.
        if (! position)
        {
            ++result.pluginsLeftOut;
            omit (result.omitted, plan.tracks[static_cast<std::size_t> (effect.trackIndex)].name,
                  "FL Studio export: no free mixer track for the effect");
            continue;
        }
        places.push_back ({ *position, makeFlEffectEvents (node + 1, effect.slot, effect.state), effect.isAudioUnit });
        ++result.pluginsCarried;
    }

    // Inserting at the highest position first keeps the lower positions valid. With places at 40
    // and 90, filling 90 first leaves 40 where it was.
    std::sort (places.begin(), places.end(), [] (const Place& a, const Place& b) { return a.position > b.position; });
    bool audioUnit = false;
    for (auto& place : places)
    {
        events.insert (events.begin() + static_cast<std::ptrdiff_t> (place.position), std::make_move_iterator (place.events.begin()),
                       std::make_move_iterator (place.events.end()));
        audioUnit = audioUnit || place.isAudioUnit;
    }
    auto& notices = result.notices;
    // However many Audio Units are placed, the notice appears once, even if it was already in the
    // list.
    if (audioUnit && std::find (notices.begin(), notices.end(), flAudioUnitNotice) == notices.end())
        notices.push_back (flAudioUnitNotice);
}
} // namespace

void writeFlMixerTracks (const Plan& plan, FlMixerGraph& graph, const std::vector<FlEffect>& effects,
                         std::vector<FlEvent>& templateEvents, FlWriteResult& result)
{
    // Levels and routing come first because this step can still add unplaced targets, which the
    // loop at the end reports. The set names each such node once, however many sources send into
    // it.
    writeMixer (graph, templateEvents, result);
    placeEffects (plan, graph, effects, templateEvents, result);
    for (const auto node : graph.unplaced)
        omit (result.omitted, graph.nodes[static_cast<std::size_t> (node)].name,
              "Mixer routing was not written because FL Studio has only 16 mixer tracks here");
}
} // namespace tonvikExport
