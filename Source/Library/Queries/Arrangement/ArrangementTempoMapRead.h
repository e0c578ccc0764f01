#pragma once

#include "Core/Music/TempoChange.h"
#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <vector>

namespace TonvikQueries
{
/** The project's stored tempo and time-signature changes into `changes`, and in
    `tempoCurrent` whether they come from the current version of the tempo calculation;
    changes of an older version are returned but must not reach playback. Returns the error
    text of a failed read, empty on success; the changes read stay in every case. Runs on
    the thread that owns the connection. */
juce::String readArrangementTempoMap (TonvikDatabase& database, std::int64_t projectId,
                                      std::vector<tonvik::TempoChange>& changes, bool& tempoCurrent);
} // namespace TonvikQueries
