#pragma once

#include "Library/Queries/Project/ProjectViewRows.h"
#include "Library/Database/TonvikDatabase.h"

/** Reading one stored project back for its page, in one read transaction, so the record is
    one consistent snapshot even while the writer thread stores another project. Runs on the
    caller's thread with the caller's connection; only reads. */
namespace TonvikQueries
{
/** Fills `rows` with everything the project page shows of the project `projectId` (its
    `projects` row id). `rows` is reset first and stays at its default unless every step
    succeeds. `noteLimit` goes to the clip list, pattern notes and session: clips whose
    sounding notes are more get no note picture (0 refuses every clip with notes).

    Errors: "Projekt nicht gefunden: " and the id; "Reiterzahlen fehlen"; the failing step's
    own text; "Lesetransaktion abgebrochen" when the transaction fails without a text;
    TonvikDatabase::stoppedText when the connection was asked to stop, which it does between
    two clips at the latest. */
juce::String loadProjectView (TonvikDatabase& database, long long projectId, ProjectViewRows& rows, long long noteLimit);

/** The smaller load of an export, for the project of the uid: head, calculations, samples
    and the clip list without a note limit. A removed project counts as gone: "Project no
    longer in library: " and the uid. Otherwise as loadProjectView. */
juce::String loadProjectExport (TonvikDatabase& database, const juce::String& uid, ProjectViewRows& rows);

/** The statement texts of the load; each binds the project id as ?1 (the counts as ?1 to ?4). */
const char* projectViewMetaSql();
const char* projectViewCalcsSql();
const char* projectViewTracksSql();
const char* projectViewClipsSql();
const char* projectViewSamplesSql();
const char* projectViewSampleTracksSql();
const char* projectViewSampleWarpsSql();
const char* projectViewCountsSql();
const char* projectViewMarkersSql();
} // namespace TonvikQueries
