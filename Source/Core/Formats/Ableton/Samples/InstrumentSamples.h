#pragma once

#include "Core/Formats/Ableton/AbletonConversion.h"

#include <string>

namespace tonvik
{
/** Collects the sample parts of every Simpler, Sampler and Drum Rack pad on the MIDI tracks
    (racks opened at any depth) into the conversion's instrument references and instrument
    samples, one to one and in chain order; both lists are replaced. Appends a finding when a
    slicing Simpler's parts got no keys. Never fails. */
void readAbletonInstruments (const XmlNode& root, const std::string& setPath, AbletonConversion& conversion);
} // namespace tonvik
