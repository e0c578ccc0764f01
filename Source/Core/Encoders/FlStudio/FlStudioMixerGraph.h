#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/FlStudio/FlStudioEvents.h"
#include "Core/Encoders/FlStudio/FlStudioMixerEffects.h"
#include "Core/Encoders/FlStudio/FlStudioWriteResult.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

/*  The mixer as the routing leaves it for the template's mixer tracks. The template mixer: each
    mixer track opens with an event 236 (the first is the master, then tracks 1, 2, ...), followed
    by ten slot events 98 (payload: slot, 0) and its routing event 235, whose payload is zeros
    ending in a 1 at the index of the destination mixer track. The first event 225 holds 12-byte
    parameter records:

        0   kept
        4   parameter: 192 volume, 193 pan
        5   31
        6   u16 0x7000 + 64 * mixer track
        8   i32 value: volume as the FL volume (12800 unity), pan -6400 to 6400 */
namespace tonvikExport
{
/** One mixer destination; node i becomes mixer track i + 1 when i is below 16. */
struct FlMixerNode
{
    std::string name;

    /** Linear gain, 1.0 unity. */
    std::optional<double> volume;

    /** 0 left, 0.5 centre, 1 right. */
    std::optional<double> pan;

    /** The node it sends to; -1 the master. */
    std::int32_t target = -1;

    /** Set while its own target is being worked out. */
    bool opening = false;
};

struct FlMixerGraph
{
    std::vector<FlMixerNode> nodes;

    /** "t" and a plan track index, or "c" and a plan channel's identifier. */
    std::unordered_map<std::string, std::int32_t> nodeOfKey;

    /** The master's name and levels; its target plays no part. */
    FlMixerNode master;

    /** Nodes that are a destination but have no mixer track. */
    std::set<std::int32_t> unplaced;

    /** The node of a plan track, -1 when it has none. */
    std::int32_t nodeOfTrack (std::size_t track) const;
};

/** Writes the master's and the first 16 nodes' levels, names and routing into the template's
    mixer and puts the effects into their tracks' slots; lists what cannot be placed. */
void writeFlMixerTracks (const Plan& plan, FlMixerGraph& graph, const std::vector<FlEffect>& effects,
                         std::vector<FlEvent>& templateEvents, FlWriteResult& result);
} // namespace tonvikExport
