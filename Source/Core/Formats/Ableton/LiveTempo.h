#pragma once

#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tonvik
{
/** Live's event time for "in force from the start"; the only negative time an envelope may hold. */
inline constexpr double abletonStartTime = -63072000.0;

/** Tempo and time signature as the main track's mixer and envelopes hold them. */
struct LiveTempoMap
{
    /** "RealPoint" elements of the tempo curve, in time order. */
    std::vector<XmlNode> tempoPoints;

    /** "TimeSignaturePoint" elements, in time order. */
    std::vector<XmlNode> signaturePoints;

    /** The tempo that plays from beat 0, after every point at beat 0; may be empty. */
    std::string baseTempo;

    /** False when the tempo or time signature could not be read; the points then do not count. */
    bool ok = false;
};

/** (numerator, denominator) of Live's time signature code 0 to 494; nothing for other texts. */
std::optional<std::pair<int, int>> timeSignatureOfCode (std::string_view code);

/** Reads the tempo and time signature curves of the main track. An invalid tempo event makes
    the whole tempo curve unusable rather than a part of it. */
LiveTempoMap tempoMap (const XmlNode& mainTrack);

/** The "Transport" element (possibly without children) for the set's start tempo and time
    signature. Appends tonvik::finding ("tempo_nicht_lesbar"), "taktart_..." findings for what cannot be read,
    and tonvik::finding ("tempoverlauf_nicht_lesbar") when the curves are not carried over. */
XmlNode readTransport (const XmlNode& liveSet, const XmlNode& mainTrack, const LiveTempoMap& tempo,
                       std::vector<ImportFinding>& findings);

/** The "TempoAutomation" and "TimeSignatureAutomation" elements that belong into "Arrangement":
    those with points, or two empty ones when the curves could not be read. */
std::vector<XmlNode> tempoAutomation (const LiveTempoMap& tempo);
} // namespace tonvik
