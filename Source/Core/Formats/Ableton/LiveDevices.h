#pragma once

#include "Core/Formats/Ableton/AbletonConversion.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::ableton
{
/** One device found on a track, in the order Live runs them. */
struct ChainDevice
{
    /** The device's element, borrowed from the set's tree; its name is the device class. */
    const XmlNode* device = nullptr;

    /** Number among the track's devices, from 0; racks take none. */
    std::int32_t slot = 0;

    /** The rack branches around the device ("Instrument Rack: Bass > Audio Effect Rack: Dry"). */
    std::string container;

    /** True when any rack around the device is switched off. */
    bool switchedOff = false;
};

/** The "Devices" element of a device chain, or else the first one among the chain's children
    (a drum pad's chain wraps its devices once more); null when neither has one. */
const XmlNode* chainDevices (const XmlNode* chain);

/** The "Devices" element of a track's device chain ("MasterChain" on Live 8's main track), or null. */
const XmlNode* trackDevices (const XmlNode& track);

/** A device's own switch: the Value of "Manual" in its "On" child, exactly "true" or "false";
    nothing for any other text or when either is missing. */
std::optional<bool> deviceSwitch (const XmlNode& device);

/** Every device under a "Devices" element (null gives none), rack contents opened, with slots
    counted from 0. MIDI effect racks are listed as one device. */
std::vector<ChainDevice> walkDevices (const XmlNode* devices);
} // namespace tonvik::ableton

namespace tonvik
{
/** Appends one record per named device of every known track and the main track to the
    conversion's devices: tracks in document order, each in chain order, the main track last. */
void readAbletonDevices (const XmlNode& root, AbletonConversion& conversion);
} // namespace tonvik
