#pragma once

#include "Core/MusicDna/CalcRun.h"

#include <string_view>
#include <vector>

namespace tonvik
{
/** Every named calculation of this program with its current version, in a fixed order.
    Built once on first use (from any thread) and never changed; callers only read it. */
const std::vector<CalcRun>& calcsInCode();

/** Whether a calculation applies to projects of a source format ("reaper", "cubase", ...).
    Only the name counts; names and formats are compared exactly. */
bool calcConcernsFormat (const CalcRun& calc, std::string_view format);

/** Whether the reader of a source format delivers track volume and pan. */
bool trackLevelsRead (std::string_view format);

/** The calculations a current stored project of the format must have recorded: those of
    calcsInCode that concern it, in order, then ("tempo-verlauf", 3) for the formats whose
    tempo course is read. */
std::vector<CalcRun> calcsForFormat (std::string_view format);

/** Whether the reader of a source format can deliver the project's tempo course. */
bool tempoCourseFormat (std::string_view format);

/** The calculation of a project's tempo course; stored as "tempo-verlauf-unbekannt" with the
    same version when the course was not read. Not part of calcsInCode. */
inline constexpr std::string_view tempoCourseCalcName = "tempo-verlauf";
inline constexpr std::string_view tempoCourseUnknownCalcName = "tempo-verlauf-unbekannt";
inline constexpr int tempoCourseCalcVersion = 3;
} // namespace tonvik
