#pragma once

#include "Core/Formats/Reason/ReasonDocument.h"

#include <cstdint>
#include <map>
#include <vector>

/*  The rack of a song as the level and device readers look at it: its devices (DEVI chunks
    with a description) and its cables (CNCT chunks), with the cables indexed by the devices at
    either end so that following a chain or finding a channel's inputs does not walk them all. */
namespace tonvik::reason
{
struct RackDevice
{
    /** 4 bytes at offset 6 of the description. */
    std::uint32_t id = 0;

    /** The DEVI chunk. */
    std::uint64_t place = 0;

    /** The description names a main mixer's mix or disk channel anywhere in it. */
    bool mixChannel = false;
    bool diskChannel = false;
};

/** One cable: CNCT payload offsets 6, 10, 14 and 18. */
struct Cable
{
    std::uint32_t toDevice = 0;
    std::uint32_t toSocket = 0;
    std::uint32_t fromDevice = 0;
    std::uint32_t fromSocket = 0;
};

struct Rack
{
    /** Devices whose description has at least 10 bytes, in chunk order. */
    std::vector<RackDevice> devices;

    /** Cables of at least 26 bytes, in chunk order. */
    std::vector<Cable> cables;

    /** Positions in `cables`, in chunk order, by the sending and by the receiving device. */
    std::map<std::uint32_t, std::vector<std::size_t>> cablesFrom;
    std::map<std::uint32_t, std::vector<std::size_t>> cablesTo;

    /** Positions in `devices` by device id, in chunk order. */
    std::map<std::uint32_t, std::vector<std::size_t>> devicesById;

    /** The cables sent from / received by a device; empty when there are none. */
    const std::vector<std::size_t>& from (std::uint32_t device) const;
    const std::vector<std::size_t>& to (std::uint32_t device) const;
};

/** Reads the rack of a song in one pass over its chunks. */
Rack readRack (const ReasonDocument& document);
} // namespace tonvik::reason
