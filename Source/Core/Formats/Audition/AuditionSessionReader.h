#pragma once

#include "Core/Formats/Audition/AuditionSession.h"

#include <cstddef>
#include <cstdint>

namespace tonvik
{
/** Reads an Audition multitrack session in XML form (".sesx"): the sample rate, version, time
    format, tracks with their levels, routing, clips and effect racks, buses, the master, the
    source files and the raw XMP packet. A leading "<!DOCTYPE sesx>" is blanked before the XML
    reader sees it. Fails with notAuditionSession for a well-formed document of another root,
    else with auditionNotReadable for anything without a positive whole sample rate. `bytes`
    may be null only when `length` is 0. Pure; never throws on bad input. */
AuditionRead readAuditionSession (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik
