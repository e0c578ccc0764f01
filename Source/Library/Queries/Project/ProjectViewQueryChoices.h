#pragma once

#include "Library/Queries/Project/ProjectViewRows.h"
#include "Library/Database/TonvikDatabase.h"

namespace TonvikQueries
{
/** A step of the samples load: the user sample choice that resolved each stored sample
    (its id and rule; an empty rule when the choice is gone), and for each missing sample its
    lookup key, whether it was stored without one, and its choice. Returns the error text. */
juce::String runSampleChoices (TonvikDatabase& database, long long projectId, ProjectViewRows& rows);
} // namespace TonvikQueries
