#pragma once

#include "Core/Formats/Ableton/LiveClipFrame.h"

#include <string>
#include <vector>

namespace tonvik
{
/** Puts the arrangement MIDI clips of every MIDI track into one "Clips" lane per track at the
    front of the project's "Arrangement", and reports what was left out (take lanes, groove
    pool, frozen clips, switched-off notes, ...) as findings. Never fails: returns the empty
    text; refused clips are only counted. */
std::string addAbletonArrangementMidi (const XmlNode& root, XmlNode& project, std::vector<ImportFinding>& findings);

/** Counts the clips Live keeps outside the arrangement into `counts` and appends the findings
    of the arrangement pass. */
void addClipFindings (const XmlNode& liveSet, ClipCounts& counts, std::vector<ImportFinding>& findings);
} // namespace tonvik
