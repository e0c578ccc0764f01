#pragma once

#include "Library/Queries/Project/ProjectViewRows.h"
#include "Library/Database/TonvikDatabase.h"

/** The session grid of a stored project (the Sessions tab). */
namespace TonvikQueries
{
/** Appends the project's scenes (by position, then id) and its scene clips, one cell per
    clip, ordered by track position, track, scene and clip, then loads every cell's pattern
    notes with `noteLimit`. Sounding notes are decoded without a limit. Returns the error
    text; the scenes may already be appended when the cells statement fails. */
juce::String runSession (TonvikDatabase& database, long long projectId, ProjectViewRows& rows, long long noteLimit);

/** The scenes statement and the cells statement; both bind the project as ?1. */
const char* projectViewScenesSql();
const char* projectViewSessionCellsSql();
} // namespace TonvikQueries
