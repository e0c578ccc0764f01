#pragma once

#include "Library/Queries/Project/ProjectViewRows.h"
#include "Library/Database/TonvikDatabase.h"

namespace TonvikQueries
{
/** A step of the samples load: attaches to each sample row the instrument uses of the
    project that play it, in use order, and adds their tracks to its tracks (each once). A
    sample with no audio use and no length becomes "used only in instruments". Uses of
    samples without a row are skipped. Returns the error text; uses attached before a failed
    step stay. */
juce::String runInstrumentUses (TonvikDatabase& database, long long projectId, ProjectViewRows& rows);
} // namespace TonvikQueries
