#pragma once

#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <map>

namespace TonvikMidiCountQueries
{
/** Per project, the MIDI clips on its timeline: the arrangement and scene clips that hold
    notes themselves or in inner clips at any depth and do not have a stored note count of 0.
    Clips that share a fingerprint count once when the project records "fingerabdruck" at
    version 1; other clips count one each. Projects without such a clip have no entry.
    Clears `counts` first; returns the error text, empty on success. */
juce::String loadMidiClipCounts (TonvikDatabase& database, std::map<std::int64_t, std::int32_t>& counts);
} // namespace TonvikMidiCountQueries
