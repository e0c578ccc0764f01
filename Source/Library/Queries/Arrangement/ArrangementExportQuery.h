#pragma once

#include "Core/Encoders/Plan/SoundingNotes.h"
#include "Core/Model/Project.h"
#include "Library/Database/TonvikDatabase.h"

namespace TonvikQueries
{
/** What loadArrangementExportProject returns for an id without a project. */
inline constexpr const char* projectNotFound = "Projekt nicht gefunden";

/** Which notes contents of the load carry their notes. */
enum class NoteTexts
{
    /** Every one. */
    all,
    /** Only those of a top-level clip without readable stored sounding notes: an export plan
        reads a clip's sounding notes and turns to its note texts only where those are missing
        (a scene clip given its length from its notes), so the others would be decoded for
        nothing. The contents themselves, their kinds and their order stay as with `all`. */
    whereSoundingNotesMissing,
};

/** Rebuilds a stored project as the input of an export: its facts and the key it sets, devices (track, format,
    name and plugin id), tracks, channels, instrument samples, arrangement clips with their
    inner clips, contents, warps and stored sounding notes and expressions, then its scene
    clips laid out one scene after another behind the arrangement (with a marker per scene),
    its tempo changes and markers. Nothing else of the project is read: everything not listed
    keeps the default of a new project, and every clip analysis value but the sounding notes
    and expressions is "nicht gerechnet".

    The four scene flags of the project say what became of the scenes; tempoCourseRead is
    true when the project records its tempo course at the current version.

    Runs in one read transaction on the caller's connection, on the caller's thread. Returns
    the error text, empty on success: "Projekt nicht gefunden" for an id without a project,
    the connection's or the step's text otherwise. Damaged stored packets are no error: they
    become the analysis reasons "sounding notes damaged: " or "MIDI curves damaged: " and the
    packet's error, or a notes content without notes. After an error the project holds what
    was read before it and is of no use.

    With `soundingNotes`, the stored sounding notes are decoded straight into those lists, in
    the form the export plan reads (entry i for top-level clip i, none where the clip has no
    readable notes), and the analyses keep their values and reasons with empty note lists and
    expression entries that carry only their expressions: for a plan built with the lists,
    without the cost of the full note records. */
juce::String loadArrangementExportProject (TonvikDatabase& database, long long projectId, tonvik::Project& project,
                                           NoteTexts noteTexts = NoteTexts::all,
                                           tonvikExport::SoundingNoteLists* soundingNotes = nullptr);
} // namespace TonvikQueries
