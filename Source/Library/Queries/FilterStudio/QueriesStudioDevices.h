#pragma once

#include "Core/Music/ProjectDevice.h"
#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <vector>

namespace TonvikStudioQueries
{
/** One stored device of a project, for the Filter studio's plugin filter. Only format, role,
    enabled flag, name, plugin id, vendor and file name are filled. */
struct StudioDeviceRow
{
    std::int64_t projectId = 0;
    tonvik::ProjectDevice device;
};

/** Every device of every project, removed projects included, in no order. Clears `rows`
    first; returns the error text, empty on success ("could not read project devices" when a
    step fails). */
juce::String loadStudioDevices (TonvikDatabase& database, std::vector<StudioDeviceRow>& rows);
} // namespace TonvikStudioQueries
