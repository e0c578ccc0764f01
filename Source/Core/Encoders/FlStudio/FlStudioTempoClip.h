#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/FlStudio/FlStudioEvents.h"
#include "Core/Model/Project.h"

#include <cstdint>
#include <vector>

/*  Tempo changes become an automation clip on the tempo. Its points are the payload of the
    clip's event 234: 17 bytes kept from the template, u32 point count, 24 bytes a point, then
    the template's bytes behind its own points. A point:

        0   f64 beats from the previous point (0 for the first)
        8   f64 (BPM - 60) / 120, so the clip spans 60 to 180 BPM
       16   u32 0
       20   segment shape: 2 for the first point; later 0 after a ramp, else 2
       21   u16 0
       23   0 for the first point, else 2 */
namespace tonvikExport
{
struct FlTempoClipBuild
{
    bool built = false;

    /** The automation channel block. */
    std::vector<FlEvent> events;

    /** The template's event 227 pointed at the automation channel (bytes 2 and 3) and at the
        project tempo (byte 8). */
    FlEvent link;

    /** The clip's playlist item. */
    std::vector<std::uint8_t> playlist;

    /** -1 when no clip was made. */
    std::int32_t channel = -1;
};

/** The tempo clip of a plan whose tempo changes, on playlist row `row`, as channel `channel`,
    at least one bar (`barTicks`) long. A clip that cannot be made is one entry "Tempo changes"
    in `omitted`; a plan whose tempo does not change gives nothing. */
FlTempoClipBuild buildFlTempoClip (const Plan& plan, const std::vector<std::uint8_t>& tempoTemplate, int ticksPerQuarter,
                                   int channel, int row, std::uint32_t barTicks,
                                   std::vector<Omitted>& omitted);

/** A finite tempo from 60 to 180 BPM. */
bool flTempoInRange (double bpm);

/** Whether the project's tempo course can be written as a tempo clip (a project whose tempo
    does not change always can). */
bool flTempoFits (const tonvik::Project& project);
} // namespace tonvikExport
