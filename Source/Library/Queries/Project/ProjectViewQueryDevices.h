#pragma once

#include "Library/Queries/Project/ProjectViewRows.h"
#include "Library/Database/TonvikDatabase.h"

namespace TonvikQueries
{
/** Appends the project's plugins and built-in devices in their stored order, each with its
    track's id, DAW id, name and position. Returns the error text. */
juce::String runProjectDevices (TonvikDatabase& database, long long projectId, ProjectViewRows& rows);
} // namespace TonvikQueries
