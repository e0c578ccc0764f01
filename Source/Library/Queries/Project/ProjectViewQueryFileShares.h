#pragma once

#include "Library/Queries/Project/ProjectViewRows.h"
#include "Library/Database/TonvikDatabase.h"

namespace TonvikQueries
{
/** For every arrangement clip and session cell that plays exactly one sample that is not
    missing: the part of the sample file it plays, as start and end shares of the file's
    duration, when it plays one plain unstretched stretch of the file from its own start to
    its end; otherwise no share. Loads each such clip on its own. Never fails: returns the
    empty text. */
juce::String runFileShares (TonvikDatabase& database, ProjectViewRows& rows);
} // namespace TonvikQueries
