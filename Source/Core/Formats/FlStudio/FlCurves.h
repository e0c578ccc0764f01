#pragma once

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/FlStudio/FlGathered.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <vector>

/*  Pattern controller points as DAWproject "Points" curves: a "Target" first, then one
    "RealPoint" (time in beats, value 0..1, "hold") per point. Pitch bend is kind 4, mode 0,
    with the value in cents, kept within two semitones; a controller point is kind 1, mode
    128, whose range the channel's plugin gives ("FLEX" 0..65535, "MIDI Out" 0..127, in any
    letter case). Only points with flags 0 are read. A curve with one point that cannot be
    written is dropped whole rather than written with a gap. */
namespace tonvik::flstudio
{
/** The pitch-bend curve, then the controller curve, of one channel of a pattern, each only
    when it has points. */
std::vector<XmlNode> curvePoints (const FlGathered& gathered, const FlPattern& pattern, std::uint32_t channel, std::int32_t ppq);

/** The curves of several channels of one pattern, found in one pass over its points. */
struct PatternCurves
{
    /** One list per asked channel, in the order asked, as curvePoints gives it. */
    std::vector<std::vector<XmlNode>> curves;

    /** Channels whose pitch-bend or controller curve was dropped for an unwritable point. */
    std::int64_t lostPitchBends = 0;
    std::int64_t lostControllers = 0;
};

PatternCurves patternCurves (const FlGathered& gathered, const FlPattern& pattern, const std::vector<std::uint32_t>& channels,
                             std::int32_t ppq);

/** Findings for what of the controller points does not arrive: curves dropped for a point
    out of range (tonvik::finding ("fl_beugung_ueber_zwei_halbtoene"), tonvik::finding ("fl_regler_wert_ungueltig")) and points of
    another kind, with flags, or on channels without notes or a fitting plugin
    (tonvik::finding ("fl_kurven_nicht_gedeutet")), each only when its count is above 0. */
void countCurveLosses (const FlGathered& gathered, std::int32_t ppq, std::vector<ImportFinding>& findings);

/** The distinct channels of a pattern's notes, ascending. */
std::vector<std::uint32_t> noteChannels (const FlPattern& pattern);
} // namespace tonvik::flstudio
