#pragma once

#include "Library/Queries/Project/ProjectViewRows.h"
#include "Library/Database/TonvikDatabase.h"

/** Which samples of a stored project are missing: those the reading did not find, and those
    whose file has vanished since. */
namespace TonvikQueries
{
/** A step of the samples load: marks the sample rows whose path a missing sample of the
    project expected (byte for byte) as missing, and appends a row, with its uses on known
    tracks, for every missing sample without such a row. Returns the error text. */
juce::String runMissingSamples (TonvikDatabase& database, long long projectId, ProjectViewRows& rows);

/** After a load, on the message thread: every sample not yet missing whose file (its archive
    when it has one, else its path when it is external) is an absolute path where no file
    exists becomes missing and vanished, raises `missingSampleCount` by one, and marks the
    arrangement clips and session cells that play it. Relative and empty paths and embedded
    samples are not checked. One existence test per checked row. */
void markVanishedSamples (ProjectViewRows& rows);
} // namespace TonvikQueries
