#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/** Which plan tracks can be written as groups, and how REAPER routes each track's output.
    Pure functions of their arguments. */
namespace tonvikExport
{
/** The groups of a list of plan tracks; every list is sized or indexed by track position. */
struct TrackGroups
{
    /** Per track: index of its group track, -1 at top level. */
    std::vector<std::int32_t> parentIndex;

    /** Per track: it is a valid group track. */
    std::vector<bool> isGroup;

    /** Tracks whose parent names no track of the plan, or the track itself. Writers report
        "Track was not grouped because its parent is missing or invalid". */
    std::vector<std::size_t> orphans;

    /** Tracks with children that cannot be written as groups: their descendants do not follow
        them as one unbroken block. Writers report "Group track was written without grouping
        because its children are not contiguous". */
    std::vector<std::size_t> brokenGroups;

    bool operator== (const TrackGroups&) const = default;
};

/** One track as the REAPER routing sees it. */
struct RoutingInput
{
    /** The track's DAW id. */
    std::string id;

    /** The DAW id its output goes to; may be empty. */
    std::string destination;

    /** Index of its group track in the same list, -1 at top level. */
    std::int32_t parentIndex = -1;

    bool operator== (const RoutingInput&) const = default;
};

/** What becomes of a track's main send to its parent or the master. */
enum class MainSend : std::int32_t
{
    /** The writer keeps its default. */
    untouched = 0,

    /** The main send stays on. */
    on = 1,

    /** Switched off because another track receives the output. */
    off = 2,
};

struct Routing
{
    /** One per routing input. */
    std::vector<MainSend> mainSend;

    /** One per routing input: the inputs it receives from, in input order. */
    std::vector<std::vector<std::size_t>> receives;

    bool operator== (const Routing&) const = default;
};

/** The groups the tracks' parent ids can be written as: a group's descendants must follow
    it as one unbroken block. */
TrackGroups groupTracks (const std::vector<Track>& tracks);

/** Main sends and receives from the inputs' destinations. A top-level input sending to one of
    `masterIds` keeps its main send on; one sending to another input is received there and its
    main send goes off, unless that input is its own group; routing loops change nothing. */
Routing reaperRouting (const std::vector<RoutingInput>& inputs, const std::vector<std::string>& masterIds);
} // namespace tonvikExport
