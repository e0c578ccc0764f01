#pragma once

#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/** One instrument or audio effect of one stored project; texts are UTF-8 bytes, NULL reads
    as empty. */
struct DnaDeviceRow
{
    std::int64_t projectId = 0;

    /** "instrument" or "audioFX". */
    std::string role;
    std::string pluginId;
    std::string nameKey;
    std::string name;

    /** "builtin" marks a device built into the DAW. */
    std::string format;
    std::string vendor;

    /** The project's DAW key. */
    std::string sourceFormat;

    bool operator== (const DnaDeviceRow&) const = default;
};

/** Replaces `rows` by every instrument and audio effect of the library, by project and then
    device position. Asks `cancelled` before each row and returns "" at once when it answers
    true, keeping the rows read so far (the caller tells a cancel from success). Otherwise
    "" at the end, the connection's error when the statement cannot be prepared, or the step
    error with the rows read before. */
juce::String readDnaDevices (TonvikDatabase& database, std::vector<DnaDeviceRow>& rows, const std::function<bool()>& cancelled);
