#pragma once

#include "Core/Music/TempoChange.h"
#include "Library/Database/TonvikDatabase.h"

#include <vector>

namespace TonvikQueries
{
/** Replaces `changes` with the stored tempo and time-signature changes of the project, in
    their stored order, exactly as stored: NULL texts stay absent, a NULL numerator or
    denominator reads 0 and a NULL origin the empty text. Returns the error text, empty on
    success: the connection's text when the statement cannot be prepared, SQLite's own message
    when a step fails (the changes read before it stay). Opens no transaction. */
juce::String readTempoChanges (TonvikDatabase& database, long long projectId, std::vector<tonvik::TempoChange>& changes);
} // namespace TonvikQueries
