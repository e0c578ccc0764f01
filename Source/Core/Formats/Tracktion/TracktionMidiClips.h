#pragma once

#include "Core/Findings/FindingTally.h"
#include "Core/Formats/Tracktion/TracktionEdit.h"
#include "Core/Formats/Tracktion/TracktionTimeMap.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <vector>

namespace tonvik
{
namespace tracktion
{
/** A note that can be carried over: a whole key 0 to 127, a finite beat, a length above 0 and
    a velocity 0 to 127. */
bool validNote (const TracktionNote& note);
} // namespace tracktion

/** Places the MIDI clips of an edit: a clip whose position, length, signature and loop carry
    over exactly goes onto its track's lane in quarter notes; one whose notes are fine but whose
    placement is not becomes a "Scene" holding it from time 0; the rest is dropped. Sizes `lanes`
    to one empty "Clips" node per track first, appends to `scenes` and counts every problem in
    `tally`. `useTimeMap` is false when positions may not go through the map. Where
    `secondsRate` is given (tracktionSecondsBeatRate), notes in seconds are placed as
    tracktionNotesFromSeconds would have made them. */
void convertTracktionClips (const TracktionEdit& edit, const TracktionTimeMap& timeMap, bool useTimeMap, std::optional<double> secondsRate,
                            std::vector<XmlNode>& lanes, std::vector<XmlNode>& scenes, FindingTally& tally);
} // namespace tonvik
