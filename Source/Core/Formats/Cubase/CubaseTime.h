#pragma once

#include "Core/Formats/Cubase/CubaseBytes.h"
#include "Core/Formats/Cubase/CubaseDocument.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Cubase ticks run at 480 to the quarter note, not at the model's 960 to the beat; positions on
// tracks with a linear time base are seconds.
namespace tonvik
{
/** The tempo rounded to three decimals, halves away from zero; every tempo derived from a beat
    length or the fixed tempo goes through it before use. */
double cubaseRoundedTempo (double tempo) noexcept;

/** The tick position of a time in seconds through the fixed tempo (mode 1) or the tempo points
    (mode 0, ramps followed exactly); nothing when the tempo cannot tell. */
std::optional<double> cubaseTicksAt (const CubaseDocument& document, double seconds) noexcept;

/** A copy of a part on a linear track with its times in ticks; its other MIDI events are
    dropped and counted as skipped. Nothing for a part with a play start offset or a time that
    cannot be converted. */
std::optional<CubasePart> cubaseLinearPartInTicks (const CubaseDocument& document, const CubasePart& part);

/** One "Marker" element per marker that can be carried over, with the findings for the others
    appended to `findings`. */
std::vector<XmlNode> cubaseMarkerNodes (const CubaseDocument& document, std::vector<ImportFinding>& findings);

/** The project's bar offset from the arrangement setup record of Cubase 13 to 16; nothing for
    any other file or a record of another shape. The record is looked up in `marks` where given
    and holding cubaseBarOffsetPattern. */
std::optional<std::int32_t> cubaseBarOffset (const std::uint8_t* bytes, std::size_t length,
                                             const std::optional<std::string>& application,
                                             const std::optional<std::string>& version,
                                             const cubase::ByteMarks* marks = nullptr);

/** What cubaseBarOffset searches the whole file for. */
inline constexpr auto cubaseBarOffsetPattern = cubase::sequence ("PArrangeSetup\0");
} // namespace tonvik
