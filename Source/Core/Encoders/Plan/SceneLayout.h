#pragma once

#include "Core/Encoders/Plan/SceneClipRef.h"
#include "Core/Model/Project.h"

#include <cstddef>
#include <optional>
#include <vector>

/** Turning a project's scene clips into arrangement clips for an export, one scene after
    another behind the arrangement. Times, durations and units stay the model's texts; clip
    analysis i belongs to top-level clip i throughout. Pure functions, callable from any thread. */
namespace tonvikExport
{
/** Where the arrangement ends, in beats: the largest end of the top-level clips whose time
    reads as a number of at least 0 in "beats", or in "seconds" when the project has a fixed
    tempo above 0. 0 when no clip counts. None when a counted clip has no duration text, or
    an end is not finite: the end is then unknown, not 0. */
std::optional<double> arrangementEndInBeats (const tonvik::Project& project);

/** Places the clips of the scenes into the arrangement, in ascending scene position, from
    `startBeat` rounded up to a bar line. Each scene that has a length gets a marker named
    after it at its start, and the next scene starts at the following bar line after it. A
    clip whose place cannot be given loses its time. Sets the project's flag
    sceneLengthsFromNotes when a clip's length had to be taken from its notes. References
    whose index lies outside the clip list are passed over. */
void layoutScenesInSequence (tonvik::Project& project, const std::vector<SceneClipRef>& scenes, double startBeat);

/** For a clip that has no length of its own (no duration, play or loop range, no inner
    clips) and whose sounding notes were refused for that very reason: gives it a length up to
    the bar line after its last note end, and its notes as sounding notes. `barBeats` of 0 or
    less counts as 4 beats. False, and nothing changed, when the clip does not qualify or a
    note cannot be read. */
bool giveLengthFromNotes (tonvik::Project& project, std::size_t clipIndex, double barBeats);
} // namespace tonvikExport
