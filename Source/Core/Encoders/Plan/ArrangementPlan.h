#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/Plan/SoundingNotes.h"

/** Building the export plan of one project. */
namespace tonvikExport
{
/** The four choices a caller makes when building a plan. */
struct PlanSwitches
{
    /** False: a project whose tempo or time signature changes gives a stopped plan. */
    bool allowTempoChanges = false;

    /** False: audio whose timeline length differs from its sample length is left out; true:
        it stays for the caller to render. */
    bool allowStretchedAudio = false;

    /** False: a project without a usable tempo gives a stopped plan; true: what needs the tempo
        is left out clip by clip. */
    bool allowMissingTempo = false;

    /** True: containers of several inner audio clips are split first, on a private copy. */
    bool splitInnerClips = false;

    bool operator== (const PlanSwitches&) const = default;
};

/** The DAW export run: tempo changes as the user chose. */
constexpr PlanSwitches exportRunSwitches (bool allowTempoChanges)
{
    return { allowTempoChanges, true, false, false };
}

/** The bulk export of MIDI, audio and samples of many projects. */
inline constexpr PlanSwitches bulkExportSwitches { true, true, true, false };

/** Dragging a track out of the window: inner clips split as the user chose. */
constexpr PlanSwitches trackDragSwitches (bool splitInnerClips)
{
    return { true, true, true, splitInnerClips };
}

/** Whether the project's stored tempo changes are its whole tempo course: marked so by the
    library, or, for a format whose reader gives no such mark, any changes stored at all (its
    reader stores its changes only from a course it read). */
bool tempoChangesKnown (const tonvik::Project& project);

/** The plan of one project as the export queries load it (arrangement clips with their inner
    clips, scene clips laid out, tempo changes, markers, instrument samples, clip analyses).
    Pure and never throws: what it cannot carry becomes an omitted entry, an adjustment a
    notice. A project whose tempo or time signature cannot be used gives a stopped plan
    (`complete` false, one omitted entry with the item "Project"). The project is never
    changed. Callers that want a result for a project without a time signature set its
    numerator and denominator texts to "4" first. */
Plan buildArrangementPlan (const tonvik::Project& project, bool allowTempoChanges, bool allowStretchedAudio,
                           bool allowMissingTempo, bool splitInnerClips);

Plan buildArrangementPlan (const tonvik::Project& project, PlanSwitches switches);

/** The same plan, with the sounding notes of the top-level clips that have an entry in
    `soundingNotes` taken from there instead of their analyses (as the export load gives them
    with the analyses' lists left empty). The switch splitInnerClips is not used: the lists
    follow the project's own clip order, which a split would change. */
Plan buildArrangementPlan (const tonvik::Project& project, const SoundingNoteLists& soundingNotes, PlanSwitches switches);
} // namespace tonvikExport
