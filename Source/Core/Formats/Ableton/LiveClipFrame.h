#pragma once

#include "Core/Formats/Ableton/FindingCounts.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One read clip: the output "Clip" element, or why the clip was refused. Exactly one is set. */
struct ClipResult
{
    std::optional<XmlNode> clip;
    std::string error;
};

/** What one clip reading pass leaves out, counted while it reads and reported at its end. */
struct ClipCounts
{
    std::int32_t takeClips = 0;
    std::int32_t groovePoolClips = 0;
    std::int32_t freezeClips = 0;
    std::int32_t disabledNotes = 0;
    std::int32_t excludedNotes = 0;
    std::int32_t excludedClips = 0;

    /** By attribute name (in the session pass also missing note expression keys). */
    FindingCounts missingNoteAttributes;

    /** By "numerator/denominator", "?" for a missing part. */
    FindingCounts clipTimeSignatures;

    std::int32_t missingSlotIds = 0;

    /** By groove identifier. */
    FindingCounts grooveAssignments;

    /** By "NoteId n, CC c". */
    FindingCounts noteExpressions;

    std::int32_t unsupportedTargets = 0;
    std::int32_t invalidPoints = 0;
    std::int32_t bentEnvelopes = 0;
    std::int32_t negativeLengths = 0;
    std::int32_t unreadableLoops = 0;
};

/** Reads the frame of one "MidiClip" or "AudioClip": position, length, switch, name, colour and
    loop into a "Clip" element without children. `first` and `second` name the clip in refusal
    texts ("first/second"). Contradictory time fields or a bad "Disabled" refuse the clip; a
    negative length, an unreadable loop and a clip time signature are only counted. */
ClipResult readAbletonClip (const XmlNode& clip, std::uint64_t first, std::uint64_t second, ClipCounts& counts);

/** The findings for clip bounds and refused MIDI clips, appended at the end of each pass. */
void addBoundsFinding (const ClipCounts& counts, std::vector<ImportFinding>& findings);

/** One finding per counted text: code, prefix + text + infix + count. */
void addCountFindings (const FindingCounts& counts, std::string_view code, std::string_view prefix,
                       std::string_view infix, std::vector<ImportFinding>& findings);

/** The finding (code, prefix + n, n) when n is above zero. */
void addCountFinding (std::int32_t n, std::string_view code, std::string_view prefix, std::vector<ImportFinding>& findings);

/** The three channel curve findings that both MIDI passes report. */
void addCurveFindings (const ClipCounts& counts, std::vector<ImportFinding>& findings);
} // namespace tonvik
